// Shared fixture of the board tests: a headless director over the game's own resources, a
// fresh SQLite store in a temporary data folder, taps by node name on a virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../support/HeadlessGame.h"
#include "../support/TempDir.h"
#include "core/GameStateManager.h"
#include "core/session/SavedGame.h"
#include "engine/Automation.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/store/SqliteSettingsStore.h"
#include "gui/gameplay/GameplayDialogs.h"
#include "gui/gameplay/GameplayScene.h"
#include "platform/bridge/HostBridge.h"
#include "platform/localization/LocManager.h"
#include "platform/sound/SoundUtils.h"

namespace boardtest {

inline const char* kThemeFiles[] = {"GameplayScene.csb",          "GameplayThemeMetal.csb",
                                    "GameplayThemeDarkWood.csb",  "GameplayThemeChalkboard.csb",
                                    "GameplayThemeCloth.csb",     "GameplayScene.csb",
                                    "GameplayThemeNightMode.csb", "GameplayThemeCoffee.csb"};

class Board : public ::testing::Test {
  public:
    void SetUp() override {
        ASSERT_FALSE(dataDir.path().empty());
        store = std::make_unique<engine::SqliteSettingsStore>(dataDir.path());
        director = testsupport::startHeadlessGame(files, *store);
        ASSERT_NE(director, nullptr);
        gui::GameplayScene::isTimer = false;
        automation = std::make_unique<engine::Automation>(*director);
        state = std::make_unique<core::GameStateManager>(*store, files);
        state->setGameMode(core::GAME_MODE::EASY);
        state->setHints(5);
        state->setHintElapsedTime(-2);
    }
    void TearDown() override {
        automation.reset();
        testsupport::stopHeadlessGame(director);
        state.reset();
        store.reset();
    }

    // Opens the board of the stored theme and lets its entering finish.
    gui::GameplayScene* open() {
        std::string file = state->getSelectedThemeFile();
        director->replaceScene(gui::GameplayContainer::createScene(file));
        director->advance(0.05);
        return board();
    }
    // The board of the running scene (after a rebuild too).
    gui::GameplayScene* board() {
        engine::Scene* scene = director->getContentScene();
        return scene ? scene->getChildByName<gui::GameplayScene>("GameplayScene") : nullptr;
    }
    engine::Node* find(const std::string& name) {
        engine::Scene* scene = director->getContentScene();
        return scene ? engine::Automation::locate(scene, name) : nullptr;
    }
    // A tap by name; false when the node is missing or hidden.
    bool tap(const std::string& name) {
        auto reply = automation->execute("tap " + name);
        director->advance(0);
        return reply && reply->find("\"ok\":true") != std::string::npos;
    }
    // A key pressed and released as the keyboard sends it ("enter", "escape", "5").
    bool press(const std::string& key) {
        auto reply = automation->execute("press " + key);
        director->advance(0);
        return reply && reply->find("\"ok\":true") != std::string::npos;
    }
    void advance(double seconds) { director->advance(seconds); }
    // The stored game in progress, read whole.
    core::SavedGame savedGame() { return core::readSavedGame(*state, state->getGameMode()); }
    // The ways a player answers the question before a game is thrown away: its buttons, and
    // Enter (the default, keeping the game) and Escape.
    static constexpr const char* kKeepButton = "DiscardGameDialog/dlgNode/btnCancel";
    static constexpr const char* kDiscardButton = "DiscardGameDialog/dlgNode/btnOkay";
    bool keepTheGame(const std::string& how) {
        return how == "enter" || how == "escape" ? press(how) : tap(kKeepButton);
    }
    static std::string cellName(const char* kind, int row, int column) {
        return std::string(kind) + "_" + std::to_string(row + 1) + "_" + std::to_string(column + 1);
    }
    // The first empty cell (row-major) of the board on show, or -1.
    int firstEmpty() {
        auto grid = board()->gameManager().getGridState();
        for (const auto& c : grid) {
            if (c.getNumber() == 0) {
                return c.getIndex();
            }
        }
        return -1;
    }
    int solution(int index) { return board()->gameManager().getSolNumber(index); }
    // The row with the fewest empty cells (but at least one), or -1.
    int fewestEmptyRow() {
        auto& game = board()->gameManager();
        int best = -1;
        int fewest = 10;
        for (int r = 0; r < 9; ++r) {
            int n = 0;
            for (int c = 0; c < 9; ++c) {
                n += game.getCell(r, c).getNumber() == 0;
            }
            if (n > 0 && n < fewest) {
                fewest = n;
                best = r;
            }
        }
        return best;
    }
    bool visible(const std::string& name) {
        engine::Node* n = find(name);
        return n && n->isVisibleInTree();
    }
    bool visibleIn(engine::Node* n) { return n && n->isVisibleInTree(); }
    engine::Node* cellChild(int index, const std::string& name) {
        engine::Node* cell = find(cellName("cellNode", index / 9, index % 9));
        return cell ? cell->getChildByName(name) : nullptr;
    }
    // Selects an empty cell and enters its right digit.
    void playRight(int index) {
        ASSERT_TRUE(tap(cellName("cellEmpty", index / 9, index % 9))) << index;
        ASSERT_TRUE(tap("footerBlock" + std::to_string(solution(index)))) << index;
    }

    engine::FileUtils files{testsupport::gameResourceFolders()};
    testsupport::TempDir dataDir{"board-test"};
    std::unique_ptr<engine::SqliteSettingsStore> store;
    std::unique_ptr<engine::Director> director;
    std::unique_ptr<engine::Automation> automation;
    std::unique_ptr<core::GameStateManager> state;
};

}  // namespace boardtest
