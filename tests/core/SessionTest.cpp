// The board session's promises that a transcript cannot show on its own: a move killed at
// any write is kept whole or not at all, a restored clock never decays the multiplier, a
// win is stored with its last digit, the hint countdown only runs down, sums saturate, and
// the saved-game loader refuses a save that does not hold together.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "GroupingStore.h"
#include "Puzzles.h"
#include "core/Events.h"
#include "core/GameStateManager.h"
#include "core/Keys.h"
#include "core/Saturate.h"
#include "core/session/BoardSession.h"
#include "core/session/HintRules.h"
#include "core/session/SavedGame.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/FileSource.h"

namespace core::test {
namespace {

// Cells 0, 1, 10 and 80 are open; everything else is given.
const std::string kPuzzle = solutionWithout({0, 1, 10, 80});

// Lists the 77 filled cells of the puzzle, which are the 81 cells less the four open ones. The
// loader tests use it as the record of givens that tells a player's digit from a printed one.
std::vector<Cell> givenCells() {
    std::vector<Cell> givens;
    for (int i = 0; i < 81; ++i) {
        if (kPuzzle[static_cast<std::size_t>(i)] != '0') {
            givens.push_back(Cell::fromIndex(i, solutionDigit(i)));
        }
    }
    return givens;
}

// The puzzle with its first cell played, stored as a game that can be resumed.
std::string storePlayedGame(GameStateManager& state) {
    std::string board = kPuzzle;
    // 5 is the solution digit of open cell 0, so the stored board agrees with the stored solution.
    board[0] = '5';
    state.saveLevel(board);
    state.saveSolution(SOLUTION);
    state.setCanResumeGame(true);
    return board;
}

// Stands for the app around one board: the store, the puzzle files, the dispatcher and the current
// session. The session is declared last and so destroyed first, while the objects it was built
// with still exist. A test usually sets store values, calls open, plays, calls kill, and then
// opens again or reads the store to see what lasted.
struct Board {
    engine::MemoryFileSource files;
    std::unique_ptr<GroupingStore> store = std::make_unique<GroupingStore>();
    engine::EventDispatcher events;
    std::unique_ptr<BoardSession> session;

    Board() {
        // All five modes get the same puzzle and solution, so the tests do not depend on which
        // mode the store names.
        for (int m = 0; m < 5; ++m) {
            files.add(std::string(GameStateManager::getLevelFileName(static_cast<GAME_MODE>(m))),
                      kPuzzle);
            files.add(std::string(GameStateManager::getSolutionFileName(static_cast<GAME_MODE>(m))),
                      std::string(SOLUTION));
        }
    }
    // Made afresh on the current store. An object obtained before kill refers to the replaced
    // store, so ask again afterwards.
    GameStateManager state() { return GameStateManager(*store, files); }
    // Enters the board as a new session: open, mark resumable, restore the histories and the note
    // log, then start the clock. Calling it again replaces the session, so references returned
    // earlier must no longer be used.
    BoardSession& open() {
        session = std::make_unique<BoardSession>(*store, files, events);
        // The mode and the pro flag are read from the store here, so a test has to set them before
        // it calls open.
        GameStateManager probe = state();
        session->open(probe.getGameMode(), false, probe.IsProModeOpened());
        session->markResumable();
        session->restoreHistories();
        session->restoreNoteLog();
        session->resume();
        return *session;
    }
    // The process ends here; the next one finds only what was committed.
    void kill() {
        // The session goes first because it was built on the store that the next line replaces.
        session.reset();
        store = std::make_unique<GroupingStore>(store->survivor());
    }
    // Plays one digit as a player does, by selecting and then entering. Index 10 becomes row 1,
    // column 1.
    void digitAt(int index, int digit) {
        session->selectCell(index / 9, index % 9);
        session->enterDigit(session->game().getSelectedCell(), digit);
    }
};

// ---------------------------------------------------------------------------------------
// A move is all or nothing

struct KilledMove {
    const char* name;
    std::function<void(Board&)> before;  // play up to the move
    std::function<void(Board&)> move;    // the intent that is killed at every write
};

void PrintTo(const KilledMove& m, std::ostream* os) {
    *os << m.name;
}

class MoveKilledAtEveryWrite : public ::testing::TestWithParam<KilledMove> {};

// Runs the move once undisturbed to count its writes, then replays it on a new board for every
// possible point of death. With three writes it is killed after 0, 1 and 2 of them. What survives
// must equal the state before the move or the state after it.
TEST_P(MoveKilledAtEveryWrite, KeepsAllOfItOrNone) {
    const KilledMove& c = GetParam();
    // The whole move once, to learn its writes and the state it leaves.
    Board full;
    c.before(full);
    // Taken after the setup, so the writes of opening the board belong to the starting state and
    // not to the move.
    const auto start = full.store->kept();
    // The count of writes below must cover the move alone.
    full.store->clearLog();
    c.move(full);
    const std::size_t writes = full.store->writes().size();
    const auto done = full.store->kept();
    ASSERT_GT(writes, 1u) << "a move of one write proves nothing";
    for (std::size_t k = 0; k < writes; ++k) {
        // A new board for each k, so one kill leaves nothing behind for the next. The setup gives
        // the same values each time, which is why its store can be compared with the one from the
        // full run.
        Board b;
        c.before(b);
        b.store->killAfterWrites(static_cast<int>(k));
        c.move(b);
        // Shows that the kill really struck during the move; otherwise the comparison would pass
        // without testing anything.
        ASSERT_TRUE(b.store->isDead());
        b.kill();
        const auto& kept = b.store->kept();
        EXPECT_TRUE(kept == start || kept == done)
            << c.name << ": killed after " << k << " of " << writes
            << " writes, the store holds part of the move";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Session, MoveKilledAtEveryWrite,
    ::testing::Values(
        KilledMove{"right digit with its score",
                   [](Board& b) {
                       // Selecting belongs to the setup, so that only entering the digit is
                       // killed.
                       b.open();
                       b.session->selectCell(0, 0);
                   },
                   [](Board& b) { b.session->enterDigit(b.session->game().getSelectedCell(), 5); }},
        KilledMove{"pro digit with its history",
                   [](Board& b) {
                       // Has to be in the store before open, which reads the pro flag from there.
                       b.store->setBoolForKey(Keys::KEY_PRO_MODE, true);
                       b.open();
                       b.session->selectCell(0, 0);
                   },
                   [](Board& b) { b.session->enterDigit(b.session->game().getSelectedCell(), 5); }},
        KilledMove{"note with its note-log record",
                   [](Board& b) {
                       b.open();
                       b.session->selectCell(0, 1);
                   },
                   [](Board& b) {
                       b.session->toggleNote(b.session->game().getSelectedCell(), 3, false, true);
                   }},
        KilledMove{"undo moving its record to the redo side",
                   [](Board& b) {
                       b.store->setBoolForKey(Keys::KEY_PRO_MODE, true);
                       b.open();
                       // A wrong digit, as the solution has 5 here. It gives undo a step to take
                       // back.
                       b.digitAt(0, 4);
                   },
                   [](Board& b) { b.session->undo(); }},
        KilledMove{"last digit with the win",
                   [](Board& b) {
                       b.open();
                       b.digitAt(0, 5);
                       b.digitAt(1, 3);
                       b.digitAt(10, 7);
                       // Three of the four open cells are filled, so the 9 that follows completes
                       // the board and the win belongs to the same move.
                       b.session->selectCell(8, 8);
                   },
                   [](Board& b) { b.session->enterDigit(b.session->game().getSelectedCell(), 9); }},
        KilledMove{"explained last digit with the win",
                   [](Board& b) {
                       b.open();
                       b.digitAt(0, 5);
                       b.digitAt(1, 3);
                       // No cell is selected afterwards, because placeExplainedDigit takes the
                       // cell index itself.
                       b.digitAt(10, 7);
                   },
                   [](Board& b) { b.session->placeExplainedDigit(80, 9); }},
        KilledMove{
            "explained eliminations leaving the notes",
            [](Board& b) {
                b.open();
                for (auto [cell, digit] : {std::pair{0, 5}, std::pair{1, 3}}) {
                    b.session->selectCell(cell / 9, cell % 9);
                    b.session->toggleNote(b.session->game().getSelectedCell(), digit, false, true);
                }
            },
            [](Board& b) {
                // Each entry pairs a cell with a mask of digits to take out, here the one note
                // that the setup put into each cell.
                b.session->removeExplainedNotes({{0, puzzles::bitOf(5)}, {1, puzzles::bitOf(3)}});
            }}),
    [](const ::testing::TestParamInfo<KilledMove>& p) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "right
        // digit with its score" becomes "right_digit_with_its_score".
        std::string name = p.param.name;
        for (char& ch : name) {
            // The cast is needed because isalnum is undefined for a negative char value.
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

// Killed after its digit, the score stands with the digit: entering it again scores nothing.
TEST(Session, AKilledRightDigitIsNeverScoredTwice) {
    Board b;
    b.open();
    b.session->selectCell(0, 0);
    b.store->killAfterWrites(1);  // the score's write is the first
    b.session->enterDigit(b.session->game().getSelectedCell(), 5);
    b.kill();
    BoardSession& again = b.open();
    again.selectCell(0, 0);
    again.enterDigit(again.game().getSelectedCell(), 5);
    // The total is 100 whether the killed move was kept or lost; scoring it twice would give 200.
    EXPECT_EQ(b.state().getScore(), 5 * 20);
}

// ---------------------------------------------------------------------------------------
// The clock

TEST(Session, ARestoredClockNeverDecaysTheMultiplier) {
    Board b;
    BoardSession& s = b.open();
    // Thirty seconds of play make one step, from 20 to 19.
    for (int i = 0; i < 30; ++i) {
        s.tick();
    }
    ASSERT_EQ(s.game().getMultiplier(), 19);
    // Dialogs opened and closed, the board rebuilt in another theme, the game resumed.
    for (int round = 0; round < 3; ++round) {
        // The clock stands at 30 s, a step boundary. If resuming counted that second again, three
        // rounds would bring 19 down to 16.
        s.pause();
        s.resume();
    }
    EXPECT_EQ(s.game().getMultiplier(), 19);
    b.kill();
    BoardSession& resumed = b.open();
    EXPECT_EQ(resumed.game().getMultiplier(), 19);
    EXPECT_EQ(resumed.elapsedSeconds(), 30);
    EXPECT_EQ(b.state().getMultiplier(GAME_MODE::FLASH), 19);
    // Brings the clock to 59 s, one short of the next step, so a drop here would mean that
    // restoring had shifted the clock.
    for (int i = 0; i < 29; ++i) {
        resumed.tick();
    }
    EXPECT_EQ(resumed.game().getMultiplier(), 19);
    resumed.tick();
    EXPECT_EQ(resumed.game().getMultiplier(), 18) << "the next step comes at 60 s of play";
}

TEST(Session, APausedClockCountsNothing) {
    Board b;
    BoardSession& s = b.open();
    s.pause();
    // Dropped rather than saved up: after resuming, one tick gives 1 s and not 2.
    s.tick();
    EXPECT_EQ(s.elapsedSeconds(), 0);
    s.resume();
    s.tick();
    EXPECT_EQ(s.elapsedSeconds(), 1);
}

// With a clock, the game time is what the clock ran while the session did, however rarely
// it is looked at (a hidden clock): a move counts it first, with each multiplier step.
TEST(Session, AClockedSessionCountsTheTimeTheClockRanWithoutTicks) {
    Board b;
    BoardSession& s = b.open();
    double now = 100;
    // The clock reads 100 here, and game time counts from that reading. The lambda holds a
    // reference, so changing now moves the clock.
    s.setClock([&now] { return now; });
    now = 100.4;
    EXPECT_EQ(s.elapsedSeconds(), 0);
    // 61.5 s have passed and whole seconds count, so 61 is reported although tick was never
    // called.
    now = 161.5;
    EXPECT_EQ(s.elapsedSeconds(), 61);
    // The move first brings the time up to date, which passes two steps and lowers the multiplier
    // from 20 to 18. Only then is the digit scored, so 5 earns 90 and not 100.
    b.digitAt(0, 5);
    EXPECT_EQ(b.state().getElapsedTime(), 61) << "stored with the move";
    EXPECT_EQ(s.game().getMultiplier(), 18) << "the steps at 30 s and 60 s came first";
    EXPECT_EQ(s.game().getScore(), 5 * 18);

    now = 170;
    s.pause();
    now = 500;
    EXPECT_EQ(s.elapsedSeconds(), 70) << "paused: the clock runs, the game time does not";
    s.resume();
    // 1.2 s after resuming at 70 s gives 71. The 330 s spent in the pause are left out.
    now = 501.2;
    s.tick();
    EXPECT_EQ(s.elapsedSeconds(), 71);
    EXPECT_EQ(b.state().getElapsedTime(), 71);
    // 2.1 s after resuming makes 72 s. The first tick counts the new second and the other finds
    // none.
    now = 502.1;
    s.tick();
    s.tick();
    EXPECT_EQ(s.elapsedSeconds(), 72) << "a second is counted once however often it is asked";
    b.kill();
    EXPECT_EQ(b.open().elapsedSeconds(), 72);
}

// ---------------------------------------------------------------------------------------
// The end of a game

// The process is killed during the completion spin: the win is already stored.
TEST(Session, AWinIsStoredWithTheLastRightDigit) {
    Board b;
    // Set to true beforehand, so that the false read after the win is known to come from the win.
    b.store->setBoolForKey(Keys::KEY_UPDATED_LEADERBOARD_RANK, true);
    b.open();
    b.digitAt(0, 5);
    b.digitAt(1, 3);
    b.digitAt(10, 7);
    // Fills the last open cell. Nothing else is called before the kill, so whatever is stored came
    // with this digit.
    b.digitAt(80, 9);
    ASSERT_TRUE(b.session->isWon());
    b.kill();
    GameStateManager state = b.state();
    EXPECT_EQ(state.getGamesPlayed(), 1);
    EXPECT_FALSE(state.getCanResumeGame());
    EXPECT_FALSE(state.getUpdatedRank()) << "the next board asks for the rank again";
    std::string board;
    EXPECT_FALSE(state.getSavedLevel(&board)) << "Resume must not offer the solved board";
    EXPECT_EQ(state.getScore(), (5 + 3 + 7 + 9) * 20) << "the result still shows the score";
    // Entering the next board is what clears the score; until then the result can still be read
    // from the store.
    BoardSession& next = b.open();
    EXPECT_TRUE(next.resumedBoard().empty());
    EXPECT_EQ(next.game().getScore(), 0);
    EXPECT_EQ(b.state().getScore(), 0) << "the finished game's score is not carried over";
}

TEST(Session, AWinIsRecordedOnce) {
    Board b;
    b.open();
    b.digitAt(0, 5);
    b.digitAt(1, 3);
    b.digitAt(10, 7);
    b.digitAt(80, 9);
    // The last digit has already recorded the win, so this call must leave the count at 1.
    b.session->recordWin();  // the end of the animation asks again
    EXPECT_EQ(b.state().getGamesPlayed(), 1);
}

// Explain's digit is the solution's, in an empty cell that is not a given; it earns nothing
// (not even when it wins the game, nor typed again after an undo) and spends no hint.
TEST(Session, AnExplainedDigitEarnsNothingAndOnlyTheSolutionsIsTaken) {
    Board b;
    BoardSession& s = b.open();
    const int hints = b.state().getHints();
    struct Refused {
        int cell;
        int digit;
    };
    // In order: a wrong digit, a given cell with its own right digit, an index past the end, one
    // before the start, and 0, which is no digit.
    for (Refused r : {Refused{0, 3}, Refused{2, solutionDigit(2)}, Refused{81, 1}, Refused{-1, 1},
                      Refused{0, 0}}) {
        // Cleared for every case, so the check below covers one refusal. A refused digit must not
        // write anything at all.
        b.store->clearLog();
        EXPECT_FALSE(s.placeExplainedDigit(r.cell, r.digit)) << r.cell << " " << r.digit;
        EXPECT_TRUE(b.store->writes().empty()) << r.cell << " " << r.digit;
    }
    EXPECT_EQ(s.game().getCell(0, 0).getNumber(), 0);
    ASSERT_TRUE(s.placeExplainedDigit(0, 5));
    EXPECT_FALSE(s.placeExplainedDigit(0, 5)) << "a filled cell";
    b.digitAt(1, 3);  // typed: scored
    ASSERT_TRUE(s.placeExplainedDigit(10, 7));
    ASSERT_TRUE(s.placeExplainedDigit(80, 9));
    ASSERT_TRUE(s.isWon());
    b.kill();
    // Only the typed 3 counts, for 60 points. The explained 5, 7 and 9 add nothing, even though
    // the 9 wins the game.
    EXPECT_EQ(b.state().getScore(), 3 * 20);
    EXPECT_EQ(b.state().getHints(), hints);
    EXPECT_EQ(b.state().getGamesPlayed(), 1);
}

TEST(Session, AnExplainedProDigitIsUndoneLikeATypedOneAndNeverScored) {
    Board b;
    b.store->setBoolForKey(Keys::KEY_PRO_MODE, true);
    BoardSession& s = b.open();
    ASSERT_TRUE(s.placeExplainedDigit(0, 5));
    EXPECT_EQ(b.state().getWrongAttemptCellData().size(), 1u) << "recorded for undo";
    // Undo empties the cell, but the cell stays marked as shown, which the next digit relies on.
    ASSERT_TRUE(s.undo().stepped);
    EXPECT_EQ(s.game().getCell(0, 0).getNumber(), 0);
    b.digitAt(0, 5);
    EXPECT_EQ(b.state().getScore(), 0) << "the cell was already shown, so typing it earns nothing";
    // A cell that was not explained still scores, so the 0 above comes from the explained cell and
    // not from pro mode.
    b.digitAt(1, 3);
    EXPECT_GT(b.state().getScore(), 0);
}

// ---------------------------------------------------------------------------------------
// Hints

TEST(Session, TheHintCountdownOnlyRunsDownAcrossARestart) {
    Board b;
    b.store->setIntegerForKey(Keys::KEY_HINTS, 0);
    b.store->setIntegerForKey(Keys::KEY_HINT_ELAPSED_TIME, 49);
    BoardSession& s = b.open();
    // The smaller value wins: 49 against 239 keeps 49, and 49 against 12 takes 12. Taking the
    // larger one would make the player wait again for time already served.
    s.applyHostCountdown(239);  // the host's record of an earlier exit
    EXPECT_EQ(s.hintCountdown(), 49);
    EXPECT_EQ(b.state().getHintElapsedTime(), 49);
    s.applyHostCountdown(12);  // the host counted on while the board was closed
    EXPECT_EQ(s.hintCountdown(), 12);
}

TEST(Session, CountersSaturateOnDamagedValues) {
    EXPECT_EQ(saturatingAdd(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(saturatingAdd(INT_MAX, hints::dailyRewardHints(7)), INT_MAX);
    EXPECT_EQ(saturatingAdd(INT_MIN, -1), INT_MIN);
    Board b;
    b.store->setIntegerForKey(Keys::KEY_HINTS, INT_MAX);
    // With the countdown at 0, the next hintTick grants a hint at once and returns true.
    b.store->setIntegerForKey(Keys::KEY_HINT_ELAPSED_TIME, 0);
    BoardSession& s = b.open();
    // The store's reader bounds a damaged count; the sum on top of it never wraps.
    const int before = b.state().getHints();
    ASSERT_GT(before, 0);
    EXPECT_TRUE(s.hintTick());
    // Read directly from the store, past the bounds that the reader applies to the count.
    EXPECT_EQ(b.store->getIntegerForKey(Keys::KEY_HINTS, -1), saturatingAdd(before, 1));
    b.store->setIntegerForKey(Keys::KEY_ELAPSED_TIME, INT_MAX);
    b.kill();
    BoardSession& resumed = b.open();
    // Takes the value as loaded instead of assuming INT_MAX, since the reader may bound it. One
    // more tick then adds 1 or stays at the limit, but never turns negative.
    const int elapsed = resumed.elapsedSeconds();
    resumed.tick();
    EXPECT_EQ(resumed.elapsedSeconds(), saturatingAdd(elapsed, 1));
    EXPECT_GT(resumed.elapsedSeconds(), 0);
}

TEST(Session, TheDailyRewardFollowsTheWeek) {
    // Days run from 1 to 7 while the array starts at 0, hence day - 1 below. Day 4 gives 7 hints
    // and day 7 gives 10.
    const int week[] = {3, 4, 4, 7, 4, 4, 10};
    for (int day = 1; day <= 7; ++day) {
        EXPECT_EQ(hints::dailyRewardHints(day), week[day - 1]) << "day " << day;
    }
    // Days outside 1 to 7 give 3, the same as day 1.
    EXPECT_EQ(hints::dailyRewardHints(0), 3);
    EXPECT_EQ(hints::dailyRewardHints(8), 3);
}

// ---------------------------------------------------------------------------------------
// The player's switches

// Hide timer and auto-remove notes stay as the player set them, across boards and restarts;
// pro mode takes no note away whatever the switch says, and leaves the switch alone.
TEST(Session, TheTimerAndAutoRemoveSwitchesOutliveBoardsAndRestarts) {
    struct Case {
        const char* what;
        bool pro;
        bool autoRemove;
        bool removes;  // whether a right digit takes its note out of the related cells
    };
    const Case cases[] = {
        {"training, auto-remove on", false, true, true},
        {"training, auto-remove off", false, false, false},
        {"pro mode, auto-remove on", true, true, false},
    };
    for (const Case& c : cases) {
        for (bool restart : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (restart ? ", after a restart" : ", re-entered"));
            Board b;
            int removals = 0;
            // Counts the events for taking notes away. The dispatcher belongs to the Board and is
            // not replaced by kill, so the listener lasts through reopening.
            b.events.addCustomEventListener(Events::EVENT_NOTES_AUTO_REMOVED,
                                            [&](engine::EventCustom*) { ++removals; });
            GameStateManager state = b.state();
            state.SetProModeOpned(c.pro);
            state.SetTrainingModeOpned(!c.pro);
            state.setHideTimer(true);
            state.setAutoRemoveNotes(c.autoRemove);
            b.open();
            // Entering twice would show a switch that is put back to its default whenever a board
            // is opened.
            b.open();  // a second board entry
            if (restart) {
                b.kill();
                b.open();
            }
            EXPECT_TRUE(b.state().getHideTimer());
            EXPECT_EQ(b.state().getAutoRemoveNotes(), c.autoRemove);
            // A right digit makes the manager clear that note from related cells if allowed. One
            // event is expected in training with the switch on, and none in pro mode even though
            // the switch is on.
            b.digitAt(0, 5);
            EXPECT_EQ(removals, c.removes ? 1 : 0);
        }
    }
}

// ---------------------------------------------------------------------------------------
// The saved-game loader

SavedGame wholeSave() {
    // Builds a save that passes validation, with cell 0 played beyond the givens and the
    // multiplier at its start of 20. The loader tests each change one thing in it, so a different
    // result can only come from that change.
    SavedGame g;
    g.hasBoard = true;
    g.canResume = true;
    g.board = kPuzzle;
    g.board[0] = '5';
    g.solution = std::string(SOLUTION);
    g.multiplier = 20;
    g.givens = givenCells();
    return g;
}

// One named change that spoils a whole save. The name is used unaltered as the test's name, so it
// may hold only letters, digits and underscores.
struct Damage {
    const char* name;
    std::function<void(SavedGame&)> damage;
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class DamagedSave : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedSave, IsRefusedWithAMessage) {
    SavedGame g = wholeSave();
    // Validation returns no value for a good save and a message for a bad one. Checking the
    // unchanged save first proves that the refusal below is due to the damage.
    ASSERT_FALSE(validateSavedGame(g)) << *validateSavedGame(g);
    GetParam().damage(g);
    std::optional<std::string> message = validateSavedGame(g);
    ASSERT_TRUE(message) << GetParam().name;
    EXPECT_FALSE(message->empty());
}

// Most cases break one rule while the rest of the save still holds together. Swapping the first
// two solution digits, 5 and 3, leaves row 0 complete but puts repeats in columns 0 and 1, so
// checking the characters alone would not find it. The multiplier has to lie between 1 and the
// mode's start.
INSTANTIATE_TEST_SUITE_P(
    Loader, DamagedSave,
    ::testing::Values(
        Damage{"short_board", [](SavedGame& g) { g.board.pop_back(); }},
        Damage{"letter_in_board", [](SavedGame& g) { g.board[5] = 'x'; }},
        Damage{"unsolved_solution", [](SavedGame& g) { std::swap(g.solution[0], g.solution[1]); }},
        Damage{"wrong_digit_in_normal_mode", [](SavedGame& g) { g.board[1] = '9'; }},
        Damage{"given_against_solution",
               [](SavedGame& g) { g.givens.push_back(Cell::fromIndex(1, 9)); }},
        Damage{"history_off_the_board",
               [](SavedGame& g) {
                   // Cells run from 0 to 80, so a step on cell 500 cannot be replayed.
                   g.undo.push_back({500, "3"});
               }},
        Damage{"history_on_a_given",
               [](SavedGame& g) {
                   // Index and digit are both in range, but cell 2 is a given, where a player can
                   // have made no step.
                   g.redo.push_back({2, "4"});
               }},
        Damage{"note_log_off_the_board", [](SavedGame& g) { g.noteLog = "81#3_"; }},
        Damage{"note_log_unreadable", [](SavedGame& g) { g.noteLog = "12#"; }},
        Damage{"notes_not_digits", [](SavedGame& g) { g.notes[1] = "3a"; }},
        Damage{"confirmed_cell_off_the_board", [](SavedGame& g) { g.correctAttempts = {90}; }},
        Damage{"negative_score", [](SavedGame& g) { g.score = -1; }},
        Damage{"negative_time", [](SavedGame& g) { g.elapsedSeconds = INT_MIN; }},
        Damage{"multiplier_above_the_start", [](SavedGame& g) { g.multiplier = INT_MAX; }},
        Damage{"multiplier_zero", [](SavedGame& g) { g.multiplier = 0; }}),
    [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

// What a reset or a mode switch would lose: a question is asked only when this holds.
TEST(Loader, APlayedGameIsToldFromAFreshOne) {
    // The whole save already has a played digit in cell 0. The cases that set it back to '0'
    // therefore leave at most one sign of play, which shows that this sign is enough by itself.
    const struct {
        const char* name;
        std::function<void(SavedGame&)> change;
        bool moves;
    } cases[] = {
        {"fresh", [](SavedGame& g) { g.board[0] = '0'; }, false},
        {"digit_beyond_the_givens", [](SavedGame&) {}, true},
        {"note",
         [](SavedGame& g) {
             g.board[0] = '0';
             g.notes[0] = "4";
         },
         true},
        {"mistake",
         [](SavedGame& g) {
             g.board[0] = '0';
             g.wrongAttempts = 1;
         },
         true},
        {"note_log",
         [](SavedGame& g) {
             g.board[0] = '0';
             g.noteLog = "1#3_";
         },
         true},
        {"pro_step",
         [](SavedGame& g) {
             g.board[0] = '0', g.undo = {{1, "3"}};
         },
         true},
        // An older save without the givens list tells its moves by score and the rest only.
        {"no_givens_list", [](SavedGame& g) { g.givens.clear(); }, false},
        {"no_givens_list_scored",
         [](SavedGame& g) {
             // Without the list the 5 in cell 0 cannot be told from a given, so the score alone
             // has to show that the game was played.
             g.givens.clear();
             g.score = 20;
         },
         true},
        {"no_board",
         [](SavedGame& g) {
             // With no board there is nothing to lose, so even a score of 20 does not count.
             g.hasBoard = false;
             g.score = 20;
         },
         false},
    };
    for (const auto& c : cases) {
        SavedGame g = wholeSave();
        c.change(g);
        EXPECT_EQ(holdsPlayerMoves(g), c.moves) << c.name;
    }
    Board b;
    GameStateManager state = b.state();
    storePlayedGame(state);
    // Needed for the played digit to count: without the givens, and with no score stored, this
    // game would look fresh.
    state.setNumberofLevelFilledCells(givenCells());
    EXPECT_TRUE(resumableGameHoldsMoves(state));
    state.setCanResumeGame(false);
    EXPECT_FALSE(resumableGameHoldsMoves(state)) << "nothing to resume, nothing to lose";
}

// The broken run is explained to a player once, not in every game.
TEST(Session, TheBrokenRunIsExplainedOnceAcrossGamesAndRestarts) {
    Board b;
    EXPECT_TRUE(b.open().explainBrokenRunOnce());
    // The second request in the same session is refused as well, so the flag takes effect at once
    // and not only after a restart.
    EXPECT_FALSE(b.session->explainBrokenRunOnce());
    b.kill();
    EXPECT_FALSE(b.open().explainBrokenRunOnce()) << "the flag is kept in the store";
    // Reads a copy holding only what was committed, so the flag would outlast another kill.
    EXPECT_TRUE(b.store->survivor().getBoolForKey(Keys::KEY_BROKEN_RUN_EXPLAINED, false));
}

TEST(Loader, ADamagedSaveGivesAFreshGameAndStaysUntilReplaced) {
    Board b;
    GameStateManager state = b.state();
    storePlayedGame(state);
    state.setScore(777);
    state.setNumberofLevelFilledCells(givenCells());
    // Everything else in this save agrees, so this single step is the reason for the refusal.
    state.setWrongAttemptCellsData({{2, "4"}});  // a step on a given cell
    // Kept to show that reading and validating change nothing, so the damaged save is still there
    // until a new game replaces it.
    const auto before = b.store->kept();
    // Reading and validating leave the store untouched.
    SavedGame read = readSavedGame(state, GAME_MODE::FLASH);
    EXPECT_TRUE(validateSavedGame(read));
    EXPECT_EQ(b.store->kept(), before);
    // Opening does not fail on a bad save. It leaves a message and starts a fresh puzzle, so
    // neither the 777 points nor the undo step carries over.
    BoardSession& s = b.open();
    EXPECT_FALSE(s.loadMessage().empty());
    EXPECT_TRUE(s.resumedBoard().empty());
    EXPECT_EQ(s.game().getScore(), 0);
    EXPECT_EQ(s.game().getSizeofUndoVector(), 0);
    EXPECT_EQ(s.game().getCell(0, 0).getNumber(), 0) << "a fresh puzzle, not the damaged board";
}

TEST(Loader, AWholeSaveIsResumedAsStored) {
    Board b;
    GameStateManager state = b.state();
    const std::string board = storePlayedGame(state);
    state.setScore(100);
    // Matches the stored time: 95 s hold three steps of 30, and 20 - 3 = 17. Opening must take the
    // value as it is and not apply those steps again.
    state.setMultiplier(17);
    state.setWrongAttempts(2);
    state.setElapsedTime(95);
    state.setAutoFillNotes("1#3_");
    BoardSession& s = b.open();
    // This save has no givens list and is still accepted, so a missing list is not treated as
    // damage.
    EXPECT_TRUE(s.loadMessage().empty()) << s.loadMessage();
    EXPECT_EQ(s.resumedBoard(), board);
    EXPECT_EQ(s.game().getScore(), 100);
    EXPECT_EQ(s.game().getMultiplier(), 17);
    EXPECT_EQ(s.game().getIncorrectAttempts(), 2);
    EXPECT_EQ(s.elapsedSeconds(), 95);
    EXPECT_EQ(s.game().getnotestr(), "1#3_");
    EXPECT_EQ(s.game().getCell(0, 0).getNumber(), 5);
}

}  // namespace
}  // namespace core::test
