// The difficulty screen: five difficulties, resume, training or pro mode, the tutorial, and
// the way into the board.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GameStateManager.h"
#include "engine/Button.h"
#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "gui/common/EventListenerManager.h"
#include "gui/common/LayoutScreen.h"
#include "platform/analytics/AnalyticsManager.h"

namespace gui {

namespace GUIIDs {
// Kept in their own inline namespace so that the board's names of the same namespace can
// never collide with them in one translation unit.
inline namespace chapter {
inline constexpr const char* BTN_FLASH = "btnFlash";
inline constexpr const char* BTN_EASY = "btnEasy";
inline constexpr const char* BTN_MEDIUM = "btnMedium";
inline constexpr const char* BTN_HARD = "btnHard";
inline constexpr const char* BTN_EXPERT = "btnExpert";
inline constexpr const char* BTN_RESUME = "btnResume";
inline constexpr const char* BTN_BACK = "btnBack";
inline constexpr const char* BTN_TUTORIAL = "btnTutorial";
inline constexpr const char* BTN_PRO_MODE = "btnPromode";
inline constexpr const char* BTN_TRAINING_MODE = "btnTrainingmode";
inline constexpr const char* NODE_PRO_MODE = "promodeNode";
inline constexpr const char* NODE_TRAINING_MODE = "trainingmodeNode";
inline constexpr const char* SPR_TICK_MARK = "sprTickMark";
}  // namespace chapter
}  // namespace GUIIDs

class ChapterSelectScene : public engine::Node,
                           public LayoutCallbacks,
                           public EventListenerManager,
                           public platform::AnalyticsManager {
  public:
    static constexpr const char* LAYOUT_FILE = "ChapterSelectScene.csb";
    static constexpr const char* READER_NAME = "ChapterSelectSceneReader";
    // The board slides in almost at once.
    static constexpr float GAMEPLAY_TRANSITION_TIME = 0.001f;
    static constexpr double FRAME_INTERVAL = 0.033333335;

    // The screen loaded from its layout; the stand-in (the loader says why) when the layout
    // is broken.
    static std::unique_ptr<engine::Scene> createScene();
    static const ScreenDescription<ChapterSelectScene>& description();
    // Null when there is no settings store or resource source.
    static std::unique_ptr<ChapterSelectScene> create();
    ChapterSelectScene(engine::SettingsStore& store, const engine::FileSource& files);
    ~ChapterSelectScene() override;
    const char* getTypeName() const override { return "ChapterSelectScene"; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void goBack();
    void launchTutorial(bool fromMenu);
    void startGameplayScreen();

    // Button handlers, each called with the pressed button's name.
    void startGame(const std::string& name);
    void resumeGame(const std::string& name);
    void CBBtnBack(const std::string& name);
    void CBBtnTutorial(const std::string& name);
    void CBBtnProMode(const std::string& name);
    void CBBtnTrainingMode(const std::string& name);
    void launchFreshGame(const std::string& name);

    void updateProModeTickMark();
    void initResumeBtn();
    void toggleResumeBtn(bool on);
    // A switch of mode ends the game in progress: no resume button, nothing to resume.
    void forgetResumableGame();

    bool isResumable() const { return m_resumable; }
    engine::Node* getConfirmDialog() const { return m_confirmDialog.get(); }
    const std::vector<engine::Button*>& createdButtons() const { return m_createdButtons; }

    // The status-line name of a difficulty ("~Medium~"); "" outside 0..4.
    static std::string difficultyName(int mode);

  protected:
    void onClick(engine::Node* sender) override;

  private:
    void initCocosPListFile();
    void addBackButtonListener();
    void initCallbacks();
    void CBDialogOk(engine::EventCustom* event);
    void CBDialogCancel(engine::EventCustom* event);
    void CBDiscardOk(engine::EventCustom* event);
    void askToSwitchPlayMode(bool pro);
    void switchPlayMode(bool pro);
    void CBOnButtonAnimationComplete(engine::EventCustom* event);
    void removeConfirmDialog();
    // Opens `screen` once per visit: a second press during the slide does nothing.
    void goTo(ScreenId screen, Slide slide, float seconds, const ScreenArgs& args = {});

    core::GameStateManager m_state;
    bool m_resumable = false;
    engine::NodeHandle m_confirmDialog;
    std::string m_pendingButton;
    bool m_pendingPro = false;  // the mode the open question would switch to
    ButtonCallbackMap m_callbacks;
    std::vector<engine::Button*> m_createdButtons;
    std::shared_ptr<engine::EventListenerKeyboard> m_backListener;
    // Set once a scene change is asked for, so a second press cannot queue another.
    bool m_leaving = false;
};

using ChapterSelectSceneReader = ScreenReader<ChapterSelectScene>;

}  // namespace gui
