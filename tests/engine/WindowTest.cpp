// The window's frame: the design area letterboxed in any output shape (pixels and the mouse
// agree), and the window's size, place and fullscreen kept in the store between runs.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>

#include "engine/Renderer.h"
#include "engine/WindowState.h"
#include "engine/base/SettingsStore.h"

using namespace engine;

namespace {

// Tests the frame in three layers: the letterbox arithmetic as bare numbers, the pixels a software
// renderer makes of it, and the window's size going through an in-memory store and back. The pixel
// test draws into a plain surface, so it needs no window. The window tests share a fixture that
// starts SDL video and skips them when there is none. There, sizes go in through saveWindowState
// or the raw keys and come out of storedWindowSize, whose second argument is the fallback.
TEST(Letterbox, TheDesignAreaKeepsItsShapeCentredInAnyOutput) {
    struct Case {
        float w, h;
        Letterbox want;
    };
    // The scale is the smaller of w/480 and h/800, and each offset is half the space left over:
    // 240x240 gives min(0.5, 0.3) = 0.3, a picture 144 wide, so x = (240 - 144) / 2 = 48.
    const Case cases[] = {
        {480, 800, {1, 0, 0}},      // the design size
        {960, 1600, {2, 0, 0}},     // HiDPI: twice the pixels, the same picture
        {1920, 800, {1, 720, 0}},   // wide: bars left and right
        {480, 1600, {1, 0, 400}},   // tall: bars above and below
        {240, 240, {0.3f, 48, 0}},  // small and square
    };
    for (const Case& c : cases) {
        Letterbox b = fitLetterbox({480, 800}, c.w, c.h);
        EXPECT_NEAR(b.scale, c.want.scale, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(b.x, c.want.x, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(b.y, c.want.y, 1e-3) << c.w << "x" << c.h;
    }
}

TEST(Letterbox, AWideOutputShowsBarsBesideTheUnstretchedPicture) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1440, 800, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    {
        // The inner scope ends this Renderer before the SDL_Renderer it was given is destroyed.
        Renderer r(sdl, {480, 800});
        r.beginFrame({0, 0, 0, 255});
        const Vec2 all[4] = {{0, 0}, {480, 0}, {480, 800}, {0, 800}};
        r.drawSolidQuad(all, {255, 0, 0, 255});
        // A 48-unit square at the design's bottom-left corner stays square.
        const Vec2 square[4] = {{0, 0}, {48, 0}, {48, 48}, {0, 48}};
        r.drawSolidQuad(square, {0, 0, 255, 255});
        r.endFrame();
        // SDL may batch draw calls; without the flush the surface could be read before they reach
        // it.
        SDL_RenderFlush(sdl);
    }
    auto pixel = [surface](int x, int y) {
        Uint8 red = 0, green = 0, blue = 0, alpha = 0;
        // The pitch counts bytes and may exceed width * 4, so the row is found in bytes before the
        // cast to pixels.
        auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        SDL_GetRGBA(reinterpret_cast<Uint32*>(row)[x], surface->format, &red, &green, &blue,
                    &alpha);
        return std::array<int, 3>{red, green, blue};
    };
    // At scale 1 the bars are (1440 - 480) / 2 = 480 wide, so the picture covers x 480 to 959.
    EXPECT_EQ(pixel(100, 400), (std::array<int, 3>{0, 0, 0})) << "left bar";
    EXPECT_EQ(pixel(1340, 400), (std::array<int, 3>{0, 0, 0})) << "right bar";
    EXPECT_EQ(pixel(720, 400), (std::array<int, 3>{255, 0, 0})) << "the picture";
    // Design y grows upwards, so the square fills the surface's rows 752 to 799 and columns 480 to
    // 527; x = 532 is just past it.
    EXPECT_EQ(pixel(480 + 40, 800 - 40), (std::array<int, 3>{0, 0, 255})) << "square, inside";
    EXPECT_EQ(pixel(480 + 52, 800 - 40), (std::array<int, 3>{255, 0, 0})) << "square, not wider";
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

class WindowStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            GTEST_SKIP() << "no video driver: " << SDL_GetError();
        }
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    MemorySettingsStore store_;
};

TEST_F(WindowStateTest, TheNextRunOpensAtTheSizeTheLastOneClosedWith) {
    EXPECT_EQ(storedWindowSize(&store_, {480, 800}).width, 480) << "nothing stored yet";
    SDL_Window* w = SDL_CreateWindow("t", 0, 0, 480, 800, SDL_WINDOW_RESIZABLE);
    ASSERT_NE(w, nullptr);
    // 600x900 differs from the fallback, so getting it back proves that it came from the store.
    SDL_SetWindowSize(w, 600, 900);
    saveWindowState(w, &store_);
    SDL_DestroyWindow(w);
    WindowSize size = storedWindowSize(&store_, {480, 800});
    EXPECT_EQ(size.width, 600);
    EXPECT_EQ(size.height, 900);
    // The default of -1 tells a stored 0 from a key never written.
    EXPECT_EQ(store_.getIntegerForKey(KEY_WINDOW_FULLSCREEN, -1), 0);
}

TEST_F(WindowStateTest, ADamagedOrAbsurdStoredSizeIsIgnored) {
    // The height stays valid, so the width alone must cause the fallback.
    for (int bad : {-5, 0, 20, 1 << 20}) {
        store_.setIntegerForKey(KEY_WINDOW_WIDTH, bad);
        store_.setIntegerForKey(KEY_WINDOW_HEIGHT, 800);
        EXPECT_EQ(storedWindowSize(&store_, {480, 800}).width, 480) << bad;
    }
    store_.setStringForKey(KEY_WINDOW_WIDTH, "wide");
    EXPECT_EQ(storedWindowSize(&store_, {480, 800}).width, 480);
}

}  // namespace
