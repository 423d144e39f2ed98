// The main menu (for now only its title; the full menu replaces this).
#pragma once

#include <memory>

#include "engine/Node.h"
#include "engine/Scene.h"

class MainMenuScene : public engine::Node {
  public:
    static std::unique_ptr<engine::Scene> createScene();
    static std::unique_ptr<MainMenuScene> create();
    const char* getTypeName() const override { return "MainMenuScene"; }

  private:
    bool init();
};
