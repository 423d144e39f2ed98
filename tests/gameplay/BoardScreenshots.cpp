// Writes a mid-game picture of the board in every look (selection, notes, highlights, a
// mistake, the rank beside its button) to $BOARD_SCREENSHOT_DIR as board-<look>.png. Not a
// test: run it by hand.
#include <cstdlib>

#include "BoardFixture.h"
#include "platform/bridge/FakeHost.h"
#include "platform/bridge/HostBridge.h"

namespace {

const char* kLookNames[] = {"tiles",  "metal", "wood",      "chalkboard",
                            "fabric", "glass", "nightmode", "coffee"};

class Screenshot : public boardtest::Board, public ::testing::WithParamInterface<int> {};

TEST_P(Screenshot, MidGame) {
    const char* out = std::getenv("BOARD_SCREENSHOT_DIR");
    if (!out) {
        GTEST_SKIP() << "set BOARD_SCREENSHOT_DIR";
    }
    platform::resetHostGlobals();
    platform::FakeHost host;
    platform::googleSignInSuccess = true;
    state->setSelectedTheme(static_cast<core::THEME_TYPE>(GetParam()));
    state->setHighlightNotes(true);
    gui::GameplayScene* b = open();
    ASSERT_NE(b, nullptr);
    // The signed-in player's rank, so the header shows it next to the rank button.
    host.fireLeaderBoardRank("You");
    advance(10.1);
    host.firePlayersData(
        "1259_Ana_1900_#1260_Ben_1880_#1261_You_1870_#1262_Cas_1850_#"
        "1263_Dee_1840_#");
    advance(1.1);
    auto& game = b->gameManager();
    // A few right digits, one wrong one.
    int placed = 0;
    std::vector<int> empty;
    for (const auto& c : game.getGridState()) {
        if (c.getNumber() == 0) {
            empty.push_back(c.getIndex());
        }
    }
    for (int i : {empty[3], empty[9], empty[15]}) {
        playRight(i);
        ++placed;
    }
    int wrongCell = empty[20];
    ASSERT_TRUE(tap(cellName("cellEmpty", wrongCell / 9, wrongCell % 9)));
    ASSERT_TRUE(tap("footerBlock" + std::to_string(solution(wrongCell) % 9 + 1)));
    // Notes in two cells.
    ASSERT_TRUE(tap("btnPencil"));
    for (int i : {empty[0], empty[1], empty[24]}) {
        ASSERT_TRUE(tap(cellName("cellEmpty", i / 9, i % 9)));
        int added = 0;
        for (int d = 1; d <= 9 && added < 4; ++d) {
            if (game.notAllowingNotes(game.getSelectedCell(), d).getNumber() == -1) {
                ASSERT_TRUE(tap("btnNoteOn" + std::to_string(d)));
                ++added;
            }
        }
        advance(0.5);
    }
    ASSERT_TRUE(tap("btnPen"));
    int sel = empty[2];
    ASSERT_TRUE(tap(cellName("cellEmpty", sel / 9, sel % 9)));
    advance(1.0);
    std::string err;
    std::string path = std::string(out) + "/board-" + kLookNames[GetParam()] + ".png";
    EXPECT_TRUE(director->saveScreenshot(path, &err)) << err;
    EXPECT_EQ(placed, 3);
    platform::resetHostGlobals();
}

INSTANTIATE_TEST_SUITE_P(Looks, Screenshot, ::testing::Values(0, 1, 2, 3, 4, 6, 7));

}  // namespace
