// Draws the docs' picture of the rank display: a board whose rank was fetched, with the
// rank-info layer open. Not a test: run it by hand with RANK_SCREENSHOT set to the output.
#include <cstdlib>

#include "../gameplay/BoardFixture.h"
#include "gui/rank/RankDisplay.h"
#include "gui/rank/RankInfoSlideLayer.h"
#include "platform/bridge/FakeHost.h"

namespace {

class RankScreenshot : public boardtest::Board {};

TEST_F(RankScreenshot, BoardWithRankInfo) {
    const char* out = std::getenv("RANK_SCREENSHOT");
    if (!out) {
        GTEST_SKIP() << "set RANK_SCREENSHOT";
    }
    platform::FakeHost host;
    platform::googleSignInSuccess = true;
    gui::GameplayScene* b = open();
    ASSERT_NE(b, nullptr);
    auto* rank = b->addChild(gui::RankDisplay::create());
    rank->startRankTimer();
    host.fireLeaderBoardRank("You");
    advance(10.1);
    host.firePlayersData(
        "10_Marguerite_9120_#11_Tomás_8840_#12_You_8390_#13_Aiko_8015_#"
        "14_Jonas_7760_#15_Lea_7001_#");
    advance(1.1);
    b->addChild(gui::RankInfoSlideLayer::createRankInfoLayer(), 20);
    advance(0.5);
    std::string err;
    EXPECT_TRUE(director->saveScreenshot(out, &err)) << err;
}

}  // namespace
