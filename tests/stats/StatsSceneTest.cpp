// The statistics screen: the records it shows, its texts, and the ways back.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "../support/HeadlessGame.h"
#include "core/Events.h"
#include "core/GameStateManager.h"
#include "engine/Automation.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/SettingsStore.h"
#include "engine/files/FileUtils.h"
#include "gui/stats/StatsScene.h"
#include "platform/bridge/FakeHost.h"
#include "platform/localization/LocManager.h"
#include "platform/sound/SoundUtils.h"

namespace {

using core::GAME_MODE;

// Runs the statistics scene in a headless game and compares its label texts with records written
// beforehand. The game and the fixture's GameStateManager share one memory store, which is how
// values set by a test reach the scene. Records and language are set first, then open() builds a
// new scene and text() reads its labels by path. The last test leaves the scene again by button
// and by key, and asks shownScreen() where the game ended up.
class Stats : public ::testing::Test {
  protected:
    void SetUp() override {
        director = testsupport::startHeadlessGame(files, store);
        // A fatal failure here makes the framework skip the test body, so no test runs with a null
        // director.
        ASSERT_NE(director, nullptr);
        host = std::make_unique<platform::FakeHost>();
        automation = std::make_unique<engine::Automation>(*director);
        state = std::make_unique<core::GameStateManager>(store, files);
    }
    void TearDown() override {
        // The automation was built on *director, so it is destroyed before the game is stopped.
        automation.reset();
        testsupport::stopHeadlessGame(director);
        host.reset();
    }

    // Builds a new scene on each call and steps the game by 0.05 s before looking it up. The first
    // call has no running scene and must start one; later calls replace whatever is showing, the
    // menu included. Returns null if the content scene has no child named "StatsScene".
    gui::StatsScene* open() {
        if (director->getRunningScene()) {
            director->replaceScene(gui::StatsScene::createScene());
        } else {
            director->runWithScene(gui::StatsScene::createScene());
        }
        director->advance(0.05);
        engine::Scene* s = director->getContentScene();
        return s ? s->getChildByName<gui::StatsScene>("StatsScene") : nullptr;
    }
    std::string text(const gui::StatsScene* s, const std::string& path) const {
        auto* label = s->findChild<engine::Label>(path);
        // A missing label yields a text that names its path, so the comparison fails with a
        // readable message instead of dereferencing null.
        return label ? label->getString() : "<no label " + path + ">";
    }
    // Steps the game on by 0.6 s, then identifies the screen by the name of the content scene's
    // first child; an empty scene gives "".
    std::string shownScreen() {
        director->advance(0.6);
        engine::Scene* s = director->getContentScene();
        return s && s->getChildrenCount() > 0 ? s->getChildren()[0]->getName() : "";
    }

    // Members are destroyed in reverse order, so files and store, which the director and the state
    // were given, must stay declared ahead of them.
    engine::FileUtils files{testsupport::gameResourceFolders()};
    engine::MemorySettingsStore store;
    std::unique_ptr<engine::Director> director;
    std::unique_ptr<platform::FakeHost> host;
    std::unique_ptr<engine::Automation> automation;
    std::unique_ptr<core::GameStateManager> state;
};

// Middle parts of the node names: "txt" + "Flash" + "BestScore" gives "txtFlashBestScore".
const char* const kModes[] = {"Flash", "Easy", "Medium", "Hard", "Expert"};

TEST_F(Stats, FreshStoreShowsZerosAndHidesReset) {
    gui::StatsScene* s = open();
    ASSERT_NE(s, nullptr);
    for (const char* m : kModes) {
        SCOPED_TRACE(m);
        EXPECT_EQ(text(s, std::string("txt") + m + "BestScore"), "0");
        EXPECT_EQ(text(s, std::string("txt") + m + "BestRun"), "0");
        EXPECT_EQ(text(s, std::string("txt") + m + "BestTime"), "00:00:00");
    }
    EXPECT_EQ(text(s, "txtHighScore"), "0");
    EXPECT_EQ(text(s, "txtGamesPlayed"), "0");
    EXPECT_EQ(text(s, "txtPerfectGames"), "0");
    EXPECT_EQ(text(s, "txtPlayerTime"), "00:00:00");
    ASSERT_NE(s->getChildByName("btnReset"), nullptr);
    // The button must exist and be hidden; the assertion before keeps a missing node from being
    // dereferenced.
    EXPECT_FALSE(s->getChildByName("btnReset")->isVisible());
}

TEST_F(Stats, RecordsReachTheirOwnNodes) {
    // Different values everywhere, so a value written to the wrong node shows.
    state->setBestScore(GAME_MODE::FLASH, 900);
    state->setBestScore(GAME_MODE::MEDIUM, 1200);
    state->setBestScore(GAME_MODE::EXPERT, 2500);
    state->updateBestRun(GAME_MODE::EASY, 2);
    state->updateBestRun(GAME_MODE::HARD, 5);
    // Times are in seconds: 300 shows as 00:05:00, and 3725 = 1 * 3600 + 2 * 60 + 5 as 01:02:05.
    state->setBestTime(GAME_MODE::EASY, 300);
    state->setBestTime(GAME_MODE::EXPERT, 3725);
    state->setGamesPlayed(14);
    state->setPlayTime(36061);

    gui::StatsScene* s = open();
    // Modes without a record must still show zeros. The totals follow from the modes: the high
    // score is the largest of 900, 1200 and 2500, and the perfect games are 5, the longer of the
    // runs 2 and 5 and not their sum.
    const std::map<std::string, std::string> expected = {
        {"txtFlashBestScore", "900"},      {"txtEasyBestScore", "0"},
        {"txtMediumBestScore", "1,200"},   {"txtHardBestScore", "0"},
        {"txtExpertBestScore", "2,500"},   {"txtFlashBestRun", "0"},
        {"txtEasyBestRun", "2"},           {"txtMediumBestRun", "0"},
        {"txtHardBestRun", "5"},           {"txtExpertBestRun", "0"},
        {"txtFlashBestTime", "00:00:00"},  {"txtEasyBestTime", "00:05:00"},
        {"txtExpertBestTime", "01:02:05"}, {"txtHighScore", "2,500"},
        {"txtGamesPlayed", "14"},          {"txtPerfectGames", "5"},
        {"txtPlayerTime", "10:01:01"},
    };
    for (const auto& [node, value] : expected) {
        EXPECT_EQ(text(s, node), value) << node;
    }
}

TEST_F(Stats, TextsFollowTheChosenLanguage) {
    // The keys are paths below the scene: "totalNode/lblHighScore" is a label inside the child
    // totalNode.
    struct Case {
        int language;
        std::map<std::string, std::string> texts;
    };
    const Case cases[] = {
        {1,
         {{"titleStats", "Statistics"},
          {"totalNode/lblHighScore", "High score"},
          {"totalNode/lblPlayerTime", "Playing time"},
          {"hardNode/lblHardTitle", "Hard"},
          {"lblNode/lblStatsBestTime", "Best time"}}},
        {2,
         {{"titleStats", "Statistiques"},
          {"totalNode/lblGamesPlayed", "Parties jouées"},
          {"expertNode/lblExpertTitle", "Expert"},
          {"flashNode/lblFlashTitle", "Éclair"},
          {"lblNode/lblStatsBestRun", "Meilleure série"}}},
        {3,
         {{"titleStats", "Statistik"},
          {"totalNode/lblPerfectGames", "Perfekte Spiele"},
          {"easyNode/lblEasyTitle", "Leicht"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        state->setLanguage(c.language);
        // The scene is opened again after each change of language, so the texts compared are those
        // of a scene built under the new one.
        gui::StatsScene* s = open();
        for (const auto& [path, value] : c.texts) {
            EXPECT_EQ(text(s, path), value) << path;
        }
    }
}

TEST_F(Stats, NumbersAreWrittenTheLanguagesWay) {
    // The only score in the store, so the same text is expected for the hard mode and for the high
    // score.
    state->setBestScore(GAME_MODE::HARD, 6111);
    // Seven digits need two separators, which shows that grouping repeats: 1,234,567.
    state->setGamesPlayed(1234567);
    // In language 2 the separator is U+00A0, the no-break space; a plain space in the label would
    // fail the comparison.
    const struct {
        int language;
        const char* score;
        const char* games;
    } cases[] = {
        {1, "6,111", "1,234,567"}, {2, "6\u00a0111", "1\u00a0234\u00a0567"},
        {3, "6.111", "1.234.567"}, {4, "6.111", "1.234.567"},
        {5, "6.111", "1.234.567"}, {6, "6.111", "1.234.567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        state->setLanguage(c.language);
        gui::StatsScene* s = open();
        EXPECT_EQ(text(s, "txtHardBestScore"), c.score);
        EXPECT_EQ(text(s, "txtHighScore"), c.score);
        EXPECT_EQ(text(s, "txtGamesPlayed"), c.games);
        // Times are the same clock in every language.
        EXPECT_EQ(text(s, "txtPlayerTime"), "00:00:00");
    }
}

TEST_F(Stats, BackButtonAndBackKeySlideToTheMenu) {
    int opened = 0;
    director->getEventDispatcher()->addCustomEventListener(
        core::Events::OPENED_STATS, [&opened](engine::EventCustom*) { ++opened; });
    open();
    // A count rather than a flag, so an event sent twice for one opening would fail as well.
    EXPECT_EQ(opened, 1);
    auto reply = automation->execute("tap btnBack");
    ASSERT_TRUE(reply && reply->find("\"ok\":true") != std::string::npos) << *reply;
    // One frame is enough to start the slide but not to finish it, so the transition must be seen
    // running here, before shownScreen() moves the clock on.
    director->advance(1.0 / 60);
    EXPECT_TRUE(director->isTransitionRunning());
    EXPECT_EQ(shownScreen(), "MainMenuScene");

    // Puts the statistics back in place of the menu, so that the key is tried from the same screen
    // as the button.
    open();
    // A full key stroke is sent, press and then release.
    director->handleKey(engine::KeyCode::KEY_BACK, true);
    director->handleKey(engine::KeyCode::KEY_BACK, false);
    director->advance(1.0 / 60);
    EXPECT_TRUE(director->isTransitionRunning());
    EXPECT_EQ(shownScreen(), "MainMenuScene");
}

}  // namespace
