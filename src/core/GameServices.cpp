/*
 * Keeps one process-wide pointer to the installed services and falls back to a shared do-nothing
 * object, so gameServices() yields a usable reference before installation and after removal.
 */
#include "core/GameServices.h"

namespace core {

namespace {

class NoGameServices final : public GameServices {
  public:
    void submitScore(const char*, int) override {}
    void unlockAchievement(const char*) override {}
    std::optional<int> serviceTotalScore() const override { return std::nullopt; }
    void forgetServiceTotalScore() override {}
};

NoGameServices& none() {
    static NoGameServices services;
    return services;
}

GameServices* installed = nullptr;

}  // namespace

GameServices& gameServices() {
    // The pointer is read on each call, so a later setGameServices takes effect at once.
    return installed ? *installed : none();
}

void setGameServices(GameServices* services) {
    installed = services;
}

}  // namespace core
