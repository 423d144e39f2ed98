// The board hosts the rank display: a signed-in player's board asks the host for the rank,
// the game's end stops asking, and the rank button opens the rank-info layer.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "core/Events.h"
#include "gui/gameplay/GameplayScene.h"
#include "platform/bridge/FakeHost.h"
#include "platform/bridge/HostBridge.h"

namespace {

using gui::GameplayScene;

// Opens boards against a fake host and counts the calls the host receives by name. The sign-in
// flag is a global, so the host globals are reset before and after each test to keep one test's
// sign-in from reaching the next.
class BoardRank : public boardtest::Board {
  protected:
    void SetUp() override {
        boardtest::Board::SetUp();
        platform::resetHostGlobals();
    }
    void TearDown() override {
        platform::resetHostGlobals();
        boardtest::Board::TearDown();
    }
};

TEST_F(BoardRank, ASignedInBoardAsksForTheRankAndLeavingStopsAsking) {
    // Created before the board opens, so that the board's first request is already counted.
    platform::FakeHost host;
    platform::googleSignInSuccess = true;
    state->setIsNewUser(true);
    GameplayScene* b = open();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(host.callsTo("getLrank").size(), 1u);
    host.fireLeaderBoardRank("You");
    advance(10.5);
    EXPECT_EQ(host.callsTo("getTopLeaderBoradScores").size(), 1u);
    ASSERT_TRUE(tap("btnBack"));
    director->getEventDispatcher()->dispatchCustomEvent(core::Events::EVENT_GAME_EXIT_CONFIRM);
    // Captures the host by reference, so each use counts afresh.
    auto rankCalls = [&host] {
        return host.count("getLrank") + host.count("getTopLeaderBoradScores") +
               host.count("googleSignIn");
    };
    const std::size_t asked = rankCalls();
    // Longer than the 10.5 seconds within which the open board asked, so a timer still running
    // would show.
    advance(12);
    EXPECT_EQ(rankCalls(), asked) << "a board that is left asks for no rank any more";
}

TEST_F(BoardRank, TheRankInfoSlotHoldsTheRankLayer) {
    GameplayScene* b = open();
    ASSERT_NE(b, nullptr);
    auto layer = gui::makeGameplayDialog(GameplayScene::Slot::RankInfo, *b);
    EXPECT_NE(layer, nullptr);
}

}  // namespace
