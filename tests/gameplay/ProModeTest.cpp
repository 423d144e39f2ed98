// Pro mode on the board: unchecked digits, erases, notes, undo, redo, reset, the mistake
// check, and the histories written to the store as they change.
#include "../support/SavedGameMatch.h"
#include "BoardFixture.h"

namespace {

using gui::GameplayScene;

// Drives a gameplay board in pro mode by tapping nodes by name, then reads the outcome from the
// nodes on screen, the scene's game manager and the stored state. SetUp sets the mode flags before
// a test calls open(), because the board is built from that state. A move is a select() followed
// by a footer digit or a note button, and cells are numbered 0 to 80 row by row. Tests that open
// the board a second time keep the same state object, which is how they see what outlives a scene.
class ProBoard : public boardtest::Board {
  public:
    void SetUp() override {
        Board::SetUp();
        state->SetProModeOpned(true);
        state->SetTrainingModeOpned(false);
    }
    // The cast is unchecked and callers use the result at once, so the name must belong to a
    // button directly under proNode.
    engine::Button* proButton(const char* name) {
        return static_cast<engine::Button*>(find(std::string("GameplayScene/proNode/") + name));
    }
    // An empty cell and a digit that clashes with a given in its row.
    std::pair<int, int> clashingMove() {
        auto& game = board()->gameManager();
        // Index 40 is row 4, column 4. The first empty cell with a usable digit in its row wins. A
        // digit the player has entered counts as well, because just the cell's number is looked
        // at.
        for (int i = 0; i < 81; ++i) {
            if (game.getCell(i / 9, i % 9).getNumber() != 0) {
                continue;
            }
            for (int c = 0; c < 9; ++c) {
                int d = game.getCell(i / 9, c).getNumber();
                if (d > 0 && d != solution(i)) {
                    return {i, d};
                }
            }
        }
        // Index -1 means that no such move was found, so a caller must not use it as a cell.
        return {-1, 0};
    }
    // The tests read the result as one character per cell, with '0' for an empty one.
    std::string saved() {
        std::string s;
        state->getSavedLevel(&s);
        return s;
    }
    void select(int i) {
        // An empty cell answers to its cellEmpty node and a written one to cellFilled, so the
        // second tap is tried when the first finds nothing. A failed ASSERT leaves this helper but
        // not the test that called it.
        ASSERT_TRUE(tap(cellName("cellEmpty", i / 9, i % 9)) ||
                    tap(cellName("cellFilled", i / 9, i % 9)))
            << i;
    }
};

TEST_F(ProBoard, OpensWithoutHintsOrCountersAndWithTheGivensStored) {
    // Switched on before the board opens, so the check below can tell whether opening in pro mode
    // turns it off.
    state->setAutoRemoveNotes(true);
    GameplayScene* b = open();
    EXPECT_FALSE(proButton("btnUndo")->isEnabled());
    EXPECT_FALSE(proButton("btnRedo")->isEnabled());
    EXPECT_TRUE(proButton("btnCheck")->isVisibleInTree());
    EXPECT_FALSE(visible("btnHintBox"));
    EXPECT_FALSE(visible("btnHintBoxOff"));
    EXPECT_TRUE(state->getAutoRemoveNotes()) << "the training games' switch is left alone";
    int givens = 0;
    for (const auto& c : b->gameManager().getGridState()) {
        // The comparison adds 1 for a cell with a digit and 0 for an empty one. Counting from the
        // grid keeps the test independent of which puzzle is opened.
        givens += c.getNumber() > 0;
    }
    EXPECT_EQ(static_cast<int>(state->getNumberofLevelFilledCells().size()), givens);
    for (int d = 1; d <= 9; ++d) {
        EXPECT_FALSE(visible("footerNode" + std::to_string(d) + "/txtDigitsCount")) << d;
    }
}

TEST_F(ProBoard, DigitOnAGivenCellOpensThePauseInfoAndRecordsNothing) {
    GameplayScene* b = open();
    int given = -1;
    // Nothing has been played yet, so the first cell with a digit is a given.
    for (const auto& c : b->gameManager().getGridState()) {
        if (c.getNumber() > 0) {
            given = c.getIndex();
            break;
        }
    }
    ASSERT_TRUE(tap(cellName("cellFilled", given / 9, given % 9)));
    ASSERT_TRUE(tap("footerBlock5"));
    EXPECT_NE(b->getDialog(GameplayScene::Slot::GameInfo), nullptr);
    EXPECT_TRUE(state->getWrongAttemptCellData().empty());
}

TEST_F(ProBoard, WrongDigitEraseUndoRedoAndTheMistakeCheckAreStoredAsTheyHappen) {
    GameplayScene* b = open();
    auto [i, wrong] = clashingMove();
    ASSERT_GE(i, 0);
    // Fetched once and read after each later tap, which relies on the board showing and hiding
    // this node instead of replacing it.
    engine::Node* filled = cellChild(i, cellName("cellFilled", i / 9, i % 9));

    // A wrong digit is written unchecked, and the history is in the store at once.
    select(i);
    ASSERT_TRUE(tap("footerBlock" + std::to_string(wrong)));
    EXPECT_TRUE(filled->isVisible());
    // For a wrong digit of 7 the stored character must be '7'.
    EXPECT_EQ(saved()[static_cast<std::size_t>(i)], '0' + wrong);
    EXPECT_EQ(state->getWrongAttemptCellData().size(), 1u);
    EXPECT_TRUE(proButton("btnUndo")->isEnabled());

    // The check shows the clash, the second check hides it.
    ASSERT_TRUE(tap("btnCheck"));
    EXPECT_NE(filled->getColor(), engine::Color3B::WHITE);
    // The flag runs opposite to the screen: false while the clash is coloured, true once the
    // second check has hidden it.
    EXPECT_FALSE(state->getWrongAttemptHighlight());
    ASSERT_TRUE(tap("btnCheck"));
    EXPECT_EQ(filled->getColor(), engine::Color3B::WHITE);
    EXPECT_TRUE(state->getWrongAttemptHighlight());

    // The same digit again erases the cell, on the board and in the store.
    select(i);
    ASSERT_TRUE(tap("footerBlock" + std::to_string(wrong)));
    EXPECT_FALSE(filled->isVisible());
    EXPECT_EQ(saved()[static_cast<std::size_t>(i)], '0');
    // An erase is a move of its own, so the history grows from 1 entry to 2 instead of shrinking.
    EXPECT_EQ(state->getWrongAttemptCellData().size(), 2u);

    // Undo brings the digit back; redo takes it away again.
    ASSERT_TRUE(tap("btnUndo"));
    EXPECT_TRUE(filled->isVisible());
    EXPECT_EQ(b->gameManager().getCell(i / 9, i % 9).getNumber(), wrong);
    EXPECT_EQ(saved()[static_cast<std::size_t>(i)], '0' + wrong);
    EXPECT_TRUE(proButton("btnRedo")->isEnabled());
    // The undone erase now waits on the redo side, and the redo below must take it off again.
    EXPECT_EQ(state->getRedoCellsData().size(), 1u);
    ASSERT_TRUE(tap("btnRedo"));
    EXPECT_FALSE(filled->isVisible());
    EXPECT_EQ(saved()[static_cast<std::size_t>(i)], '0');
    EXPECT_FALSE(proButton("btnRedo")->isEnabled());
    EXPECT_TRUE(state->getRedoCellsData().empty());

    // After an undo, a new digit empties the redo side.
    ASSERT_TRUE(tap("btnUndo"));
    // There has to be something to redo here, or the disabled button below would prove nothing
    // about the new digit.
    ASSERT_TRUE(proButton("btnRedo")->isEnabled());
    // The undo has put the wrong digit back into cell i, so this is another cell.
    int other = firstEmpty();
    select(other);
    ASSERT_TRUE(tap("footerBlock" + std::to_string(solution(other))));
    EXPECT_FALSE(proButton("btnRedo")->isEnabled());
    EXPECT_TRUE(state->getRedoCellsData().empty());
}

TEST_F(ProBoard, CheckWithoutClashesShowsTheSpeechBubbleAndBlocksInputWhileShown) {
    GameplayScene* b = open();
    // A fresh board holds nothing but givens, so the check finds no clash to colour.
    ASSERT_TRUE(tap("btnCheck"));
    engine::Node* bubble = find("GameplayScene/sprSpeechBubble");
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_TRUE(b->isAnimating());
    advance(2.0);
    // The bubble and the animating flag are both checked, since a flag left on would outlast the
    // bubble.
    EXPECT_FALSE(bubble->isVisible());
    EXPECT_FALSE(b->isAnimating());
}

TEST_F(ProBoard, NotesAndDigitsComeBackWithTheirHistoryOnTheNextVisit) {
    GameplayScene* b = open();
    int a = firstEmpty();
    select(a);
    ASSERT_TRUE(tap("footerBlock" + std::to_string(solution(a))));
    int score = state->getScore();
    EXPECT_GT(score, 0) << "a right digit scores in pro mode too";
    ASSERT_TRUE(tap("btnPencil"));
    // Cell a is filled by now, so n is a different cell and the notes do not touch the digit.
    int n = firstEmpty();
    select(n);
    ASSERT_TRUE(tap("btnNoteOn3"));
    ASSERT_TRUE(tap("btnNoteOn7"));
    // A copy, because the board it comes from is replaced by the next open().
    auto undo = b->gameManager().getWrongAttemptsCells();
    EXPECT_EQ(state->getWrongAttemptCellData(), undo);

    b = open();
    EXPECT_EQ(b->gameManager().getWrongAttemptsCells(), undo);
    EXPECT_TRUE(proButton("btnUndo")->isEnabled());
    EXPECT_EQ(b->gameManager().getCell(a / 9, a % 9).getNumber(), solution(a));
    EXPECT_EQ(b->gameManager().getCell(n / 9, n % 9).getNumber(), 0);
    EXPECT_EQ(b->gameManager().getCell(n / 9, n % 9).getNotes(), (std::vector<int>{3, 7}));
    EXPECT_EQ(state->getScore(), score);
    // Undo the notes, then the digit.
    ASSERT_TRUE(tap("btnUndo"));
    ASSERT_TRUE(tap("btnUndo"));
    ASSERT_TRUE(tap("btnUndo"));
    // The history holds three moves: the digit, note 3 and note 7. Undo takes the newest first, so
    // the digit goes last, and the disabled button shows that nothing else was recorded.
    EXPECT_EQ(b->gameManager().getCell(a / 9, a % 9).getNumber(), 0);
    EXPECT_FALSE(proButton("btnUndo")->isEnabled());
}

TEST_F(ProBoard, ResetOfAFreshBoardAsksNothing) {
    open();
    const std::string before = saved();
    ASSERT_TRUE(tap("btnReset"));
    // Gives a dialog that opens a little after the tap time to appear before its absence is
    // checked.
    advance(0.1);
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->getDialog(GameplayScene::Slot::Confirm), nullptr);
    EXPECT_FALSE(visible(kKeepButton));
    EXPECT_EQ(saved(), before);
}

TEST_F(ProBoard, ResetAsksFirstAndEveryWayOfKeepingTheGameKeepsCellsAndSave) {
    for (const char* how : {"tap", "enter", "escape"}) {
        SCOPED_TRACE(how);
        // The round before kept its moves, so without this the next open() could resume them.
        state->setCanResumeGame(false);
        GameplayScene* b = open();
        auto [i, wrong] = clashingMove();
        select(i);
        ASSERT_TRUE(tap("footerBlock" + std::to_string(wrong)));
        ASSERT_TRUE(tap("btnPencil"));
        const int n = firstEmpty();
        select(n);
        ASSERT_TRUE(tap("btnNoteOn4"));
        // Cells and save are both copied before the question opens, so a change on either side
        // shows up afterwards.
        const auto cells = b->gameManager().getGridState();
        const core::SavedGame before = savedGame();

        ASSERT_TRUE(tap("btnReset"));
        ASSERT_NE(b->getDialog(GameplayScene::Slot::Confirm), nullptr);
        ASSERT_TRUE(visible(kKeepButton));
        const int clock = b->elapsedSeconds();
        advance(5);
        EXPECT_EQ(b->elapsedSeconds(), clock) << "the clock waits for the answer";
        ASSERT_TRUE(press("5"));
        // The pencil is on and cell n is selected, so a key that got through would have changed
        // these notes.
        EXPECT_EQ(b->gameManager().getCell(n / 9, n % 9).getNotes(), (std::vector<int>{4}))
            << "the board's keys rest under the question";

        ASSERT_TRUE(keepTheGame(how));
        EXPECT_EQ(board(), b) << "the board is not rebuilt";
        EXPECT_EQ(b->getDialog(GameplayScene::Slot::Confirm), nullptr);
        EXPECT_EQ(b->gameManager().getGridState(), cells);
        EXPECT_TRUE(testsupport::sameSavedGame(savedGame(), before));
        EXPECT_TRUE(proButton("btnUndo")->isEnabled());
        // Slightly more than two seconds, so rounding in the time steps cannot leave the clock at
        // clock + 1.
        advance(2.01);
        EXPECT_EQ(b->elapsedSeconds(), clock + 2) << "the clock runs on";
    }
}

TEST_F(ProBoard, ConfirmedResetStartsTheBoardOverWithEmptyHistories) {
    GameplayScene* b = open();
    // Taken before the first move, as the state the reset has to bring back.
    const std::string start = saved();
    auto [i, wrong] = clashingMove();
    select(i);
    ASSERT_TRUE(tap("footerBlock" + std::to_string(wrong)));
    ASSERT_FALSE(state->getWrongAttemptCellData().empty());
    ASSERT_TRUE(tap("btnReset"));
    ASSERT_TRUE(tap(kDiscardButton));
    advance(0.1);
    GameplayScene* fresh = board();
    ASSERT_NE(fresh, nullptr);
    // Just the addresses are compared. The old board may be gone by now, so b must not be
    // dereferenced.
    EXPECT_NE(fresh, b);
    EXPECT_EQ(saved(), start) << "the same puzzle from its start";
    EXPECT_EQ(fresh->gameManager().getCell(i / 9, i % 9).getNumber(), 0);
    EXPECT_TRUE(state->getWrongAttemptCellData().empty());
    EXPECT_TRUE(state->getRedoCellsData().empty());
    EXPECT_FALSE(proButton("btnUndo")->isEnabled());
    EXPECT_TRUE(state->getCanResumeGame()) << "the fresh board is the game to resume";
}

}  // namespace
