// SignInDialog: sign in opens the host's leaderboards or achievements and waits for the
// sign-in to be reported; skip publishes EVENT_SIGNIN_SKIP.
#include "gui/dialogs/SignInDialog.h"

#include <string>

#include "core/Config.h"
#include "core/Events.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "gui/LocGUIID.h"
#include "platform/bridge/HostBridge.h"

namespace gui {

std::unique_ptr<engine::Scene> SignInDialog::createScene(bool leaderBoard) {
    isLeaderBoard = leaderBoard;
    // The menu loads this sheet; a prompt opened anywhere else brings its own.
    if (engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance()) {
        if (!frames->isSpriteFramesWithFileLoaded(core::Config::SIGIN_DIALOG_PLIST_FILE)) {
            frames->addSpriteFramesWithFile(core::Config::SIGIN_DIALOG_PLIST_FILE);
        }
    }
    return loadScreenScene<SignInDialogReader>(READER_NAME, LAYOUT_FILE);
}

std::unique_ptr<SignInDialog> SignInDialog::create() {
    return std::make_unique<SignInDialog>();
}

void SignInDialog::onEnter() {
    engine::Node::onEnter();
    engine::Node* panel = getChildByName(PANEL_NODE);
    if (panel) {
        createBkg(panel);
        createButton(panel, BTN_SIGN_IN_PLACEHOLDER);
        createButton(panel, BTN_SKIP_PLACEHOLDER);
        showLocalizedTexts(panel);
    }
    dialogs::fitScreen(this);
    // The mask fades in with the confirmation dialogs' timing; the panel bounces in.
    dialogs::scaleIn(nullptr, 1.0f, ConfirmDialog::SCALE_IN_TIME, getChildByName(MASK_NODE));
    dialogs::scaleIn(panel, SCALE_IN_FROM, SCALE_IN_TIME, nullptr, dialogs::EaseStyle::Bounce);
    initBtnCallbackMapping();
    if (engine::Director* d = engine::Director::getInstance()) {
        initAnalytics(*d->getEventDispatcher(), this);
    } else {
        initAnalytics(this);
    }
    blockTouchesBelow();
}

void SignInDialog::createBkg(engine::Node* panel) {
    engine::Node* holder = panel->getChildByName(BKG_PLACEHOLDER);
    if (!holder || holder->getChildByName("sprBkg")) {
        return;
    }
    auto bkg = engine::Sprite::createWithSpriteFrameName("sprBkg.png");
    bkg->setName("sprBkg");
    holder->addChild(std::move(bkg));
}

void SignInDialog::createButton(engine::Node* panel, const char* placeholder) {
    engine::Node* holder = panel->getChildByName(placeholder);
    if (!holder) {
        return;
    }
    // The button is the placeholder's name without "Node"; its pictures are frames of it.
    std::string name(placeholder);
    name.resize(name.size() - 4);
    if (holder->getChildByName(name)) {
        return;
    }
    auto button = engine::Button::create();
    const bool pictured = button->loadTextureNormal(name + ".png", engine::TextureResType::PLIST);
    button->loadTexturePressed(name + "-down.png", engine::TextureResType::PLIST);
    button->loadTextureDisabled(name + "-down.png", engine::TextureResType::PLIST);
    if (!pictured) {
        // Without its sheet the button keeps its place and size, so the prompt still answers.
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize({200, 60});
    }
    button->setName(name);
    button->setPressedActionEnabled(true);
    button->setZoomScale(-0.05f);
    button->setTouchEnabled(true);
    button->addClickEventListener([this](engine::Node* sender) { onClick(sender); });
    holder->addChild(std::move(button));
}

void SignInDialog::showLocalizedTexts(engine::Node* panel) {
    engine::Node* texts = panel->getChildByName(TEXT_NODE);
    if (!texts) {
        return;
    }
    const std::pair<const char*, const char*> pairs[] = {
        {LBL_HEADING, LocGUIID::SIGN_IN_DLG_TITLE},
        {LBL_SIGN_IN, LocGUIID::LBL_SIGN_IN},
        {LBL_SKIP, LocGUIID::LBL_SKIP},
        {LBL_INFO,
         isLeaderBoard ? LocGUIID::SIGN_IN_DLG_LEADER_BOARD : LocGUIID::SIGN_IN_DLG_ACHIEVMENT},
    };
    for (const auto& [node, key] : pairs) {
        if (auto* label = texts->getChildByName<engine::Label>(node)) {
            label->setString(dialogs::localized(key));
            label->setVisible(true);
        }
    }
}

void SignInDialog::CBBtnSignIn(engine::Node*) {
    // The desktop host does not sign in on its own when its screens are asked for, so the
    // prompt asks for the sign-in first; a host that is signed in already is not asked.
    if (!platform::googleSignInSuccess.load()) {
        platform::googleSignIn();
    }
    if (isLeaderBoard) {
        platform::showLeaderboards();
    } else {
        platform::showAchievements();
    }
    scheduleUpdate();
}

void SignInDialog::update(float) {
    if (!platform::googleSignInSuccess.load()) {
        return;
    }
    unscheduleUpdate();
    m_state.get().recordSignedIn();
    CBBtnSkip(nullptr);
}

void SignInDialog::CBBtnSkip(engine::Node*) {
    answer(core::Events::EVENT_SIGNIN_SKIP);
}

LayoutDialog::ButtonList SignInDialog::buttons() {
    return bindButtons(
        *this, {{BTN_SIGN_IN, &SignInDialog::CBBtnSignIn}, {BTN_SKIP, &SignInDialog::CBBtnSkip}});
}

}  // namespace gui
