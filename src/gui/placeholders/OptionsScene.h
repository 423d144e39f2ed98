// Stand-in for the options screen until it is built: a titled screen with a way back.
#pragma once

#include <memory>

#include "engine/Scene.h"

namespace gui {

class OptionsScene {
  public:
    static std::unique_ptr<engine::Scene> createScene();
};

}  // namespace gui
