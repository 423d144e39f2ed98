// Shared fixture of the engine tests: a headless director, pictures written to a temporary
// resource folder, and pixel reads in design coordinates.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Director.h"
#include "engine/Font.h"
#include "engine/Scene.h"
#include "engine/files/FileUtils.h"

namespace enginetest {

inline void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A PNG of solid blocks: `cells` colours laid left to right, each `cell` x `cell` pixels.
inline void writePng(const std::filesystem::path& p, const std::vector<engine::Color4B>& cells,
                     int cell) {
    std::filesystem::create_directories(p.parent_path());
    int w = cell * static_cast<int>(cells.size());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, cell, 32, SDL_PIXELFORMAT_RGBA32);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SDL_Rect r{static_cast<int>(i) * cell, 0, cell, cell};
        const auto& c = cells[i];
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    }
    IMG_SavePNG(s, p.string().c_str());
    SDL_FreeSurface(s);
}

class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("engine-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
        files_ = std::make_unique<engine::FileUtils>(std::vector<std::filesystem::path>{dir_});
        engine::DirectorOptions o;
        o.headless = true;
        director_ = std::make_unique<engine::Director>(o);
        ASSERT_TRUE(director_->isValid());
        director_->setFileSource(files_.get());
        director_->getFontCache()->setFallbackFont(
            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        director_->setClearColor({0, 0, 0, 255});
    }
    void TearDown() override {
        director_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Runs `scene` and lets the switch happen; answers the scene.
    template <class S>
    S* show(std::unique_ptr<S> scene) {
        S* raw = scene.get();
        director_->replaceScene(std::move(scene));
        director_->advance(0);
        return raw;
    }
    engine::Scene* showEmpty() { return show(engine::Scene::create()); }

    engine::Color4B px(float x, float y) {
        director_->drawFrame();
        return director_->readPixel({x, y});
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::FileUtils> files_;
    std::unique_ptr<engine::Director> director_;
};

}  // namespace enginetest

// Colour comparison with a little room for filtering and rounding.
#define EXPECT_COLOR_NEAR(actual, r_, g_, b_)  \
    do {                                       \
        engine::Color4B c_ = (actual);         \
        EXPECT_NEAR(c_.r, (r_), 3) << "red";   \
        EXPECT_NEAR(c_.g, (g_), 3) << "green"; \
        EXPECT_NEAR(c_.b, (b_), 3) << "blue";  \
    } while (0)
