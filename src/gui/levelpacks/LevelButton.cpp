// LevelButton: the level card and the event its press publishes.
#include "gui/levelpacks/LevelButton.h"

#include "core/Config.h"
#include "core/Events.h"
#include "engine/Director.h"
#include "engine/base/EventDispatcher.h"
#include "gui/LocGUIID.h"
#include "gui/levelpacks/LevelPackStyle.h"
#include "util/SudokuUtils.h"

namespace {
constexpr float kTextSize = 16;
constexpr const char* kPicture = "LevelPackBtn";
constexpr const char* kSolvedFrame = "sprSolved.png";
constexpr const char* kSolvedName = "sprSolved";

// The caption ends and its number starts here, with a space between them, so a longer
// caption (other languages) grows to the left instead of running into the number.
constexpr float kCaptionEnd = 237;
constexpr float kCountStart = 241;

// `anchorX` 0.5 centres the text on `at`, 1 ends it there, 0 starts it there.
engine::Label* addLabel(engine::Node* parent, std::string_view text, engine::Vec2 at,
                        float anchorX = 0.5f) {
    auto label = engine::Label::createWithTTF(
        text, core::Config::CHAPTER_SELECTION_FONT_FILE, kTextSize, engine::Size::ZERO,
        engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    label->setAnchorPoint({anchorX, 0.5f});
    label->setPosition(at);
    label->setTextColor(gui::levelpacks::LABEL_INK);
    return parent->addChild(std::move(label));
}
}  // namespace

std::unique_ptr<engine::Button> LevelButton::create(const Content& content) {
    const std::string normal = std::string(kPicture) + ".png";
    const std::string down = std::string(kPicture) + "-down.png";
    auto button = engine::Button::create(normal, down, down, engine::TextureResType::PLIST);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setName(content.name);
    button->setTag(content.levelIndex + 1);
    button->setTouchEnabled(true);
    button_ = button.get();

    number_ = addLabel(button.get(), gui::levelpacks::shownNumber(content.levelIndex + 1),
                       {25.0f, 44.5f});
    caption_ =
        addLabel(button.get(),
                 gui::levelpacks::localized(gui::LocGUIID::TXT_EMPTY_CELLS, "Empty cells") + " :",
                 {kCaptionEnd, 63.95f}, 1.0f);
    count_ = addLabel(button.get(), content.emptyCells, {kCountStart, 63.95f}, 0.0f);
    difficulty_ = addLabel(button.get(), content.difficulty, {80.0f, 44.5f});
    if (content.solved) {
        // A missing frame is reported by the engine; the seal node stays, empty.
        auto seal = engine::Sprite::createWithSpriteFrameName(kSolvedFrame);
        seal->setAnchorPoint({0.5f, 0.5f});
        seal->setPosition(331.45f, 45.3f);
        seal->setName(kSolvedName);
        solvedMark_ = button->addChild(std::move(seal));
    }
    button->addClickEventListener(&LevelButton::onLevelButtonClick);
    return button;
}

int LevelButton::levelIndexOf(std::string_view name) {
    return name.size() > 3 ? SudokuUtils::convertStringToInteger(name.substr(3)) : 0;
}

void LevelButton::onLevelButtonClick(engine::Node* sender) {
    engine::Director* d = engine::Director::getInstance();
    if (!sender || !d) {
        return;
    }
    int index = levelIndexOf(sender->getName());
    d->getEventDispatcher()->dispatchCustomEvent(core::Events::EVENT_LEVEL_BTN_CLICK, &index);
}
