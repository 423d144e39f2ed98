// Not a test: draws the statistics screen headless, with a player's records, into
// <dir>/stats.png (the docs' picture); a language code as second argument
// writes stats-<code>.png in that language instead.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "../support/HeadlessGame.h"
#include "core/GameStateManager.h"
#include "engine/Director.h"
#include "engine/base/SettingsStore.h"
#include "engine/files/FileUtils.h"
#include "gui/stats/StatsScene.h"

// Fills a memory store with sample records through GameStateManager, runs the scene on top of it
// for 0.1 s and saves the picture. The records and the language have to be set before the scene is
// created, because its labels take their texts from them. The exit code is 1 if the game cannot
// start or the picture cannot be saved; on success the path is printed.
int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : ".";
    engine::FileUtils files{testsupport::gameResourceFolders()};
    engine::MemorySettingsStore store;
    auto director = testsupport::startHeadlessGame(files, store);
    if (!director) {
        return 1;
    }

    core::GameStateManager state(store, files);
    const int language = argc > 2 ? std::atoi(argv[2]) : 1;
    state.setLanguage(language);
    using core::GAME_MODE;
    // The three arrays run in the order of the GAME_MODE values 0 to 4, since m serves as index
    // and as mode; the fifth mode stays without records.
    const int scores[] = {1240, 2980, 6135, 11872, 0};
    const int runs[] = {6, 4, 3, 1, 0};
    const int times[] = {214, 387, 702, 1465, 0};
    for (int m = 0; m < 5; ++m) {
        const auto mode = static_cast<GAME_MODE>(m);
        state.setBestScore(mode, scores[m]);
        state.updateBestRun(mode, runs[m]);
        state.setBestTime(mode, times[m]);
    }
    state.setGamesPlayed(23);
    // 4 h 17 min 9 s, which is 15429 seconds.
    state.setPlayTime(4 * 3600 + 17 * 60 + 9);

    director->runWithScene(gui::StatsScene::createScene());
    director->advance(0.1);
    std::string error;
    const std::string file = (dir / (language == 1 ? std::string("stats.png")
                                                   : "stats-" + std::to_string(language) + ".png"))
                                 .string();
    if (!director->saveScreenshot(file, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::cout << file << "\n";
    testsupport::stopHeadlessGame(director);
    return 0;
}
