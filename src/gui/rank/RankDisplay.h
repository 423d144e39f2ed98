// The board's global rank: signing in, asking the host for the player's rank and the entries
// around it, the spinner while that runs, and the rank label. A node the board adds as a
// child, so its polls are schedules that end with the board.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/GameStateManager.h"
#include "engine/Node.h"
#include "gui/rank/PlayersData.h"

namespace gui {

class RankDisplay : public engine::Node {
  public:
    static constexpr const char* NODE_NAME = "rankDisplay";
    // The board's nodes it drives (looked up under its parent).
    static constexpr const char* TXT_NODE = "txtNode";
    static constexpr const char* LBL_RANK_NO = "lblRankNo";
    static constexpr const char* BTN_RANK = "btnRank";
    static constexpr const char* SPR_RANK_UPDATING = "sprRankUpdating";
    static constexpr const char* BTN_UPDATE_RANK = "btnUpdateRank";
    static constexpr float RANK_POLL_INTERVAL = 10.0f;
    static constexpr float SIGN_IN_POLL_INTERVAL = 1.0f;
    static constexpr float PLAYERS_POLL_INTERVAL = 1.0f;
    static constexpr float SPIN_TIME = 1.3f;  // per half turn
    static constexpr int SPIN_TAG = 0x5a4b;
    static constexpr const char* RANK_POLL = "leaderBoardRank";
    static constexpr const char* SIGN_IN_POLL = "startSignInTimer";
    static constexpr const char* PLAYERS_POLL = "leaderBoardPlayersData";

    enum class Stage { Idle, SigningIn, WaitingForRank, WaitingForEntries, Known };

    // `onFirstRankPending` runs when a new player's first rank request finds no score yet:
    // the board shows its toast there and stops its clock. Null without a settings store.
    static std::unique_ptr<RankDisplay> create(std::function<void()> onFirstRankPending = {});
    RankDisplay(engine::SettingsStore& store, const engine::FileSource& files,
                std::function<void()> onFirstRankPending);
    const char* getTypeName() const override { return "RankDisplay"; }

    // Starts from what the store and the host's sign-in flag say (call once the board's
    // layout is in place and this node is its child).
    void startRankTimer();
    void leaderBoardRank(float dt);
    void startSignInTimer(float dt);
    void handleLeaderBoardrank(const std::string& answer);
    void updateRankIsFalse();
    void updateRank(const std::string& playerName);
    void leaderBoardPlayersData(float dt);
    void getRangeOfRanks(const rank::PlayersData& data);
    void updateRankLabel(const std::string& text);
    std::string getRankLabel() const;
    // Shows or hides the button that opens the rank-info layer.
    void updateRankSpr(bool visible);
    void startRankUpadetingAnim();
    void stopRankUpdatingAnim();
    // The board is finished or left: the spinner and every poll stop and the host's shared
    // rank texts are emptied.
    void stopRankTimers();

    Stage stage() const { return m_stage; }

  private:
    engine::Node* boardNode(const char* name) const;
    void pollRank();

    core::GameStateManager m_state;
    std::function<void()> m_onFirstRankPending;
    std::string m_playerName;  // the name the rank answer gave, while the entries are awaited
    std::string m_rank;        // the rank as the host gave it (the label shows it formatted)
    Stage m_stage = Stage::Idle;
};

}  // namespace gui
