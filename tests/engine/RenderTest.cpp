// Pixels of the headless output: placement by position and anchor, scale, rotation, tint and
// opacity cascading, z-order, sprite frames from an atlas, flipping and nine-slice, and frames
// drawn only where they changed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Layout.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

using namespace engine;
using enginetest::writeFile;
using enginetest::writePng;

namespace {

class RenderTest : public enginetest::HeadlessTest {
  protected:
    LayerColor* addBlock(Node* parent, Color3B c, Vec2 pos, Size size, Vec2 anchor = Vec2::ZERO,
                         int z = 0) {
        auto l = LayerColor::create(Color4B(c), size.width, size.height);
        l->setAnchorPoint(anchor);
        l->setPosition(pos);
        return parent->addChild(std::move(l), z);
    }
};

TEST_F(RenderTest, PositionAnchorScaleAndRotationPlaceTheQuad) {
    Scene* scene = showEmpty();
    // 100 x 20 bar whose anchor is its left middle, at the screen centre.
    LayerColor* bar = addBlock(scene, Color3B::RED, {240, 400}, {100, 20}, {0, 0.5f});
    EXPECT_COLOR_NEAR(px(330, 400), 255, 0, 0);
    EXPECT_COLOR_NEAR(px(230, 400), 0, 0, 0);
    EXPECT_COLOR_NEAR(px(290, 415), 0, 0, 0);

    bar->setScale(0.5f, 2.0f);  // 50 long, 40 high
    EXPECT_COLOR_NEAR(px(285, 400), 255, 0, 0);
    EXPECT_COLOR_NEAR(px(295, 400), 0, 0, 0);
    EXPECT_COLOR_NEAR(px(260, 417), 255, 0, 0);

    bar->setScale(1);
    bar->setRotation(90);  // clockwise: the bar now hangs down from the anchor
    EXPECT_COLOR_NEAR(px(240, 340), 255, 0, 0);
    EXPECT_COLOR_NEAR(px(290, 400), 0, 0, 0);
    EXPECT_COLOR_NEAR(px(240, 460), 0, 0, 0);
}

TEST_F(RenderTest, ChildrenFollowTheParentsTransform) {
    Scene* scene = showEmpty();
    LayerColor* parent = addBlock(scene, Color3B::BLUE, {100, 100}, {100, 100});
    addBlock(parent, Color3B::GREEN, {10, 10}, {10, 10});
    EXPECT_COLOR_NEAR(px(115, 115), 0, 255, 0);
    parent->setScale(2);  // around its anchor (bottom-left)
    EXPECT_COLOR_NEAR(px(135, 135), 0, 255, 0);
    EXPECT_COLOR_NEAR(px(115, 115), 0, 0, 255);
}

TEST_F(RenderTest, ColourAndOpacityCascadeToChildren) {
    struct Case {
        Color3B parentColor;
        std::uint8_t parentOpacity;
        Color3B childColor;
        bool cascade;
        int r, g, b;
    };
    const Case cases[] = {
        {{255, 0, 0}, 255, {255, 255, 255}, true, 255, 0, 0},          // tint passes down
        {{255, 255, 255}, 128, {255, 255, 255}, true, 128, 128, 128},  // so does opacity
        {{255, 128, 0}, 255, {128, 255, 255}, true, 128, 128, 0},      // colours multiply
        {{255, 0, 0}, 128, {255, 255, 255}, false, 255, 255, 255},     // cascading off
    };
    for (const auto& c : cases) {
        Scene* scene = showEmpty();
        // The parent draws nothing itself: a plain node carrying colour and opacity.
        Node* parent = scene->addChild(Node::create());
        parent->setColor(c.parentColor);
        parent->setOpacity(c.parentOpacity);
        parent->setCascadeColorEnabled(c.cascade);
        parent->setCascadeOpacityEnabled(c.cascade);
        addBlock(parent, c.childColor, {0, 0}, {50, 50});
        SCOPED_TRACE(testing::Message() << "case r=" << c.r << " g=" << c.g << " b=" << c.b);
        EXPECT_COLOR_NEAR(px(25, 25), c.r, c.g, c.b);
    }
}

TEST_F(RenderTest, ZOrderDecidesWhatIsOnTopAndEqualZKeepsInsertionOrder) {
    Scene* scene = showEmpty();
    addBlock(scene, Color3B::RED, {0, 0}, {100, 100}, Vec2::ZERO, 1);
    LayerColor* green = addBlock(scene, Color3B::GREEN, {0, 0}, {100, 100}, Vec2::ZERO, 0);
    EXPECT_COLOR_NEAR(px(50, 50), 255, 0, 0);  // z 1 over z 0 though added first

    addBlock(scene, Color3B::BLUE, {200, 0}, {100, 100}, Vec2::ZERO, 0);
    addBlock(scene, Color3B::GREEN, {200, 0}, {100, 100}, Vec2::ZERO, 0);
    EXPECT_COLOR_NEAR(px(250, 50), 0, 255, 0);  // equal z: the later one

    // A negative z child is drawn under its parent's own content.
    LayerColor* parent = addBlock(scene, Color3B::BLUE, {0, 300}, {100, 100});
    addBlock(parent, Color3B::RED, {0, 0}, {100, 100}, Vec2::ZERO, -1);
    EXPECT_COLOR_NEAR(px(50, 350), 0, 0, 255);

    // Changing z later re-sorts.
    green->setLocalZOrder(5);
    EXPECT_COLOR_NEAR(px(50, 50), 0, 255, 0);
}

TEST_F(RenderTest, HiddenNodesAndTheirChildrenAreNotDrawn) {
    Scene* scene = showEmpty();
    LayerColor* parent = addBlock(scene, Color3B::RED, {0, 0}, {100, 100});
    addBlock(parent, Color3B::GREEN, {200, 0}, {50, 50});
    parent->setVisible(false);
    EXPECT_COLOR_NEAR(px(50, 50), 0, 0, 0);
    EXPECT_COLOR_NEAR(px(225, 25), 0, 0, 0);
}

// A frame draws only the children shown, from a list kept between frames: every change of
// the children (shown, hidden, z, added, removed) must reach it.
TEST_F(RenderTest, ChildrenShownHiddenMovedInZAddedOrRemovedAreDrawnAsTheTreeSays) {
    Scene* scene = showEmpty();
    LayerColor* parent = addBlock(scene, {40, 40, 40}, {0, 0}, {100, 100});
    LayerColor* red = addBlock(parent, Color3B::RED, {0, 0}, {100, 100});
    LayerColor* green = addBlock(parent, Color3B::GREEN, {0, 0}, {100, 100});
    LayerColor* added = nullptr;
    struct Step {
        const char* what;
        std::function<void()> apply;
        Color3B seen;
    };
    const std::vector<Step> steps = {
        {"as added", [] {}, Color3B::GREEN},
        {"top one hidden", [&] { green->setVisible(false); }, Color3B::RED},
        {"both hidden", [&] { red->setVisible(false); }, {40, 40, 40}},
        {"top one shown again", [&] { green->setVisible(true); }, Color3B::GREEN},
        {"other one shown, brought on top",
         [&] {
             red->setVisible(true);
             red->setLocalZOrder(2);
         },
         Color3B::RED},
        {"sent under the parent",
         [&] {
             red->setLocalZOrder(-1);
             green->setVisible(false);
         },
         {40, 40, 40}},
        {"a child added on top",
         [&] {
             added = addBlock(parent, Color3B::BLUE, {0, 0}, {100, 100}, Vec2::ZERO, 3);
         },
         Color3B::BLUE},
        {"it is removed", [&] { added->removeFromParent(); }, {40, 40, 40}},
        {"the parent hidden and shown",
         [&] {
             parent->setVisible(false);
             parent->setVisible(true);
             green->setVisible(true);
         },
         Color3B::GREEN},
    };
    for (const Step& s : steps) {
        s.apply();
        SCOPED_TRACE(s.what);
        EXPECT_COLOR_NEAR(px(50, 50), s.seen.r, s.seen.g, s.seen.b);
    }
}

TEST_F(RenderTest, SpriteFramesComeFromTheAtlasAtItsScale) {
    writePng(dir_ / "sheets/cells.png", {{255, 0, 0, 255}, {0, 255, 0, 255}}, 8);
    writeFile(dir_ / "sheets/cells.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>red.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>
      <key>w</key><integer>8</integer><key>h</key><integer>8</integer></dict>
    <key>green.png</key><dict><key>x</key><integer>8</integer><key>y</key><integer>0</integer>
      <key>w</key><integer>8</integer><key>h</key><integer>8</integer>
      <key>insets</key><string>{2,2,2,2}</string></dict>
    <key>outside.png</key><dict><key>x</key><integer>12</integer><key>y</key><integer>0</integer>
      <key>w</key><integer>8</integer><key>h</key><integer>8</integer></dict>
    <key>huge.png</key><dict><key>x</key><integer>2147483647</integer><key>y</key>
      <integer>0</integer><key>w</key><integer>2147483647</integer><key>h</key>
      <real>1e300</real></dict>
  </dict>
  <key>metadata</key><dict>
    <key>texture</key><string>cells.png</string><key>scale</key><real>2</real>
  </dict>
</dict></plist>)");
    SpriteFrameCache* cache = director_->getSpriteFrameCache();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/cells.plist"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(cache->getSpriteFrameByName("outside.png"), nullptr);  // rect past the texture
    EXPECT_EQ(cache->getSpriteFrameByName("huge.png"), nullptr);
    EXPECT_NE(err.find("\"sheets/cells.plist\": frame \"huge.png\" skipped"), std::string::npos)
        << err;
    auto green = cache->getSpriteFrameByName("green.png");
    ASSERT_NE(green, nullptr);
    EXPECT_TRUE(green->hasInsets);
    // 2 pixels of the 2× sheet: one design unit, whatever size the sheet was decoded at.
    const float k = green->scale;
    EXPECT_EQ((Margin{green->insets.left / k, green->insets.top / k, green->insets.right / k,
                      green->insets.bottom / k}),
              (Margin{1, 1, 1, 1}));

    Scene* scene = showEmpty();
    Sprite* s = scene->addChild(Sprite::createWithSpriteFrameName("red.png"));
    EXPECT_EQ(s->getContentSize(), Size(4, 4));  // 8 pixels at 2 pixels per unit
    s->setPosition(100, 100);
    s->setScale(10);
    EXPECT_COLOR_NEAR(px(100, 100), 255, 0, 0);
    s->setSpriteFrame("green.png");
    EXPECT_COLOR_NEAR(px(100, 100), 0, 255, 0);
    EXPECT_COLOR_NEAR(px(125, 100), 0, 0, 0);

    // Purging forgets the frames; a sprite asking for one afterwards stays empty.
    cache->removeSpriteFrames();
    EXPECT_EQ(cache->getSpriteFrameByName("red.png"), nullptr);
    Sprite* missing = scene->addChild(Sprite::createWithSpriteFrameName("red.png"));
    EXPECT_EQ(missing->getContentSize(), Size::ZERO);
}

TEST_F(RenderTest, BrokenAtlasesAreRefusedWithoutCrashing) {
    const std::pair<const char*, const char*> cases[] = {
        {"notxml.plist", "this is not a plist"},
        {"nometa.plist", "<plist><dict><key>frames</key><dict/></dict></plist>"},
        {"notexture.plist",
         "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>texture</key>"
         "<string>missing.png</string></dict></dict></plist>"},
    };
    for (const auto& [name, text] : cases) {
        writeFile(dir_ / name, text);
        EXPECT_FALSE(director_->getSpriteFrameCache()->addSpriteFramesWithFile(name)) << name;
    }
    EXPECT_FALSE(director_->getSpriteFrameCache()->addSpriteFramesWithFile("absent.plist"));
}

// A sheet of scale 2, 8 x 2 pixels: red | transparent, red, red, then green and blue pairs.
void writeHalfSheet(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "sheets");
    SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 8, 2, 32, SDL_PIXELFORMAT_RGBA32);
    const Uint32 red = SDL_MapRGBA(png->format, 255, 0, 0, 255);
    const Uint32 clear = SDL_MapRGBA(png->format, 0, 0, 0, 0);
    const Uint32 green = SDL_MapRGBA(png->format, 0, 255, 0, 255);
    const Uint32 blue = SDL_MapRGBA(png->format, 0, 0, 255, 255);
    const Uint32 row[8] = {red, clear, red, red, green, green, blue, blue};
    for (int y = 0; y < 2; ++y) {
        std::memcpy(static_cast<Uint8*>(png->pixels) + y * png->pitch, row, sizeof row);
    }
    IMG_SavePNG(png, (dir / "sheets/half.png").string().c_str());
    SDL_FreeSurface(png);
    writeFile(dir / "sheets/half.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>all.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>
      <key>w</key><integer>8</integer><key>h</key><integer>2</integer></dict>
    <key>blue.png</key><dict><key>x</key><integer>6</integer><key>y</key><integer>0</integer>
      <key>w</key><integer>2</integer><key>h</key><integer>2</integer></dict>
  </dict>
  <key>metadata</key><dict>
    <key>texture</key><string>half.png</string><key>scale</key><real>2</real>
  </dict>
</dict></plist>)");
}

// The headless output has one pixel per design unit: a 2× sheet is decoded at half size,
// each pixel the average of four weighted by opacity, and its frames keep their sizes.
TEST_F(RenderTest, A2xSheetOnA1xOutputIsDecodedAtHalfSize) {
    writeHalfSheet(dir_);
    SpriteFrameCache* cache = director_->getSpriteFrameCache();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/half.plist"));
    auto all = cache->getSpriteFrameByName("all.png");
    auto bluePart = cache->getSpriteFrameByName("blue.png");
    ASSERT_TRUE(all && bluePart);
    EXPECT_EQ(all->texture->getPixelsWide(), 4);
    EXPECT_EQ(all->texture->getPixelsHigh(), 1);
    EXPECT_EQ(all->getOriginalSize(), Size(4, 1));
    EXPECT_EQ(bluePart->getOriginalSize(), Size(1, 1));

    Scene* scene = showEmpty();
    Sprite* s = scene->addChild(Sprite::createWithSpriteFrameName("all.png"));
    s->setAnchorPoint({0, 0});
    s->setPosition(100, 100);
    s->setScale(20);  // 80 x 20: each texture pixel 20 x 20
    // Red next to transparent stays red at half opacity (over black: half red), not a
    // darker red; the other columns keep their colours.
    EXPECT_COLOR_NEAR(px(110, 110), 128, 0, 0);
    EXPECT_COLOR_NEAR(px(130, 110), 255, 0, 0);
    EXPECT_COLOR_NEAR(px(150, 110), 0, 255, 0);
    EXPECT_COLOR_NEAR(px(170, 110), 0, 0, 255);
}

// The twin RES/half/<texture> that tools/art/build-half-sheets ships (colours unlike the sheet
// halved, to tell which was drawn): white, yellow, magenta, cyan.
void writeHalfTwin(const std::filesystem::path& dir) {
    writePng(dir / "sheets/half/half.png",
             {{255, 255, 255, 255}, {255, 255, 0, 255}, {255, 0, 255, 255}, {0, 255, 255, 255}}, 1);
}

// A 1× output loads the shipped twin, ahead and on the spot alike, and never decodes the full
// sheet; the frames map onto it as onto a sheet halved in place.
TEST_F(RenderTest, A2xSheetWithAHalfSizeTwinIsDrawnFromTheTwinOnA1xOutput) {
    writeHalfSheet(dir_);
    writeHalfTwin(dir_);
    SpriteFrameCache* cache = director_->getSpriteFrameCache();
    TextureCache* textures = director_->getTextureCache();
    cache->prefetchSpriteFrames("sheets/half.plist");
    EXPECT_TRUE(textures->isPrefetched("sheets/half/half.png"));
    EXPECT_FALSE(textures->isPrefetched("sheets/half.png", true));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/half.plist"));
    EXPECT_FALSE(textures->isPrefetched("sheets/half/half.png")) << "the prefetch was used";
    EXPECT_NE(textures->getTextureForKey("sheets/half/half.png"), nullptr);
    EXPECT_EQ(textures->getTextureForKey("sheets/half.png (half)"), nullptr);
    auto all = cache->getSpriteFrameByName("all.png");
    auto bluePart = cache->getSpriteFrameByName("blue.png");
    ASSERT_TRUE(all && bluePart);
    EXPECT_EQ(all->getOriginalSize(), Size(4, 1));
    EXPECT_EQ(bluePart->getOriginalSize(), Size(1, 1));

    Scene* scene = showEmpty();
    for (auto [name, y] : {std::pair{"all.png", 100}, std::pair{"blue.png", 200}}) {
        Sprite* s = scene->addChild(Sprite::createWithSpriteFrameName(name));
        s->setAnchorPoint({0, 0});
        s->setPosition(100, static_cast<float>(y));
        s->setScale(20);
    }
    EXPECT_COLOR_NEAR(px(110, 110), 255, 255, 255);
    EXPECT_COLOR_NEAR(px(150, 110), 255, 0, 255);
    EXPECT_COLOR_NEAR(px(110, 210), 0, 255, 255);  // the blue frame's rectangle, halved
}

// A twin that cannot be read, or one too small for the sheet's frames (not made again with
// its sheet), gives way to the sheet halved in place: every frame is still there.
TEST_F(RenderTest, ADamagedOrStaleHalfSizeTwinGivesWayToTheSheetHalved) {
    const std::function<void()> twins[] = {
        [this] { writeFile(dir_ / "sheets/half/half.png", "not a picture"); },
        [this] {
            writePng(dir_ / "sheets/half/half.png", {{255, 255, 255, 255}}, 1);
        },
    };
    for (const auto& writeTwin : twins) {
        director_->getSpriteFrameCache()->removeSpriteFrames();
        director_->getTextureCache()->removeAllTextures();
        writeHalfSheet(dir_);
        writeTwin();
        SpriteFrameCache* cache = director_->getSpriteFrameCache();
        ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/half.plist"));
        auto all = cache->getSpriteFrameByName("all.png");
        ASSERT_TRUE(all && cache->getSpriteFrameByName("blue.png"));
        EXPECT_EQ(all->texture->getPixelsWide(), 4);
        Scene* scene = showEmpty();
        Sprite* s = scene->addChild(Sprite::createWithSpriteFrameName("all.png"));
        s->setAnchorPoint({0, 0});
        s->setPosition(100, 100);
        s->setScale(20);
        EXPECT_COLOR_NEAR(px(130, 110), 255, 0, 0);  // the sheet's own colours, halved
        EXPECT_COLOR_NEAR(px(170, 110), 0, 0, 255);
    }
}

// A loose 2× picture (here "bg.jpg", 8 × 4 red and green) and its twin "half/bg.png" (4 × 2
// blue and yellow, unlike the picture halved, to tell which was drawn).
void writeLooseWithTwin(const std::filesystem::path& dir) {
    writePng(dir / "bg.jpg", {{255, 0, 0, 255}, {0, 255, 0, 255}}, 4);
    writePng(dir / "half/bg.png", {{0, 0, 255, 255}, {255, 255, 0, 255}}, 2);
}

// On a 1× output a loose picture with a shipped twin is drawn from the twin at half a pixel
// per design unit: the same size on screen, a quarter of the texture.
TEST_F(RenderTest, ALoosePictureWithAHalfSizeTwinIsDrawnFromTheTwinOnA1xOutput) {
    writeLooseWithTwin(dir_);
    Scene* scene = showEmpty();
    Sprite* s = scene->addChild(Sprite::create("bg.jpg"));
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getTexture()->getPixelsWide(), 4);
    EXPECT_EQ(s->getContentSize(), Size(8, 4)) << "design size as of the full picture";
    s->setAnchorPoint({0, 0});
    s->setPosition(100, 100);
    s->setScale(10);  // 80 x 40
    EXPECT_COLOR_NEAR(px(110, 120), 0, 0, 255);
    EXPECT_COLOR_NEAR(px(170, 120), 255, 255, 0);
    EXPECT_EQ(director_->getTextureCache()->getTextureForKey("bg.jpg"), nullptr)
        << "the full picture was not decoded";
}

// What a HiDPI window shows, on a headless output of two pixels per design unit: text is
// rasterised at that density (not drawn at one pixel per unit and doubled), a 2× sheet keeps
// every pixel, and sizes in design units stay what they are at one pixel per unit.
TEST_F(RenderTest, ATwiceDenseOutputGetsTextAndPicturesAtItsOwnDensity) {
    auto drawText = [this](int pixelScale, Size* textSize) {
        director_.reset();
        DirectorOptions o;
        o.headless = true;
        o.headlessPixelScale = pixelScale;
        director_ = std::make_unique<Director>(o);
        director_->setFileSource(files_.get());
        director_->getFontCache()->setFallbackFont(
            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        director_->setClearColor({0, 0, 0, 255});
        Scene* scene = showEmpty();
        Label* label =
            scene->addChild(Label::createWithTTF("Sudoku 1234567", "DejaVuSans.ttf", 14));
        label->setAnchorPoint({0, 0});
        label->setPosition(20, 700);
        director_->drawFrame();
        *textSize = label->getContentSizeNow();
        return director_->captureFrame();
    };
    Size size1, size2;
    SDL_Surface* one = drawText(1, &size1);
    SDL_Surface* two = drawText(2, &size2);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(two->w, 2 * one->w);
    EXPECT_EQ(two->h, 2 * one->h);
    EXPECT_NEAR(size2.width, size1.width, 1.5) << "the same text size in design units";
    EXPECT_NEAR(size2.height, size1.height, 1.5);

    // A picture doubled from one pixel per unit repeats each pixel in the next column; text
    // rasterised at two pixels per unit has detail of its own in every column.
    int ink = 0, detail = 0;
    for (int y = 0; y < two->h; ++y) {
        const auto* row = static_cast<const Uint8*>(two->pixels) + y * two->pitch;
        for (int x = 1; x < two->w; x += 2) {
            const int here = row[x * 4], left = row[(x - 1) * 4];  // red: white text on black
            if (here > 24 || left > 24) {
                ++ink;
                detail += std::abs(here - left) > 24;
            }
        }
    }
    SDL_FreeSurface(one);
    SDL_FreeSurface(two);
    ASSERT_GT(ink, 200) << "the text was drawn";
    EXPECT_GT(detail, ink / 6) << "text rasterised at the output's density, not doubled";

    writeHalfSheet(dir_);
    writeHalfTwin(dir_);
    SpriteFrameCache* cache = director_->getSpriteFrameCache();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/half.plist"));
    auto all = cache->getSpriteFrameByName("all.png");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->texture->getPixelsWide(), 8)
        << "a 2x sheet is kept whole on a 2x output, its half-size twin left alone";
    EXPECT_EQ(all->getOriginalSize(), Size(4, 1));

    writeLooseWithTwin(dir_);
    auto loose = Sprite::create("bg.jpg");
    ASSERT_NE(loose->getTexture(), nullptr);
    EXPECT_EQ(loose->getTexture()->getPixelsWide(), 8) << "a loose picture is kept whole too";
    EXPECT_EQ(loose->getContentSize(), Size(8, 4));
}

TEST_F(RenderTest, FlippedSpriteShowsTheMirroredPicture) {
    writePng(dir_ / "two.png", {{255, 0, 0, 255}, {0, 255, 0, 255}}, 10);  // red | green
    Scene* scene = showEmpty();
    Sprite* s = scene->addChild(Sprite::create("two.png"));
    s->setAnchorPoint(Vec2::ZERO);
    s->setPosition(0, 0);
    s->setScale(5);  // 100 x 50
    EXPECT_COLOR_NEAR(px(25, 25), 255, 0, 0);
    EXPECT_COLOR_NEAR(px(75, 25), 0, 255, 0);
    s->setFlippedX(true);
    EXPECT_COLOR_NEAR(px(25, 25), 0, 255, 0);
    EXPECT_COLOR_NEAR(px(75, 25), 255, 0, 0);
}

TEST_F(RenderTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // 9 x 9 picture: a 3-pixel red frame around a green 3 x 3 middle.
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 9, 9, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surf, nullptr, SDL_MapRGBA(surf->format, 255, 0, 0, 255));
    SDL_Rect mid{3, 3, 3, 3};
    SDL_FillRect(surf, &mid, SDL_MapRGBA(surf->format, 0, 255, 0, 255));
    IMG_SavePNG(surf, (dir_ / "frame.png").string().c_str());
    SDL_FreeSurface(surf);

    Scene* scene = showEmpty();
    Scale9Sprite* s = scene->addChild(Scale9Sprite::create("frame.png"));
    s->setCapInsets({3, 3, 3, 3});
    s->setAnchorPoint(Vec2::ZERO);
    s->setContentSize({200, 100});
    EXPECT_COLOR_NEAR(px(1, 1), 255, 0, 0);     // corner
    EXPECT_COLOR_NEAR(px(100, 1), 255, 0, 0);   // bottom edge stays 3 high
    EXPECT_COLOR_NEAR(px(100, 5), 0, 255, 0);   // stretched middle
    EXPECT_COLOR_NEAR(px(198, 50), 255, 0, 0);  // right edge
    EXPECT_COLOR_NEAR(px(150, 90), 0, 255, 0);
}

// A panel growing in (a result layer scaling from 0 to 1) passes through fractional pixel
// positions; its nine pieces must meet without a background line between them.
TEST_F(RenderTest, NineSliceShowsNoSeamAtFractionalScales) {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 9, 9, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surf, nullptr, SDL_MapRGBA(surf->format, 0, 255, 0, 255));
    IMG_SavePNG(surf, (dir_ / "solid.png").string().c_str());
    SDL_FreeSurface(surf);

    Scene* scene = showEmpty();
    Scale9Sprite* s = scene->addChild(Scale9Sprite::create("solid.png"));
    s->setCapInsets({3, 3, 3, 3});
    s->setContentSize({300, 200});
    s->setPosition({240.3f, 400.6f});
    int seams = 0;
    for (int step = 5; step <= 100; step += 3) {
        float scale = static_cast<float>(step) / 100.0f;
        s->setScale(scale);
        director_->drawFrame();
        float halfW = 150 * scale - 1.5f;
        float halfH = 100 * scale - 1.5f;
        // Along the middle row and column, where the pieces' edges cross.
        for (float x = 240.3f - halfW; x <= 240.3f + halfW; x += 0.5f) {
            Color4B c = director_->readPixel({x, 400.6f});
            seams += c.g < 200;
        }
        for (float y = 400.6f - halfH; y <= 400.6f + halfH; y += 0.5f) {
            Color4B c = director_->readPixel({240.3f, y});
            seams += c.g < 200;
        }
    }
    EXPECT_EQ(seams, 0);
}

TEST_F(RenderTest, RotatedTintedAndFadedPicturesGoThroughTheSamePath) {
    writePng(dir_ / "white.png", {{255, 255, 255, 255}}, 10);
    Scene* scene = showEmpty();
    Sprite* s = scene->addChild(Sprite::create("white.png"));
    s->setPosition(240, 400);
    s->setScale(10, 2);  // a 100 x 20 bar
    s->setRotation(45);
    s->setColor({255, 128, 0});
    s->setOpacity(128);
    // Along the bar's axis (down-right on screen at 45 degrees clockwise): tinted and half faded.
    EXPECT_COLOR_NEAR(px(240 + 25, 400 - 25), 128, 64, 0);
    // Where the unrotated bar would reach: nothing.
    EXPECT_COLOR_NEAR(px(285, 400), 0, 0, 0);
}

TEST_F(RenderTest, UnusedTexturesCanBeDropped) {
    writePng(dir_ / "a.png", {{255, 0, 0, 255}}, 4);
    writePng(dir_ / "b.png", {{0, 255, 0, 255}}, 4);
    Scene* scene = showEmpty();
    scene->addChild(Sprite::create("a.png"));
    { auto b = Sprite::create("b.png"); }  // made and dropped
    TextureCache* cache = director_->getTextureCache();
    EXPECT_NE(cache->getTextureForKey("b.png"), nullptr);
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("b.png"), nullptr);
    EXPECT_NE(cache->getTextureForKey("a.png"), nullptr);
}

TEST_F(RenderTest, APrefetchedImageIsTheSameAsOneDecodedOnTheSpot) {
    writePng(dir_ / "a.png", {{255, 0, 0, 255}, {0, 0, 255, 255}}, 4);
    TextureCache* cache = director_->getTextureCache();
    cache->prefetchImage("a.png", /*halved=*/true);
    cache->prefetchImage("a.png", true);  // asked twice: decoded once
    cache->prefetchImage("missing.png");  // left to addImage to report
    auto half = cache->addImage("a.png", true);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->getPixelsWide(), 4);
    EXPECT_EQ(half->getPixelsHigh(), 2);
    EXPECT_EQ(cache->addImage("a.png", true), half);
    auto whole = cache->addImage("a.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getPixelsWide(), 8);
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
}

TEST_F(RenderTest, TheTexturesOfAScreenThatIsGoneAreReleased) {
    writePng(dir_ / "a.png", {{255, 0, 0, 255}}, 4);
    writePng(dir_ / "b.png", {{0, 255, 0, 255}}, 4);
    writePng(dir_ / "shared.png", {{0, 0, 255, 255}}, 4);
    Scene* first = showEmpty();
    first->addChild(Sprite::create("a.png"));
    first->addChild(Sprite::create("shared.png"));
    auto second = Scene::create();
    second->addChild(Sprite::create("b.png"));
    second->addChild(Sprite::create("shared.png"));
    show(std::move(second));
    director_->advance(0.1);
    TextureCache* cache = director_->getTextureCache();
    EXPECT_EQ(cache->getTextureForKey("a.png"), nullptr);
    EXPECT_NE(cache->getTextureForKey("b.png"), nullptr);
    EXPECT_NE(cache->getTextureForKey("shared.png"), nullptr) << "still shown";
}

// Only the changed parts of a frame are drawn again: whatever changes, the output must equal
// the same frame drawn whole (a stretched picture too, drawn from its stretched copy).
TEST_F(RenderTest, AFrameDrawnWhereItChangedEqualsTheFrameDrawnWhole) {
    writePng(dir_ / "white.png", {{255, 255, 255, 255}}, 10);
    Scene* scene = showEmpty();
    LayerColor* back = addBlock(scene, {40, 60, 80}, {50, 50}, {300, 300});
    LayerColor* box = addBlock(scene, Color3B::RED, {100, 100}, {60, 60});
    LayerColor* over = addBlock(scene, Color3B::GREEN, {130, 130}, {60, 60});
    over->setOpacity(128);
    auto clip = Layout::create();
    clip->setContentSize({100, 100});
    clip->setPosition(300, 500);
    clip->setClippingEnabled(true);
    Layout* clipped = scene->addChild(std::move(clip));
    LayerColor* inside = addBlock(clipped, Color3B::BLUE, {50, 50}, {100, 100});
    Sprite* sprite = scene->addChild(Sprite::create("white.png"));
    sprite->setPosition(240, 700);
    sprite->setScale(4);
    Label* clock = scene->addChild(
        Label::createWithTTF("12", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 30));
    clock->setPosition(400, 100);
    // A picture stretched by an odd factor, whose parts differ: a part of it drawn again must
    // match the same part of the whole.
    writePng(dir_ / "stripes.png",
             {{250, 20, 20, 255},
              {20, 250, 20, 160},
              {20, 20, 250, 255},
              {250, 250, 20, 60},
              {20, 250, 250, 255},
              {250, 20, 250, 200}},
             1);
    Sprite* stripes = scene->addChild(Sprite::create("stripes.png"));
    stripes->setPosition(200, 430);
    stripes->setScale(27.3f, 30.1f);
    LayerColor* marker = addBlock(scene, Color3B::WHITE, {130, 420}, {12, 12});
    // A row and a column of cells that cross, as a selection restyles them.
    std::vector<LayerColor*> band;
    for (int i = 0; i < 9; ++i) {
        const float at = 20 + 30 * static_cast<float>(i);
        band.push_back(addBlock(scene, {90, 90, 90}, {at, 560}, {28, 28}));
        if (i != 4) {
            band.push_back(addBlock(scene, {90, 90, 90}, {140, at + 440}, {28, 28}));
        }
    }

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"moved under a faded block", [&] { box->setPosition(110, 105); }},
        {"faded", [&] { over->setOpacity(200); }},
        {"tinted",
         [&] {
             sprite->setColor({255, 0, 0});
         }},
        {"new text of the same size", [&] { clock->setString("13"); }},
        {"rotated", [&] { sprite->setRotation(30); }},
        {"moved inside a clip", [&] { inside->setPosition(20, 70); }},
        {"moved over a stretched picture", [&] { marker->setPosition(205, 425); }},
        {"stretched picture tinted",
         [&] {
             stripes->setColor({200, 255, 120});
         }},
        {"stretched picture moved", [&] { stripes->setPosition(203, 431); }},
        {"a row and a column restyled",
         [&] {
             for (LayerColor* cell : band) {
                 cell->setColor({200, 220, 250});
             }
         }},
        {"hidden", [&] { box->setVisible(false); }},
        {"brought on top", [&] { back->setLocalZOrder(5); }},
        {"sent back under", [&] { back->setLocalZOrder(-1); }},
        {"removed", [&] { sprite->removeFromParent(); }},
        {"clear colour",
         [&] {
             director_->setClearColor({10, 20, 30, 255});
         }},
    };
    director_->drawFrame();
    for (const Change& c : changes) {
        c.apply();
        director_->drawFrame();
        SDL_Surface* partial = director_->captureFrame();
        director_->getRenderer()->invalidate();
        director_->drawFrame();
        SDL_Surface* whole = director_->captureFrame();
        ASSERT_TRUE(partial && whole);
        EXPECT_EQ(std::memcmp(partial->pixels, whole->pixels,
                              static_cast<std::size_t>(whole->pitch) * whole->h),
                  0)
            << c.what;
        SDL_FreeSurface(partial);
        SDL_FreeSurface(whole);
    }
}

// A 40 x 20 atlas: an opaque square, then a square with rounded see-through corners (graded
// alpha, the outermost texels transparent) and one see-through texel inside its top edge.
void writeRoundedAtlas(const std::filesystem::path& p) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            const int cx = x % 20 < 10 ? 4 - x % 20 : x % 20 - 15;
            const int cy = y < 10 ? 4 - y : y - 15;
            const int d = cx > 0 && cy > 0 ? cx * cx + cy * cy : 0;
            Uint8 a = d == 0 ? 255 : d >= 16 ? 0 : static_cast<Uint8>(255 - 16 * d);
            if (x == 30 && y == 1) {
                a = 90;
            }
            if (x < 20) {
                a = 255;
            }
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = SDL_MapRGBA(
                s->format, static_cast<Uint8>(40 + 5 * x), 180, static_cast<Uint8>(200 - 9 * y), a);
        }
    }
    IMG_SavePNG(s, p.string().c_str());
    SDL_FreeSurface(s);
}

// Pictures found opaque are copied without blending, mostly opaque ones (rounded corners)
// copied where they are opaque and blended elsewhere, and see-through ones over what did not
// change drawn from the composite taken before: the output must be the one blending gives,
// whether a picture is whole, a part of a texture, stretched, tinted or faded, and a picture
// with any see-through texel in the part drawn must still be blended there.
TEST_F(RenderTest, OpaquePicturesCopiedWithoutBlendingLookAsBlended) {
    writePng(dir_ / "opaque.png", {{200, 30, 30, 255}, {30, 200, 30, 255}}, 20);
    writePng(dir_ / "holed.png", {{200, 30, 30, 255}, {30, 30, 200, 0}, {30, 30, 200, 128}}, 20);
    writeRoundedAtlas(dir_ / "rounded.png");
    Scene* scene = showEmpty();
    addBlock(scene, {40, 60, 80}, {0, 0}, {480, 800});
    // Under the see-through picture at (160, 60), which is drawn from its composite once seen.
    LayerColor* underGlass = addBlock(scene, {90, 140, 40}, {150, 55}, {30, 10});
    struct Shown {
        const char* file;
        Vec2 at;
        float scale;
        SDL_Rect part;  // w 0: the whole picture
    };
    const Shown shown[] = {
        {"opaque.png", {60, 60}, 1, {}},
        {"holed.png", {160, 60}, 1, {}},
        {"holed.png", {260, 60}, 1, {0, 0, 20, 20}},    // its opaque part
        {"holed.png", {360, 60}, 1, {10, 0, 20, 20}},   // half see-through
        {"holed.png", {360, 160}, 1, {40, 0, 20, 20}},  // half transparent
        {"opaque.png", {100, 300}, 2.5f, {}},
        {"holed.png", {300, 300}, 2.5f, {}},
        {"opaque.png", {100, 500}, 1, {}},
        {"opaque.png", {300, 500}, 1.5f, {}},
        {"rounded.png", {100, 650}, 1, {20, 0, 20, 20}},     // rounded, a part of the atlas
        {"rounded.png", {300, 650}, 3.5f, {20, 0, 20, 20}},  // the same, stretched
    };
    std::vector<Sprite*> sprites;
    for (const Shown& s : shown) {
        Sprite* sprite = scene->addChild(Sprite::create(s.file));
        if (s.part.w > 0) {
            sprite->setTextureRect(s.part);
        }
        sprite->setPosition(s.at);
        sprite->setScale(s.scale);
        sprites.push_back(sprite);
    }
    Sprite* tinted = sprites[7];
    Sprite* faded = sprites[8];
    // Tinted from the start: the probe must read its texels, not the tint it was drawn with.
    sprites[9]->setColor({255, 160, 90});
    // Changes inside the stretched opaque picture (100 x 50 at 100, 300), over it and under it.
    LayerColor* over = addBlock(scene, Color3B::WHITE, {90, 300}, {8, 8});
    LayerColor* under = addBlock(scene, Color3B::BLUE, {100, 300}, {20, 20}, Vec2::ANCHOR_MIDDLE);
    under->setLocalZOrder(-1);
    // Over a rounded corner: its redraw cuts through the corner's parts.
    LayerColor* corner = addBlock(scene, Color3B::WHITE, {338, 610}, {6, 5});
    Renderer* r = director_->getRenderer();
    auto capture = [&](bool opaqueCopies, bool whole) {
        r->setOpaqueCopies(opaqueCopies);
        if (whole) {
            r->invalidate();
        }
        director_->drawFrame();
        return director_->captureFrame();
    };
    // Each picture is probed once it has been on show for a while (60 frames).
    for (int f = 0; f < 61; ++f) {
        director_->drawFrame();
    }

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"as they are", [] {}},
        {"tinted",
         [&] {
             tinted->setColor({255, 128, 0});
         }},
        {"faded", [&] { faded->setOpacity(100); }},
        {"opaque one faded", [&] { sprites[0]->setOpacity(180); }},
        {"changed over an opaque picture",
         [&] {
             over->setColor({250, 0, 250});
         }},
        {"changed under an opaque picture",
         [&] {
             under->setColor({0, 250, 0});
         }},
        {"moved", [&] { sprites[5]->setPosition(110, 310); }},
        {"rounded one tinted",
         [&] {
             sprites[10]->setColor({120, 255, 60});
         }},
        {"changed over a rounded corner", [&] { corner->setPosition(262, 618); }},
        {"rounded one moved", [&] { sprites[10]->setPosition(306, 653); }},
        {"changed under a see-through picture",
         [&] {
             underGlass->setColor({200, 40, 140});
         }},
    };
    int parted = 0, composited = 0;
    for (const Change& c : changes) {
        c.apply();
        director_->requestRedraw();
        SDL_Surface* partial = capture(true, false);
        SDL_Surface* copied = capture(true, true);
        EXPECT_GT(r->opaqueCopiesLastFrame(), 0) << c.what;
        parted += r->partedLastFrame();
        composited += r->compositedLastFrame();
        SDL_Surface* blended = capture(false, true);
        EXPECT_EQ(r->opaqueCopiesLastFrame(), 0) << c.what;
        EXPECT_EQ(r->compositedLastFrame(), 0) << c.what;
        ASSERT_TRUE(partial && copied && blended);
        const std::size_t bytes = static_cast<std::size_t>(blended->pitch) * blended->h;
        EXPECT_EQ(std::memcmp(copied->pixels, blended->pixels, bytes), 0) << c.what;
        EXPECT_EQ(std::memcmp(partial->pixels, blended->pixels, bytes), 0) << c.what;
        SDL_FreeSurface(partial);
        SDL_FreeSurface(copied);
        SDL_FreeSurface(blended);
        r->setOpaqueCopies(true);
        director_->drawFrame();
    }
    EXPECT_GT(parted, 0);
    EXPECT_GT(composited, 0);
}

// A changed rectangle is drawn only where quads changed, and a quad only where nothing over it
// paints every pixel: a row of cells restyled draws neither the background under the cells
// nor the gaps between them. The pixels must be those of blending every layer, whatever
// covers what: cells drawn from composites, an opaque solid over a part of a cell (which is
// taken as a composite all the same), a cover cut by its clip, a tinted and faded picture over
// a composite, a turned picture over the cells (both crossing a gap, so drawn whole). The
// frames to compare with are drawn afterwards, on the same scene built again: a whole frame in
// between would take the composites itself.
TEST_F(RenderTest, WhatIsCoveredIsNotDrawnAndThePixelsStayTheSame) {
    writePng(dir_ / "back.png", {{60, 90, 120, 255}, {120, 90, 60, 255}}, 10);
    writePng(dir_ / "glass.png", {{250, 250, 250, 70}}, 20);
    writePng(dir_ / "tile.png", {{30, 200, 90, 255}}, 16);
    writePng(dir_ / "dot.png", {{250, 40, 40, 160}}, 8);
    struct Board {
        Sprite* back;
        std::vector<Sprite*> cells;
        LayerColor* bar;
        Sprite* tile;
        Sprite* faded;
        Sprite* turned;
    } b;
    auto build = [&] {
        Scene* scene = showEmpty();
        // An opaque stretched picture under everything: a cover of its own once probed.
        b.back = scene->addChild(Sprite::create("back.png"));
        b.back->setAnchorPoint(Vec2::ZERO);
        b.back->setScale(24, 80);
        // Two rows of nine see-through cells, 2 pixels apart.
        b.cells.clear();
        for (int row = 0; row < 2; ++row) {
            for (int i = 0; i < 9; ++i) {
                Sprite* cell = scene->addChild(Sprite::create("glass.png"));
                cell->setAnchorPoint(Vec2::ZERO);
                cell->setPosition(40 + 22 * static_cast<float>(i),
                                  600 - 22 * static_cast<float>(row));
                b.cells.push_back(cell);
            }
        }
        // An opaque solid over a part of two cells of the first row.
        b.bar = addBlock(scene, {200, 30, 200}, {80, 606}, {30, 4});
        // An opaque picture in a clip that cuts it, over the second row.
        auto clip = Layout::create();
        clip->setContentSize({40, 10});
        clip->setPosition(150, 580);
        clip->setClippingEnabled(true);
        Layout* clipped = scene->addChild(std::move(clip));
        b.tile = clipped->addChild(Sprite::create("tile.png"));
        b.tile->setAnchorPoint(Vec2::ZERO);
        b.tile->setPosition(-4, -3);
        // A tinted, faded picture and a turned see-through one, each over the gap between two
        // cells (which a change of the cells does not draw again, but these cross it).
        b.faded = scene->addChild(Sprite::create("dot.png"));
        b.faded->setPosition(61, 610);
        b.faded->setColor({120, 255, 200});
        b.faded->setOpacity(150);
        b.turned = scene->addChild(Sprite::create("dot.png"));
        b.turned->setScale(2);
        b.turned->setPosition(200, 600);
        b.turned->setRotation(30);
        for (int f = 0; f < 3; ++f) {
            director_->getRenderer()->invalidate();
            director_->drawFrame();
        }
    };
    auto restyle = [&](int row, Color3B c) {
        for (int i = 0; i < 9; ++i) {
            b.cells[static_cast<std::size_t>(9 * row + i)]->setColor(c);
        }
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The restyles come back, so their stacks are taken as composites and drawn from them.
    const Color3B sky{200, 220, 255}, sand{255, 230, 200};
    const std::vector<Change> changes = {
        {"a row restyled", [&] { restyle(0, sky); }},
        {"the row back", [&] { restyle(0, Color3B::WHITE); }},
        {"the row restyled again", [&] { restyle(0, sky); }},
        {"the row back again", [&] { restyle(0, Color3B::WHITE); }},
        {"the row restyled from composites", [&] { restyle(0, sky); }},
        {"the other row restyled", [&] { restyle(1, sand); }},
        {"the other row back", [&] { restyle(1, Color3B::WHITE); }},
        {"the other row again", [&] { restyle(1, sand); }},
        {"the other row back again", [&] { restyle(1, Color3B::WHITE); }},
        {"the faded picture faded more", [&] { b.faded->setOpacity(90); }},
        {"the faded picture as it was", [&] { b.faded->setOpacity(150); }},
        {"the clipped cover moved", [&] { b.tile->setPosition(2, -8); }},
        {"the solid moved off the cells it covered", [&] { b.bar->setPosition(84, 604); }},
        {"the turned picture turned", [&] { b.turned->setRotation(50); }},
        {"the background tinted",
         [&] {
             b.back->setColor({240, 255, 230});
         }},
    };
    Renderer* r = director_->getRenderer();
    auto pixels = [&] {
        SDL_Surface* s = director_->captureFrame();
        EXPECT_TRUE(s);
        const auto* p = static_cast<const Uint8*>(s ? s->pixels : nullptr);
        std::vector<Uint8> v(p, p + (s ? static_cast<std::size_t>(s->pitch) * s->h : 0));
        SDL_FreeSurface(s);
        return v;
    };
    struct Tally {
        long long written = 0;
        long long damaged = 0;
        int composited = 0;
    };
    // The frame after each change, drawn where it changed or (without occlusion) whole.
    auto drawAll = [&](bool occlusion, bool copies, Tally& t) {
        r->setOcclusion(occlusion);
        r->setOpaqueCopies(copies);
        build();
        std::vector<std::vector<Uint8>> frames;
        for (const Change& c : changes) {
            c.apply();
            if (!occlusion) {
                r->invalidate();
            }
            director_->drawFrame();
            t.written += r->pixelsWrittenLastFrame();
            t.damaged += std::llround(r->redrawnShareLastFrame() * 480 * 800);
            t.composited += r->compositedLastFrame();
            frames.push_back(pixels());
        }
        return frames;
    };
    Tally t, whole;
    const auto partial = drawAll(true, true, t);
    EXPECT_GT(t.composited, 0);
    // Background, cells and the clear colour under them would be three layers.
    EXPECT_LT(static_cast<double>(t.written), 1.5 * static_cast<double>(t.damaged));
    const auto layered = drawAll(false, true, whole);
    const auto blended = drawAll(false, false, whole);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        EXPECT_TRUE(partial[i] == blended[i]) << changes[i].what;
        EXPECT_TRUE(layered[i] == blended[i]) << changes[i].what;
    }
}

TEST_F(RenderTest, AnUnchangedFrameDrawsNothingAndASmallChangeLittle) {
    Scene* scene = showEmpty();
    for (int i = 0; i < 20; ++i) {
        addBlock(scene, Color3B::BLUE, {static_cast<float>(20 * i), 100}, {10, 10});
    }
    LayerColor* one = addBlock(scene, Color3B::RED, {200, 600}, {20, 20});
    director_->drawFrame();
    Renderer* r = director_->getRenderer();
    director_->requestRedraw();
    director_->drawFrame();
    EXPECT_EQ(r->quadsDrawnLastFrame(), 0);
    EXPECT_EQ(r->redrawnShareLastFrame(), 0.0);

    one->setPosition(210, 600);
    director_->drawFrame();
    EXPECT_EQ(r->quadsDrawnLastFrame(), 1);
    EXPECT_LT(r->redrawnShareLastFrame(), 0.01);
    EXPECT_COLOR_NEAR(px(225, 610), 255, 0, 0);
    EXPECT_COLOR_NEAR(px(205, 610), 0, 0, 0);

    // A row and a column that cross are drawn again as two bands, not the square around
    // them (a quarter of the square here).
    std::vector<LayerColor*> cross;
    for (int i = 0; i < 9; ++i) {
        const float at = 20 + 50 * static_cast<float>(i);
        cross.push_back(addBlock(scene, Color3B::BLUE, {at, 300}, {48, 48}));
        cross.push_back(addBlock(scene, Color3B::BLUE, {220, at + 200}, {48, 48}));
    }
    director_->drawFrame();
    for (LayerColor* cell : cross) {
        cell->setColor(Color3B::GREEN);
    }
    director_->drawFrame();
    const double square = 450.0 * 450.0 / (480.0 * 800.0);
    EXPECT_LT(r->redrawnShareLastFrame(), square / 3);
    EXPECT_COLOR_NEAR(px(244, 324), 0, 255, 0);
}

}  // namespace

// A stretched picture is stretched once while it keeps its size on the output; a size seen in
// one frame only (a picture growing in) is not kept, and copies no frame records any more go
// when a screen is released.
TEST_F(RenderTest, AStretchedPictureIsStretchedOnceWhileItKeepsItsSize) {
    writePng(dir_ / "two.png", {{250, 20, 20, 255}, {20, 20, 250, 128}}, 3);
    Scene* scene = showEmpty();
    Sprite* picture = scene->addChild(Sprite::create("two.png"));
    picture->setPosition(200, 400);
    picture->setScale(5.5f);
    Sprite* same = scene->addChild(Sprite::create("two.png"));  // shares the copy
    same->setPosition(100, 200);
    same->setScale(5.5f);
    LayerColor* other = addBlock(scene, Color3B::GREEN, {20, 700}, {10, 10});
    Renderer* r = director_->getRenderer();
    director_->drawFrame();
    EXPECT_EQ(r->prescaledMadeLastFrame(), 1);

    struct Step {
        const char* what;
        std::function<void()> apply;
        int made;
        int kept;
    };
    const std::vector<Step> steps = {
        {"something else changed", [&] { other->setPosition(30, 700); }, 0, 1},
        {"moved by whole pixels", [&] { picture->setPosition(210, 390); }, 0, 1},
        {"tinted and faded",
         [&] {
             picture->setColor({255, 128, 0});
             picture->setOpacity(90);
         },
         0, 1},
        {"another size", [&] { picture->setScale(7.25f); }, 1, 2},
        {"kept at it", [&] { other->setPosition(35, 700); }, 0, 2},
        {"drawn at its own size", [&] { picture->setScale(1); }, 0, 2},
        {"growing in", [&] { picture->setScale(2.5f); }, 1, 3},
        {"grown on", [&] { picture->setScale(2.75f); }, 1, 4},
        {"grown on, the passing size gone", [&] { picture->setScale(3.0f); }, 1, 4},
    };
    for (const Step& s : steps) {
        s.apply();
        director_->drawFrame();
        EXPECT_EQ(r->prescaledMadeLastFrame(), s.made) << s.what;
        EXPECT_EQ(r->prescaledCount(), s.kept) << s.what;
    }
    EXPECT_COLOR_NEAR(px(100 - 4, 200), 250, 20, 20);

    r->trimPrescaled();
    other->setPosition(40, 700);
    director_->drawFrame();
    EXPECT_EQ(r->prescaledCount(), 2) << "only the two sizes still drawn";
}

// A see-through picture over what does not change is drawn from its composite from the third
// time its stack is drawn, and the composite goes once a screen is released and the next
// frame does not draw the picture.
TEST_F(RenderTest, ASeeThroughPicturesCompositeIsUsedThenDropped) {
    writePng(dir_ / "glass.png", {{250, 250, 250, 60}}, 20);
    Scene* scene = showEmpty();
    addBlock(scene, {40, 60, 80}, {0, 0}, {480, 800});
    Sprite* glass = scene->addChild(Sprite::create("glass.png"));
    glass->setPosition(100, 100);
    Renderer* r = director_->getRenderer();
    for (int drawn : {0, 0, 1}) {
        r->invalidate();
        director_->drawFrame();
        EXPECT_EQ(r->compositedLastFrame(), drawn);
    }
    EXPECT_EQ(r->compositeCount(), 1);
    glass->removeFromParent();
    r->trimPrescaled();
    director_->drawFrame();
    EXPECT_EQ(r->compositeCount(), 0);
}
