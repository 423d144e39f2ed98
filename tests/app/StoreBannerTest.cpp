// The saving banner: a store that cannot save is told over every screen in the player's
// language, and so is saving working again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "../support/TempDir.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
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
