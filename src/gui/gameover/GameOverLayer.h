// The result layer shown over the board when a game is finished: this game's score, time and
// mistakes, the runs and the high score, the rank window, and play-more / home.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "gui/common/LayoutScreen.h"
#include "gui/dialogs/DialogSupport.h"
#include "gui/rank/PlayersData.h"
#include "platform/analytics/AnalyticsManager.h"

namespace gui {

class GameOverLayer : public engine::Node,
                      public LayoutCallbacks,
                      public platform::AnalyticsManager {
  public:
    static constexpr const char* LAYOUT_FILE = "GameOverLayer.csb";
    static constexpr const char* READER_NAME = "GameOverLayerReader";
    static constexpr const char* MASK_NODE = "bkgMask";
    static constexpr const char* PANEL_NODE = "gameOverNode";
    static constexpr const char* LBL_SCORE = "lblScoreCount";
    static constexpr const char* LBL_MISTAKES = "lblMistakesCount";
    static constexpr const char* LBL_THIS_RUN = "lblThisRunCount";
    static constexpr const char* LBL_BEST_RUN = "lblBestRunCount";
    static constexpr const char* LBL_HIGH_SCORE = "lblHighScoreCount";
    static constexpr const char* TXT_TIMER = "txtTimer";
    static constexpr const char* BTN_PLAY_MORE = "btnPlayMore";
    static constexpr const char* BTN_HOME = "btnHome";
    static constexpr const char* BTN_ACTIVATE_SCORE = "btnActivateScore";
    static constexpr const char* RANK_INFO_NODE = "rankInfoNode";
    static constexpr const char* RANK_HIGHLIGHT = "sprHighlight3";
    static constexpr const char* BURST_NODE = "burstNode";
    static constexpr std::uint8_t MASK_OPACITY = 216;
    static constexpr int RANK_ROWS = 5;
    // The score counts up from 0 once the panel has scaled in.
    static constexpr float COUNT_UP_TIME = 0.8f;
    static constexpr int BURST_SPARKLES = 10;
    static constexpr float BURST_TIME = 0.6f;

    // What the layer shows, read from the store when the layer is made: the board removes the
    // finished game right after adding the layer, so nothing is read later.
    struct Result {
        int score = 0;
        int mistakes = 0;
        int thisRun = 0;
        int bestRun = 0;
        int highScore = 0;
        int elapsedSeconds = 0;
    };

    // A scene holding the loaded layout; the board adds it as a child of its own scene.
    static std::unique_ptr<engine::Scene> createScene();
    static std::unique_ptr<GameOverLayer> create();
    const char* getTypeName() const override { return "GameOverLayer"; }

    void onEnter() override;
    void update(float dt) override;

    void CBBtnPlayMore(engine::Node* sender);
    void CBBtnHome(engine::Node* sender);
    void CBBtnSignIn(engine::Node* sender);
    // The panel has scaled in: fit the screen, then the burst and the count-up.
    void onAnimationComplete();

    const Result& getResult() const { return m_result; }
    // Whether play-more or home has been pressed (the layer is on its way out).
    bool isLeaving() const { return m_leaving; }

  protected:
    void onClick(engine::Node* sender) override;

  private:
    static std::unique_ptr<engine::Node> createFallback();
    bool init();
    void initBtnCallbackMapping();
    void initScoreText();
    void initBrokenRunText();
    void initCurrentRunText();
    void initBestRunText();
    void initBestScoreText();
    void initElapsedTime();
    void showScaledView();
    void showLocalizedTexts();
    void initTxtNames();
    void updateLocalText(const std::string& key);
    void updateTextNode(const char* name, const std::string& text);
    static std::string formatNumber(int value);
    void clearWrongAttemptsData();
    void initRankInfoLayerView();
    void getRangeOfRanks(const rank::PlayersData& data);
    void updateTextFieldData(const std::string& rank, const std::string& name,
                             const std::string& score, int row);
    void stopRankUpdatingAnim();
    void celebrate();
    void startCountUp();
    engine::Node* panel() const;

    dialogs::DialogState m_state;
    Result m_result;
    ButtonCallbackMap m_btnMap;
    std::vector<std::string> m_txtNames;
    std::string m_playerName;
    float m_countUpTime = 0;
    bool m_leaving = false;
    std::shared_ptr<engine::EventListenerTouchOneByOne> m_touchBarrier;
};

using GameOverLayerReader = ScreenReader<GameOverLayer>;

}  // namespace gui
