// Not a test: draws the level-pack overview (all packs, some progress) and a level list with
// solved levels headless into <dir>/levelpacks.png and <dir>/levelpacks-list.png.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "../support/HeadlessGame.h"
#include "core/GameStateManager.h"
#include "engine/Director.h"
#include "engine/base/SettingsStore.h"
#include "engine/files/FileUtils.h"
#include "gui/levelpacks/LevelPackScene.h"
#include "gui/levelpacks/TouchSceneLayer.h"

namespace {
// Prints the written path to stdout and a failure to stderr, so a caller can collect the file
// names apart from the errors.
bool save(engine::Director& director, const std::filesystem::path& file) {
    std::string error;
    if (!director.saveScreenshot(file.string(), &error)) {
        std::cerr << error << "\n";
        return false;
    }
    std::cout << file.string() << "\n";
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : ".";
    engine::FileUtils files{testsupport::gameResourceFolders()};
    engine::MemorySettingsStore store;
    auto director = testsupport::startHeadlessGame(files, store);
    if (!director) {
        return 1;
    }

    core::GameStateManager state(store, files);
    state.setProModeLevelsUpdated(true);
    // Each number stands between its own pair of underscores: the three strings hold 12, 5 and 2
    // entries.
    state.setProModeCompletedLevels(0, "_0__1__2__3__4__5__6__7__8__9__10__11_");
    state.setProModeCompletedLevels(1, "_0__1__2__3__4_");
    state.setProModeCompletedLevels(3, "_0__2_");
    state.setLevelPackModeAll(true);

    bool ok = true;
    director->runWithScene(gui::TouchSceneLayer::createScene());
    // Lets the new scene come in before it is captured.
    director->advance(0.1);
    // save stands left of && so that it runs even after an earlier failure, while ok, once false,
    // stays false.
    ok = save(*director, dir / "levelpacks.png") && ok;

    state.setGameMode(core::GAME_MODE::HARD);
    director->replaceScene(gui::LevelPackScene::createScene(1, "3"));
    director->advance(0.1);
    ok = save(*director, dir / "levelpacks-list.png") && ok;

    testsupport::stopHeadlessGame(director);
    // One failed picture is enough for exit code 1, though both were tried.
    return ok ? 0 : 1;
}
