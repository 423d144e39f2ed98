// Board figures, headless: opening the board (layout read to first frame drawn), one move
// (the tap on a number key to the stored write), in normal and pro mode, and the frames a
// player waits for: a tap on a cell or on a number key to the frame drawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../support/HeadlessGame.h"
#include "../../support/TempDir.h"
#include "core/GameStateManager.h"
#include "engine/Automation.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/store/SqliteSettingsStore.h"
#include "gui/gameplay/GameplayScene.h"

namespace {

struct Env {
    engine::FileUtils files{testsupport::gameResourceFolders()};
    testsupport::TempDir dir{"board-bench"};
    std::unique_ptr<engine::SqliteSettingsStore> store;
    std::unique_ptr<engine::Director> director;
    std::unique_ptr<core::GameStateManager> state;

    explicit Env(bool pro) {
        store = std::make_unique<engine::SqliteSettingsStore>(dir.path());
        director = testsupport::startHeadlessGame(files, *store);
        gui::GameplayScene::isTimer = false;
        state = std::make_unique<core::GameStateManager>(*store, files);
        state->setGameMode(core::GAME_MODE::EASY);
        state->SetProModeOpned(pro);
        state->SetTrainingModeOpned(!pro);
        state->setUseAutoSelect(false);
    }
    ~Env() {
        testsupport::stopHeadlessGame(director);
        state.reset();
        store.reset();
    }
    gui::GameplayScene* open() {
        director->replaceScene(gui::GameplayContainer::createScene(state->getSelectedThemeFile()));
        director->advance(0);
        engine::Scene* s = director->getContentScene();
        return s ? s->getChildByName<gui::GameplayScene>("GameplayScene") : nullptr;
    }
    void tapAt(engine::Node* n) {
        engine::Vec2 p =
            n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
        director->handleTouchBegan(0, p);
        director->handleTouchEnded(0, p);
    }
    engine::Node* key(int d) {
        return engine::Automation::locate(director->getContentScene(),
                                          "footerBlock" + std::to_string(d));
    }
    engine::Node* emptyButton(int i) {
        return engine::Automation::locate(
            director->getContentScene(),
            "cellEmpty_" + std::to_string(i / 9 + 1) + "_" + std::to_string(i % 9 + 1));
    }
};

void BM_OpenBoard(benchmark::State& st) {
    Env env(false);
    for (auto _ : st) {
        env.director->replaceScene(
            gui::GameplayContainer::createScene(env.state->getSelectedThemeFile()));
        env.director->advance(0);
        env.director->drawFrame();
        st.PauseTiming();
        env.director->replaceScene(engine::Scene::create());
        env.director->advance(0);
        st.ResumeTiming();
    }
}
BENCHMARK(BM_OpenBoard)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A right digit in normal mode: the tap on the key, the move, its events, redraw and writes.
void BM_MoveNormal(benchmark::State& st) {
    Env env(false);
    gui::GameplayScene* b = env.open();
    for (auto _ : st) {
        st.PauseTiming();
        if (b->isAnimating()) {
            env.director->advance(1.0);
        }
        int next = -1;
        for (int i = 0; i < 81 && next < 0; ++i) {
            if (b->gameManager().getCell(i / 9, i % 9).getNumber() == 0) {
                next = i;
            }
        }
        if (next < 0) {
            env.state->setCanResumeGame(false);
            b = env.open();
            next = 0;
            while (b->gameManager().getCell(next / 9, next % 9).getNumber() != 0) {
                ++next;
            }
        }
        env.tapAt(env.emptyButton(next));
        engine::Node* k = env.key(b->gameManager().getSolNumber(next));
        st.ResumeTiming();
        env.tapAt(k);
    }
}
BENCHMARK(BM_MoveNormal)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Pro mode: a digit written and the same digit again (an erase), each with its history writes.
void BM_MovePro(benchmark::State& st) {
    Env env(true);
    gui::GameplayScene* b = env.open();
    int cell = 0;
    while (b->gameManager().getCell(cell / 9, cell % 9).getNumber() != 0) {
        ++cell;
    }
    int digit = b->gameManager().getSolNumber(cell) % 9 + 1;
    std::string filled =
        "cellFilled_" + std::to_string(cell / 9 + 1) + "_" + std::to_string(cell % 9 + 1);
    for (auto _ : st) {
        st.PauseTiming();
        bool empty = b->gameManager().getCell(cell / 9, cell % 9).getNumber() == 0;
        b->gameManager().selectCell(-1, -1);
        env.tapAt(empty ? env.emptyButton(cell)
                        : engine::Automation::locate(env.director->getContentScene(), filled));
        engine::Node* k = env.key(digit);
        st.ResumeTiming();
        env.tapAt(k);
    }
}
BENCHMARK(BM_MovePro)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// What the loop does for a tap: the input, a tick, the frame. Counters: the share of the
// output drawn again, the quads drawn, those copied without blending, those drawn in parts
// (opaque parts copied, the rest blended) and those drawn from composites, and the output
// pixels written (each layer counted), for the last frame.
// The argument 0 draws every picture blended (no opaque copies), for comparison.
// The frame alone (walk, record, drawing) of each timed tap, in microseconds: its median is
// steadier on a shared machine than the whole tap's time.
std::vector<double> frameTimes;

void frameCounters(benchmark::State& st, const Env& env) {
    if (!frameTimes.empty()) {
        auto mid = frameTimes.begin() + static_cast<std::ptrdiff_t>(frameTimes.size() / 2);
        std::nth_element(frameTimes.begin(), mid, frameTimes.end());
        st.counters["frame_us"] = *mid;
        frameTimes.clear();
    }
    const engine::Renderer* r = env.director->getRenderer();
    st.counters["redrawn"] = r->redrawnShareLastFrame();
    st.counters["quads"] = r->quadsDrawnLastFrame();
    st.counters["of"] = r->quadsLastFrame();
    st.counters["opaque"] = r->opaqueCopiesLastFrame();
    st.counters["parted"] = r->partedLastFrame();
    st.counters["composited"] = r->compositedLastFrame();
    st.counters["replayed"] = r->replayedLastFrame();
    st.counters["written"] = static_cast<double>(r->pixelsWrittenLastFrame());
}

void chooseCopies(benchmark::State& st, Env& env) {
    env.director->getRenderer()->setOpaqueCopies(st.range(0) != 0);
}

void tapAndDraw(Env& env, engine::Node* n, bool timed = false) {
    env.tapAt(n);
    env.director->tick(1.0f / 60);
    const auto start = std::chrono::steady_clock::now();
    env.director->drawFrame();
    if (timed) {
        frameTimes.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
}

// The board's empty cells, 0..80 in reading order.
std::vector<int> emptyCells(gui::GameplayScene* b) {
    std::vector<int> empty;
    for (int i = 0; i < 81; ++i) {
        if (b->gameManager().getCell(i / 9, i % 9).getNumber() == 0) {
            empty.push_back(i);
        }
    }
    return empty;
}

// A tap on an empty cell (the selection moves from one cell to another far from it).
void BM_SelectCellFrame(benchmark::State& st) {
    Env env(false);
    chooseCopies(st, env);
    gui::GameplayScene* b = env.open();
    const std::vector<int> empty = emptyCells(b);
    env.director->advance(1.0);
    std::size_t k = 0;
    for (auto _ : st) {
        tapAndDraw(env, env.emptyButton(empty[k]), true);
        k = (k + empty.size() / 2 + 1) % empty.size();
    }
    frameCounters(st, env);
}
BENCHMARK(BM_SelectCellFrame)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The parts of a tap that are not drawing: the press and release on a cell (routing, the
// board's selection) and the tick after them, with no frame.
void BM_SelectCellInput(benchmark::State& st) {
    Env env(false);
    gui::GameplayScene* b = env.open();
    const std::vector<int> empty = emptyCells(b);
    env.director->advance(1.0);
    std::vector<engine::Node*> buttons;
    for (int i : empty) {
        buttons.push_back(env.emptyButton(i));
    }
    std::size_t k = 0;
    for (auto _ : st) {
        env.tapAt(buttons[k]);
        env.director->tick(1.0f / 60);
        k = (k + empty.size() / 2 + 1) % empty.size();
        st.PauseTiming();
        env.director->drawFrame();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_SelectCellInput)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A frame of the board where nothing changed (the clock's second redraws the board this way
// when only its label changes): the walk over the shown tree, the quads recorded and the
// search for what differs, with nothing to draw.
// Argument 1 runs it with cold caches, as in a window where the game slept between inputs
// while other programs ran: 64 MB are written over before each frame.
void BM_BoardFrameUnchanged(benchmark::State& st) {
    Env env(false);
    env.open();
    env.director->advance(1.0);
    std::vector<char> evict(st.range(0) != 0 ? 64u << 20 : 0);
    char stamp = 0;
    for (auto _ : st) {
        if (!evict.empty()) {
            st.PauseTiming();
            std::fill(evict.begin(), evict.end(), ++stamp);
            benchmark::DoNotOptimize(evict.data());
            st.ResumeTiming();
        }
        env.director->drawFrame();
    }
    frameCounters(st, env);
}
BENCHMARK(BM_BoardFrameUnchanged)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Whether writing cell i leaves its row, column or block full (a spin would follow).
bool completesASet(gui::GameplayScene* b, int i) {
    auto empty = [b](int r, int c) { return b->gameManager().getCell(r, c).getNumber() == 0; };
    const int row = i / 9, col = i % 9;
    int rowLeft = 0, colLeft = 0, blockLeft = 0;
    for (int k = 0; k < 9; ++k) {
        rowLeft += empty(row, k);
        colLeft += empty(k, col);
        blockLeft += empty(row / 3 * 3 + k / 3, col / 3 * 3 + k % 3);
    }
    return rowLeft == 1 || colLeft == 1 || blockLeft == 1;
}

// A right digit on the selected cell (one that fills no row, column or block): the move, its
// cue and counts, and the frame.
void BM_DigitFrame(benchmark::State& st) {
    Env env(false);
    chooseCopies(st, env);
    gui::GameplayScene* b = env.open();
    env.director->advance(1.0);
    for (auto _ : st) {
        st.PauseTiming();
        int next = -1;
        for (int i = 0; i < 81 && next < 0; ++i) {
            if (b->gameManager().getCell(i / 9, i % 9).getNumber() == 0 && !completesASet(b, i)) {
                next = i;
            }
        }
        if (next < 0) {
            env.state->setCanResumeGame(false);
            b = env.open();
            env.director->advance(1.0);
            st.ResumeTiming();
            continue;
        }
        tapAndDraw(env, env.emptyButton(next));
        env.director->advance(1.0);
        engine::Node* k = env.key(b->gameManager().getSolNumber(next));
        st.ResumeTiming();
        tapAndDraw(env, k, true);
    }
    frameCounters(st, env);
}
BENCHMARK(BM_DigitFrame)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

namespace {

// A second of the idle board as the window loop has it: one wake (the frame interval set to
// a second, so one tick runs it) and the frame it leaves. Argument 1 opens the board with the
// hint pool empty, so the countdown to the next free hint runs too. Counters: ticks and
// frames per second of play.
void BM_ClockSecond(benchmark::State& st) {
    Env env(false);
    if (st.range(0) != 0) {
        env.state->setHints(0);
        env.state->setHintElapsedTime(280);
    }
    env.open();
    env.director->setAnimationInterval(1.0);
    env.director->advance(1.0);
    const long long ticked = env.director->getFramesTicked();
    const int drawn = env.director->getFramesDrawn();
    for (auto _ : st) {
        env.director->advance(1.0);
    }
    const auto seconds = static_cast<double>(st.iterations());
    st.counters["ticks/s"] =
        static_cast<double>(env.director->getFramesTicked() - ticked) / seconds;
    st.counters["frames/s"] = (env.director->getFramesDrawn() - drawn) / seconds;
}
BENCHMARK(BM_ClockSecond)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(250)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
