// The application object: the game's start sequence and its background / foreground steps.
#pragma once

#include <memory>

#include "engine/Application.h"
#include "engine/Types.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/bridge/BridgeGameServices.h"

namespace engine {
class Director;
class FileUtils;
class SettingsStore;
}  // namespace engine

namespace platform::desktop {
class DesktopHost;
class StoreBanner;
}  // namespace platform::desktop

class AppDelegate : public engine::Application {
  public:
    // The store and files belong to the caller and must outlive the application (its scenes
    // may still write while the director shuts down).
    AppDelegate(engine::AppOptions options, engine::SettingsStore& store, engine::FileUtils& files);
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // 0 when the frame is 480 wide or has the design's 5:3 shape, 2 when it is relatively
    // taller, 1 when relatively wider.
    static int chooseScaleFactor(engine::Size frameSize);

  private:
    // The rating prompt and ReviewRatingManager, set up as the start sequence asks.
    void startRatingPrompt(engine::Director& director);

    engine::SettingsStore& store_;
    engine::FileUtils& files_;
    std::unique_ptr<platform::desktop::DesktopHost> host_;
    platform::BridgeGameServices gameServices_;  // core's scores and achievements to the host
    std::unique_ptr<platform::desktop::StoreBanner> storeBanner_;
    platform::AnalyticsManager analytics_;
};
