// Frame cost of a scene shaped like the board: about 700 nodes, most hidden, 81 cells shown
// with a picture and a digit, drawn headless at 480 x 800; and the CPU of an animation frame
// (a slide between two such screens, a panel growing in over a fading mask), with the
// software renderer's stretched copies off (0) and on (1); and a second of the board's clock.
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Font.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/files/FileUtils.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void writePng(const std::filesystem::path& p, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    IMG_SavePNG(s, p.string().c_str());
    SDL_FreeSurface(s);
}

struct Board {
    std::filesystem::path dir;
    std::unique_ptr<engine::FileUtils> files;
    std::unique_ptr<engine::Director> director;
    std::vector<engine::Label*> digits;
    int nodes = 0;

    Board() {
        dir =
            std::filesystem::temp_directory_path() / ("engine-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        writePng(dir / "bkg.png", 240, 400, 240, 236, 228);
        writePng(dir / "frame.png", 60, 60, 120, 140, 200);
        writePng(dir / "cell.png", 46, 46, 255, 255, 255);
        writePng(dir / "highlight.png", 96, 96, 200, 220, 255);
        files = std::make_unique<engine::FileUtils>(std::vector<std::filesystem::path>{dir});
        engine::DirectorOptions o;
        o.headless = true;
        director = std::make_unique<engine::Director>(o);
        director->setFileSource(files.get());
        director->getFontCache()->setFallbackFont(kFont);

        using namespace engine;
        director->runWithScene(makeScene());
        director->advance(0);
    }
    // A screen like the board: its background at twice the pixels of its picture (as the
    // looks' art is stretched), a frame, and 81 cells whose art is a little smaller than drawn.
    std::unique_ptr<engine::Scene> makeScene() {
        using namespace engine;
        digits.clear();
        nodes = 0;
        auto scene = Scene::create();
        auto bkg = Sprite::create("bkg.png");
        bkg->setPosition(240, 400);
        bkg->setScale(2);
        scene->addChild(std::move(bkg));
        auto frame = Scale9Sprite::create("frame.png");
        frame->setContentSize({440, 440});
        frame->setPosition(240, 400);
        scene->addChild(std::move(frame));
        ++nodes;
        Node* grid = scene->addChild(Node::create(), 0, "cellParentNode");
        ++nodes;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                auto cell = Node::create();
                cell->setPosition(24 + 48.0f * static_cast<float>(c),
                                  200 + 48.0f * static_cast<float>(r));
                auto pic = Sprite::create("cell.png");
                pic->setScale(48.0f / 46);
                cell->addChild(std::move(pic));
                auto hl = Sprite::create("highlight.png");
                hl->setScale(0.5f);
                hl->setVisible(false);
                cell->addChild(std::move(hl));
                auto digit = Label::createWithTTF(std::to_string((r * 9 + c) % 9 + 1), kFont, 28);
                digit->setTextColor({40, 40, 60, 255});
                digits.push_back(cell->addChild(std::move(digit)));
                // Notes: hidden until used.
                for (int n = 0; n < 6; ++n) {
                    auto note = Label::createWithTTF(std::to_string(n + 1), kFont, 10);
                    note->setVisible(false);
                    cell->addChild(std::move(note));
                }
                grid->addChild(std::move(cell));
                nodes += 9;
            }
        }
        return scene;
    }
    ~Board() {
        director.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_DrawBoardFrame(benchmark::State& state) {
    Board board;
    for (auto _ : state) {
        board.director->drawFrame();
    }
    state.counters["nodes"] = board.nodes;
    state.counters["batches"] = board.director->getRenderer()->batchesLastFrame();
}
BENCHMARK(BM_DrawBoardFrame)->Unit(benchmark::kMillisecond);

// A frame in which one digit changes (a move): the one label is rasterised again.
void BM_DrawBoardFrameWithAMove(benchmark::State& state) {
    Board board;
    int i = 0;
    for (auto _ : state) {
        board.digits[static_cast<std::size_t>(i % 81)]->setString(std::to_string(i % 9 + 1));
        ++i;
        board.director->tick(1.0f / 30);
        board.director->drawFrame();
    }
}
BENCHMARK(BM_DrawBoardFrameWithAMove)->Unit(benchmark::kMillisecond);

// CPU per frame of a half-second slide to a new screen of the same kind, at 60 frames/s.
void BM_SlideFrame(benchmark::State& state) {
    Board board;
    board.director->getRenderer()->setPrescaling(state.range(0) != 0);
    board.director->drawFrame();
    for (auto _ : state) {
        if (!board.director->isTransitionRunning()) {
            state.PauseTiming();
            board.director->replaceScene(
                engine::TransitionSlideInR::create(0.5f, board.makeScene()));
            board.director->tick(0);
            state.ResumeTiming();
        }
        board.director->tick(1.0f / 60);
        board.director->drawFrame();
    }
}
BENCHMARK(BM_SlideFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// CPU per frame of a panel growing in (a quarter second) over the screen while a mask fades
// in, as a dialog opens.
void BM_ScaleInFrame(benchmark::State& state) {
    using namespace engine;
    Board board;
    board.director->getRenderer()->setPrescaling(state.range(0) != 0);
    Scene* scene = board.director->getRunningScene();
    auto maskLayer = LayerColor::create({0, 0, 0, 150}, 480, 800);
    LayerColor* mask = scene->addChild(std::move(maskLayer), 10);
    auto panelSprite = Scale9Sprite::create("frame.png");
    panelSprite->setContentSize({360, 240});
    panelSprite->setPosition(240, 400);
    Scale9Sprite* panel = scene->addChild(std::move(panelSprite), 11);
    auto title = Label::createWithTTF("Well done", kFont, 32);
    title->setPosition(180, 180);
    panel->addChild(std::move(title));
    board.director->drawFrame();
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 15 == 0) {
            panel->stopAllActions();
            panel->setScale(0.5f);
            panel->runAction(EaseOut::create(ScaleTo::create(0.25f, 1.0f), 3.0f));
            mask->setOpacity(0);
            mask->runAction(FadeTo::create(0.25f, 150));
        }
        board.director->tick(1.0f / 60);
        board.director->drawFrame();
    }
}
BENCHMARK(BM_ScaleInFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A frame where one label of the board changed (a digit written, the clock's second): with
// the unchanged subtrees replayed (1) or every shown node walked (0, as before replays), with
// warm caches or cold ones (64 MB written over before each frame, as in a window where the
// game slept between inputs). The drawing is that of one small rectangle.
void BM_OneLabelChangedFrame(benchmark::State& state) {
    using namespace engine;
    Board board;
    Renderer* renderer = board.director->getRenderer();
    renderer->setWalkOnly(state.range(0) == 0);
    std::vector<char> evict(state.range(1) != 0 ? 64u << 20 : 0);
    char stamp = 0;
    board.director->drawFrame();
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        board.digits[40]->setString(std::to_string(k++ % 9 + 1));
        if (!evict.empty()) {
            std::fill(evict.begin(), evict.end(), ++stamp);
            benchmark::DoNotOptimize(evict.data());
        }
        state.ResumeTiming();
        board.director->drawFrame();
    }
    state.counters["replayed"] = renderer->replayedLastFrame();
    state.counters["of"] = renderer->quadsLastFrame();
}
BENCHMARK(BM_OneLabelChangedFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// A second of the board's clock: its label's new text (the frame drawing it is the board
// frame's above), rasterised whole (0) or put together from its characters' pictures (1), in
// the game's font.
void BM_ClockSecond(benchmark::State& state) {
    using namespace engine;
    Board board;
    Scene* scene = board.director->getRunningScene();
    const std::string font = std::string(SUDOKU_SOURCE_ROOT) + "/res/fonts/OpenSans-Semibold.ttf";
    auto clock = Label::createWithTTF("00:00:00", font, 18, {100, 24}, TextHAlignment::CENTER,
                                      TextVAlignment::CENTER);
    clock->setPosition(102, 716);
    Label* label = scene->addChild(std::move(clock));
    if (state.range(0) != 0) {
        label->setGlyphSet("0123456789:");
    }
    board.director->drawFrame();
    int second = 0;
    char text[16];
    for (auto _ : state) {
        ++second;
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", second / 3600 % 100, second / 60 % 60,
                      second % 60);
        label->setString(text);
    }
}
BENCHMARK(BM_ClockSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
