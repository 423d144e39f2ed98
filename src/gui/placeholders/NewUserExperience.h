// Stand-in for the tutorial until it is built: a titled screen with a way back.
#pragma once

#include <memory>

#include "engine/Scene.h"

namespace gui {

class NewUserExperience {
  public:
    static std::unique_ptr<engine::Scene> createScene(bool fromMenu);
};

}  // namespace gui
