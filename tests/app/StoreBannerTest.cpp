// The saving banner: a store that cannot save is told over every screen in the player's
// language, and so is saving working again.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "../support/TempDir.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/store/SqliteSettingsStore.h"
#include "platform/desktop/StoreBanner.h"

namespace {

namespace fs = std::filesystem;
using platform::desktop::STORE_BANNER_NODE_NAME;

std::string bannerText(engine::Director& director) {
    engine::Scene* scene = director.getContentScene();
    engine::Node* banner = scene ? scene->getChildByName(STORE_BANNER_NODE_NAME) : nullptr;
    if (!banner || banner->getChildren().empty()) {
        return {};
    }
    auto* label = dynamic_cast<engine::Label*>(banner->getChildren()[0]);
    return label ? label->getString() : std::string();
}

TEST(StoreBanner, SavingTroubleIsToldOverEveryScreenAndSoIsRecovery) {
    testsupport::TempDir dir;
    fs::create_directories(dir.path() / "settings.db");  // the file cannot be made
    testing::internal::CaptureStderr();
    engine::SqliteSettingsStore store(dir.path());
    testing::internal::GetCapturedStderr();

    engine::DirectorOptions o;
    o.headless = true;
    engine::Director director(o);
    ASSERT_TRUE(director.isValid());
    const std::map<std::string, std::string, std::less<>> french = {
        {"msgStoreReadOnly", "Votre progression ne peut pas être enregistrée."},
        {"msgStoreSavingAgain", "L’enregistrement fonctionne de nouveau."}};
    {
        platform::desktop::StoreBanner banner(director, store, [&](std::string_view key) {
            auto it = french.find(key);
            return it == french.end() ? std::string() : it->second;
        });
        director.runWithScene(engine::Scene::create());
        director.advance(0.5);
        EXPECT_EQ(bannerText(director), "Votre progression ne peut pas être enregistrée.");

        // Another screen: the banner follows.
        director.replaceScene(engine::Scene::create());
        director.advance(0.5);
        EXPECT_EQ(bannerText(director), "Votre progression ne peut pas être enregistrée.");

        EXPECT_FALSE(store.setIntegerForKey("KEY_HINTS", 3));
        fs::remove(dir.path() / "settings.db");  // the way is clear again
        director.advance(platform::desktop::STORE_RETRY_SECONDS + 0.5);
        EXPECT_TRUE(store.isPersistent());
        EXPECT_EQ(store.unsavedCount(), 0u);
        EXPECT_EQ(bannerText(director), "L’enregistrement fonctionne de nouveau.");

        director.advance(platform::desktop::STORE_BANNER_RECOVERED_SECONDS + 0.5);
        EXPECT_EQ(bannerText(director), "");
        EXPECT_FALSE(banner.shownText().has_value());
    }
    engine::SqliteSettingsStore reopened(dir.path());
    EXPECT_EQ(reopened.getIntegerForKey("KEY_HINTS", -1), 3);
}

// Nothing of the banner's is due: an idle game is not woken for it.
bool bannerAsleep(engine::Director& director) {
    const engine::Scheduler& s = *director.getScheduler();
    return !s.hasPerFrameCallbacks() && std::isinf(s.timeUntilNextCall());
}

// The banner wakes the game only for news: a healthy store schedules nothing; a write that
// fails in play is told at the next frame (the store tells, nobody asks), retried until
// space returns, and once "saving works again" has been shown all is quiet again.
TEST(StoreBanner, WakesOnlyForNewsFromTheStore) {
    testsupport::TempDir dir;
    engine::SqliteSettingsStore store(dir.path());
    engine::DirectorOptions o;
    o.headless = true;
    engine::Director director(o);
    ASSERT_TRUE(director.isValid());
    platform::desktop::StoreBanner banner(director, store, {});
    director.runWithScene(engine::Scene::create());
    director.advance(0.1);
    EXPECT_TRUE(bannerAsleep(director));
    EXPECT_EQ(bannerText(director), "");

    ASSERT_TRUE(store.setStringForKey("history", "old"));
    store.limitSizeForTesting(4);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.setStringForKey("history", std::string(200000, 'n')));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(bannerText(director), "") << "not shown from inside the write";
    director.advance(1.0 / 60);
    EXPECT_EQ(bannerText(director),
              platform::desktop::storeNoticeEnglish(engine::StoreNotice::Kind::DiskFull));
    EXPECT_FALSE(bannerAsleep(director)) << "retries are due";

    store.limitSizeForTesting(1 << 20);  // space returns; no move is made
    director.advance(platform::desktop::STORE_RETRY_SECONDS + 0.2);
    EXPECT_EQ(store.unsavedCount(), 0u);
    EXPECT_EQ(bannerText(director),
              platform::desktop::storeNoticeEnglish(engine::StoreNotice::Kind::SavingAgain));
    director.advance(platform::desktop::STORE_BANNER_RECOVERED_SECONDS + 0.2);
    EXPECT_EQ(bannerText(director), "");
    EXPECT_TRUE(bannerAsleep(director)) << "no retry left running once all is saved";
}

// The banner and the director may go in either order; a store that fails afterwards
// reaches neither (the sanitizers see any use of what is gone).
TEST(StoreBanner, OutlivesOrPrecedesTheDirector) {
    for (bool directorFirst : {true, false}) {
        testsupport::TempDir dir;
        engine::SqliteSettingsStore store(dir.path());
        ASSERT_TRUE(store.setStringForKey("history", "old"));
        engine::DirectorOptions o;
        o.headless = true;
        auto director = std::make_unique<engine::Director>(o);
        auto banner = std::make_unique<platform::desktop::StoreBanner>(*director, store, nullptr);
        director->runWithScene(engine::Scene::create());
        director->advance(0.1);
        if (directorFirst) {
            director.reset();
        } else {
            banner.reset();
        }
        store.limitSizeForTesting(4);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(store.setStringForKey("history", std::string(200000, 'n')));
        testing::internal::GetCapturedStderr();
        if (director) {
            EXPECT_TRUE(bannerAsleep(*director)) << "a banner gone schedules nothing";
            director->advance(0.1);
            EXPECT_EQ(bannerText(*director), "");
        }
        banner.reset();
        director.reset();
        store.limitSizeForTesting(1 << 20);
    }
}

// Every notice has a text in every language file, and an English stand-in.
TEST(StoreBanner, EveryNoticeHasItsTextInEveryLanguage) {
    using K = engine::StoreNotice::Kind;
    for (K kind : {K::SetAside, K::JournalSetAside, K::DiskFull, K::ReadOnly, K::SecondCopy,
                   K::WriteError, K::SavingAgain}) {
        std::string key = platform::desktop::storeNoticeKey(kind);
        EXPECT_FALSE(platform::desktop::storeNoticeEnglish(kind).empty()) << key;
        for (const char* language :
             {"english", "french", "german", "spanish", "italian", "portuguese"}) {
            std::ifstream in(fs::path(SUDOKU_SOURCE_ROOT) / "res" /
                             (std::string(language) + ".plist"));
            std::string plist((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
            EXPECT_NE(plist.find("<key>" + key + "</key>"), std::string::npos)
                << language << " " << key;
        }
    }
}

}  // namespace
