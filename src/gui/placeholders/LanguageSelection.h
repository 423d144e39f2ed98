// Stand-in for the language screen until it is built: a titled screen with a way back.
#pragma once

#include <memory>

#include "engine/Scene.h"

namespace gui {

class LanguageSelection {
  public:
    static std::unique_ptr<engine::Scene> createScene();
};

}  // namespace gui
