// The main menu: the hub the player starts from and returns to, with the per-visit duties
// (stored-data version check, first-run defaults, first hint pool, daily hint reward).
#pragma once

#include <memory>
#include <string>

#include "core/GameStateManager.h"
#include "engine/EventListener.h"
#include "engine/ImageView.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "gui/common/EventListenerManager.h"
#include "gui/common/LayoutScreen.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/localization/LocalizationManager.h"

class MainMenuScene : public engine::Node,
                      public platform::AnalyticsManager,
                      public platform::LocalizationManager,
                      public gui::EventListenerManager {
  public:
    // z-orders of the two dialogs the menu opens over itself.
    static constexpr int SIGN_IN_DIALOG_Z = 5;
    static constexpr int QUIT_DIALOG_Z = 10;
    // Seconds between looks for the host's date while the daily reward waits for it.
    static constexpr float DAILY_REWARD_POLL = 1.0f;

    // An empty scene holding one new menu (the scene stays empty, with a message, when the
    // game has no settings store to read).
    static std::unique_ptr<engine::Scene> createScene();
    static const gui::ScreenDescription<MainMenuScene>& description();
    // Null when there is no settings store or resource source.
    static std::unique_ptr<MainMenuScene> create();
    MainMenuScene(engine::SettingsStore& store, const engine::FileSource& files);
    ~MainMenuScene() override;
    const char* getTypeName() const override { return "MainMenuScene"; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // The flag frame of a stored language choice ("sprLangFrench.png"); automatic, English and
    // unknown values give the English flag.
    static std::string updateLanguageFlag(int language);
    // Hints the daily reward adds on a day of the week (1 Sunday .. 7 Saturday); 3 for any
    // other value, such as 0 while the host has not said.
    static int updateDailyRewardHints(int dayOfWeek);

    // Button handlers.
    void CBPlay(engine::Node* sender);
    void CBBtnAllPacks(engine::Node* sender);
    void CBBtnStats(engine::Node* sender);
    void CBLeaderboard(engine::Node* sender);
    void CBOptions(engine::Node* sender);
    void CBBtnLanguage(engine::Node* sender);

    // The back key (Escape on the desktop): closes the sign-in dialog, or opens and closes
    // the quit dialog.
    void handleBackButton();
    // One look at the host's date: grants the daily reward once per new date, then stops
    // looking; does nothing while the host has not delivered a date.
    void updateForDailyReward(float dt = 0);

    engine::Node* getSignInDialog() const { return m_signInDialog.get(); }
    engine::Node* getQuitDialog() const { return m_quitDialog.get(); }
    bool isFeedbackOpened() const { return m_feedbackOpened; }

  private:
    bool init();
    void initCocosPListFile();
    void createMainMenuUi();
    void checkVersionDependencies();
    void addBackButtonListener();
    void initDefaultHints();
    void updateLangImageView();
    void transitionScene(gui::ScreenId screen);
    // Every button of the menu: the description's handler of its name.
    void onButton(engine::Node* sender);

    void CBSignInSkip(engine::EventCustom* event);
    void CBQuitGameNo(engine::EventCustom* event);
    void CBQuitGameYes(engine::EventCustom* event);
    void CBQuitGameFeedbakOpened(engine::EventCustom* event);
    void removeSignInDialog();
    void removeQuitDialog();

    core::GameStateManager m_state;
    gui::ButtonCallbackMap m_buttons;
    engine::NodeHandle m_signInDialog;
    engine::NodeHandle m_quitDialog;
    bool m_feedbackOpened = false;
    engine::Size m_size;
    engine::ImageView* m_profileImage = nullptr;
    engine::ImageView* m_titleImage = nullptr;
    engine::ImageView* m_langFlag = nullptr;
    engine::Label* m_playerLabel = nullptr;
    std::shared_ptr<engine::EventListenerKeyboard> m_backListener;
};
