// Rules engine speed: one right-digit move with its events, one selection, auto-fill on/off.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include "core/Events.h"
#include "core/GameManager.h"

namespace {

// Times the GameManager on one fixed puzzle, with and without a listener that copies what it
// announces. A Game ties an event dispatcher to the manager and, when the benchmark's argument is
// 1, adds a Recorder; the gap between the 0 and 1 runs is the cost of listening. The move and
// selection benchmarks keep one Game for the whole loop and cycle through cells. The auto-fill
// ones change the whole board's notes, so they build a new Game for each iteration outside the
// timed part.
constexpr std::string_view PUZZLE =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
// Shares its index with PUZZLE: at index 2 the puzzle has '0', an empty cell, and the answer here
// is 4.
constexpr std::string_view SOLUTION =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

// The digits must hold at least CELL_COUNT characters, as the index is not checked. Subtracting
// '0' turns '5' into 5, and '0' into 0 for an empty cell.
std::vector<core::Cell> cellsFrom(std::string_view digits) {
    std::vector<core::Cell> cells;
    for (int i = 0; i < core::CELL_COUNT; ++i) {
        cells.push_back(core::Cell::fromIndex(i, digits[static_cast<std::size_t>(i)] - '0'));
    }
    return cells;
}

// PUZZLE begins 530070000, so the list begins 2, 3, 5, 6; it has 51 entries in all.
std::vector<int> emptyCells() {
    std::vector<int> out;
    for (int i = 0; i < core::CELL_COUNT; ++i) {
        if (PUZZLE[static_cast<std::size_t>(i)] == '0') {
            out.push_back(i);
        }
    }
    return out;
}

// What a screen does at least: copy each payload it hears.
class Recorder {
  public:
    // Payloads arrive as untyped pointers, so the event's name alone decides the cast: int, Cell
    // or a vector of cells. An event listed in the wrong group would be read as the wrong type.
    // The listeners capture this, so a Recorder must stay at one address while events are sent.
    explicit Recorder(engine::EventDispatcher& d) {
        using namespace core::Events;
        for (const char* n : {EVENT_SCORE_UPDATED, EVENT_NUMBER_COMPLETED, EVENT_NOTE_ADDED,
                              EVENT_NOTE_REMOVED, EVENT_MULTIPLIER_UPDATED}) {
            d.addCustomEventListener(n, [this](engine::EventCustom* e) {
                log.emplace_back(*static_cast<int*>(e->getUserData()));
            });
        }
        for (const char* n : {EVENT_ALL_NOTES_CLEARED, EVENT_CELL_COMPLETED,
                              EVENT_EMPTY_CELL_SELECTED, EVENT_EMPTY_CELL_UNSELECTED,
                              EVENT_FILLED_CELL_SELECTED, EVENT_FILLED_CELL_UNSELECTED}) {
            d.addCustomEventListener(n, [this](engine::EventCustom* e) {
                log.emplace_back(*static_cast<core::Cell*>(e->getUserData()));
            });
        }
        for (const char* n :
             {EVENT_NOTES_AUTO_REMOVED, EVENT_COMPLETED_SET, EVENT_GAME_COMPLETED,
              EVENT_EMPTY_CELL_SELECT_ROW_COL, EVENT_EMPTY_CELL_UNSELECT_ROW_COL,
              EVENT_FILLED_CELL_SELECT_MATCHING, EVENT_FILLED_CELL_UNSELECT_MATCHING,
              EVENT_FILLED_CELL_SELECT_NOTES, EVENT_FILLED_CELL_UNSELECT_NOTES}) {
            d.addCustomEventListener(n, [this](engine::EventCustom* e) {
                log.emplace_back(*static_cast<std::vector<core::Cell>*>(e->getUserData()));
            });
        }
    }
    std::vector<std::variant<int, core::Cell, std::vector<core::Cell>>> log;
};

struct Game {
    // The Recorder listens before the puzzle is loaded, so whatever loading announces is logged
    // too.
    explicit Game(bool recording) {
        if (recording) {
            recorder = std::make_unique<Recorder>(dispatcher);
        }
        gm.setMultiplier(20, core::GAME_MODE::FLASH);
        gm.initWithPuzzle(cellsFrom(PUZZLE), cellsFrom(SOLUTION));
    }
    // Must stand before gm, which is built with a reference to it and is destroyed first.
    engine::EventDispatcher dispatcher;
    std::unique_ptr<Recorder> recorder;
    core::GameManager gm{dispatcher};
};

// One right digit with auto-remove on; getCell(index) empties the cell again so every
// iteration is a real move on the open board.
void BM_RightDigitMove(benchmark::State& state) {
    Game game(state.range(0) != 0);
    const std::vector<int> empty = emptyCells();
    std::size_t k = 0;
    for (auto _ : state) {
        const int index = empty[k];
        // Wraps round after the last empty cell, so the moves spread over the board instead of
        // repeating one.
        k = (k + 1) % empty.size();
        core::Cell cell = core::Cell::fromIndex(index);
        game.gm.updateCell(cell, SOLUTION[static_cast<std::size_t>(index)] - '0', true);
        benchmark::DoNotOptimize(game.gm.getCell(index));
        // Keeps memory bounded in a long run; clear() keeps the log's capacity, so it need not
        // grow again.
        if (game.recorder && game.recorder->log.size() > 4096) {
            game.recorder->log.clear();
        }
    }
}
BENCHMARK(BM_RightDigitMove)->ArgName("recording")->Arg(0)->Arg(1);

// One tap: un-highlight the old selection, highlight the new one (empty and filled cells).
void BM_SelectCell(benchmark::State& state) {
    Game game(state.range(0) != 0);
    // Read as row and column, these alternate between empty and filled cells: (4,4) is empty,
    // (0,0) holds 5, (8,6) is empty, (1,3) holds 1. The 4 in the wrap below must match their
    // number.
    const int taps[][2] = {{4, 4}, {0, 0}, {8, 6}, {1, 3}};
    std::size_t k = 0;
    for (auto _ : state) {
        game.gm.selectCell(taps[k][0], taps[k][1]);
        k = (k + 1) % 4;
        if (game.recorder && game.recorder->log.size() > 4096) {
            game.recorder->log.clear();
        }
    }
}
BENCHMARK(BM_SelectCell)->ArgName("recording")->Arg(0)->Arg(1);

void BM_AutoFillOn(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>(state.range(0) != 0);
        state.ResumeTiming();
        // The flag runs against the benchmark's name: false is the call timed as switching on,
        // true as switching off.
        game->gm.autoFillNotes(false);
        // The game is destroyed while the clock is stopped; left to the end of the scope, its
        // destructor would be timed.
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutoFillOn)->ArgName("recording")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_AutoFillOff(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>(state.range(0) != 0);
        // Filled before the clock starts, so that switching off has notes to work on.
        game->gm.autoFillNotes(false);
        state.ResumeTiming();
        game->gm.autoFillNotes(true);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutoFillOff)->ArgName("recording")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
