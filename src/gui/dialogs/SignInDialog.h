// The game-services sign-in prompt the main menu shows for leaderboards or achievements.
#pragma once

#include <memory>

#include "engine/Scene.h"
#include "gui/dialogs/DialogSupport.h"
#include "gui/dialogs/LayoutDialog.h"
#include "platform/analytics/AnalyticsManager.h"

namespace gui {

// Asks the player to sign in before a host screen is used. createScene stores the wanted screen in
// the static isLeaderBoard, which onEnter reads for the information text and CBBtnSignIn for the
// screen to open. Signing in starts update, which polls the host's success flag, records the
// sign-in and leaves through CBBtnSkip, so both ways out publish the same event.
class SignInDialog : public LayoutDialog, public platform::AnalyticsManager {
  public:
    static constexpr const char* LAYOUT_FILE = "SignInDialog.csb";
    static constexpr const char* READER_NAME = "SignInDialogReader";
    static constexpr const char* PANEL_NODE = "signInDlgNode";
    static constexpr const char* MASK_NODE = "bkgMask";
    static constexpr const char* TEXT_NODE = "textNode";
    static constexpr const char* BKG_PLACEHOLDER = "sprBkgNode";
    // Must be the button's name plus "Node": createButton cuts four characters, and the resulting
    // "btnSignIn" has to match BTN_SIGN_IN for the tap to find its handler.
    static constexpr const char* BTN_SIGN_IN_PLACEHOLDER = "btnSignInNode";
    static constexpr const char* BTN_SKIP_PLACEHOLDER = "btnSkipNode";
    static constexpr const char* BTN_SIGN_IN = "btnSignIn";
    static constexpr const char* BTN_SKIP = "btnSkip";
    static constexpr const char* LBL_HEADING = "lblDlgIHeading";
    static constexpr const char* LBL_SIGN_IN = "lblDlgSignIn";
    static constexpr const char* LBL_SKIP = "lblDlgSkip";
    static constexpr const char* LBL_INFO = "lblDlgSignInInfo";
    static constexpr float SCALE_IN_FROM = 0.9f;
    static constexpr float SCALE_IN_TIME = 0.5f;

    // Which host screen the prompt leads to: true the leaderboards, false the achievements.
    static inline bool isLeaderBoard = true;

    static std::unique_ptr<engine::Scene> createScene(bool leaderBoard);
    static std::unique_ptr<SignInDialog> create();
    const char* getTypeName() const override { return "SignInDialog"; }

    void onEnter() override;
    // Scheduled by CBBtnSignIn; it unschedules itself once the sign-in is seen.
    void update(float dt) override;
    void CBBtnSignIn(engine::Node* sender);
    void CBBtnSkip(engine::Node* sender);

  protected:
    ButtonList buttons() override;

  private:
    void createBkg(engine::Node* panel);
    void createButton(engine::Node* panel, const char* placeholder);
    void showLocalizedTexts(engine::Node* panel);

    dialogs::DialogState m_state;
};

using SignInDialogReader = ScreenReader<SignInDialog>;

}  // namespace gui
