// The board's rank polls against a recording host, and the rank-info layer over a stored
// window (headless, virtual clock, fresh store each).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/GameStateManager.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/base/SettingsStore.h"
#include "engine/files/FileUtils.h"
#include "gui/rank/RankDisplay.h"
#include "gui/rank/RankInfoSlideLayer.h"
#include "platform/bridge/FakeHost.h"
#include "platform/bridge/HostBridge.h"
#include "platform/localization/LocManager.h"

namespace {

using gui::RankDisplay;
using Stage = gui::RankDisplay::Stage;

// Drives the rank display through its stages without a window or real waiting. A test sets the
// sign-in flag and the stored state, starts the board, fires an answer through the fake host and
// advances the virtual clock until the next poll picks it up. Answers wait in process-wide texts
// that the display empties once it has used them, and results are read from the nodes, the
// recorded calls and the stored state. The layer tests skip the polls and put a window straight
// into the state before opening the layer.
const std::string kTenPlayers = [] {
    std::string t;
    for (int i = 1; i <= 10; ++i) {
        // The player holds rank 2 with 9800 points, close enough to the top that the window cannot
        // have two records before it.
        std::string name = i == 2 ? "You" : "P" + std::to_string(i);
        t += std::to_string(i) + "_" + name + "_" + std::to_string(10000 - 100 * i) + "_#";
    }
    return t;
}();

// Fixture for both groups of tests. The files and the store are members, so they outlive the
// director and the localization binding that point at them, both of which are released in
// TearDown.
class RankTest : public ::testing::Test {
  protected:
    // The host globals outlive a test, so they are reset before anything is built; an answer or
    // sign-in flag left by an earlier test would otherwise change the first poll.
    void SetUp() override {
        platform::resetHostGlobals();
        engine::DirectorOptions o;
        o.headless = true;
        director = std::make_unique<engine::Director>(o);
        ASSERT_TRUE(director->isValid());
        director->setFileSource(&files);
        director->setSettingsStore(&store);
        platform::LocManager::bindState(&store, &files);
        host = std::make_unique<platform::FakeHost>();
    }
    // The host and the director go first, while the store and files they may still use are bound;
    // then the static binding is cleared, because its pointers would dangle once the fixture is
    // destroyed.
    void TearDown() override {
        host.reset();
        director.reset();
        platform::LocManager::bindState(nullptr, nullptr);
        platform::resetHostGlobals();
    }

    // A board with the four rank nodes, the rank display as its child, started.
    void startBoard() {
        // Sign-in and stored state must be set before this call, since startRankTimer at its end
        // already acts on them: a signed-in new player's first request is recorded by the time it
        // returns.
        auto scene = engine::Scene::create();
        board = scene->addChild(engine::Node::create());
        auto txt = engine::Node::create();
        txt->setName(RankDisplay::TXT_NODE);
        auto label = engine::Label::createWithTTF("", "OpenSans-Semibold.ttf", 16);
        label->setName(RankDisplay::LBL_RANK_NO);
        rankLabel = txt->addChild(std::move(label));
        board->addChild(std::move(txt));
        auto btn = engine::Button::create();
        btn->setName(RankDisplay::BTN_RANK);
        rankButton = board->addChild(std::move(btn));
        auto spinner = engine::Sprite::create();
        spinner->setName(RankDisplay::SPR_RANK_UPDATING);
        // Starts hidden, so a visible spinner later proves that the display turned it on.
        spinner->setVisible(false);
        // The local variable hides the member of the same name, hence this->; after the move only
        // the member can be used.
        this->spinner = board->addChild(std::move(spinner));
        auto update = engine::Button::create();
        update->setName(RankDisplay::BTN_UPDATE_RANK);
        updateButton = board->addChild(std::move(update));
        // The callback counts its calls, which lets a test tell one notice from a repeated one.
        rank = board->addChild(RankDisplay::create([this] { ++firstRankPending; }));
        director->runWithScene(std::move(scene));
        director->advance(1.0 / 60);
        rank->startRankTimer();
    }
    void advance(double s) { director->advance(s); }

    engine::FileUtils files{{std::filesystem::path(SUDOKU_SOURCE_ROOT) / "res",
                             std::filesystem::path(SUDOKU_SOURCE_ROOT) / "data"}};
    engine::MemorySettingsStore store;
    // Shares the store with the director, so what a test sets here reaches the display and what
    // the display saves can be read back. It is declared after store and files because its
    // constructor takes both.
    core::GameStateManager state{store, files};
    std::unique_ptr<engine::Director> director;
    std::unique_ptr<platform::FakeHost> host;
    // Plain pointers into the scene tree, which owns the nodes; they are valid only while the
    // director keeps that scene.
    engine::Node* board = nullptr;
    engine::Label* rankLabel = nullptr;
    engine::Button* rankButton = nullptr;
    engine::Sprite* spinner = nullptr;
    engine::Button* updateButton = nullptr;
    RankDisplay* rank = nullptr;
    int firstRankPending = 0;
};

TEST_F(RankTest, SignedOutAsksNothingAndLeavesTheLabelEmpty) {
    startBoard();
    // Long enough for two rounds of a 10 s poll, had one been started.
    advance(25);
    EXPECT_EQ(rankLabel->getString(), "");
    EXPECT_TRUE(host->calls().empty());
    EXPECT_FALSE(rankButton->isVisible());
    EXPECT_FALSE(updateButton->isVisible());
    EXPECT_EQ(rank->stage(), Stage::Idle);
}

TEST_F(RankTest, AKnownRankIsShownAgainWithoutAsking) {
    platform::googleSignInSuccess = true;
    state.setUpdatedRank(true);
    state.setLeaderboardRank("7");
    state.setUpdatedPlayerData("7_You_500_#");
    startBoard();
    advance(12);
    EXPECT_EQ(rankLabel->getString(), "7");
    EXPECT_TRUE(rankButton->isVisible());
    EXPECT_TRUE(host->calls().empty());
}

// The whole way of a signed-in new player: rank request, 10 s poll, the name, the entries
// request, 1 s poll, then the label, the stored window and the spinner stopped.
TEST_F(RankTest, NewPlayerGetsRankAndTheFiveEntriesAround) {
    // The new-user flag is left untouched: a fresh store counts as a new player, who asks for the
    // rank at once without the sign-in call a returning player makes.
    platform::googleSignInSuccess = true;
    startBoard();
    EXPECT_EQ(host->count("getLrank"), 1u);
    EXPECT_EQ(host->count("googleSignIn"), 0u);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_FALSE(rankButton->isEnabled());

    // The answer carries the player's name, not a rank. The number comes later, from the record
    // with that name in the entries.
    host->fireLeaderBoardRank("You");
    advance(9.5);
    EXPECT_EQ(host->count("getTopLeaderBoradScores"), 0u);  // the poll is every 10 s
    advance(1);
    EXPECT_EQ(host->count("getTopLeaderBoradScores"), 1u);
    EXPECT_EQ(platform::LeaderRank.get(), "");
    EXPECT_EQ(rank->stage(), Stage::WaitingForEntries);

    // The unfinished eleventh record has no closing # and must not disturb the ten before it.
    host->firePlayersData(kTenPlayers + "11_Tail");
    advance(1.1);
    EXPECT_EQ(rank->stage(), Stage::Known);
    EXPECT_EQ(rankLabel->getString(), "2");
    // The player is at index 1, so the window begins at the first record and still holds five,
    // ranks 1 to 5.
    EXPECT_EQ(state.getUpdatedPlayerData(),
              "1_P1_9900_#2_You_9800_#3_P3_9700_#4_P4_9600_#5_P5_9500_#");
    EXPECT_EQ(state.getPlayerName(), "You");
    EXPECT_TRUE(state.getUpdatedRank());
    EXPECT_FALSE(state.getIsNewUser());
    EXPECT_EQ(platform::playersData.get(), "");
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_TRUE(rankButton->isEnabled());
    EXPECT_TRUE(rankButton->isVisible());

    host->clearCalls();
    advance(30);  // every poll has stopped
    EXPECT_TRUE(host->calls().empty());
}

TEST_F(RankTest, ALargeRankReadsInThePlayersLanguageAndIsStoredAsGiven) {
    state.setLanguage(2);  // French: a no-break space between groups
    platform::googleSignInSuccess = true;
    startBoard();
    host->fireLeaderBoardRank("You");
    advance(10.1);
    // The rank is read from the record itself: the player is second in this text but ranked 1234.
    host->firePlayersData("1233_P1_9900_#1234_You_9800_#");
    advance(1.1);
    ASSERT_EQ(rank->stage(), Stage::Known);
    EXPECT_EQ(rankLabel->getString(), "1\u00a0234");
    EXPECT_EQ(state.getLeaderboardRank(), "1234");
}

// For a new player the answer "false" ends the polling with a shown rank of 0, while a returning
// player who gets the same answer is asked about again.
TEST_F(RankTest, NewPlayerWithoutAScoreSeesZeroAndTheBoardIsToldOnce) {
    platform::googleSignInSuccess = true;
    startBoard();
    host->fireLeaderBoardRank("false");
    advance(10.1);
    EXPECT_EQ(rankLabel->getString(), "0");
    EXPECT_EQ(firstRankPending, 1);
    EXPECT_TRUE(state.getUpdatedRank());
    EXPECT_FALSE(state.getIsNewUser());
    EXPECT_FALSE(spinner->isVisible());
    host->clearCalls();
    advance(30);
    EXPECT_TRUE(host->calls().empty());
    EXPECT_EQ(firstRankPending, 1);
}

TEST_F(RankTest, ReturningPlayerSignsInFirstThenAsksAgainWhileUnranked) {
    platform::googleSignInSuccess = true;
    state.setIsNewUser(false);
    startBoard();
    EXPECT_EQ(host->count("googleSignIn"), 1u);
    EXPECT_EQ(rank->stage(), Stage::SigningIn);
    // The fake host does not answer by itself: the flag is set by the callback.
    host->fireGoogleSignInSuccess();
    // Just over a second is enough for the display to notice the sign-in flag and send its first
    // rank request.
    advance(1.05);
    EXPECT_TRUE(state.getGoogleSignedIn());
    EXPECT_EQ(host->count("getLrank"), 1u);

    host->fireLeaderBoardRank("false");
    advance(10);
    EXPECT_EQ(host->count("getLrank"), 2u);  // asked again, still polling
    EXPECT_EQ(firstRankPending, 0);
    EXPECT_EQ(rankLabel->getString(), "");
    EXPECT_TRUE(spinner->isVisible());
}

TEST_F(RankTest, TrueAnswerIsConsumedAndThePollGoesOn) {
    platform::googleSignInSuccess = true;
    startBoard();
    host->fireLeaderBoardRank("true");
    // Passes the poll at 10 s, which empties the text but keeps the stage. The second answer is
    // then picked up at 20 s, within the next advance.
    advance(10.05);
    EXPECT_EQ(platform::LeaderRank.get(), "");
    EXPECT_EQ(rank->stage(), Stage::WaitingForRank);
    host->fireLeaderBoardRank("You");
    advance(10);
    EXPECT_EQ(rank->stage(), Stage::WaitingForEntries);
}

TEST_F(RankTest, PlayerMissingFromTheEntriesGetsTheFirstRankAndNoWindow) {
    platform::googleSignInSuccess = true;
    startBoard();
    host->fireLeaderBoardRank("Someone else");
    advance(10.05);
    host->firePlayersData("4_A_10_#5_B_9_#");
    advance(1.05);
    // With no record under the player's name, the label falls back to the rank of the first
    // record, here 4, and the rank button stays hidden because there is no window to show.
    EXPECT_EQ(rankLabel->getString(), "4");
    EXPECT_EQ(state.getUpdatedPlayerData(), "");
    EXPECT_FALSE(rankButton->isVisible());
}

TEST_F(RankTest, StoppingEndsEveryPollAndEmptiesTheSharedTexts) {
    platform::googleSignInSuccess = true;
    startBoard();
    host->fireLeaderBoardRank("You");
    advance(10.05);
    host->firePlayersData(kTenPlayers);
    // Stops while the entries are waiting but before the 1 s poll has read them, so the label must
    // stay empty and the unread text must be cleared.
    rank->stopRankTimers();
    host->clearCalls();
    advance(30);
    EXPECT_TRUE(host->calls().empty());
    EXPECT_EQ(platform::playersData.get(), "");
    EXPECT_EQ(platform::LeaderRank.get(), "");
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_EQ(rankLabel->getString(), "");
}

TEST_F(RankTest, SilentHostKeepsTheSpinnerTurning) {
    platform::googleSignInSuccess = true;
    startBoard();
    const float before = spinner->getRotation();
    // Covers three polls at 10, 20 and 30 s, none of which finds an answer.
    advance(35);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_NE(spinner->getRotation(), before);
    EXPECT_EQ(rank->stage(), Stage::WaitingForRank);
}

// ---- the rank-info layer

class RankLayerTest : public RankTest {
  protected:
    // The stored window and player name have to be set before this call. Half a second lets the
    // panel finish sliding, so positions can be compared exactly; the scene owns the returned
    // layer.
    gui::RankInfoSlideLayer* openLayer() {
        auto scene = engine::Scene::create();
        auto* layer = scene->addChild(gui::RankInfoSlideLayer::createRankInfoLayer());
        director->runWithScene(std::move(scene));
        director->advance(0.5);
        return layer;
    }
};

TEST_F(RankLayerTest, FillsTheRowsAndMarksThePlayer) {
    state.setUpdatedPlayerData("1_Ann_900_#2_You_800_#3_Bo_700_#");
    state.setPlayerName("You");
    auto* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getTextRanknode(1), nullptr);
    EXPECT_EQ(layer->getTextNameNode(1)->getString(), "Ann");
    EXPECT_EQ(layer->getTextRanknode(2)->getString(), "2");
    EXPECT_EQ(layer->getTextScoreNode(3)->getString(), "700");
    // Rows count from 1, and three stored records leave the fourth and fifth empty.
    EXPECT_EQ(layer->getTextNameNode(4)->getString(), "");
    auto* rows = layer->getChildByName(gui::RankInfoSlideLayer::CSB_NODE_NAME)
                     ->getChildByName(gui::RankInfoSlideLayer::ROWS_NODE);
    auto* highlight = rows->getChildByName(gui::RankInfoSlideLayer::HIGHLIGHT);
    EXPECT_TRUE(highlight->isVisible());
    // The marker takes the height of the row that holds the player, the second one here.
    EXPECT_EQ(highlight->getPosition().y, rows->getChildByName("sprHighlight2")->getPosition().y);
    // The panel has slid into its place.
    EXPECT_FLOAT_EQ(rows->getPosition().y, 566.0f);
}

TEST_F(RankLayerTest, NothingStoredShowsEmptyRowsAndNoMarker) {
    auto* layer = openLayer();
    auto* rows = layer->getChildByName(gui::RankInfoSlideLayer::CSB_NODE_NAME)
                     ->getChildByName(gui::RankInfoSlideLayer::ROWS_NODE);
    EXPECT_FALSE(rows->getChildByName(gui::RankInfoSlideLayer::HIGHLIGHT)->isVisible());
    // All five rows exist even without data; they just carry empty names.
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(layer->getTextNameNode(i)->getString(), "");
    }
}

}  // namespace
