// The theme and settings dialogs opened by the real board in its slots: what the board does
// with their answers (rebuild in a new look, resume, start over in pro mode, leave).
#include <gtest/gtest.h>

#include "gui/gameplay/GameplayDialogs.h"
#include "gui/options/OptionsSettingDailogue.h"
#include "gui/themes/ThemeSelectDialog.h"
#include "tests/gameplay/BoardFixture.h"
#include "tests/support/SavedGameMatch.h"

namespace {

using Slot = gui::GameplayScene::Slot;

// Drives the board through button taps and simulated time, then checks the shared state, the board
// and the saved game. Most tests call openBoard(), which opens a board and installs a factory for
// its dialog slots; a tap on a board button then fills a slot, and a tap inside the dialog sends
// the answer back. An answer may replace the board, so tests call board() again after advance()
// instead of keeping the earlier pointer.
class BoardDialogs : public boardtest::Board {
  protected:
    // The board with these dialogs in its slots, as the game wires them.
    gui::GameplayScene* openBoard() {
        gui::GameplayScene* b = open();
        // ASSERT_NE needs a void function, so this check cannot stop the helper and the null test
        // below guards the call.
        EXPECT_NE(b, nullptr);
        if (b) {
            b->setDialogFactory([](Slot slot, gui::GameplayScene& board) {
                switch (slot) {
                    case Slot::Theme:
                        // The lambda has no declared return type, so each branch must yield the
                        // same one; the dialogs are converted to a Node pointer here.
                        return std::unique_ptr<engine::Node>(gui::ThemeSelectDialog::createScene());
                    case Slot::Settings:
                        return std::unique_ptr<engine::Node>(
                            gui::OptionsSettingDailogue::createScene());
                    default:
                        return gui::makeGameplayDialog(slot, board);
                }
            });
        }
        return b;
    }
};

TEST_F(BoardDialogs, PickingALookRebuildsTheBoardInItWithTheSameGame) {
    openBoard();
    const int cell = firstEmpty();
    playRight(cell);
    const int score = state->getScore();
    ASSERT_TRUE(tap("btnThemes"));
    ASSERT_NE(board()->getDialog(Slot::Theme), nullptr);
    ASSERT_TRUE(tap("btnCoffee"));
    advance(0.1);
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(state->getSelectedTheme(), core::THEME_TYPE::COFFEE);
    EXPECT_EQ(state->getSelectedThemeFile(), "GameplayThemeCoffee.csb");
    EXPECT_EQ(board()->themeIndex(), 7);
    // The grid is read by flat cell index, and the digit played before the rebuild must still be
    // there.
    EXPECT_EQ(board()->gameManager().getGridState()[static_cast<std::size_t>(cell)].getNumber(),
              solution(cell));
    EXPECT_EQ(state->getScore(), score);
}

TEST_F(BoardDialogs, ClosingTheThemeDialogResumesTheClockWhereItStopped) {
    openBoard();
    advance(3);
    const int before = board()->elapsedSeconds();
    ASSERT_TRUE(tap("btnThemes"));
    advance(10);
    EXPECT_EQ(board()->elapsedSeconds(), before);
    ASSERT_TRUE(tap("btnClose"));
    EXPECT_EQ(board()->getDialog(Slot::Theme), nullptr);
    // The extra hundredth carries the clock past the second whole second despite rounding. If
    // before is 3, the result must be 5; counting the ten seconds under the dialog would give 15.
    advance(2.01);
    EXPECT_EQ(board()->elapsedSeconds(), before + 2);
}

TEST_F(BoardDialogs, SettingsSwitchedOverTheBoardTakeEffectWhenItCloses) {
    // Starts with the timer shown, so the tap below makes a real change.
    state->setHideTimer(false);
    openBoard();
    ASSERT_TRUE(tap("btnSettings"));
    ASSERT_NE(board()->getDialog(Slot::Settings), nullptr);
    ASSERT_TRUE(tap("btnHideTimeOff"));
    EXPECT_TRUE(state->getHideTimer());
    ASSERT_TRUE(tap("btnClose"));
    EXPECT_EQ(board()->getDialog(Slot::Settings), nullptr);
    EXPECT_FALSE(visible("timerNode"));
}

TEST_F(BoardDialogs, SwitchingModeOnAFreshBoardAsksNothing) {
    openBoard();
    ASSERT_TRUE(tap("btnSettings"));
    ASSERT_TRUE(tap("btnProModeOff"));
    // No digit has been played, so the switch goes through without the keep-or-discard question.
    EXPECT_FALSE(visible(kKeepButton));
    advance(0.1);
    ASSERT_NE(board(), nullptr);
    EXPECT_TRUE(state->IsProModeOpened());
    EXPECT_TRUE(board()->gameManager().isProMode());
}

TEST_F(BoardDialogs, SwitchingModeAsksFirstAndKeepingTheGameKeepsCellsAndSave) {
    for (const char* how : {"tap", "enter", "escape"}) {
        SCOPED_TRACE(how);
        // Each pass opens another board, so the resume flag is cleared first rather than carried
        // over from the previous pass.
        state->setCanResumeGame(false);
        gui::GameplayScene* b = openBoard();
        const int cell = firstEmpty();
        playRight(cell);
        // Cells and save are both recorded after the move and before the dialog opens, as the
        // baseline for the checks below.
        const auto cells = b->gameManager().getGridState();
        const core::SavedGame before = savedGame();
        ASSERT_TRUE(tap("btnSettings"));
        ASSERT_TRUE(tap("btnProModeOff"));
        ASSERT_TRUE(visible(kKeepButton));
        ASSERT_TRUE(keepTheGame(how));
        EXPECT_FALSE(visible(kKeepButton));
        ASSERT_NE(b->getDialog(Slot::Settings), nullptr) << "the settings stay open";
        EXPECT_TRUE(visible("btnProModeOff")) << "still in training mode";
        EXPECT_FALSE(state->IsProModeOpened());
        // The same pointer shows that the board was not rebuilt.
        EXPECT_EQ(board(), b);
        EXPECT_EQ(b->gameManager().getGridState(), cells);
        EXPECT_TRUE(testsupport::sameSavedGame(savedGame(), before));
        ASSERT_TRUE(tap("btnClose"));
    }
}

TEST_F(BoardDialogs, ConfirmedModeSwitchStartsTheBoardOverInProMode) {
    openBoard();
    const int cell = firstEmpty();
    playRight(cell);
    ASSERT_TRUE(tap("btnSettings"));
    ASSERT_TRUE(tap("btnProModeOff"));
    ASSERT_TRUE(tap(kDiscardButton));
    advance(0.1);
    ASSERT_NE(board(), nullptr);
    EXPECT_TRUE(state->IsProModeOpened());
    EXPECT_TRUE(board()->gameManager().isProMode());
    EXPECT_EQ(state->getScore(), 0);
    // Turns the flat index into row and column: cell 13 becomes getCell(1, 4). Zero means the
    // played digit is gone.
    EXPECT_EQ(board()->gameManager().getCell(cell / 9, cell % 9).getNumber(), 0);
}

TEST_F(BoardDialogs, TheMenuButtonLeavesForTheMainMenu) {
    state->setLevelPackOpened(true);
    openBoard();
    ASSERT_TRUE(tap("btnSettings"));
    ASSERT_TRUE(tap("btnMenu"));
    advance(0.6);
    engine::Scene* s = director->getContentScene();
    ASSERT_NE(s, nullptr);
    ASSERT_GT(s->getChildrenCount(), 0u);
    EXPECT_EQ(s->getChildren()[0]->getName(), "MainMenuScene");
    EXPECT_FALSE(state->getCanResumeGame());
}

TEST_F(BoardDialogs, TheGameWiresBothDialogsIntoTheBoardsSlots) {
    // Uses open() because openBoard() installs a factory that builds these two dialogs itself,
    // bypassing the makeGameplayDialog cases checked here.
    gui::GameplayScene* b = open();
    ASSERT_NE(b, nullptr);
    EXPECT_NE(gui::makeGameplayDialog(Slot::Theme, *b), nullptr);
    EXPECT_NE(gui::makeGameplayDialog(Slot::Settings, *b), nullptr);
}

}  // namespace
