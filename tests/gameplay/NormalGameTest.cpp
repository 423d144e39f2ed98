// A normal (training) game on the board: right and wrong digits, the header, refused input,
// and a whole game played to the result layer.
#include <cmath>

#include "BoardFixture.h"
#include "core/Events.h"

namespace {

using boardtest::Board;
using gui::GameplayScene;

// Places every missing digit, waiting out the spin of each completed set.
void playToTheEnd(Board& t, GameplayScene* b) {
    for (int i = 0; i < 81; ++i) {
        if (b->gameManager().getCell(i / 9, i % 9).getNumber() != 0) {
            continue;
        }
        t.playRight(i);
        // Taps during a spin are ignored, so without this wait the next digit would be lost and
        // the game never finished.
        if (b->isAnimating()) {
            t.director->advance(1.0);
        }
    }
}

TEST_F(Board, WholeGameEndsWithTheResultLayerAndNoResumableGame) {
    GameplayScene* b = open();
    // The time is spent before the first digit, which puts the game past the 60-second edge: 60
    // still gives "_0-1", 61 gives "_1-2".
    advance(65);
    std::string finished;
    // The listener must be in place before the last digit. It copies the string, because the event
    // hands over just a pointer to the sender's data.
    director->getEventDispatcher()->addCustomEventListener(
        core::Events::COMPLETED_GAMEPLAY, [&finished](engine::EventCustom* e) {
            finished = *static_cast<std::string*>(e->getUserData());
        });
    playToTheEnd(*this, b);
    advance(1.0);
    EXPECT_EQ(finished, "EASY_1-2") << "65 s of play falls in the one-to-two-minute bucket";
    EXPECT_NE(b->getDialog(GameplayScene::Slot::GameOver), nullptr);
    EXPECT_FALSE(state->getCanResumeGame());
    EXPECT_EQ(state->getGamesPlayed(), 1);
    EXPECT_EQ(state->getCurrentLevel(core::GAME_MODE::EASY), 1)
        << "the next game is the next level";
    // The clock stopped with the game.
    int t = b->elapsedSeconds();
    advance(5);
    EXPECT_EQ(b->elapsedSeconds(), t);
    // While the result layer is shown the back key asks nothing.
    automation->execute("back");
    EXPECT_EQ(b->getDialog(GameplayScene::Slot::Exit), nullptr);
}

// The last right digit stores the win; the spin only shows it. A game closed or killed
// during the spin is counted, and the result still shows its score.
TEST_F(Board, AWinIsStoredWithTheLastDigitBeforeTheSpinEnds) {
    // Set beforehand so that finding it false later shows the win cleared it, not that it had
    // never been set.
    state->setUpdatedRank(true);
    GameplayScene* b = open();
    int last = -1;
    // Overwritten at each empty cell, so it ends as the highest empty index. The loop below can
    // then fill everything before it and leave exactly one digit to place.
    for (int i = 0; i < 81; ++i) {
        if (b->gameManager().getCell(i / 9, i % 9).getNumber() == 0) {
            last = i;
        }
    }
    ASSERT_GE(last, 0);
    for (int i = 0; i < last; ++i) {
        if (b->gameManager().getCell(i / 9, i % 9).getNumber() == 0) {
            playRight(i);
            if (b->isAnimating()) {
                advance(1.0);
            }
        }
    }
    // No time is advanced after this digit: the checks that follow look at the state while the
    // spin is still running.
    playRight(last);
    ASSERT_TRUE(b->isAnimating()) << "the last digit spins the whole board";
    EXPECT_EQ(state->getGamesPlayed(), 1);
    EXPECT_FALSE(state->getCanResumeGame());
    std::string saved;
    EXPECT_FALSE(state->getSavedLevel(&saved)) << "Resume must not offer the solved board";
    EXPECT_FALSE(state->getUpdatedRank()) << "the next board asks for the rank again";
    EXPECT_EQ(b->getDialog(GameplayScene::Slot::GameOver), nullptr);
    // Read during the spin, after the resumable game is gone: clearing that game must not take the
    // score with it.
    const int score = state->getScore();
    EXPECT_GT(score, 0);
    advance(1.0);
    ASSERT_NE(b->getDialog(GameplayScene::Slot::GameOver), nullptr);
    EXPECT_EQ(state->getGamesPlayed(), 1) << "the end of the spin records nothing again";
}

TEST_F(Board, WrongDigitsShowMarksThenTheBrokenRunAndAreStored) {
    GameplayScene* b = open();
    int i = firstEmpty();
    // The next digit up, with 9 wrapping to 1: a solution of 4 gives 5, and 9 gives 9 % 9 + 1 = 1.
    // The result never equals the solution.
    int wrong = solution(i) % 9 + 1;
    ASSERT_TRUE(tap(cellName("cellEmpty", i / 9, i % 9)));
    engine::Node* marks = find("nodeMistakes");
    ASSERT_NE(marks, nullptr);
    for (int n = 1; n <= 4; ++n) {
        // A refused digit leaves the cell empty and selected, so the same key can be tapped again,
        // and the same wrong digit counts as a new mistake each time.
        ASSERT_TRUE(tap("footerBlock" + std::to_string(wrong)));
        EXPECT_EQ(state->getWrongAttempts(), n);
        for (int m = 1; m <= 3; ++m) {
            // Marks fill up to three and then all vanish: two mistakes show marks 1 and 2, while
            // the fourth hides all three and the text takes over.
            EXPECT_EQ(marks->getChildByName("sprMistake" + std::to_string(m))->isVisible(),
                      n <= 3 && m <= n)
                << n << " mistakes, mark " << m;
        }
    }
    auto* text = find("GameplayScene/txtBrokenRun");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(static_cast<engine::Label*>(text)->getString(), "4 Broken Run");
    EXPECT_EQ(b->gameManager().getCell(i / 9, i % 9).getNumber(), 0) << "a wrong digit is refused";
    EXPECT_TRUE(visible("GameplayScene/brokenRunInfo")) << "the first broken run is explained";
    EXPECT_TRUE(state->getBrokenRunExplained());
}

TEST_F(Board, TheBrokenRunIsExplainedOnlyTheFirstTimeThePlayerMeetsIt) {
    struct Case {
        const char* name;
        bool explainedBefore;
        bool resumedBroken;  // the board opens on a game whose run is already broken
        bool shown;
    };
    // The explanation depends on the stored flag alone. The first two cases reach a broken run in
    // different ways, by resuming and by playing; the third resumes one with the flag already set.
    for (const Case& c : {Case{"new_player_resumes_a_broken_run", false, true, true},
                          Case{"explained_in_an_earlier_game", true, false, false},
                          Case{"explained_and_resumed", true, true, false}}) {
        SCOPED_TRACE(c.name);
        state->setBrokenRunExplained(c.explainedBefore);
        // Makes the first open() start a new game instead of going on with the board of the case
        // before.
        state->setCanResumeGame(false);
        open();
        if (c.resumedBroken) {
            // The mistakes are stored after a game exists, and the second open() resumes it with
            // them. Five is past the three marks, so the run is broken from the start.
            state->setWrongAttempts(5);
            open();
        } else {
            int i = firstEmpty();
            ASSERT_TRUE(tap(cellName("cellEmpty", i / 9, i % 9)));
            // Three wrong digits would still be shown as marks; the fourth is the one that breaks
            // the run.
            for (int n = 1; n <= 4; ++n) {
                ASSERT_TRUE(tap("footerBlock" + std::to_string(solution(i) % 9 + 1)));
            }
        }
        ASSERT_TRUE(visible("GameplayScene/txtBrokenRun"));
        EXPECT_EQ(visible("GameplayScene/brokenRunInfo"), c.shown);
        // True in every case, whether the flag was set before or by the explanation just shown.
        EXPECT_TRUE(state->getBrokenRunExplained());
    }
}

TEST_F(Board, EverySecondRefusedDigitOpensThePauseInfoAndTheNextTapOnlyClosesIt) {
    GameplayScene* b = open();
    // A digit with no cell selected is refused.
    ASSERT_TRUE(tap("footerBlock1"));
    EXPECT_EQ(b->getDialog(GameplayScene::Slot::GameInfo), nullptr);
    ASSERT_TRUE(tap("footerBlock1"));
    ASSERT_NE(b->getDialog(GameplayScene::Slot::GameInfo), nullptr);
    // Noted while the layer is open. It serves twice: the clock must still read t after ten
    // seconds, and t + 2 once the layer has been closed for two.
    int t = b->elapsedSeconds();
    advance(10);
    EXPECT_EQ(b->elapsedSeconds(), t) << "the clock stops while the layer is open";
    int i = firstEmpty();
    ASSERT_TRUE(tap(cellName("cellEmpty", i / 9, i % 9)));
    EXPECT_EQ(b->getDialog(GameplayScene::Slot::GameInfo), nullptr);
    // The number -1 means that no cell is selected; a selected empty cell would give 0.
    EXPECT_EQ(b->gameManager().getSelectedCell().getNumber(), -1)
        << "the tap only closed the layer";
    advance(2);
    EXPECT_EQ(b->elapsedSeconds(), t + 2);
}

TEST_F(Board, ResumedHeaderShowsStoredScoreMistakesAndTime) {
    struct Case {
        int score;
        int mistakes;
        const char* scoreText;
        int marks;
        bool brokenRun;
    };
    for (const Case& c : {Case{1234567, 2, "1,234,567", 2, false}, Case{999, 5, "999", 0, true},
                          Case{0, 0, "0", 0, false}}) {
        SCOPED_TRACE(c.scoreText);
        // Creates the game that the second open() resumes. The stored values are set between the
        // two, so the header can have them from nowhere but the store.
        open();
        state->setScore(c.score);
        state->setWrongAttempts(c.mistakes);
        // 3723 seconds is 1 hour (3600), 2 minutes (120) and 3 seconds, shown as 01:02:03.
        state->setElapsedTime(3723);
        open();
        EXPECT_EQ(
            static_cast<engine::Label*>(find("GameplayScene/txtNode/lblScoreNo"))->getString(),
            c.scoreText);
        EXPECT_EQ(
            static_cast<engine::Label*>(find("GameplayScene/timerNode/txtTimer"))->getString(),
            "01:02:03");
        engine::Node* marks = find("GameplayScene/nodeMistakes");
        int shown = 0;
        for (int m = 1; m <= 3; ++m) {
            // Each visible mark adds 1. Five mistakes must give a sum of 0, since a broken run
            // replaces the marks.
            shown += marks->getChildByName("sprMistake" + std::to_string(m))->isVisible();
        }
        EXPECT_EQ(shown, c.marks);
        EXPECT_EQ(find("GameplayScene/txtBrokenRun")->isVisible(), c.brokenRun);
    }
}

TEST(BoardFormats, ScoreGroupsAndTimeBuckets) {
    EXPECT_EQ(GameplayScene::formatWithDecimalSaperator("7"), "7");
    EXPECT_EQ(GameplayScene::formatWithDecimalSaperator("1234"), "1,234");
    EXPECT_EQ(GameplayScene::formatWithDecimalSaperator("123456"), "123,456");
    // The upper edge belongs to the lower bucket: 300 is still "_2-5" and 301 is the first "_5-".
    for (auto [t, bucket] : {std::pair{60, "_0-1"}, {61, "_1-2"}, {300, "_2-5"}, {301, "_5-"}}) {
        EXPECT_EQ(GameplayScene::timeBucket(t), bucket) << t;
    }
}

}  // namespace

namespace {

using boardtest::Board;
using gui::GameplayScene;

TEST_F(Board, CompletedRowSpinsAndIgnoresTapsUntilItEnds) {
    GameplayScene* b = open();
    auto& game = b->gameManager();
    // The row with the fewest empty cells; all but its last empty cell first.
    int best = fewestEmptyRow();
    ASSERT_GE(best, 0);
    std::vector<int> empty;
    for (int c = 0; c < 9; ++c) {
        if (game.getCell(best, c).getNumber() == 0) {
            empty.push_back(best * 9 + c);
        }
    }
    // Written as k + 1 < size because the size is unsigned: size() - 1 would wrap round for an
    // empty list.
    for (std::size_t k = 0; k + 1 < empty.size(); ++k) {
        playRight(empty[k]);
        // The wait is unconditional, as any of these digits may complete a column or block and
        // start a spin of its own.
        advance(1.0);
    }
    playRight(empty.back());
    ASSERT_TRUE(b->isAnimating());
    engine::Node* spinning = cellChild(best * 9, cellName("cellFilled", best, 0));
    // Partway through the spin, so the cell must be caught at an angle. With the 0.5 seconds
    // further down, the whole spin has to fit into 0.9.
    advance(0.4);
    EXPECT_NE(spinning->getRotation(), 0.0f);
    // A tap meanwhile changes nothing.
    int other = firstEmpty();
    tap(cellName("cellEmpty", other / 9, other % 9));
    EXPECT_NE(game.getSelectedCell().getIndex(), other);
    advance(0.5);
    EXPECT_FALSE(b->isAnimating());
    EXPECT_EQ(spinning->getScaleX(), 1.0f);
}

// One digit that completes its row and its block lists the three shared cells twice; every
// cell of both sets must end level, at scale 1, and on its own depth again.
TEST_F(Board, DigitCompletingTwoSetsLeavesEveryCellLevel) {
    GameplayScene* b = open();
    auto& game = b->gameManager();
    int target = firstEmpty();
    ASSERT_GE(target, 0);
    int row = target / 9;
    int column = target % 9;
    // Row or block of the target: i / 27 is the band of three rows and i % 9 / 3 the group of
    // three columns. For target 40 both are 1, and cell 30 matches with 30 / 27 = 1 and 3 / 3 = 1.
    auto inSets = [&](int i) {
        return i / 9 == row || (i / 27 == target / 27 && i % 9 / 3 == column / 3);
    };
    for (int i = 0; i < 81; ++i) {
        if (i != target && inSets(i) && game.getCell(i / 9, i % 9).getNumber() == 0) {
            playRight(i);
            advance(1.0);
        }
    }
    int spins = 0;
    // Added after the other cells are filled, so sets completed on the way can't leave a count
    // behind.
    director->getEventDispatcher()->addCustomEventListener(
        core::Events::EVENT_COMPLETED_SET, [&spins](engine::EventCustom* e) {
            spins =
                static_cast<int>(static_cast<std::vector<core::Cell>*>(e->getUserData())->size());
        });
    ASSERT_TRUE(tap(cellName("cellEmpty", row, column)));
    // The key as the game loop sees it: the next frame steps the new actions a whole frame.
    ASSERT_TRUE(automation->execute("tap footerBlock" + std::to_string(solution(target))));
    ASSERT_TRUE(b->isAnimating());
    EXPECT_GT(spins, 15);  // more than the 15 cells of row and block: some listed twice
    // Frame by frame, as the game runs.
    for (int f = 0; f < 60; ++f) {
        advance(1.0 / 60);
    }
    EXPECT_FALSE(b->isAnimating());
    for (int i = 0; i < 81; ++i) {
        if (!inSets(i)) {
            continue;
        }
        engine::Node* cell = cellChild(i, cellName("cellFilled", i / 9, i % 9));
        ASSERT_NE(cell, nullptr);
        // The remainder brings the angle to the nearest full turn, so a cell that ends at 360
        // degrees counts as level, and 359.9995 is just 0.0005 off.
        EXPECT_NEAR(std::remainder(cell->getRotation(), 360.0f), 0.0f, 1e-3) << i;
        EXPECT_NEAR(cell->getScaleX(), 1.0f, 1e-4) << i;
        EXPECT_NEAR(cell->getScaleY(), 1.0f, 1e-4) << i;
        EXPECT_EQ(cell->getLocalZOrder(), 0) << i;
    }
}

TEST_F(Board, TheTimerOpensAsTheHideTimerSwitchSaysOnEveryBoard) {
    // Hidden comes first, so the second pass also shows that a timer hidden on earlier boards
    // comes back.
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "shown");
        state->setHideTimer(hide);
        open();
        EXPECT_EQ(find("GameplayScene/timerNode")->isVisible(), !hide);
        open();  // the next board keeps the player's choice
        EXPECT_EQ(find("GameplayScene/timerNode")->isVisible(), !hide);
        // Opening boards must read the switch without changing it.
        EXPECT_EQ(state->getHideTimer(), hide);
    }
}

}  // namespace
