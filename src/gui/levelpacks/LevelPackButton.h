// One pack card of the level-pack overview: a record of references to the card's button and
// labels. The list owns the nodes; the references read null once they are gone.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Button.h"
#include "engine/Label.h"

class LevelPackButton {
  public:
    // Builds the card named `name` (touch enabled, not swallowing touches, so the list under
    // it still scrolls) with its three labels; the caller adds it to a list.
    std::unique_ptr<engine::Button> create(std::string_view name);

    // The same picture for the normal, pressed and disabled states.
    void setButtonTexture(std::string_view frame);
    // "Puzzle Pack : " and the pack number.
    void setTitleLabel(int packNumber);
    // "Solved : " and the count text ("12/ 200").
    void setTotalSolvedLevels(std::string_view count);

    // Click handler of every card: publishes EVENT_PACK_BTN_CLICK with the card's name.
    static void onPackButtonClick(engine::Node* sender);

    engine::Button* getButton() const { return button_.get(); }
    engine::Label* getTitleLabel() const { return title_.get(); }
    engine::Label* getSolvedLabel() const { return solved_.get(); }
    engine::Label* getThirdLabel() const { return third_.get(); }

  private:
    engine::Handle<engine::Button> button_;
    engine::Handle<engine::Label> title_;
    engine::Handle<engine::Label> solved_;
    engine::Handle<engine::Label> third_;
};
