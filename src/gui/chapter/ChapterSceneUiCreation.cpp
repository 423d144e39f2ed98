// ChapterSceneUiCreation: placeholders of the difficulty layout to real widgets.
#include "gui/chapter/ChapterSceneUiCreation.h"

#include <iostream>

#include "core/Config.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "gui/LocGUIID.h"
#include "platform/localization/LocManager.h"

namespace gui {

namespace {
// Header and title placeholders are matched by their whole name and their widgets get fixed names;
// buttons and text labels are matched by prefix and named through widgetName.
constexpr const char* kHeaderPlaceholder = "bkgHeaderMaskNode";
constexpr const char* kHeaderFrame = "bkgHeaderMask.png";
constexpr const char* kHeaderName = "bkgHeaderMask";
constexpr const char* kTitlePlaceholder = "chapterTitle";
// Shown when the language files give an empty text for TXT_SELECT_DIFFICULTY.
constexpr const char* kTitleText = "Select Difficulty";
constexpr const char* kTitleName = "lblChpaterTitle";
constexpr const char* kResume = "btnResume";
constexpr const char* kResumeDisabledFrame = "btnResumeDisable.png";
constexpr float kTitleSize = 33;
constexpr float kLabelSize = 24;
constexpr float kModeLabelSize = 14;
const engine::Color4B kTitleInk{83, 73, 51, 255};
const engine::Color4B kLabelInk{82, 71, 53, 255};
const engine::Color4B kDisabledInk{197, 190, 176, 255};

bool startsWith(const std::string& s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

// The holder is a local static returned by reference, so getInstance and destroyInstance work on
// the same pointer and it exists from its first use.
std::unique_ptr<ChapterSceneUiCreation>& ChapterSceneUiCreation::instance() {
    static std::unique_ptr<ChapterSceneUiCreation> one;
    return one;
}

// After destroyInstance the next call builds a new object, so a pointer obtained earlier must not
// be kept across it.
ChapterSceneUiCreation* ChapterSceneUiCreation::getInstance() {
    if (!instance()) {
        instance() = std::make_unique<ChapterSceneUiCreation>();
    }
    return instance().get();
}

void ChapterSceneUiCreation::destroyInstance() {
    instance().reset();
}

// Cuts the last four characters without checking what they are: "btnEasyNode" (11 characters)
// gives "btnEasy" (7). A name of four characters or fewer gives an empty string, which
// createButton and createLabel take as a sign to make nothing.
std::string ChapterSceneUiCreation::widgetName(const std::string& placeholder) {
    return placeholder.size() > 4 ? placeholder.substr(0, placeholder.size() - 4) : std::string();
}

// The returned pointers do not own the buttons, which are children of the root. They come in the
// order of their placeholders; passed on to initChapterScenAnimation, that is also the order in
// which they fade in.
std::vector<engine::Button*> ChapterSceneUiCreation::createChapterSceneUi(engine::Node* root) {
    std::vector<engine::Button*> buttons;
    if (!root) {
        return buttons;
    }
    // Copies: the walk adds the new widgets to the same root.
    const std::vector<engine::Node*> children = root->getChildren();
    for (engine::Node* child : children) {
        const std::string& name = child->getName();
        if (startsWith(name, "btn")) {
            if (engine::Button* b = createButton(root, *child)) {
                buttons.push_back(b);
            }
        } else if (name == kHeaderPlaceholder) {
            createHeader(root, *child);
        } else if (name == kTitlePlaceholder) {
            createTitle(root, *child);
        }
    }
    // Labels get a pass of their own so that they are added after the buttons, header and title,
    // whatever the order of the placeholders in the layout.
    for (engine::Node* child : children) {
        if (startsWith(child->getName(), "txt")) {
            createLabel(root, *child);
        }
    }
    return buttons;
}

engine::Button* ChapterSceneUiCreation::createButton(engine::Node* root,
                                                     const engine::Node& placeholder) {
    const std::string name = widgetName(placeholder.getName());
    if (name.empty()) {
        return nullptr;
    }
    const std::string down = name + "-down.png";
    // Only the resume button has a picture of its own for the disabled state; the others reuse
    // their pressed frame.
    const std::string disabled = name == kResume ? std::string(kResumeDisabledFrame) : down;
    auto button =
        engine::Button::create(name + ".png", down, disabled, engine::TextureResType::PLIST);
    button->setName(name);
    button->setPosition(placeholder.getPosition());
    button->setTouchEnabled(true);
    // The root takes ownership here and the local pointer is empty afterwards, so the caller gets
    // the pointer that addChild returns.
    return root->addChild(std::move(button));
}

void ChapterSceneUiCreation::createHeader(engine::Node* root, const engine::Node& placeholder) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    // Tested before the sprite is made, so missing artwork costs only the header band and the rest
    // of the screen is still built.
    if (!frames || !frames->getSpriteFrameByName(kHeaderFrame)) {
        std::cerr << "difficulty screen: no frame " << kHeaderFrame << "; no header band\n";
        return;
    }
    auto header = engine::Sprite::createWithSpriteFrameName(kHeaderFrame);
    header->setAnchorPoint({0.5f, 0.5f});
    header->setName(kHeaderName);
    header->setPosition(placeholder.getPosition());
    root->addChild(std::move(header));
}

void ChapterSceneUiCreation::createTitle(engine::Node* root, const engine::Node& placeholder) {
    // The title gets its text here because its key is not among ChapterSceneAnimation's
    // kLabelKeys, which fill the other labels later.
    std::string text =
        platform::LocManager::GetInstance()->GetString(LocGUIID::TXT_SELECT_DIFFICULTY);
    auto title = engine::Label::createWithTTF(
        text.empty() ? kTitleText : text, core::Config::CHAPTER_SELECTION_FONT_FILE, kTitleSize,
        engine::Size::ZERO, engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    title->setTextColor(kTitleInk);
    title->setName(kTitleName);
    title->setPosition(placeholder.getPosition());
    root->addChild(std::move(title));
}

void ChapterSceneUiCreation::createLabel(engine::Node* root, const engine::Node& placeholder) {
    const std::string name = widgetName(placeholder.getName());
    if (name.empty()) {
        return;
    }
    // These names must equal the values of LocGUIID::TXT_PRO_MODE and TXT_TRAINING_MODE; with any
    // other spelling the two captions get size 24 instead of 14.
    const bool small = name == "txtPromode" || name == "txtTrainingmode";
    // Created empty: initChapterScenAnimation later finds the label by its name and fills it, so
    // the widgets have to be built before that call.
    auto label = engine::Label::createWithTTF(
        "", core::Config::CHAPTER_SELECTION_FONT_FILE, small ? kModeLabelSize : kLabelSize,
        engine::Size::ZERO, engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    label->setName(name);
    label->setPosition(placeholder.getPosition());
    // Both resume captions start hidden. initChapterScenAnimation sets their text but changes the
    // visibility of the status label alone, so filling them in does not show them.
    if (name == "txtResumeDisable") {
        label->setTextColor(kDisabledInk);
        label->setVisible(false);
    } else if (name == "txtBtnResume") {
        label->setTextColor(kLabelInk);
        label->setVisible(false);
    } else {
        label->setTextColor(kLabelInk);
    }
    root->addChild(std::move(label));
}

}  // namespace gui
