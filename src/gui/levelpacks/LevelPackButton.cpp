// LevelPackButton: the pack card and the event its press publishes.
#include "gui/levelpacks/LevelPackButton.h"

#include <string>

#include "core/Config.h"
#include "core/Events.h"
#include "engine/Director.h"
#include "engine/base/EventDispatcher.h"
#include "gui/LocGUIID.h"
#include "gui/levelpacks/LevelPackStyle.h"

namespace {
constexpr float kTitleSize = 25;
constexpr float kSolvedSize = 16;
// The card's coloured stripe ends at x 19 and its badge starts at x 344: the title and the
// solved count start a clear gap after the stripe, and the title may run up to the badge
// (a longer one, in some language, shrinks rather than run into it).
constexpr float kTextStart = 32;
constexpr float kTitleRoom = 336 - kTextStart;

// `anchorX` 0 starts the text at `at`, 0.5 centres it there.
std::unique_ptr<engine::Label> makeLabel(float size, engine::Vec2 at, engine::Color4B ink,
                                         float anchorX = 0.5f) {
    auto label = engine::Label::createWithTTF("", core::Config::CHAPTER_SELECTION_FONT_FILE, size,
                                              engine::Size::ZERO, engine::TextHAlignment::CENTER,
                                              engine::TextVAlignment::TOP);
    label->setAnchorPoint({anchorX, 0.5f});
    label->setPosition(at);
    label->setTextColor(ink);
    return label;
}
}  // namespace

std::unique_ptr<engine::Button> LevelPackButton::create(std::string_view name) {
    auto button = engine::Button::create();
    button->setName(name);
    button->setTouchEnabled(true);
    button->setSwallowTouches(false);
    button_ = button.get();
    using gui::levelpacks::LABEL_INK;
    title_ = button->addChild(makeLabel(kTitleSize, {kTextStart, 64.08f}, LABEL_INK, 0.0f));
    solved_ = button->addChild(
        makeLabel(kSolvedSize, {kTextStart, 24.66f}, gui::levelpacks::SOLVED_INK, 0.0f));
    third_ = button->addChild(makeLabel(kSolvedSize, {274.53f, 24.66f}, LABEL_INK));
    button->addClickEventListener(&LevelPackButton::onPackButtonClick);
    return button;
}

void LevelPackButton::setButtonTexture(std::string_view frame) {
    if (engine::Button* b = button_.get()) {
        b->loadTextures(frame, frame, frame, engine::TextureResType::PLIST);
    }
}

void LevelPackButton::setTitleLabel(int packNumber) {
    if (engine::Label* l = title_.get()) {
        l->setString(gui::levelpacks::localized(gui::LocGUIID::TXT_PUZZLE_PACK, "Puzzle Pack") +
                     " : " + gui::levelpacks::shownNumber(packNumber));
        // A longer title (other languages) shrinks rather than run into the card's edge.
        const float width = l->getContentSizeNow().width;
        l->setScale(width > kTitleRoom ? kTitleRoom / width : 1.0f);
    }
}

void LevelPackButton::setTotalSolvedLevels(std::string_view count) {
    if (engine::Label* l = solved_.get()) {
        l->setString(gui::levelpacks::localized(gui::LocGUIID::TXT_SOLVED, "Solved") + " : " +
                     std::string(count));
    }
}

void LevelPackButton::onPackButtonClick(engine::Node* sender) {
    engine::Director* d = engine::Director::getInstance();
    if (!sender || !d) {
        return;
    }
    std::string name = sender->getName();
    d->getEventDispatcher()->dispatchCustomEvent(core::Events::EVENT_PACK_BTN_CLICK, &name);
}
