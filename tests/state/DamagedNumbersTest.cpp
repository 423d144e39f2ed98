// Stored numbers after damage or a hand edit: each getter answers a value in its key's range,
// and the sums built on them saturate (the sanitizer build aborts on an overflow).
#include <climits>
#include <functional>

#include "StateFixture.h"
#include "core/Keys.h"
#include "core/StoreConfig.h"

namespace core::test {
namespace {

class DamagedNumbers : public StateFixture {};

TEST_F(DamagedNumbers, EveryGetterAnswersAValueInItsRange) {
    struct Case {
        std::string_view key;
        int stored;
        std::function<int(const GameStateManager&)> get;
        int expected;
    };
    const Case cases[] = {
        {Keys::KEY_HINTS, INT_MAX, [](auto& g) { return g.getHints(); }, 9999},
        {Keys::KEY_HINTS, INT_MIN, [](auto& g) { return g.getHints(); }, 0},
        {Keys::KEY_HINT_ELAPSED_TIME, INT_MIN, [](auto& g) { return g.getHintElapsedTime(); },
         -10 * 366 * 24 * 3600},
        {Keys::KEY_ELAPSED_TIME, INT_MAX, [](auto& g) { return g.getElapsedTime(); },
         10 * 366 * 24 * 3600},
        {Keys::KEY_SCORE, INT_MIN, [](auto& g) { return g.getScore(); }, 0},
        {Keys::KEY_MULTIPLIER, 0, [](auto& g) { return g.getMultiplier(GAME_MODE::EASY); }, 1},
        {Keys::KEY_MULTIPLIER, INT_MAX, [](auto& g) { return g.getMultiplier(GAME_MODE::EASY); },
         1000},
        {Keys::KEY_WRONG_ATTEMPTS, INT_MIN, [](auto& g) { return g.getWrongAttempts(); }, 0},
        {Keys::KEY_TODAY_DATE, INT_MAX, [](auto& g) { return g.getTodayDate(); }, 99991231},
        {Keys::KEY_GAMES_PLAYED, INT_MIN, [](auto& g) { return g.getGamesPlayed(); }, 0},
        {Keys::KEY_PLAYTIME, INT_MIN, [](auto& g) { return g.getPlayTime(); }, 0},
        {Keys::KEY_CURRENT_INDEX, INT_MIN, [](auto& g) { return g.getCurrentIndex(); }, 0},
        {Config::LEVEL_INDEX_KEYS[2], INT_MIN,
         [](auto& g) { return g.getCurrentLevel(GAME_MODE::MEDIUM); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        ASSERT_TRUE(store.setIntegerForKey(c.key, c.stored));
        EXPECT_EQ(c.get(gsm), c.expected);
    }
}

// The star fill-in steps its batch end by ten: from a damaged end it must neither overflow
// nor run away.
TEST_F(DamagedNumbers, StarFillInStepsFromDamagedCountersWithoutOverflow) {
    for (int index : {INT_MIN, INT_MAX, -1}) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(store.setIntegerForKey(Keys::KEY_CURERENT_MODE_INDEX, 0));
        ASSERT_TRUE(store.setIntegerForKey(Keys::KEY_CURRENT_INDEX, index));
        ASSERT_TRUE(store.setIntegerForKey(Config::END_INDEX_KEYS[0], INT_MAX));
        gsm.setRankInUserData();
        EXPECT_GE(gsm.getCurrentIndex(), 0);
    }
}

// Totals built from damaged records stay at the top of the range.
TEST_F(DamagedNumbers, TotalsSaturate) {
    for (GAME_MODE mode : {GAME_MODE::FLASH, GAME_MODE::EASY, GAME_MODE::MEDIUM}) {
        ASSERT_TRUE(store.setIntegerForKey(
            std::string(Keys::KEY_PREFIX_TOTAL_SCORE) + std::to_string(toIndex(mode)), INT_MAX));
    }
    EXPECT_EQ(gsm.getTotalScore(), INT_MAX);
    ASSERT_TRUE(store.setIntegerForKey(Keys::KEY_GAMES_PLAYED, INT_MAX));
    gsm.setGamesPlayed(1);
    EXPECT_LE(gsm.getGamesPlayed(), INT_MAX);
}

}  // namespace
}  // namespace core::test
