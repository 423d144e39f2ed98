// The hint pool's rules: the countdown that refills it, and the daily reward.
#pragma once

#include <array>
#include <cstddef>

namespace core {
class GameStateManager;
}

namespace core::hints {

// Seconds from an emptied pool to the free hint it gives back.
constexpr int COUNTDOWN_SECONDS = 300;
// The stored countdown value meaning "no countdown running".
constexpr int NO_COUNTDOWN = -2;
// The host's answer when it keeps no countdown.
constexpr int HOST_HAS_NONE = -1;

// Hints the daily reward adds on a day of the week (1 Sunday .. 7 Saturday); a day the host
// reports outside that range gets Sunday's.
constexpr std::array<int, 7> DAILY_HINTS = {3, 4, 4, 7, 4, 4, 10};
constexpr int dailyRewardHints(int dayOfWeek) {
    if (dayOfWeek >= 1 && dayOfWeek <= 7) {
        return DAILY_HINTS[static_cast<std::size_t>(dayOfWeek - 1)];
    }
    return DAILY_HINTS[0];
}

// The countdown after the host has answered `answer` for a board whose store holds
// `stored`: the countdown only ever runs down, so an older, longer record the host kept
// from an earlier exit never puts time back.
constexpr int countdownAfterHostAnswer(int stored, int answer) {
    if (answer > 0 && stored > 0 && stored < answer) {
        return stored;
    }
    return answer;
}

// The free pool of a new player, filled once.
void grantFirstPool(GameStateManager& state);
// The daily reward for the host's date `today` (0: not known yet) and day of the week,
// once per date; the date is stored first, so a store that cannot keep it never hands the
// reward out twice. True when it was granted.
bool grantDailyReward(GameStateManager& state, int today, int dayOfWeek);

}  // namespace core::hints
