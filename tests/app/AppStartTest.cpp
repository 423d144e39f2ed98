// App start: the entry scene hands over to the main menu; the desktop host's toasts and
// next-frame answers over a headless director.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/base/SettingsStore.h"
#include "engine/files/FileUtils.h"
#include "engine/layout/LayoutLoader.h"
#include "gui/entry/EntryScene.h"
#include "platform/desktop/DesktopOverlay.h"

namespace {

struct Headless : ::testing::Test {
    engine::FileUtils files{{std::filesystem::path(SUDOKU_SOURCE_ROOT) / "res",
                             std::filesystem::path(SUDOKU_SOURCE_ROOT) / "data"}};
    engine::MemorySettingsStore store;
    std::unique_ptr<engine::Director> director;
    void SetUp() override {
        engine::DirectorOptions o;
        o.headless = true;
        director = std::make_unique<engine::Director>(o);
        ASSERT_TRUE(director->isValid());
        director->setFileSource(&files);
        director->setSettingsStore(&store);  // the main menu keeps its state there
    }
    void TearDown() override { director.reset(); }
};

TEST_F(Headless, EntrySceneIsLoadedFromItsLayoutAndGivesWayToTheMainMenu) {
    auto scene = gui::EntryScene::createScene();
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<gui::EntryScene*>(scene->getChildren()[0]), nullptr)
        << engine::LayoutLoader::getInstance().getLastError();
    EXPECT_TRUE(engine::LayoutLoader::getInstance().getLastError().empty())
        << engine::LayoutLoader::getInstance().getLastError();
    EXPECT_NE(scene->findChild("EntryScene/bkg"), nullptr);

    director->runWithScene(std::move(scene));
    director->advance(3.0 / 60);
    engine::Scene* running = director->getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->getChildByName("EntryScene"), nullptr);
    EXPECT_NE(running->getChildByName("MainMenuScene"), nullptr);
}

TEST_F(Headless, WithoutItsLayoutTheEntrySceneIsBuiltInCodeAndStillLeadsOn) {
    // Every file but the entry layout.
    struct WithoutEntryLayout final : engine::FileSource {
        const engine::FileSource& files;
        explicit WithoutEntryLayout(const engine::FileSource& f) : files(f) {}
        bool hidden(std::string_view n) const { return n == "layouts/EntryScene.json"; }
        std::optional<std::string> getStringFromFile(std::string_view n) const override {
            return hidden(n) ? std::nullopt : files.getStringFromFile(n);
        }
        bool isFileExist(std::string_view n) const override {
            return !hidden(n) && files.isFileExist(n);
        }
        std::string fullPathForFilename(std::string_view n) const override {
            return hidden(n) ? std::string() : files.fullPathForFilename(n);
        }
    } partial(files);
    director->setFileSource(&partial);
    auto scene = gui::EntryScene::createScene();
    EXPECT_NE(engine::LayoutLoader::getInstance().getLastError().find(
                  "layouts/EntryScene.json: not found"),
              std::string::npos);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<gui::EntryScene*>(scene->getChildByName("EntryScene")), nullptr);
    director->runWithScene(std::move(scene));
    director->advance(3.0 / 60);
    EXPECT_NE(director->getRunningScene()->getChildByName("MainMenuScene"), nullptr);
    director->setFileSource(&files);  // `partial` goes before the director
}

TEST_F(Headless, ToastShowsOverTheSceneThenFadesAway) {
    director->runWithScene(engine::Scene::create());
    director->advance(1.0 / 60);
    engine::Node* toast = platform::desktop::showToast(*director, "Copied to the clipboard");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(director->getRunningScene()->getChildByName(platform::desktop::TOAST_NODE_NAME),
              toast);
    // A second toast replaces the first instead of piling up.
    platform::desktop::showToast(*director, "Again");
    director->advance(1.0 / 60);
    int toasts = 0;
    for (engine::Node* n : director->getRunningScene()->getChildren()) {
        toasts += n->getName() == platform::desktop::TOAST_NODE_NAME;
    }
    EXPECT_EQ(toasts, 1);
    director->advance(platform::desktop::TOAST_SHOW_SECONDS +
                      platform::desktop::TOAST_FADE_SECONDS + 0.2);
    EXPECT_EQ(director->getRunningScene()->getChildByName(platform::desktop::TOAST_NODE_NAME),
              nullptr);
}

TEST_F(Headless, PostedAnswersArriveAtTheNextFrameOnce) {
    director->runWithScene(engine::Scene::create());
    int runs = 0;
    platform::desktop::postToNextFrame(*director, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    director->advance(1.0 / 60);
    EXPECT_EQ(runs, 1);
    director->advance(5.0 / 60);
    EXPECT_EQ(runs, 1);
}

}  // namespace
