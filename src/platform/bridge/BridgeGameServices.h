// Core's game-services port answered by the host bridge: scores and achievements go to the
// host's game services, the carried-over total comes from its native callback.
#pragma once

#include "core/GameServices.h"

namespace platform {

class BridgeGameServices final : public core::GameServices {
  public:
    void submitScore(const char* leaderboardId, int score) override;
    void unlockAchievement(const char* achievementId) override;
    std::optional<int> serviceTotalScore() const override;
    void forgetServiceTotalScore() override;
};

}  // namespace platform
