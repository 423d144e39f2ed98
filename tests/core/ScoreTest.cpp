// Score, multiplier decay and hints.
#include <climits>

#include "RulesFixture.h"
#include "core/Config.h"
#include "core/Events.h"

namespace core::test {
namespace {

using namespace core::Events;
using Names = std::vector<std::string>;

// Drives a game manager through moves, timer values and hint requests, and checks the score,
// multiplier, hint count and events that come out. Each test starts with SetUp loading the
// standard puzzle and clearing the recorder, so the events seen come from the test itself. A move
// goes through pick, which selects the cell and clears the recorder again, and then updateCell.
// The multiplier has to be set before the call under test, because both the timer and the score
// work on its current value.
class Score : public RulesFixture {
  public:
    void SetUp() override { load(); }
};

TEST_F(Score, MediumGameLosesOnePointEveryThirtySeconds) {
    // The medium start is 56: the tick at 30 s takes it to 55 and the one at 60 s to 54. The other
    // 58 ticks publish nothing.
    gm.setMultiplier(Config::defaultMultiplier(GAME_MODE::MEDIUM), GAME_MODE::MEDIUM);
    for (int t = 1; t <= 60; ++t) {
        gm.setTimer(t);
    }
    const auto updates = recorder.named(EVENT_MULTIPLIER_UPDATED);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].number(), 55);
    EXPECT_EQ(updates[1].number(), 54);
    EXPECT_EQ(gm.getMultiplier(), 54);
    EXPECT_EQ(gm.getTimer(), 60);
}

TEST_F(Score, TimerTickDecaysOnlyOnWholeStepsAndNeverBelowOne) {
    // Only positive multiples of 30 cost a point, and a jump straight to 90 costs one point, not
    // three. At 1 there is nothing left to lose, so no event follows, and -7 reads back as 1.
    const struct {
        int multiplier, seconds, after;
        bool published;
    } cases[] = {
        {56, 0, 56, false}, {56, 30, 55, true}, {56, 31, 56, false},  {56, 90, 55, true},
        {2, 30, 1, true},   {1, 30, 1, false},  {56, -30, 56, false}, {-7, 5, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.multiplier << " at " << c.seconds << " s");
        gm.setMultiplier(c.multiplier, GAME_MODE::MEDIUM);
        recorder.clear();
        gm.setTimer(c.seconds);
        EXPECT_EQ(gm.getMultiplier(), c.after);
        EXPECT_EQ(recorder.named(EVENT_MULTIPLIER_UPDATED).size(), c.published ? 1u : 0u);
        EXPECT_EQ(gm.getTimer(), c.seconds);
    }
}

TEST_F(Score, ReduceMultiplierClampsAtOneAndPublishesOnlyRealDrops) {
    // A result below 1 is raised to 1, as in 3 - 3. Zero and negative amounts are ignored, so -5
    // must not turn 10 into 15.
    const struct {
        int before, amount, after;
        bool published;
    } cases[] = {
        {10, 3, 7, true},   {3, 3, 1, true},     {2, 1, 1, true},       {1, 3, 1, false},
        {10, 0, 10, false}, {10, -5, 10, false}, {5, INT_MAX, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " - " << c.amount);
        gm.setMultiplier(c.before, GAME_MODE::FLASH);
        recorder.clear();
        gm.reduceMultiplier(c.amount);
        EXPECT_EQ(gm.getMultiplier(), c.after);
        const auto updates = recorder.named(EVENT_MULTIPLIER_UPDATED);
        ASSERT_EQ(updates.size(), c.published ? 1u : 0u);
        if (c.published) {
            EXPECT_EQ(updates[0].number(), c.after);
        }
    }
}

TEST_F(Score, DamagedCountersCannotMakeScoreFallOrOverflow) {
    // A multiplier of -5 counts as 1, so digit 4 adds 4 to the 100.
    gm.setMultiplier(-5, GAME_MODE::FLASH);  // as a damaged store could hand over
    gm.setScore(100);
    gm.updateCell(pick(2), 4, false);
    EXPECT_EQ(gm.getScore(), 104);

    // 6 times INT_MAX does not fit in an int, so the score has to stop at INT_MAX instead of
    // wrapping to a negative number.
    gm.setMultiplier(INT_MAX, GAME_MODE::FLASH);
    gm.setScore(INT_MAX - 10);
    gm.updateCell(pick(3), 6, false);
    EXPECT_EQ(gm.getScore(), INT_MAX);

    gm.setIncorrectAttempts(INT_MAX);
    gm.updateCell(pick(5), 1, false);  // wrong (solution 8)
    EXPECT_EQ(gm.getIncorrectAttempts(), INT_MAX);
}

TEST_F(Score, HintGivesTheSolutionDigitWhileHintsAreLeft) {
    gm.setHintCount(0);
    EXPECT_EQ(gm.getHint(pick(2)), 0);
    EXPECT_TRUE(recorder.events().empty());
    EXPECT_EQ(gm.getHintCount(), 0);

    gm.setHintCount(2);
    EXPECT_EQ(gm.getHint(Cell()), 0);  // no cell: nothing spent
    EXPECT_EQ(gm.getHintCount(), 2);
    // Cell 2 is still selected from the first pick, since neither refused hint touched the
    // selection.
    const int digit = gm.getHint(gm.getSelectedCell());
    EXPECT_EQ(digit, 4);
    EXPECT_EQ(gm.getHintCount(), 1);
    // The recorder was last cleared by that pick, so this also shows that setHintCount and a
    // refused hint publish nothing.
    ASSERT_EQ(recorder.names(), Names{EVENT_HINTS_UPDATED});
    EXPECT_EQ(recorder.events()[0].number(), 1);

    // The hinted digit then goes through the ordinary move.
    gm.setMultiplier(20, GAME_MODE::FLASH);
    // A hinted digit scores like a typed one: 4 * 20 = 80.
    gm.updateCell(gm.getSelectedCell(), digit, false);
    EXPECT_EQ(at(2).getNumber(), 4);
    EXPECT_EQ(gm.getScore(), 80);
}

}  // namespace
}  // namespace core::test
