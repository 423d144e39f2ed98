// The desktop's rating dialog, drawn in code over the running scene.
#include "platform/rating/RatingDialog.h"

#include <memory>

#include "core/Config.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/EventListener.h"
#include "engine/ImageView.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "engine/Layout.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "platform/sound/SoundUtils.h"

namespace platform::rating {

namespace {

constexpr int kDialogZ = 99999;  // over every screen's dialogs, under the toasts
// The same text as RATING_DIALOG_NAME but a separate use: this one names the scheduler entry and
// must be the same in schedule and unschedule, while the other names the node in the scene.
constexpr const char* kPollKey = "desktopRatingPrompt";
constexpr float kPanelWidth = 400;
constexpr float kPanelHeight = 320;
const engine::Color3B kTitleColor(63, 119, 147);
const engine::Color4B kTextColor(80, 70, 45, 255);

// The look of the game's other dialogs: their rounded panel and their pill buttons,
// nine-sliced to the sizes this dialog needs.
constexpr const char* kPanelPicture = "bkgQuitGame.png";
constexpr float kPanelInset = 48;
// The pill pictures are drawn at twice the design size: the button is built at that size
// (so the round ends keep their shape when it is stretched) and shown at half scale.
constexpr float kPillScale = 0.5f;
// Given in the doubled picture size, so on screen the unstretched edges come to half of this, 28
// and 10.
constexpr engine::Margin kPillInsets{56, 20, 56, 20};

struct ButtonLook {
    const char* name;
    engine::Vec2 centre;
    engine::Size size;
    const char* picture;
    engine::Color3B titleColor;
};

// The button is moved into `parent`, which keeps it from then on; the returned pointer is only for
// further set-up and must not be deleted by the caller.
engine::Button* addButton(engine::Node& parent, const ButtonLook& look, const std::string& title) {
    auto button = engine::Button::create(look.picture);
    button->setScale9Enabled(true);
    button->setCapInsets(kPillInsets);
    button->ignoreContentAdaptWithSize(false);
    // Dividing by the scale cancels the shrinking on the next line: a 300 x 58 look is built at
    // 600 x 116 and shown at 300 x 58. The title's font size is treated the same way, 40 shown as
    // 20.
    button->setContentSize(look.size * (1 / kPillScale));
    button->setScale(kPillScale);
    button->setPosition(look.centre);
    button->setTitleText(title);
    button->setTitleFontName(core::Config::CHAPTER_SELECTION_FONT_FILE);
    button->setTitleFontSize(20 / kPillScale);
    button->setTitleColor(look.titleColor);
    button->setPressedActionEnabled(true);
    button->setZoomScale(-0.05f);
    return parent.addChild(std::move(button), 0, look.name);
}

}  // namespace

engine::Node* showRatingDialog(engine::Director& director, const RatingTexts& texts,
                               std::function<void(RatingChoice)> onChoice) {
    engine::Scene* scene = director.getContentScene();
    if (!scene) {
        return nullptr;
    }
    // A dialog still open under this name is replaced, so two never lie on top of each other. The
    // older one's callback is not run here.
    scene->removeChildByName(RATING_DIALOG_NAME);
    const engine::Size screen = director.getWinSize();

    // A dimmed layer over the whole screen that keeps every touch from the screen below.
    auto root = engine::Layout::create();
    root->setContentSize(screen);
    root->setBackGroundColorType(engine::Layout::BackGroundColorType::SOLID);
    root->setBackGroundColor({0, 0, 0});
    root->setBackGroundColorOpacity(150);
    root->setTouchEnabled(true);
    root->setSwallowTouches(true);

    // The panel is centred by its lower left corner: a 640 x 960 screen gives left 120 and bottom
    // 320. This relies on the panel's anchor being set to (0, 0) below.
    const float left = (screen.width - kPanelWidth) / 2;
    const float bottom = (screen.height - kPanelHeight) / 2;
    auto panelView = engine::ImageView::create(kPanelPicture, engine::TextureResType::LOCAL);
    panelView->setScale9Enabled(true);
    panelView->setCapInsets({kPanelInset, kPanelInset, kPanelInset, kPanelInset});
    panelView->ignoreContentAdaptWithSize(false);
    panelView->setContentSize({kPanelWidth, kPanelHeight});
    panelView->setAnchorPoint({0, 0});
    engine::ImageView* panel = root->addChild(std::move(panelView), 0, "panel");
    panel->setPosition(left, bottom);

    auto title = engine::Label::createWithTTF(
        texts.title, core::Config::CHAPTER_SELECTION_FONT_FILE, 28,
        engine::Size(kPanelWidth - 40, 0), engine::TextHAlignment::CENTER);
    title->setTextColor(engine::Color4B(kTitleColor.r, kTitleColor.g, kTitleColor.b, 255));
    // Positions from here on are inside the panel and count up from its lower edge: the title sits
    // at (200, 275), the text at (200, 195) and the buttons at heights 110 and 44.
    title->setPosition(kPanelWidth / 2, kPanelHeight - 45);
    panel->addChild(std::move(title), 0, "lblRatingTitle");

    auto text = engine::Label::createWithTTF(texts.text, core::Config::FONT_FILE, 20,
                                             engine::Size(kPanelWidth - 60, 0),
                                             engine::TextHAlignment::CENTER);
    text->setTextColor(kTextColor);
    text->setPosition(kPanelWidth / 2, kPanelHeight - 125);
    panel->addChild(std::move(text), 0, "lblRatingText");

    // One answer only, however fast the taps come.
    auto answer = [onChoice = std::move(onChoice), answered = std::make_shared<bool>(false)](
                      engine::Node* dialog, RatingChoice choice) {
        // The flag lives behind a shared_ptr because a lambda that is not mutable cannot change
        // its own captures, and so that any copy of the lambda would still see the same flag.
        if (*answered) {
            return;
        }
        *answered = true;
        dialog->removeFromParent();
        // An empty callback is allowed; the dialog then just closes.
        if (onChoice) {
            onChoice(choice);
        }
    };
    // The three buttons and the key listener all hold this one object, so an answer from any of
    // them blocks the others.
    auto shared = std::make_shared<decltype(answer)>(std::move(answer));

    // The lower buttons are centred at 200 - 84 = 116 and 200 + 84 = 284. At 156 wide they cover
    // 38 to 194 and 206 to 362, which leaves a gap of 12 and equal margins.
    const ButtonLook looks[] = {
        {RATING_BTN_RATE, {kPanelWidth / 2, 110}, {300, 58}, "btnYes.png", {255, 255, 255}},
        {RATING_BTN_LATER, {kPanelWidth / 2 - 84, 44}, {156, 52}, "btnNo.png", {255, 255, 255}},
        {RATING_BTN_DECLINE, {kPanelWidth / 2 + 84, 44}, {156, 52}, "btnNo.png", {255, 255, 255}},
    };
    // `looks`, `titles` and `choices` are matched by index in the loop below, so a change of order
    // must be made in all three.
    const std::string* titles[] = {&texts.rate, &texts.later, &texts.decline};
    const RatingChoice choices[] = {RatingChoice::RATE, RatingChoice::LATER, RatingChoice::DECLINE};
    // Taken now because the handlers need the node, and `root` no longer holds it once it has been
    // moved into the scene at the end.
    engine::Node* dialog = root.get();
    for (int i = 0; i < 3; ++i) {
        engine::Button* b = addButton(*panel, looks[i], *titles[i]);
        b->setDefaultAction(choices[i] == RatingChoice::RATE);  // Enter rates, Escape is later
        // The choice is copied into the handler: the `choices` array is gone by the time a button
        // is clicked.
        b->addClickEventListener([shared, dialog, choice = choices[i]](engine::Node*) {
            SoundUtils::getInstance()->playEfxBtnClick();
            (*shared)(dialog, choice);
        });
    }

    // The back key answers "later" and goes no further (the menu would offer to quit).
    auto keys = engine::EventListenerKeyboard::create();
    // The press is only held back. The answer waits for the release, so the dialog is still there
    // to stop that event as well; other keys pass through both handlers.
    keys->onKeyPressed = [](engine::KeyCode key, engine::Event* event) {
        if (key == engine::KeyCode::KEY_BACK) {
            event->stopPropagation();
        }
    };
    keys->onKeyReleased = [shared, dialog](engine::KeyCode key, engine::Event* event) {
        if (key != engine::KeyCode::KEY_BACK) {
            return;
        }
        event->stopPropagation();
        (*shared)(dialog, RatingChoice::LATER);
    };
    director.getInputDispatcher()->addEventListenerWithSceneGraphPriority(keys, dialog);

    return scene->addChild(std::move(root), kDialogZ, RATING_DIALOG_NAME);
}

void presentRatingDialogWhen(engine::Director& director, std::function<bool()> ready,
                             std::function<RatingTexts()> texts, RatingPrompt& prompt) {
    // The call-back runs after this function has returned, so it keeps the addresses of the
    // director and the prompt. Both must stay alive until it has been unscheduled.
    engine::Director* d = &director;
    d->getScheduler()->schedule(
        [d, ready = std::move(ready), texts = std::move(texts), p = &prompt](float) {
            // An empty `ready` counts as ready, so the dialog then comes at the first call.
            if (ready && !ready()) {
                return;  // asked again in a second
            }
            // Everything needed is taken out first: unscheduling ends this call-back.
            RatingTexts shown = texts ? texts() : RatingTexts{};
            RatingPrompt* prompt = p;
            engine::Director* director = d;
            // Key and null target must match those given to schedule below, or the polling would
            // go on. It stops before the dialog is tried, so there is a single attempt: without a
            // scene, displayed() is not called.
            director->getScheduler()->unschedule(kPollKey, nullptr);
            // This captures the local `prompt`, not the outer lambda's `p`, since the outer lambda
            // may no longer exist after unscheduling.
            if (showRatingDialog(*director, shown,
                                 [prompt](RatingChoice c) { prompt->choose(c); })) {
                prompt->displayed();
            }
        },
        nullptr, 1.0f, engine::Scheduler::REPEAT_FOREVER, RATING_DIALOG_DELAY, kPollKey);
}

}  // namespace platform::rating
