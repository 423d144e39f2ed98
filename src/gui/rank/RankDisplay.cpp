// RankDisplay: the sign-in, rank and entries polls and the board's rank nodes.
#include "gui/rank/RankDisplay.h"

#include <iostream>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Widget.h"
#include "platform/bridge/HostBridge.h"
#include "platform/localization/LocManager.h"

namespace gui {

// Drives the board's rank label, spinner and buttons through a chain of timed polls on values
// shared with the host. startRankTimer shows a stored rank, or begins with the sign-in or directly
// with the rank request; a name in the rank answer leads to the entries request, whose answer is
// cut to a window, stored and shown. A step removes its own poll before the next begins, and
// m_stage tells how far the chain has come. Nodes are looked up under the parent at each use, so
// this node must already be the board's child; a missing one is skipped.
std::unique_ptr<RankDisplay> RankDisplay::create(std::function<void()> onFirstRankPending) {
    engine::Director* d = engine::Director::getInstance();
    if (!d || !d->getSettingsStore() || !d->getFileSource()) {
        std::cerr << "rank display: no settings store or resources; no rank shown\n";
        return nullptr;
    }
    return std::make_unique<RankDisplay>(*d->getSettingsStore(), *d->getFileSource(),
                                         std::move(onFirstRankPending));
}

RankDisplay::RankDisplay(engine::SettingsStore& store, const engine::FileSource& files,
                         std::function<void()> onFirstRankPending)
    : m_state(store, files), m_onFirstRankPending(std::move(onFirstRankPending)) {
    setName(NODE_NAME);
}

engine::Node* RankDisplay::boardNode(const char* name) const {
    engine::Node* board = getParent();
    return board ? board->getChildByName(name) : nullptr;
}

void RankDisplay::startRankTimer() {
    updateRankSpr(false);
    if (engine::Node* update = boardNode(BTN_UPDATE_RANK)) {
        update->setVisible(false);
    }
    if (m_state.getUpdatedRank()) {
        // An earlier board of this game learnt the rank; the window it stored opens as before.
        updateRankLabel(m_state.getLeaderboardRank());
        updateRankSpr(!m_state.getUpdatedPlayerData().empty());
        m_stage = Stage::Known;
        return;
    }
    updateRankLabel("");
    // Without a sign-in the label stays blank and neither spinner nor poll is started.
    if (!platform::googleSignInSuccess.load()) {
        m_stage = Stage::Idle;
        return;
    }
    startRankUpadetingAnim();
    // A new user goes straight to the rank request; others pass through the sign-in poll first.
    if (m_state.getIsNewUser()) {
        pollRank();
        return;
    }
    m_stage = Stage::SigningIn;
    platform::googleSignIn();
    schedule([this](float dt) { startSignInTimer(dt); }, SIGN_IN_POLL_INTERVAL, SIGN_IN_POLL);
}

// The request goes out once per call, while the poll only reads the shared answer every ten
// seconds. The schedule's key is what unschedule needs to end it.
void RankDisplay::pollRank() {
    m_stage = Stage::WaitingForRank;
    platform::getLrank();
    schedule([this](float dt) { leaderBoardRank(dt); }, RANK_POLL_INTERVAL, RANK_POLL);
}

void RankDisplay::startSignInTimer(float) {
    if (!platform::googleSignInSuccess.load()) {
        return;
    }
    m_state.recordSignedIn();
    unschedule(SIGN_IN_POLL);
    pollRank();
}

void RankDisplay::leaderBoardRank(float) {
    const std::string answer = platform::LeaderRank.get();
    // Empty text means the host has not answered yet, so the poll stays scheduled.
    if (answer.empty()) {
        return;
    }
    handleLeaderBoardrank(answer);
}

// Sorts the answer three ways: "true" is cleared and waiting goes on with the same poll, "false"
// means no rank was found, and other text is taken as the player's name.
void RankDisplay::handleLeaderBoardrank(const std::string& answer) {
    if (answer == "true") {
        platform::LeaderRank.set("");
        if (engine::Node* update = boardNode(BTN_UPDATE_RANK)) {
            update->setVisible(false);
        }
        return;
    }
    if (answer == "false") {
        updateRankIsFalse();
        return;
    }
    updateRank(answer);
}

// For a returning player the request is sent again and the wait starts over, so "false" can repeat
// this many times. For a new user the chain ends here with "0" on the label.
void RankDisplay::updateRankIsFalse() {
    unschedule(RANK_POLL);
    platform::LeaderRank.set("");
    if (engine::Node* update = boardNode(BTN_UPDATE_RANK)) {
        update->setVisible(false);
    }
    if (!m_state.getIsNewUser()) {
        pollRank();
        return;
    }
    updateRankLabel("0");
    m_state.recordNoRankYet();
    stopRankUpdatingAnim();
    m_stage = Stage::Known;
    // Called last, when the poll and spinner are stopped and the stage is Known, so the callback
    // sees a finished state.
    if (m_onFirstRankPending) {
        m_onFirstRankPending();
    }
}

void RankDisplay::updateRank(const std::string& playerName) {
    unschedule(RANK_POLL);
    // The name is kept because the shared text is emptied below, and it is needed to find the
    // player once the entries arrive.
    m_playerName = playerName;
    m_state.recordRankFound();
    platform::LeaderRank.set("");
    m_stage = Stage::WaitingForEntries;
    platform::getTopLeaderBoradScores();
    schedule([this](float dt) { leaderBoardPlayersData(dt); }, PLAYERS_POLL_INTERVAL, PLAYERS_POLL);
}

void RankDisplay::leaderBoardPlayersData(float) {
    const std::string answer = platform::playersData.get();
    if (answer.empty()) {
        return;
    }
    stopRankUpdatingAnim();
    unschedule(PLAYERS_POLL);
    getRangeOfRanks(rank::separatePlayersData(answer));
    // Emptied after parsing so that a later poll does not take these entries for a new answer.
    platform::playersData.set("");
    m_stage = Stage::Known;
}

void RankDisplay::getRangeOfRanks(const rank::PlayersData& data) {
    const rank::RankWindow window = rank::windowAround(data, m_playerName);
    if (!data.empty()) {
        updateRankLabel(data.ranks[window.index]);
    }
    // The label has to be updated before this call, because the rank stored here is read back
    // through getRankLabel.
    m_state.recordPlayerRank(window.text, m_playerName, getRankLabel());
    m_playerName.clear();
    updateRankSpr(!window.text.empty());
}

void RankDisplay::updateRankLabel(const std::string& text) {
    engine::Node* txt = boardNode(TXT_NODE);
    if (auto* label =
            txt ? dynamic_cast<engine::Label*>(txt->getChildByName(LBL_RANK_NO)) : nullptr) {
        label->setString(platform::LocManager::GetInstance()->formatDigits(text));
        // The unformatted text is kept beside the label, so what gets stored does not depend on
        // the language's digits. It changes only when the label exists.
        m_rank = text;
    }
}

std::string RankDisplay::getRankLabel() const {
    engine::Node* txt = boardNode(TXT_NODE);
    auto* label = txt ? dynamic_cast<engine::Label*>(txt->getChildByName(LBL_RANK_NO)) : nullptr;
    return label ? m_rank : std::string();
}

void RankDisplay::updateRankSpr(bool visible) {
    if (engine::Node* button = boardNode(BTN_RANK)) {
        button->setVisible(visible);
    }
}

void RankDisplay::startRankUpadetingAnim() {
    if (engine::Node* spinner = boardNode(SPR_RANK_UPDATING)) {
        spinner->setVisible(true);
        spinner->setAnchorPoint({0.5f, 0.5f});
        // An earlier spin is stopped first; two running at once would add up and turn the spinner
        // twice as fast.
        spinner->stopAllActionsByTag(SPIN_TAG);
        // Half a turn takes 1.3 seconds, so a full one takes 2.6.
        engine::Action* spin = spinner->runAction(
            engine::RepeatForever::create(engine::RotateBy::create(SPIN_TIME, 180.0f)));
        if (spin) {
            spin->setTag(SPIN_TAG);
        }
    }
    // The button cannot be pressed while the rank is being fetched; stopRankUpdatingAnim enables
    // it again.
    if (auto* button = dynamic_cast<engine::Widget*>(boardNode(BTN_RANK))) {
        button->setEnabled(false);
    }
}

void RankDisplay::stopRankUpdatingAnim() {
    if (engine::Node* spinner = boardNode(SPR_RANK_UPDATING)) {
        spinner->stopAllActionsByTag(SPIN_TAG);
        spinner->setVisible(false);
    }
    if (auto* button = dynamic_cast<engine::Widget*>(boardNode(BTN_RANK))) {
        button->setEnabled(true);
    }
}

void RankDisplay::stopRankTimers() {
    stopRankUpdatingAnim();
    unschedule(SIGN_IN_POLL);
    unschedule(RANK_POLL);
    unschedule(PLAYERS_POLL);
    platform::LeaderRank.set("");
    platform::playersData.set("");
    m_playerName.clear();
    // A rank already known stays known; an unfinished chain falls back to Idle.
    if (m_stage != Stage::Known) {
        m_stage = Stage::Idle;
    }
}

}  // namespace gui
