// A stand-in screen for one that is not built yet: the menu background, its title, a short
// note and a back button (and the back key) that return to where the player came from.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace gui {

class PlaceholderScreen : public engine::Node {
  public:
    using SceneFactory = std::function<std::unique_ptr<engine::Scene>()>;

    // `name` names the root node (the screen's class name, so tools can tell the screens
    // apart); going back slides `back()` in from the left.
    static std::unique_ptr<engine::Scene> createScene(std::string name, std::string title,
                                                      SceneFactory back,
                                                      std::function<void()> onEnter = {});
    // The screen's root node alone, for a scene made elsewhere.
    static std::unique_ptr<PlaceholderScreen> create(std::string name, std::string title,
                                                     SceneFactory back,
                                                     std::function<void()> onEnter = {},
                                                     std::string note = "Coming soon");
    PlaceholderScreen(std::string name, std::string title, SceneFactory back,
                      std::function<void()> onEnter, std::string note = "Coming soon");
    const char* getTypeName() const override { return "PlaceholderScreen"; }

    void onEnter() override;
    void onExit() override;
    void goBack();

  private:
    void build();

    std::string m_title;
    std::string m_note;
    SceneFactory m_back;
    std::function<void()> m_onEnter;
    std::shared_ptr<engine::EventListenerKeyboard> m_keys;
    bool m_leaving = false;
};

}  // namespace gui
