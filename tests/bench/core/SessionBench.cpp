// A board session's move with its store writes, with no SDL: the intent, the rules, the
// store writer and the one SQLite transaction, in normal and pro mode.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

#include "../../support/TempDir.h"
#include "core/GameStateManager.h"
#include "core/session/BoardSession.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/FileSource.h"
#include "engine/store/SqliteSettingsStore.h"

namespace {

// Times BoardSession::enterDigit against a real SQLite store in a temporary folder. Env serves the
// same puzzle from memory for each mode it sets up, writes the settings to the store, and opens a
// session on them. Each benchmark picks and selects its cell while the clock is stopped, then
// times the digit. The normal run fills the board with right digits and reopens it when full; the
// pro run stays on one cell, writing and erasing.
constexpr std::string_view PUZZLE =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
constexpr std::string_view SOLUTION =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

struct Env {
    testsupport::TempDir dir{"session-bench"};
    engine::MemoryFileSource files;
    std::unique_ptr<engine::SqliteSettingsStore> store;
    engine::EventDispatcher events;
    std::unique_ptr<core::BoardSession> session;

    explicit Env(bool pro) {
        for (int m = 0; m < 5; ++m) {
            const auto mode = static_cast<core::GAME_MODE>(m);
            files.add(std::string(core::GameStateManager::getLevelFileName(mode)),
                      std::string(PUZZLE));
            files.add(std::string(core::GameStateManager::getSolutionFileName(mode)),
                      std::string(SOLUTION));
        }
        store = std::make_unique<engine::SqliteSettingsStore>(dir.path());
        core::GameStateManager state(*store, files);
        // Saved in the store, not passed on: open() reads it back, so a reopened session keeps the
        // same mode.
        state.SetProModeOpned(pro);
        state.setUseAutoSelect(false);
        open();
    }
    // The session works on the store, so it goes first; the folder is removed last, once the store
    // is closed.
    ~Env() {
        session.reset();
        store.reset();
    }
    // Also used to start over. The new session is built before the assignment destroys the old
    // one, so both exist for a moment. The histories and the note log are restored before resume()
    // sets play going.
    void open() {
        session = std::make_unique<core::BoardSession>(*store, files, events);
        core::GameStateManager state(*store, files);
        session->open(core::GAME_MODE::EASY, false, state.IsProModeOpened());
        session->markResumable();
        session->restoreHistories();
        session->restoreNoteLog();
        session->resume();
    }
    // Gives a flat index, row * 9 + column: 2 on the fresh puzzle, which is row 0, column 2. A
    // full board gives -1.
    int nextEmpty() const {
        for (int i = 0; i < 81; ++i) {
            if (session->game().getCell(i / 9, i % 9).getNumber() == 0) {
                return i;
            }
        }
        return -1;
    }
};

void BM_SessionMoveNormal(benchmark::State& st) {
    Env env(false);
    for (auto _ : st) {
        st.PauseTiming();
        int next = env.nextEmpty();
        // With 51 empty cells filled one per iteration, the board is full at iterations 52, 103
        // and 154 of the 200. discard() comes before open() so that the new session starts from
        // the puzzle.
        if (next < 0) {
            env.session->discard();
            env.open();
            next = env.nextEmpty();
        }
        env.session->selectCell(next / 9, next % 9);
        const core::Cell cell = env.session->game().getSelectedCell();
        const int digit = env.session->game().getSolNumber(next);
        st.ResumeTiming();
        env.session->enterDigit(cell, digit);
    }
}
// The fixed 200 iterations keep the number of reopenings equal between runs; each of the five
// repetitions builds its own Env.
BENCHMARK(BM_SessionMoveNormal)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A wrong digit written and the same digit again (an erase), each with its history write.
void BM_SessionMovePro(benchmark::State& st) {
    Env env(true);
    const int cell = env.nextEmpty();
    // Always a wrong digit from 1 to 9: a solution of 4 gives 5, and 9 wraps to 1.
    const int digit = env.session->game().getSolNumber(cell) % 9 + 1;
    for (auto _ : st) {
        st.PauseTiming();
        env.session->selectCell(cell / 9, cell % 9);
        const core::Cell selected = env.session->game().getSelectedCell();
        st.ResumeTiming();
        // Only every second call erases; the selection is then dropped, so the next round selects
        // the empty cell anew.
        if (env.session->enterDigit(selected, digit).outcome ==
            core::BoardSession::DigitOutcome::Erased) {
            env.session->clearSelection();
        }
    }
}
BENCHMARK(BM_SessionMovePro)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
