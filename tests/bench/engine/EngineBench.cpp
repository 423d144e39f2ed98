// Frame cost of a scene shaped like the board: about 700 nodes, most hidden, 81 cells shown
// with a picture and a digit, drawn headless at 480 x 800.
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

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
        writePng(dir / "bkg.png", 480, 800, 240, 236, 228);
        writePng(dir / "cell.png", 96, 96, 255, 255, 255);
        writePng(dir / "highlight.png", 96, 96, 200, 220, 255);
        files = std::make_unique<engine::FileUtils>(std::vector<std::filesystem::path>{dir});
        engine::DirectorOptions o;
        o.headless = true;
        director = std::make_unique<engine::Director>(o);
        director->setFileSource(files.get());
        director->getFontCache()->setFallbackFont(kFont);

        using namespace engine;
        auto scene = Scene::create();
        auto bkg = Sprite::create("bkg.png");
        bkg->setPosition(240, 400);
        scene->addChild(std::move(bkg));
        ++nodes;
        Node* grid = scene->addChild(Node::create(), 0, "cellParentNode");
        ++nodes;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                auto cell = Node::create();
                cell->setPosition(24 + 48.0f * static_cast<float>(c),
                                  200 + 48.0f * static_cast<float>(r));
                auto pic = Sprite::create("cell.png");
                pic->setScale(0.5f);  // 96-pixel art on a 48-unit cell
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
        director->runWithScene(std::move(scene));
        director->advance(0);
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

}  // namespace
