// The host's game services as the rules and state report to them: leaderboard scores and
// achievements. Core owns this port; the platform layer plugs the host in.
#pragma once

#include <optional>

namespace core {

class GameServices {
  public:
    virtual ~GameServices() = default;
    virtual void submitScore(const char* leaderboardId, int score) = 0;
    virtual void unlockAchievement(const char* achievementId) = 0;
    // The total-score value the service held before this installation, once it has told
    // it; nullopt until then.
    virtual std::optional<int> serviceTotalScore() const = 0;
    // That value has been carried over; it is not merged again.
    virtual void forgetServiceTotalScore() = 0;
};

// The services installed by the host adapter (the application does it at start); with
// none installed every report is dropped, as with a host that has no game services.
GameServices& gameServices();
// Installs `services` (null removes them); the caller keeps them alive while installed.
void setGameServices(GameServices* services);

}  // namespace core
