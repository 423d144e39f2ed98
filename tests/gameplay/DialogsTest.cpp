// What opens over the board: the back key and each dialog slot, the clock while a dialog is
// open, leaving, and a theme switch that rebuilds the same game in another look.
#include <algorithm>
#include "BoardFixture.h"

#include "core/Events.h"

namespace {

using boardtest::Board;
using gui::GameplayScene;
using Slot = GameplayScene::Slot;

// Stand-ins for the dialogs that are not built yet, so their slots can be exercised.
std::unique_ptr<engine::Node> standIn(Slot slot, GameplayScene& board) {
    // These slots get a bare named node with no buttons, so a test closes it with the back key or
    // by publishing the event the real dialog would send. The other slots, Exit and GameInfo among
    // them, go on to the board's own factory.
    if (slot == Slot::Theme || slot == Slot::Settings || slot == Slot::RankInfo) {
        auto n = engine::Node::create();
        n->setName("standIn");
        return n;
    }
    return gui::makeGameplayDialog(slot, board);
}

// Shared steps for the dialog tests. The factory is swapped right after the board opens, before a
// button can ask it for a dialog.
class Dialogs : public Board {
  public:
    GameplayScene* openWithStandIns() {
        GameplayScene* b = open();
        b->setDialogFactory(standIn);
        return b;
    }
    // True means only that the automation gave a reply, not that a dialog closed, so callers check
    // getDialog afterwards. The zero-length step lets the key take effect without adding game
    // time.
    bool back() {
        auto reply = automation->execute("back");
        director->advance(0);
        return reply.has_value();
    }
    // Sends the event a dialog would send. No frame is advanced here, and several tests check the
    // result on the next line, so the board has to react during the dispatch itself.
    void publish(const char* name) { director->getEventDispatcher()->dispatchCustomEvent(name); }
};

TEST_F(Dialogs, BackKeyClosesTheTopDialogFirstAndOtherwiseAsksToLeave) {
    struct Case {
        const char* opener;  // button that opens the dialog
        Slot slot;
    };
    for (const Case& c : {Case{"btnThemes", Slot::Theme}, Case{"btnSettings", Slot::Settings},
                          Case{"btnBack", Slot::Exit}}) {
        SCOPED_TRACE(c.opener);
        GameplayScene* b = openWithStandIns();
        ASSERT_TRUE(tap(c.opener));
        ASSERT_NE(b->getDialog(c.slot), nullptr);
        ASSERT_TRUE(back());
        EXPECT_EQ(b->getDialog(c.slot), nullptr);
        // For the theme and settings dialogs this shows that the same key press did not go on to
        // open the exit dialog.
        EXPECT_EQ(b->getDialog(Slot::Exit), nullptr) << "the key only closed the dialog";
    }
    // The last round left its board with no dialog open, so the first press now asks to leave and
    // the second takes the question back.
    GameplayScene* b = board();
    ASSERT_TRUE(back());
    EXPECT_NE(b->getDialog(Slot::Exit), nullptr);
    ASSERT_TRUE(back());
    EXPECT_EQ(b->getDialog(Slot::Exit), nullptr);
}

TEST_F(Dialogs, BackKeyLeavesThePauseInfoOpenAndAsksNothing) {
    GameplayScene* b = openWithStandIns();
    b->handleInfoBtnClick();
    ASSERT_NE(b->getDialog(Slot::GameInfo), nullptr);
    ASSERT_TRUE(back());
    EXPECT_NE(b->getDialog(Slot::GameInfo), nullptr);
    EXPECT_EQ(b->getDialog(Slot::Exit), nullptr);
    // The back key does not close this layer, so the test takes it down itself.
    b->removeGameInfo();
}

// F1 is the keyboard's way to the pause-info layer (how to play and the keys) and out again;
// over another dialog it does nothing.
TEST_F(Dialogs, F1OpensAndClosesThePauseInfoButNotOverADialog) {
    GameplayScene* b = open();
    auto f1 = [this] {
        ASSERT_TRUE(automation->execute("press f1"));
        director->advance(0);
    };
    f1();
    ASSERT_NE(b->getDialog(Slot::GameInfo), nullptr);
    EXPECT_NE(find("keyHelpDo"), nullptr) << "the layer lists the keys";
    f1();
    EXPECT_EQ(b->getDialog(Slot::GameInfo), nullptr);
    ASSERT_TRUE(tap("btnSettings"));
    ASSERT_NE(b->getDialog(Slot::Settings), nullptr);
    f1();
    EXPECT_EQ(b->getDialog(Slot::GameInfo), nullptr);
    EXPECT_NE(b->getDialog(Slot::Settings), nullptr);
}

// The numbers separate play from waiting: 4 s played, 10 s under the exit dialog, 2 s played
// again. The clock must read 6, not 16, and the stored time must agree.
TEST_F(Dialogs, ClockStopsWhileADialogIsOpenAndGoesOnFromTheStoredTime) {
    GameplayScene* b = openWithStandIns();
    advance(4);
    ASSERT_TRUE(tap("btnBack"));
    advance(10);
    EXPECT_EQ(b->elapsedSeconds(), 4);
    publish(core::Events::EVENT_GAME_EXIT_CANCEL);
    EXPECT_EQ(b->getDialog(Slot::Exit), nullptr);
    advance(2);
    EXPECT_EQ(b->elapsedSeconds(), 6);
    EXPECT_EQ(state->getElapsedTime(), 6);
}

// A clock stopped on a multiple of 30 s: closing a dialog, or rebuilding the board in
// another look, continues it without taking the multiplier point again.
TEST_F(Dialogs, AClockRestoredAtAMultipleOf30sNeverCostsAnotherMultiplierPoint) {
    GameplayScene* b = openWithStandIns();
    advance(30);
    const int multiplier = b->gameManager().getMultiplier();
    ASSERT_EQ(multiplier, core::GameStateManager::getDefaultMultiplier(core::GAME_MODE::EASY) - 1);
    // No time passes in these rounds, so each cancel restarts the clock at exactly 30 s. If a
    // restart took the point again, three rounds would leave the multiplier three lower.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(tap("btnBack"));
        publish(core::Events::EVENT_GAME_EXIT_CANCEL);
    }
    EXPECT_EQ(b->gameManager().getMultiplier(), multiplier);
    publish(core::Events::EVENT_THEME_SETTING_METAL);
    // Long enough for the rebuilt board to take over, but short of a full second, so the new clock
    // still stands on 30 when the multiplier is read.
    advance(0.05);
    ASSERT_NE(board(), nullptr);
    ASSERT_NE(board(), b);
    EXPECT_EQ(board()->gameManager().getMultiplier(), multiplier);
    EXPECT_EQ(state->getMultiplier(core::GAME_MODE::EASY), multiplier);
}

TEST_F(Dialogs, ButtonsUnderAnOpenDialogDoNothing) {
    GameplayScene* b = openWithStandIns();
    ASSERT_TRUE(tap("btnSettings"));
    int i = firstEmpty();
    // The result of the tap is left unchecked on purpose, since what counts is the selection. A
    // selected empty cell would have the number 0; -1 means that no cell is selected.
    tap(cellName("cellEmpty", i / 9, i % 9));
    EXPECT_EQ(b->gameManager().getSelectedCell().getNumber(), -1);
}

// A whole screen pushed over the board (the director's scene stack) and popped again: the
// board comes back as it was, without being built anew, and answers as before.
class CoveredBoard : public Dialogs {
  public:
    // The short step lets the director carry out the scene change. Covering and uncovering
    // together take 0.1 s, too little to add a second to the clocks the tests compare.
    void cover() {
        director->pushScene(engine::Scene::create());
        advance(0.05);
    }
    void uncover() {
        director->popScene();
        advance(0.05);
    }
    std::string scoreText() {
        return static_cast<engine::Label*>(find("GameplayScene/txtNode/lblScoreNo"))->getString();
    }
};

// With no hints left and 100 stored as the hint time, the hint countdown runs beside the game
// clock, so both can be checked across the covered time.
TEST_F(CoveredBoard, AnswersTapsTheBackKeyAndEventsAgainAndItsClocksGoOn) {
    state->setHints(0);
    state->setHintElapsedTime(100);
    GameplayScene* b = openWithStandIns();
    ASSERT_TRUE(tap("btnPencil"));
    int n = 80;  // a note in the last empty cell
    // Searching from the end keeps the note away from the first empty cell, which is played later.
    // A new puzzle has an empty cell, so the loop stops before the index runs below 0.
    while (b->gameManager().getGridState()[static_cast<std::size_t>(n)].getNumber() != 0) {
        --n;
    }
    ASSERT_TRUE(tap(cellName("cellEmpty", n / 9, n % 9)));
    for (int d = 1; d <= 9; ++d) {
        // A returned number of -1 means nothing in the row, column or block forbids the digit. The
        // first such digit is noted and the loop ends, so the cell gets a single note.
        if (b->gameManager().notAllowingNotes(b->gameManager().getSelectedCell(), d).getNumber() ==
            -1) {
            ASSERT_TRUE(tap("btnNoteOn" + std::to_string(d)));
            break;
        }
    }
    ASSERT_TRUE(tap("btnPen"));
    int openings = 0;
    engine::EventDispatcher& events = *director->getEventDispatcher();
    // Added after the board has opened, so the count starts at 0 and would rise only if uncovering
    // announced an opening again.
    engine::ListenerId opened = events.addCustomEventListener(
        core::Events::OPENED_GAMEPLAY, [&openings](engine::EventCustom*) { ++openings; }, this);
    advance(3);
    ASSERT_EQ(b->elapsedSeconds(), 3);
    const int hintLeft = state->getHintElapsedTime();

    cover();
    ASSERT_FALSE(b->isRunning());
    advance(5);
    EXPECT_EQ(b->elapsedSeconds(), 3) << "the clock waits while the board is covered";
    uncover();
    ASSERT_EQ(board(), b) << "the same board, not a new one";
    ASSERT_TRUE(b->isRunning());
    EXPECT_EQ(openings, 0) << "coming back is not a second opening of the board";
    // The listener holds a reference to the local counter, so it has to go before the test
    // returns.
    events.removeEventListener(opened);

    advance(2);
    EXPECT_EQ(b->elapsedSeconds(), 5);
    // The value was read before covering, so a drop of only 2 also shows that the 5 covered
    // seconds were not counted.
    EXPECT_EQ(state->getHintElapsedTime(), hintLeft - 2) << "the hint countdown goes on";
    int i = firstEmpty();
    playRight(i);
    EXPECT_EQ(b->gameManager().getGridState()[static_cast<std::size_t>(i)].getNumber(),
              solution(i));
    EXPECT_NE(scoreText(), "0") << "the board hears the rules engine's events again";
    EXPECT_EQ(std::to_string(state->getScore()), scoreText());
    ASSERT_TRUE(back());
    EXPECT_NE(b->getDialog(Slot::Exit), nullptr) << "the back key asks to leave again";
}

// The pause-info layer closes on a touch anywhere; that touch listener comes back too.
TEST_F(CoveredBoard, ATouchStillClosesThePauseInfoLayer) {
    GameplayScene* b = openWithStandIns();
    b->handleInfoBtnClick();
    ASSERT_NE(b->getDialog(Slot::GameInfo), nullptr);
    cover();
    uncover();
    // A touch at a point on the screen, not a tap on a named button, so it is the layer's own
    // touch listener that has to answer.
    ASSERT_TRUE(automation->execute("touch 240 40"));
    advance(0);
    EXPECT_EQ(b->getDialog(Slot::GameInfo), nullptr);
}

TEST_F(Dialogs, LeavingADifficultyGameKeepsItResumableAndALevelPackGameDoesNot) {
    // The level pack flag must be cleared after both rounds, while the game stays resumable only
    // in the first.
    for (bool pack : {false, true}) {
        SCOPED_TRACE(pack ? "level pack" : "difficulty");
        state->setLevelPackOpened(pack);
        open();
        ASSERT_TRUE(tap("btnBack"));
        publish(core::Events::EVENT_GAME_EXIT_CONFIRM);
        advance(1.0);
        EXPECT_EQ(board(), nullptr) << "the board has been left";
        EXPECT_EQ(state->getCanResumeGame(), !pack);
        EXPECT_FALSE(state->isLevelPackOpned());
    }
}

TEST_F(Dialogs, ThemeSwitchRebuildsTheSameGameInTheNewLook) {
    GameplayScene* b = openWithStandIns();
    int i = firstEmpty();
    playRight(i);
    ASSERT_TRUE(tap("btnPencil"));
    int n = firstEmpty();
    ASSERT_TRUE(tap(cellName("cellEmpty", n / 9, n % 9)));
    int note = 0;
    // The loop stops once a note is found: if 1 and 2 are ruled out for the cell and 3 is not,
    // note becomes 3.
    for (int d = 1; d <= 9 && !note; ++d) {
        if (b->gameManager().notAllowingNotes(b->gameManager().getSelectedCell(), d).getNumber() ==
            -1) {
            note = d;
        }
    }
    ASSERT_TRUE(tap("btnNoteOn" + std::to_string(note)));
    advance(7);
    int score = state->getScore();
    // A copy, because the grid is compared after another board has replaced this one.
    auto grid = b->gameManager().getGridState();
    ASSERT_TRUE(tap("btnThemes"));
    publish(core::Events::EVENT_THEME_SETTING_NIGHTMODE);
    advance(0.1);
    GameplayScene* night = board();
    ASSERT_NE(night, nullptr);
    ASSERT_NE(night, b);
    EXPECT_EQ(night->themeIndex(), 6);
    EXPECT_EQ(night->gameManager().getGridState(), grid) << "digits and notes";
    EXPECT_EQ(night->elapsedSeconds(), 7);
    EXPECT_EQ(state->getScore(), score);
    // The label shows the score with separators, so the stored number is formatted the same way
    // before comparing.
    EXPECT_EQ(static_cast<engine::Label*>(find("GameplayScene/txtNode/lblScoreNo"))->getString(),
              gui::GameplayScene::formatWithDecimalSaperator(std::to_string(score)));
    // Equal grids prove only that the game data came across; this checks that the new look also
    // draws the note.
    EXPECT_TRUE(
        cellChild(n, "noteNode")->getChildByName("note" + std::to_string(note))->isVisible());
}

}  // namespace

namespace {

// Even with a layout that cannot be loaded, a scene with something in it must come back, only
// without the board node.
TEST_F(Dialogs, BrokenBoardLayoutLeadsBackToTheMenuInsteadOfAnEmptyScreen) {
    auto scene = gui::GameplayContainer::createScene("NoSuchBoard.csb");
    ASSERT_NE(scene, nullptr);
    EXPECT_GT(scene->getChildrenCount(), 0u);
    EXPECT_EQ(scene->getChildByName("GameplayScene"), nullptr);
}

}  // namespace

namespace {

// The in-game settings dialog (a stand-in here) changes auto-fill notes; closing it applies
// the change to the board.
TEST_F(Dialogs, AutoFillSwitchedInTheSettingsDialogFillsAndThenRestoresThePlayersNotes) {
    GameplayScene* b = openWithStandIns();
    auto& game = b->gameManager();
    int i = firstEmpty();
    ASSERT_TRUE(tap("btnPencil"));
    ASSERT_TRUE(tap(cellName("cellEmpty", i / 9, i % 9)));
    int mine = 0;
    for (int d = 1; d <= 9 && !mine; ++d) {
        if (game.notAllowingNotes(game.getSelectedCell(), d).getNumber() == -1) {
            mine = d;
        }
    }
    ASSERT_TRUE(tap("btnNoteOn" + std::to_string(mine)));
    ASSERT_TRUE(tap("btnPen"));

    // Reads the game at the time of the call and lists the allowed digits in rising order, which
    // is why the cell's notes are sorted before they are compared.
    auto candidates = [&game](int index) {
        std::vector<int> out;
        for (int d = 1; d <= 9; ++d) {
            if (game.notAllowingNotes(game.getCell(index / 9, index % 9), d).getNumber() == -1) {
                out.push_back(d);
            }
        }
        return out;
    };
    // The order matters: switching on replaces the single note with all candidates, and switching
    // off must then bring back exactly that note.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        ASSERT_TRUE(tap("btnSettings"));
        // The setting changes while the dialog is open, and the board takes it up when the close
        // event arrives.
        state->setAutoFillNotesBtn(on);
        publish(core::Events::EVENT_OPTIONS_SETTING_CLOSE);
        EXPECT_EQ(b->getDialog(Slot::Settings), nullptr);
        std::vector<int> notes = game.getCell(i / 9, i % 9).getNotes();
        std::sort(notes.begin(), notes.end());
        EXPECT_EQ(notes, on ? candidates(i) : std::vector<int>{mine});
        engine::Node* group = cellChild(i, "noteNode");
        for (int d = 1; d <= 9; ++d) {
            bool has = std::find(notes.begin(), notes.end(), d) != notes.end();
            // All nine note nodes are checked, so a picture left visible after switching off would
            // fail as surely as a missing one.
            EXPECT_EQ(group->getChildByName("note" + std::to_string(d))->isVisible(), has) << d;
        }
    }
}

}  // namespace
