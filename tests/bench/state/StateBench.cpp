// Cost of saving one move through GameStateManager on the SQLite store, as the board screen
// does it: every change written at once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "../../support/TempDir.h"
#include "core/GameStateManager.h"
#include "engine/base/FileSource.h"
#include "engine/files/FileUtils.h"
#include "engine/store/SqliteSettingsStore.h"

namespace {

namespace fs = std::filesystem;

const char* const PUZZLE =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
const char* const SOLUTION =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

struct Fixture {
    Fixture() {
        files.add("levels-flash", std::string(PUZZLE) + "\n");
        files.add("solutions-flash", std::string(SOLUTION) + "\n");
        store = std::make_unique<engine::SqliteSettingsStore>(dir.path());
        gsm = std::make_unique<core::GameStateManager>(*store, files);
        gsm->getGameLevel(core::GAME_MODE::FLASH);
        gsm->getGameSolution(core::GAME_MODE::FLASH);
        gsm->setCanResumeGame(true);
    }
    ~Fixture() {
        gsm.reset();
        store.reset();
    }
    testsupport::TempDir dir{"sudoku-state-bench"};
    engine::MemoryFileSource files;
    std::unique_ptr<engine::SqliteSettingsStore> store;
    std::unique_ptr<core::GameStateManager> gsm;
};

// A right digit in normal mode: the cell (board), its cleared notes, two neighbours that
// lost the digit as a note, the score, the note log.
void BM_NormalModeMove(benchmark::State& state) {
    Fixture f;
    if (!f.store->isPersistent()) {
        state.SkipWithError("store not persistent");
        return;
    }
    int move = 0;
    for (auto _ : state) {
        const int index = move % 81;
        core::Cell cell = core::Cell::fromIndex(index, 1 + move % 9);
        f.gsm->setCell(cell, false);
        cell.setNotes({});
        f.gsm->setCell(cell, true);
        for (int n : {1, 2}) {
            core::Cell neighbour = core::Cell::fromIndex((index + n * 9) % 81, 0);
            neighbour.setNotes({2, 5});
            f.gsm->setCell(neighbour, true);
        }
        f.gsm->setScore(move * 20);
        f.gsm->setAutoFillNotes("1401402403");
        ++move;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NormalModeMove)->Unit(benchmark::kMicrosecond);

// A pro-mode digit: the board, the cleared notes, score, multiplier, and the whole undo
// history (30 records) rewritten.
void BM_ProModeMove(benchmark::State& state) {
    Fixture f;
    if (!f.store->isPersistent()) {
        state.SkipWithError("store not persistent");
        return;
    }
    core::HistoryRecords history;
    for (int i = 0; i < 30; ++i) {
        history.emplace_back(i % 2 == 0 ? i : i + 81, "5");
    }
    int move = 0;
    for (auto _ : state) {
        const int index = move % 81;
        core::Cell cell = core::Cell::fromIndex(index, 1 + move % 9);
        f.gsm->setCell(cell, false);
        f.gsm->setCell(cell, true);
        f.gsm->setScore(move * 20);
        f.gsm->setMultiplier(20 - move % 19);
        history[static_cast<std::size_t>(move % 30)].second = std::to_string(1 + move % 9);
        f.gsm->setWrongAttemptCellsData(history);
        ++move;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProModeMove)->Unit(benchmark::kMicrosecond);

// The one-second clock: elapsed time alone.
void BM_ClockTick(benchmark::State& state) {
    Fixture f;
    int seconds = 0;
    for (auto _ : state) {
        f.gsm->setElapsedTime(++seconds);
    }
}
BENCHMARK(BM_ClockTick)->Unit(benchmark::kMicrosecond);

// Choosing and storing a new puzzle from the shipped 5,000-line files, as each new board
// does (both files read and split, the line checked, puzzle and solution stored).
void BM_NewGameFromShippedFiles(benchmark::State& state) {
    Fixture f;
    engine::FileUtils files;
    files.addGameSearchPaths(SUDOKU_SOURCE_ROOT);
    core::GameStateManager gsm(*f.store, files);
    int counter = 0;
    for (auto _ : state) {
        gsm.setCurrentLevel(core::GAME_MODE::EXPERT, counter++);
        benchmark::DoNotOptimize(gsm.getNewGameLevel(core::GAME_MODE::EXPERT));
    }
}
BENCHMARK(BM_NewGameFromShippedFiles)->Unit(benchmark::kMillisecond);

}  // namespace
