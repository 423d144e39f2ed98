// A small two-button confirmation drawn in code, used where the game's own dialog is not built
// yet: each button publishes a named event and the screen that opened it closes it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/EventListener.h"
#include "engine/Node.h"

namespace gui {

class ConfirmPanel : public engine::Node {
  public:
    struct Content {
        std::string title;
        std::string message;
        std::string okText;
        std::string okEvent;  // published by "btnOkay"
        std::string cancelText;
        std::string cancelEvent;     // published by "btnCancel"
        std::function<void()> onOk;  // run before the ok event is published
    };

    // A full-screen node (design size) that dims what is under it and swallows its touches.
    static std::unique_ptr<ConfirmPanel> create(Content content);
    explicit ConfirmPanel(Content content);
    const char* getTypeName() const override { return "ConfirmPanel"; }

    void onEnter() override;
    void onExit() override;

  private:
    void build();
    void publish(const std::string& event);

    Content m_content;
    std::shared_ptr<engine::EventListenerTouchOneByOne> m_swallow;
};

}  // namespace gui
