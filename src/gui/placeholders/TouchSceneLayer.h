// Stand-in for the level-pack overview until it is built: a titled screen with a way back.
#pragma once

#include <memory>

#include "engine/Scene.h"

namespace gui {

class TouchSceneLayer {
  public:
    static std::unique_ptr<engine::Scene> createScene();
};

}  // namespace gui
