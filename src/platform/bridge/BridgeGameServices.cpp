/*
 * Forwards scores and achievements to the host bridge and turns its leaderboard total, a global
 * with a "no score" marker, into an optional.
 */
#include "platform/bridge/BridgeGameServices.h"

#include "platform/bridge/HostBridge.h"

namespace platform {

void BridgeGameServices::submitScore(const char* leaderboardId, int score) {
    updateLeaderboardScore(leaderboardId, score);
}

// The platform:: qualifier is essential: the bare name would find this method and recurse without
// end.
void BridgeGameServices::unlockAchievement(const char* achievementId) {
    platform::unlockAchievement(achievementId);
}

std::optional<int> BridgeGameServices::serviceTotalScore() const {
    // Loaded once, so the value tested is the value returned.
    const int value = leaderBoardScore.load();
    if (value == kNoLeaderboardScore) {
        return std::nullopt;
    }
    return value;
}

void BridgeGameServices::forgetServiceTotalScore() {
    leaderBoardScore.store(kNoLeaderboardScore);
}

}  // namespace platform
