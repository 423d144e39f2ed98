// Two headless games in one process, played in turns: each keeps its own string table,
// sound, layout loader, rating prompt and screens, so neither sees the other's choices.
#include <gtest/gtest.h>

#include <memory>

#include "../support/HeadlessGame.h"
#include "core/GameStateManager.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/base/SettingsStore.h"
#include "engine/files/FileUtils.h"
#include "engine/layout/LayoutLoader.h"
#include "gui/common/Navigator.h"
#include "platform/localization/LocManager.h"
#include "platform/rating/RatingPrompt.h"
#include "platform/sound/SoundUtils.h"

namespace {

// Builds two complete headless games side by side and checks that whichever director is current
// decides what the global getters return. Each Game owns a settings store and a director: start()
// saves the language in the store, starts the game on it and puts up the main menu. The fixture
// starts French, then German, over one shared FileUtils. The tests call makeCurrent() before they
// touch a manager or the navigator, then read each game's screen straight from its own director.
struct Game {
    engine::MemorySettingsStore store;
    std::unique_ptr<engine::Director> director;

    void start(engine::FileUtils& files, int language) {
        // The language must be in the store before the game starts on it: 2 leads to french.plist,
        // 3 to german.plist.
        core::GameStateManager(store, files).setLanguage(language);
        director = testsupport::startHeadlessGame(files, store);
        // ASSERT_NE leaves only the function it stands in and needs a void one, so start() returns
        // nothing.
        ASSERT_NE(director, nullptr);
        director->runWithScene(gui::navigator().make(gui::ScreenId::MainMenu));
        director->advance(0.1);
    }
    // The screen the player sees (the scene's first child's name).
    std::string shown() const {
        // Goes through this game's own director, so it answers for either game whichever is
        // current; no scene or an empty one gives "".
        engine::Scene* scene = director->getContentScene();
        return scene && !scene->getChildren().empty() ? scene->getChildren()[0]->getName() : "";
    }
};

struct TwoGames : ::testing::Test {
    // Declared before the games, so it is destroyed after both directors that were started with
    // it.
    engine::FileUtils files{testsupport::gameResourceFolders()};
    Game french;
    Game german;

    void SetUp() override {
        french.start(files, 2);
        german.start(files, 3);
    }
    void TearDown() override {
        german.director->makeCurrent();
        testsupport::stopHeadlessGame(german.director);
        french.director->makeCurrent();
        testsupport::stopHeadlessGame(french.director);
    }
};

TEST_F(TwoGames, EachKeepsItsOwnManagersAndScreens) {
    // SetUp started German last, so French has to be made current before its managers are fetched.
    french.director->makeCurrent();
    platform::LocManager* frenchTexts = platform::LocManager::GetInstance();
    SoundUtils* frenchSound = SoundUtils::getInstance();
    // Kept as an address, since the same call gives another object once German is current.
    engine::LayoutLoader* frenchLoader = &engine::LayoutLoader::getInstance();
    platform::rating::RatingPrompt* frenchPrompt = &platform::rating::RatingPrompt::getInstance();
    gui::Navigator* frenchScreens = &gui::navigator();
    EXPECT_EQ(frenchTexts->getLoadedFile(), "french.plist");

    german.director->makeCurrent();
    EXPECT_EQ(platform::LocManager::GetInstance()->getLoadedFile(), "german.plist");
    EXPECT_NE(platform::LocManager::GetInstance(), frenchTexts);
    EXPECT_NE(SoundUtils::getInstance(), frenchSound);
    EXPECT_NE(&engine::LayoutLoader::getInstance(), frenchLoader);
    EXPECT_NE(&platform::rating::RatingPrompt::getInstance(), frenchPrompt);
    EXPECT_NE(&gui::navigator(), frenchScreens);

    // Playing one does not move the other.
    german.director->makeCurrent();
    ASSERT_TRUE(gui::navigator().go(gui::ScreenId::Difficulty, gui::Slide::None, 0));
    german.director->advance(0.1);
    french.director->makeCurrent();
    // French gets the same 0.1 seconds as German, so a screen change that had reached it would
    // show.
    french.director->advance(0.1);
    EXPECT_EQ(german.shown(), "ChapterSelectScene");
    EXPECT_EQ(french.shown(), "MainMenuScene");
    EXPECT_EQ(platform::LocManager::GetInstance()->getLoadedFile(), "french.plist");
}

TEST_F(TwoGames, OneEndingLeavesTheOtherPlaying) {
    french.director->makeCurrent();
    testsupport::stopHeadlessGame(french.director);

    german.director->makeCurrent();
    ASSERT_TRUE(gui::navigator().go(gui::ScreenId::Stats, gui::Slide::None, 0));
    german.director->advance(0.1);
    EXPECT_EQ(german.shown(), "StatsScene");
    EXPECT_EQ(platform::LocManager::GetInstance()->getLoadedFile(), "german.plist");

    // The start itself makes French current, so the next line needs no makeCurrent(). It also
    // gives TearDown a running French game to stop.
    french.start(files, 2);  // and a new one starts afresh beside it
    EXPECT_EQ(platform::LocManager::GetInstance()->getLoadedFile(), "french.plist");
}

}  // namespace
