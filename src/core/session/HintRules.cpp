/*
 * Adds free hints to the stored pool: a first fill guarded by a flag, and a reward guarded by the
 * stored date.
 */
#include "core/session/HintRules.h"

#include "core/Config.h"
#include "core/GameStateManager.h"
#include "core/Saturate.h"

namespace core::hints {

void grantFirstPool(GameStateManager& state) {
    if (!state.isInitPoolOfHints()) {
        state.setHints(Config::TOTAL_POOL_HINTS);
        state.setInitPoolOfHints();
    }
}

bool grantDailyReward(GameStateManager& state, int today, int dayOfWeek) {
    if (today == 0 || state.getTodayDate() == today || !state.setTodayDate(today)) {
        return false;
    }
    // With 5 hints on day 7 the pool becomes 5 + 10 = 15.
    state.setHints(saturatingAdd(state.getHints(), dailyRewardHints(dayOfWeek)));
    return true;
}

}  // namespace core::hints
