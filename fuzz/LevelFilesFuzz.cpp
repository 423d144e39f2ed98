// Level, solution and empty-cell files as shipped or damaged: the first byte picks the file
// and the line, the rest is the file. A board handed to the game is always 81 cells of digits,
// and reading the empty-cell counts never fails the game.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzCheck.h"
#include "core/GameStateManager.h"
#include "core/StoreConfig.h"
#include "engine/base/FileSource.h"
#include "engine/base/SettingsStore.h"

using fuzzcheck::boardIsSane;
using fuzzcheck::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    using core::GameStateManager;
    const int which = data[0] % 3;
    const int line = data[0] / 3;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    engine::MemorySettingsStore store;
    engine::MemoryFileSource files;
    const core::GAME_MODE mode = core::GAME_MODE::HARD;
    const std::string puzzles(GameStateManager::getLevelFileName(mode));
    const std::string solutions(GameStateManager::getSolutionFileName(mode));
    files.add(puzzles, which == 0 ? text : std::string(81, '1') + "\n");
    files.add(solutions, which == 1 ? text : std::string(81, '1') + "\n");
    files.add(std::string(core::Config::EMPTY_CELLS_FILE_HARD), which == 2 ? text : "40\n");
    GameStateManager gsm(store, files);
    gsm.setCurrentLevel(mode, line);
    boardIsSane(gsm.getGameLevel(mode));
    boardIsSane(gsm.getGameSolution(mode));
    boardIsSane(gsm.getTempGameLevel(mode, line));
    (void)gsm.getEmptyCellsData(core::Config::EMPTY_CELLS_FILE_HARD);
    return 0;
}
