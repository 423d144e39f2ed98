// The result layer: the figures of a finished game as stored by saveStatsOnGameComplete, its
// entrance and count-up, the rank window, and play-more / home.

#include <fstream>

#include "../support/TempDir.h"
#include "DialogFixture.h"
#include "core/Events.h"
#include "core/GameStateManager.h"
#include "core/Keys.h"
#include "engine/Automation.h"
#include "engine/Label.h"
#include "gui/gameover/GameOverLayer.h"

namespace {

using dialogtest::DialogTest;
namespace ev = core::Events;

// Every test works on `state`, which is built on the fixture's `store` and `files`, so figures set
// through it are what the layer shows. A test first finishes a game, then opens the layer, then
// moves the clock by hand with director->advance; nothing animates between those calls. Published
// events collect in `events` because SetUp names the two that the layer's buttons send.
class GameOverTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        listen({ev::EVENT_LAUNCH_NEW_GAME, ev::EVENT_BTN_GAME_OVER_LAYER_HOME});
    }

    // An easy game of 1234 points in 4:35 with `mistakes` wrong digits, finished the way the
    // board finishes it: statistics first, then the layer.
    void finishEasyGame(int mistakes, bool levelBest) {
        // The stored records are chosen so that each shown figure has one possible source. With
        // 1234 points the easy best rises from 900 to 1,234 while the hard best stays at 5,000, so
        // the high score label tells the level best from the overall one.
        state.setGameMode(core::GAME_MODE::EASY);
        state.setBestScore(core::GAME_MODE::EASY, 900);
        state.setBestScore(core::GAME_MODE::HARD, 5000);
        // A current run of 1 under a best run of 4 lets a clean game raise the run to 2 without
        // touching the best; a broken one drops it to 0.
        state.updateCurrentBestRun(core::GAME_MODE::EASY, 1);
        state.updateBestRun(core::GAME_MODE::EASY, 4);
        state.setUseLevelBestScore(levelBest);
        state.setScore(1234);
        state.setWrongAttempts(mistakes);
        // 275 seconds is 4 * 60 + 35, shown as 00:04:35.
        state.setElapsedTime(275);
        // An ASSERT here leaves this helper, not the test that called it, which then goes on with
        // the failure recorded. The helper must return void for the macro to compile.
        ASSERT_TRUE(state.saveStatsOnGameComplete());
    }

    // Opens the scene and finds the layer in it by name and type. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value, so a null layer comes back to the caller
    // after the failure is noted, together with the layout loader's last error.
    gui::GameOverLayer* showLayer() {
        engine::Scene* scene = open(gui::GameOverLayer::createScene());
        auto* layer = scene->getChildByName<gui::GameOverLayer>("GameOverLayer");
        EXPECT_NE(layer, nullptr) << engine::LayoutLoader::getInstance().getLastError();
        return layer;
    }

    // Reads a label by its path below gameOverNode. A missing label fails the test and gives an
    // empty string, so a comparison with "" cannot pass quietly on a label that is not there.
    std::string text(gui::GameOverLayer* layer, const std::string& path) {
        auto* label = layer->findChild<engine::Label>(std::string("gameOverNode/") + path);
        EXPECT_NE(label, nullptr) << path;
        return label ? label->getString() : std::string();
    }

    core::GameStateManager state{store, files};
};

// The board adds the layer's holder (an unnamed scene-type node) to its own scene; the
// documented automation paths reach the buttons through it.
TEST_F(GameOverTest, DocumentedAutomationPathsReachTheButtonsOverTheBoard) {
    finishEasyGame(0, true);
    open(gui::GameOverLayer::createScene());
    engine::Scene* board = director->getRunningScene();
    // Both paths are looked up from the board's root scene, and neither names the holder in
    // between. One starts at the layer, the other below it, so the search has to find a path's
    // first node deeper in the tree.
    for (const char* path : {"gameOverNode/btnHome", "GameOverLayer/gameOverNode/btnPlayMore"}) {
        engine::Node* n = engine::Automation::locate(board, path);
        ASSERT_NE(n, nullptr) << path;
        // The expected name is the part after the last slash, "btnHome" for
        // "gameOverNode/btnHome".
        EXPECT_EQ(n->getName(), std::string(path).substr(std::string(path).rfind('/') + 1));
    }
}

// Two mistakes still count as a clean run (1 becomes 2), four break it (0). The best run stays 4
// in all three cases.
TEST_F(GameOverTest, ShowsTheFinishedGameAndTheRecords) {
    struct Case {
        const char* what;
        int mistakes;
        bool levelBest;
        const char* thisRun;
        const char* highScore;
    } cases[] = {
        {"clean run, level best", 2, true, "2", "1,234"},
        {"clean run, overall high score", 2, false, "2", "5,000"},
        {"broken run", 4, true, "0", "1,234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store is emptied in place, so nothing saved by the previous case carries over while
        // `state` keeps working on the same object.
        store = engine::MemorySettingsStore();
        finishEasyGame(c.mistakes, c.levelBest);
        gui::GameOverLayer* layer = showLayer();
        ASSERT_NE(layer, nullptr);
        // The board drops the finished game right after adding the layer.
        state.setCanResumeGame(false);
        // Two seconds is well past the entrance and the count-up, which another test finds
        // finished after 1.4 s; read earlier, the score label would hold a partial figure.
        director->advance(2.0);
        EXPECT_EQ(text(layer, "lblScoreCount"), "1,234");
        EXPECT_EQ(text(layer, "lblMistakesCount"), std::to_string(c.mistakes));
        EXPECT_EQ(text(layer, "lblThisRunCount"), c.thisRun);
        EXPECT_EQ(text(layer, "lblBestRunCount"), "4");
        EXPECT_EQ(text(layer, "lblHighScoreCount"), c.highScore);
        EXPECT_EQ(text(layer, "txtTimer"), "00:04:35");
        // The layer's parent is the holder that was added to the opener. Removing it, and running
        // one frame after that, leaves the next case a single layer to find by name.
        opener->removeChild(layer->getParent());
        director->advance(1.0 / 60);
    }
}

TEST_F(GameOverTest, CaptionsAreLocalised) {
    finishEasyGame(0, true);
    // The language has to be stored before the layer is opened, since the captions are read right
    // after that.
    store.setIntegerForKey(core::Keys::KEY_SELECTED_LANGUAGE, 2);  // French
    gui::GameOverLayer* layer = showLayer();
    auto* loc = platform::LocManager::GetInstance();
    for (const char* key :
         {"lblWinScore", "lblWinHighScore", "lblWinMistakes", "lblWinThisRun", "lblWinBestRun"}) {
        EXPECT_EQ(text(layer, key), loc->GetString(key)) << key;
        // The comparison above would also hold if both sides were empty, so each text is required
        // to exist as well.
        EXPECT_FALSE(loc->GetString(key).empty()) << key;
    }
}

TEST_F(GameOverTest, FadesAndScalesInThenCountsTheScoreUp) {
    finishEasyGame(0, true);
    gui::GameOverLayer* layer = showLayer();
    engine::Node* panel = layer->getChildByName("gameOverNode");
    engine::Node* mask = layer->getChildByName("bkgMask");
    // Right after opening, the panel is still below half its size, the mask is nearly clear and
    // the score has not begun to count.
    EXPECT_LT(panel->getScale(), 0.5f);
    EXPECT_LT(mask->getOpacity(), 40);
    EXPECT_EQ(text(layer, "lblScoreCount"), "0");
    // The three advances add up to 0.5, 0.8 and 1.4 s. The entrance is over at the first, the
    // count is under way at the second, and the full 1,234 stands at the third.
    director->advance(0.5);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
    EXPECT_EQ(mask->getOpacity(), 216);
    director->advance(0.3);
    const int midway = std::stoi(text(layer, "lblScoreCount"));
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1234);
    director->advance(0.6);
    EXPECT_EQ(text(layer, "lblScoreCount"), "1,234");
    EXPECT_EQ(layer->findChild("gameOverNode/burstNode")->getChildrenCount(), 0u)
        << "the burst is short and leaves nothing behind";
}

TEST_F(GameOverTest, EnteringClearsTheProModeListsAndHidesSignIn) {
    finishEasyGame(0, true);
    // Both lists are filled before the layer opens, so finding them empty afterwards shows that
    // entering cleared them.
    state.setWrongAttemptCellsData({{5, "3"}});
    state.setRedoCellsData({{7, "2"}});
    gui::GameOverLayer* layer = showLayer();
    EXPECT_TRUE(state.getWrongAttemptCellData().empty());
    EXPECT_TRUE(state.getRedoCellsData().empty());
    EXPECT_FALSE(layer->findChild("gameOverNode/btnActivateScore")->isVisible());
    bool reported = false;
    for (const platform::HostCall& call : host->callsTo("logEvent")) {
        // An argument of another type makes get_if return null, which the next line checks before
        // searching the text. Other events may be logged too; one line with the scene's name is
        // enough.
        const auto* line = std::get_if<std::string>(&call.args.at(0));
        reported = reported || (line && line->find("GAMEOVER_SCENE") != std::string::npos);
    }
    EXPECT_TRUE(reported) << "the result layer reports its entry";
}

TEST_F(GameOverTest, PlayMoreAsksForOneNewGame) {
    finishEasyGame(0, true);
    // The rank data starts out filled so that the empty values checked below can only come from
    // the button press.
    platform::LeaderRank.set("Me");
    platform::playersData.set("1_Me_10_#");
    gui::GameOverLayer* layer = showLayer();
    // The entrance takes up to half a second; the taps wait until the panel stands at its full
    // size.
    director->advance(0.6);
    engine::Node* button = layer->findChild("gameOverNode/btnPlayMore");
    tap(button);
    // Neither a second press nor the other button may add an event: the first answer settles it,
    // and a repeat would ask for two games.
    tap(button);
    tap(layer->findChild("gameOverNode/btnHome"));
    EXPECT_EQ(events, (std::vector<std::string>{ev::EVENT_LAUNCH_NEW_GAME}));
    EXPECT_EQ(platform::LeaderRank.get(), "");
    EXPECT_EQ(platform::playersData.get(), "");
    EXPECT_EQ(underClicks, 0);
}

TEST_F(GameOverTest, HomeGoesToTheMenuAndEndsALevelPackGame) {
    struct Case {
        bool levelPack;
        bool resumableAfter;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelPack ? "level pack" : "difficulty game");
        // The fixture is shared by both cases, so events recorded in the first are dropped before
        // the second is compared.
        events.clear();
        finishEasyGame(0, true);
        state.setLevelPackOpened(c.levelPack);
        // The game is marked resumable in both cases. Going home clears that mark for a level pack
        // game and leaves it for a difficulty game, while the level pack flag itself ends up off
        // either way.
        state.setCanResumeGame(true);
        gui::GameOverLayer* layer = showLayer();
        director->advance(0.6);
        tap(layer->findChild("gameOverNode/btnHome"));
        EXPECT_EQ(events, (std::vector<std::string>{ev::EVENT_BTN_GAME_OVER_LAYER_HOME}));
        EXPECT_EQ(state.getCanResumeGame(), c.resumableAfter);
        EXPECT_FALSE(state.isLevelPackOpned());
        director->advance(0.7);  // the slide from the left
        engine::Scene* running = director->getRunningScene();
        ASSERT_NE(running, nullptr);
        EXPECT_NE(running->getChildByName("MainMenuScene"), nullptr);
        // Back on an opener for the next case.
        makeOpener();
    }
}

TEST_F(GameOverTest, RankWindowMarksThePlayer) {
    finishEasyGame(0, true);
    // Records have the form rank_name_score_ and are closed by #. Three records fill rows 1 to 3,
    // so row 4 stays empty.
    state.setUpdatedPlayerData("4_Alpha_5400_#5_Me_5100_#6_Gamma_4000_#");
    state.setPlayerName("Me");
    gui::GameOverLayer* layer = showLayer();
    engine::Node* rank = layer->findChild("gameOverNode/rankInfoNode");
    auto row = [&](const char* field, int i) {
        return text(layer, std::string("rankInfoNode/") + field + std::to_string(i));
    };
    EXPECT_EQ(row("lblRank", 1), "4");
    EXPECT_EQ(row("lblName", 2), "Me");
    EXPECT_EQ(row("lblScore", 3), "4,000");
    EXPECT_EQ(row("lblName", 4), "");
    // sprHighlight3 is the visible marker and is moved to the player's row. "Me" is the second
    // record, so it must lie exactly where sprHighlight2 does.
    engine::Node* highlight = rank->getChildByName("sprHighlight3");
    EXPECT_TRUE(highlight->isVisible());
    EXPECT_EQ(highlight->getPosition(), rank->getChildByName("sprHighlight2")->getPosition());
}

// A record whose score lacks its "_" shows no score, and never the next player's beside its
// name.
TEST_F(GameOverTest, RankRowsKeepEachPlayersOwnScore) {
    finishEasyGame(0, true);
    // Alpha's record lacks the "_" between 5400 and #, while the one for "Me" is complete.
    state.setUpdatedPlayerData("1_Alpha_5400#2_Me_5100_#");
    state.setPlayerName("Me");
    gui::GameOverLayer* layer = showLayer();
    auto row = [&](const char* field, int i) {
        return text(layer, std::string("rankInfoNode/") + field + std::to_string(i));
    };
    EXPECT_EQ(row("lblName", 1), "Alpha");
    EXPECT_EQ(row("lblScore", 1), "");
    EXPECT_EQ(row("lblName", 2), "Me");
    EXPECT_EQ(row("lblScore", 2), "5,100");
    // Showing the window also writes the list back: Alpha's record now has an empty score field
    // ("1_Alpha__#") and the other record is unchanged.
    EXPECT_EQ(state.getUpdatedPlayerData(), "1_Alpha__#2_Me_5100_#");
}

// The marked row's rank, name and score sit inside the highlight with room to spare.
TEST_F(GameOverTest, PlayersRowLiesWithinItsHighlight) {
    finishEasyGame(0, true);
    state.setUpdatedPlayerData("4_Alpha_5400_#5_Me_5100_#6_Gamma_4000_#");
    state.setPlayerName("Me");
    gui::GameOverLayer* layer = showLayer();
    director->advance(1.0);
    engine::Node* rank = layer->findChild("gameOverNode/rankInfoNode");
    engine::Node* highlight = rank->getChildByName("sprHighlight3");
    // The labels and the highlight are children of the same node, so their boxes share one
    // coordinate space and can be compared without conversion.
    engine::Rect box = highlight->getBoundingBox();
    for (const char* field : {"lblRank2", "lblName2", "lblScore2"}) {
        engine::Rect label = rank->getChildByName(field)->getBoundingBox();
        EXPECT_GE(label.getMinX() - box.getMinX(), 8.0f) << field;
        EXPECT_GE(box.getMaxX() - label.getMaxX(), 8.0f) << field;
        EXPECT_GE(box.size.height, label.size.height) << field;
        EXPECT_NEAR(label.getMidY(), box.getMidY(), 0.5f) << field;
    }
}

// No player data is set here, so there is no row to mark and the names stay blank.
TEST_F(GameOverTest, NoRankWindowLeavesTheRowsEmpty) {
    finishEasyGame(0, true);
    gui::GameOverLayer* layer = showLayer();
    EXPECT_FALSE(layer->findChild("gameOverNode/rankInfoNode/sprHighlight3")->isVisible());
    EXPECT_EQ(text(layer, "rankInfoNode/lblName1"), "");
}

TEST_F(GameOverTest, ADamagedLayoutStillShowsTheResultAndTheWayOn) {
    testsupport::TempDir dir{"dialogs-test"};
    std::filesystem::create_directories(dir.path() / "layouts");
    // The JSON breaks off after its first entry. The stream is a temporary, so the file is written
    // and closed by the end of this statement, before the layer asks for it.
    std::ofstream(dir.path() / "layouts" / "GameOverLayer.json")
        << "{\"layout\": \"GameOverLayer.csb\", ";
    // The temporary folder stands ahead of the real resources, which still supply everything
    // except this one layout.
    engine::FileUtils damaged{{dir.path(), std::filesystem::path(SUDOKU_SOURCE_ROOT) / "res"}};
    director->setFileSource(&damaged);
    finishEasyGame(1, true);
    gui::GameOverLayer* layer = showLayer();
    ASSERT_NE(layer, nullptr);
    director->advance(2.0);
    EXPECT_EQ(text(layer, "lblScoreCount"), "1,234");
    EXPECT_EQ(text(layer, "lblMistakesCount"), "1");
    tap(layer->findChild("gameOverNode/btnPlayMore"));
    EXPECT_EQ(events, (std::vector<std::string>{ev::EVENT_LAUNCH_NEW_GAME}));
    EXPECT_EQ(underClicks, 0);
    // `damaged` is a local object while the director belongs to the fixture and lives longer, so
    // the director is pointed back to the fixture's files before the test ends.
    director->setFileSource(&files);
}

}  // namespace
