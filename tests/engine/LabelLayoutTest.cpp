// Labels (rasterised once per change, wrapping, boxes) and layouts (vertical and horizontal
// stacking after margins).
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/DrawNode.h"
#include "engine/Font.h"
#include "engine/Label.h"
#include "engine/Layout.h"

using namespace engine;

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class LabelLayoutTest : public enginetest::HeadlessTest {};

TEST_F(LabelLayoutTest, TextIsRasterisedOncePerChangeNotPerFrame) {
    Scene* s = showEmpty();
    Label* l = s->addChild(Label::createWithTTF("12", kFont, 20));
    EXPECT_EQ(l->getRasterCount(), 1);
    EXPECT_GT(l->getContentSize().width, 0);
    for (int i = 0; i < 5; ++i) {
        director_->drawFrame();
    }
    l->setString("12");
    EXPECT_EQ(l->getRasterCount(), 1);
    l->setString("345");
    EXPECT_EQ(l->getRasterCount(), 2);
    director_->drawFrame();
    EXPECT_EQ(l->getRasterCount(), 2);
}

TEST_F(LabelLayoutTest, WrappingAndLineBreaksMakeTallerText) {
    Scene* s = showEmpty();
    Label* one = s->addChild(Label::createWithTTF("word word word word", kFont, 20));
    Label* wrapped = s->addChild(Label::createWithTTF("word word word word", kFont, 20));
    wrapped->setMaxLineWidth(70);
    Label* broken = s->addChild(Label::createWithTTF("a\nb", kFont, 20));
    float line = one->getContentSize().height;
    EXPECT_GT(wrapped->getContentSize().height, 2.5f * line);
    EXPECT_LE(wrapped->getContentSize().width, 71);
    EXPECT_GT(broken->getContentSize().height, 1.8f * line);

    // With dimensions the box is the content size, whatever the text.
    Label* boxed = s->addChild(Label::createWithTTF("x", kFont, 20, {200, 50},
                                                    TextHAlignment::RIGHT, TextVAlignment::BOTTOM));
    EXPECT_EQ(boxed->getContentSize(), Size(200, 50));
}

TEST_F(LabelLayoutTest, AlignedTextLandsInItsCornerOfTheBox) {
    Scene* s = showEmpty();
    auto l = Label::createWithTTF("\xe2\x96\x88", kFont, 40, {300, 200}, TextHAlignment::RIGHT,
                                  TextVAlignment::BOTTOM);  // a full block glyph
    l->setAnchorPoint(Vec2::ZERO);
    l->setPosition(100, 100);
    l->setTextColor({255, 0, 0, 255});
    s->addChild(std::move(l));
    // The block sits at the bottom-right of the 300 x 200 box starting at (100, 100).
    EXPECT_GT(px(385, 115).r, 200);
    EXPECT_LT(px(120, 280).r, 50);
}

TEST_F(LabelLayoutTest, InkIsWhereTheGlyphsLandInTheBox) {
    Scene* s = showEmpty();
    auto within = [](const Rect& inner, const Rect& outer) {
        return inner.origin.x >= outer.origin.x - 0.01f &&
               inner.origin.y >= outer.origin.y - 0.01f &&
               inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width + 0.01f &&
               inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height + 0.01f;
    };
    // A full block glyph at the bottom right of its box: the ink reaches the right edge and
    // stays inside the drawn text.
    Label* block = s->addChild(Label::createWithTTF("\xe2\x96\x88", kFont, 40, {300, 200},
                                                    TextHAlignment::RIGHT, TextVAlignment::BOTTOM));
    const Rect ink = block->getInkRect();
    EXPECT_TRUE(within(ink, block->getTextRect()));
    EXPECT_GT(ink.origin.x + ink.size.width, 290);
    EXPECT_LT(ink.origin.y, 15);
    EXPECT_GT(ink.size.height, 30);

    // A full stop covers a small part of its line: line gaps and bearings are left out.
    Label* dot = s->addChild(Label::createWithTTF(".", kFont, 40));
    EXPECT_LT(dot->getInkRect().size.height, dot->getTextRect().size.height / 3);
    EXPECT_LT(dot->getInkRect().origin.y, dot->getTextRect().size.height / 3);

    // Wrapped into a box too low for its lines, the text spills out below the box: what the
    // language checks look for.
    Label* low = s->addChild(Label::createWithTTF("word word word word", kFont, 20, {70, 30},
                                                  TextHAlignment::LEFT, TextVAlignment::TOP));
    EXPECT_LT(low->getInkRect().origin.y, 0);
    EXPECT_LE(low->getInkRect().size.width, 70.5f);

    Label* empty = s->addChild(Label::createWithTTF("", kFont, 20));
    EXPECT_EQ(empty->getInkRect(), Rect());
}

TEST_F(LabelLayoutTest, MissingFontsFallBackAndStillShowText) {
    Scene* s = showEmpty();
    Label* l = s->addChild(Label::createWithTTF("ok", "NoSuchFont.ttf", 20));
    EXPECT_GT(l->getContentSize().width, 0);
}

// Text put together from a glyph set's pictures looks exactly like the text rasterised
// whole: the clock's digits and the score's in the game's font and the clock's in another, at one
// and two pixels per unit, after a colour change; and text that cannot be put together (a character
// outside the set, a line break, a line too long for its box) is rasterised whole, as before.
TEST_F(LabelLayoutTest, TextFromTheGlyphSetLooksLikeTheWholeTextRasterised) {
    const std::string gameFont =
        std::string(SUDOKU_SOURCE_ROOT) + "/res/fonts/OpenSans-Semibold.ttf";
    struct Case {
        const char* text;
        std::string font;
        int scale;
        enum { Composed, Whole, Either } way;  // Either: as the font allows
        TextHAlignment align = TextHAlignment::CENTER;
        const char* set = "0123456789:";
        float size = 18;
        Size box{100, 24};
    };
    // The board's score: grouped thousands in its own size and box.
    constexpr const char* kScore = "0123456789-,.";
    const Size scoreBox{150, 26};
    const Case cases[] = {
        {"12,345", gameFont, 1, Case::Composed, TextHAlignment::CENTER, kScore, 22, scoreBox},
        {"1.234.567", gameFont, 2, Case::Composed, TextHAlignment::CENTER, kScore, 22, scoreBox},
        {"0", gameFont, 1, Case::Composed, TextHAlignment::CENTER, kScore, 22, scoreBox},
        {"00:00:00", gameFont, 1, Case::Composed},
        {"12:34:56", gameFont, 1, Case::Composed},
        {"98:07:19", gameFont, 2, Case::Composed},
        {"1:11", gameFont, 1, Case::Composed, TextHAlignment::LEFT},
        {"1:11", gameFont, 1, Case::Composed, TextHAlignment::RIGHT},
        {"1:11", kFont, 1, Case::Either},
        {"87:65:43", kFont, 2, Case::Either},
        {"12h34", gameFont, 1, Case::Whole},
        {"12:\n34", gameFont, 1, Case::Whole},
        {"00:00:00:00:00:00", gameFont, 1, Case::Whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.scale) + "x in " + c.font);
        director_.reset();
        DirectorOptions o;
        o.headless = true;
        o.headlessPixelScale = c.scale;
        director_ = std::make_unique<Director>(o);
        director_->setFileSource(files_.get());
        director_->setClearColor({0, 0, 0, 255});
        Scene* s = showEmpty();
        Label* labels[2] = {};
        for (int i = 0; i < 2; ++i) {
            labels[i] = s->addChild(Label::createWithTTF(c.text, c.font, c.size, c.box, c.align,
                                                         TextVAlignment::CENTER));
            labels[i]->setAnchorPoint(Vec2::ZERO);
            labels[i]->setPosition(20, 600 - 100 * i);
            labels[i]->setTextColor({44, 70, 110, 255});
        }
        Label* whole = labels[0];
        Label* composed = labels[1];
        composed->setGlyphSet(c.set);
        for (Color4B ink : {Color4B(44, 70, 110, 255), Color4B(236, 238, 230, 255)}) {
            whole->setTextColor(ink);
            composed->setTextColor(ink);
            EXPECT_EQ(composed->getContentSize(), whole->getContentSize());
            EXPECT_EQ(composed->getTextRect(), whole->getTextRect());
            EXPECT_EQ(composed->getInkRect(), whole->getInkRect());
            SDL_Surface* frame = director_->captureFrame();
            ASSERT_NE(frame, nullptr);
            // The first label's band and the second's, 100 units lower, pixel for pixel.
            const int top = (800 - 640) * c.scale, rows = 60 * c.scale, cols = 140 * c.scale;
            int differ = 0, shown = 0;
            for (int y = top; y < top + rows; ++y) {
                const auto* a = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch;
                const auto* b = a + 100 * c.scale * frame->pitch;
                for (int x = 0; x < cols * 4; ++x) {
                    differ += a[x] != b[x];
                    shown += a[x] != 0 && x % 4 != 3;
                }
            }
            SDL_FreeSurface(frame);
            EXPECT_GT(shown, 0) << "the text was drawn";
            EXPECT_EQ(differ, 0);
        }
        if (c.way != Case::Either) {
            EXPECT_EQ(composed->getComposedCount(), c.way == Case::Composed ? 2 : 0);
        }
    }
}

// One face per font file, whatever the sizes and names: labels of several sizes in turn
// each get their own size, and a name that leads to the same file shares the face.
TEST_F(LabelLayoutTest, LabelsOfManySizesShareOneFacePerFile) {
    FontCache* fonts = director_->getFontCache();
    fonts->setResolver([](std::string_view name) {
        return name == "Alias.ttf" ? std::string(kFont) : std::string(name);
    });
    Scene* s = showEmpty();
    float heights[3] = {};
    const int sizes[] = {12, 40, 12};
    const char* names[] = {kFont, "Alias.ttf", kFont};
    for (int i = 0; i < 3; ++i) {
        heights[i] = s->addChild(Label::createWithTTF("Ag", names[i], static_cast<float>(sizes[i])))
                         ->getContentSize()
                         .height;
    }
    EXPECT_GT(heights[1], 2.5f * heights[0]) << "the larger size was set";
    EXPECT_FLOAT_EQ(heights[2], heights[0]) << "and the smaller one again after it";
    EXPECT_EQ(fonts->openFaces(), 1u);
    EXPECT_EQ(TTF_FontHeight(fonts->get("Alias.ttf", 30)), TTF_FontHeight(fonts->get(kFont, 30)));
}

TEST_F(LabelLayoutTest, VerticalLayoutStacksChildrenAfterTheirMargins) {
    Scene* s = showEmpty();
    auto layout = Layout::create();
    layout->setLayoutType(Layout::Type::VERTICAL);
    layout->setContentSize({300, 400});
    Layout* lay = s->addChild(std::move(layout));
    std::vector<Node*> kids;
    for (int i = 0; i < 3; ++i) {
        auto c = LayerColor::create({255, 255, 255, 255}, 100, 100);
        c->setLayoutMargin({10.0f * static_cast<float>(i), 25, 0, 0});
        kids.push_back(lay->addChild(std::move(c)));
    }
    director_->flushLayouts();
    // Tops at 375, 250, 125 (each 25 below the previous bottom).
    const float ys[] = {275, 150, 25};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(kids[i]->getPositionY(), ys[i]) << i;
        EXPECT_FLOAT_EQ(kids[i]->getPositionX(), 10.0f * static_cast<float>(i)) << i;
    }
    // A centred anchor and a scale are taken into account.
    kids[0]->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    kids[0]->setScale(0.5f);
    director_->flushLayouts();
    EXPECT_FLOAT_EQ(kids[0]->getPositionY(), 375 - 25);
    EXPECT_FLOAT_EQ(kids[1]->getPositionY(), 375 - 50 - 25 - 100);
}

TEST_F(LabelLayoutTest, HorizontalLayoutRunsLeftToRightFromTheTop) {
    Scene* s = showEmpty();
    auto layout = Layout::create();
    layout->setLayoutType(Layout::Type::HORIZONTAL);
    layout->setContentSize({300, 100});
    Layout* lay = s->addChild(std::move(layout));
    std::vector<Node*> kids;
    for (int i = 0; i < 3; ++i) {
        auto c = LayerColor::create({255, 255, 255, 255}, 50, 40);
        c->setLayoutMargin({10, 5, 0, 0});
        kids.push_back(lay->addChild(std::move(c)));
    }
    director_->flushLayouts();
    const float xs[] = {10, 70, 130};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(kids[i]->getPositionX(), xs[i]) << i;
        EXPECT_FLOAT_EQ(kids[i]->getPositionY(), 100 - 5 - 40) << i;
    }
}

TEST_F(LabelLayoutTest, LayoutBackgroundAndClipping) {
    Scene* s = showEmpty();
    auto layout = Layout::create();
    layout->setContentSize({100, 100});
    layout->setPosition(100, 100);
    layout->setBackGroundColor({0, 0, 255});
    layout->setClippingEnabled(true);
    Layout* lay = s->addChild(std::move(layout));
    lay->addChild(LayerColor::create({255, 0, 0, 255}, 300, 50));  // pokes out to the right
    EXPECT_COLOR_NEAR(px(150, 175), 0, 0, 255);
    EXPECT_COLOR_NEAR(px(150, 125), 255, 0, 0);
    EXPECT_COLOR_NEAR(px(250, 125), 0, 0, 0);  // clipped
}

}  // namespace
