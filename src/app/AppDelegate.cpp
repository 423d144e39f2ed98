// AppDelegate: start sequence (frame interval, screen fitting, resources, font, host, entry
// scene) and the background / foreground steps.
#include "app/AppDelegate.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "app/HostTexts.h"
#include "app/Screens.h"

#include "core/Config.h"
#include "core/StoreConfig.h"
#include "engine/Director.h"
#include "engine/Font.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/files/FileUtils.h"
#include "engine/layout/LayoutLoader.h"
#include "gui/LocGUIID.h"
#include "modules/CommonUtils.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/DesktopOverlay.h"
#include "platform/desktop/StoreBanner.h"
#include "platform/localization/FontAliases.h"
#include "platform/localization/LocManager.h"
#include "platform/rating/RatingDialog.h"
#include "platform/rating/ReviewRatingManager.h"
#include "platform/sound/SoundUtils.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserServices.h"
#endif

namespace {
constexpr double kFrameInterval = 1.0 / 60;
constexpr float kDesignWidth = 480;
constexpr float kDesignRatio = 1.6666666f;
// The date is posted again just after midnight, and at least this often: the frame clock
// stands still while the machine sleeps, and the wall clock may be set meanwhile.
constexpr std::int64_t kDateRefreshAtMostSeconds = 3600;
constexpr const char* kDateSchedule = "desktopHostDate";

// Wakes once at the next midnight (not every minute), posts the date and sets itself again.
void scheduleDateRefresh(engine::Director& director, platform::desktop::DesktopHost& host) {
    float delay =
        static_cast<float>(std::min(host.secondsToNextDay() + 1, kDateRefreshAtMostSeconds));
    engine::Director* d = &director;
    platform::desktop::DesktopHost* h = &host;
    d->getScheduler()->schedule(
        [d, h](float) {
            h->refreshDate();
            scheduleDateRefresh(*d, *h);
        },
        nullptr, 0, 0, delay, kDateSchedule);
}
}  // namespace

AppDelegate::AppDelegate(engine::AppOptions options, engine::SettingsStore& store,
                         engine::FileUtils& files)
    : engine::Application(std::move(options)), store_(store), files_(files) {
    setSettingsStore(&store_);
    core::setGameServices(&gameServices_);
}

AppDelegate::~AppDelegate() {
    core::setGameServices(nullptr);
    // The date schedule calls the host, which goes before the director.
    if (engine::Director* d = getDirector()) {
        d->getScheduler()->unschedule(kDateSchedule, nullptr);
        // Its presenter reaches the director (the prompt itself goes with the director).
        platform::rating::RatingPrompt::getInstance().bind(nullptr, {});
    }
}

void AppDelegate::startRatingPrompt(engine::Director& director) {
    // The prompt waits for the main menu: never over a game in progress.
    engine::Director* d = &director;
    auto onMainMenu = [d] {
        engine::Scene* scene = d->getContentScene();
        return scene && !d->isTransitionRunning() && scene->getChildByName("MainMenuScene");
    };
    auto texts = [] {
        platform::LocManager* loc = platform::LocManager::GetInstance();
        auto text = [loc](const char* key, const char* english) {
            std::string t = loc->GetString(key);
            return t.empty() ? std::string(english) : t;
        };
        return platform::rating::RatingTexts{
            text(gui::LocGUIID::LBL_RATING_TITLE, "Enjoying Sudoku?"),
            text(gui::LocGUIID::LBL_RATING_TEXT,
                 "If you like the game, please take a moment to rate it. Thank you!"),
            text(gui::LocGUIID::MAIN_MENU_RATE_US, "Rate us"),
            text(gui::LocGUIID::LBL_UPDATE_RANK_DLG_MAYBE_LATER, "Maybe later"),
            text(gui::LocGUIID::LBL_RATING_NO_THANKS, "No, thanks")};
    };
    auto& prompt = platform::rating::RatingPrompt::getInstance();
    prompt.bind(&store_, [d, onMainMenu, texts, &prompt] {
        platform::rating::presentRatingDialogWhen(*d, onMainMenu, texts, prompt);
    });
    // The plug-in as it comes, asked to show itself if its own conditions hold; then the
    // game's manager sets it up with its default configuration and listens.
    prompt.init();
    prompt.showIfConditionsMet(false);
    ReviewRatingManager::bindState(&store_, &files_);
    ReviewRatingManager::getInstance()->initReviewRating();
}

int AppDelegate::chooseScaleFactor(engine::Size frameSize) {
    if (frameSize.width == kDesignWidth) {
        return 0;
    }
    if (frameSize.width <= 0) {
        return 0;
    }
    float r = frameSize.height / frameSize.width;
    if (r == kDesignRatio) {
        return 0;
    }
    return r > kDesignRatio ? 2 : 1;
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = getDirector();
    if (!director || !director->isValid()) {
        std::cerr << "sudoku: no window or drawing surface\n";
        return false;
    }
    // The design area (480 × 800) is stretched to the whole frame by the director.
    director->setAnimationInterval(kFrameInterval);
    scaleFactor = chooseScaleFactor(director->getFrameSize());

    // Resources from "res" then "data"; fonts under the names the game asks for.
    director->setFileSource(&files_);
    auto aliases = std::make_shared<platform::FontAliases>(platform::FontAliases::load(files_));
    engine::FileUtils* files = &files_;
    director->getFontCache()->setResolver(
        [aliases, files](std::string_view name) { return aliases->resolve(name, *files); });

    SoundUtils::bindState(&store_, &files_);
    SoundUtils::getInstance()->initSoundEngine();
    platform::LocManager::bindState(&store_, &files_);

    startRatingPrompt(*director);

    CommonUtils::CConfig::FONT_FILE = core::Config::FONT_FILE;
    engine::LayoutLoader::getInstance().setDefaultFont(CommonUtils::CConfig::FONT_FILE);

    platform::desktop::Services services;
    services.post = [director](std::function<void()> task) {
        platform::desktop::postToNextFrame(*director, std::move(task));
    };
    services.showToast = [director](const std::string& text) {
        platform::desktop::showToast(*director, text);
    };
    services.setClipboard = platform::desktop::setClipboardText;
#ifdef __EMSCRIPTEN__
    platform::web::useBrowserServices(services);
#endif
    services.quit = [director] { director->end(); };
    services.texts = std::make_shared<app::LocalizedHostTexts>();
    if (std::getenv("SUDOKU_ANALYTICS_LOG")) {
        services.analytics = [](const std::string& line) {
            std::cerr << "analytics: " << line << "\n";
        };
    }
    host_ = std::make_unique<platform::desktop::DesktopHost>(store_, std::move(services),
                                                             core::Config::LEADERBOARD_TOTAL_SCORE);
    host_->install();
    // A game left open over midnight still sees the new day.
    scheduleDateRefresh(*director, *host_);

    // Saving trouble is told over whatever screen shows, from the first frame on.
    storeBanner_ = std::make_unique<platform::desktop::StoreBanner>(
        *director, store_, [](std::string_view key) {
            return platform::LocManager::GetInstance()->GetString(std::string(key));
        });

    app::registerScreens(gui::Navigator::current());
    director->runWithScene(gui::Navigator::current().make(gui::ScreenId::Entry));
    analytics_.appOpened();
    return true;
}

// The run loop stops the frames right after this report and starts them again just before
// the foreground one.
void AppDelegate::applicationDidEnterBackground() {
    analytics_.appBgOrFg("BG");
    store_.checkpoint();  // the game may be closed from the background
}

void AppDelegate::applicationWillEnterForeground() {
    analytics_.appBgOrFg("FG");
    if (host_) {
        host_->refreshDate();
    }
}
