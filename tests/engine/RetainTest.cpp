// Frames that replay what unchanged subtrees recorded: after every kind of change, the frame
// must record exactly what a walk of the whole tree records (the director's replay check
// walks each frame a second time and compares), and a change walks little of the tree.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/Action.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Layout.h"
#include "engine/ListView.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"

using namespace engine;
using enginetest::writePng;

namespace {

// The pictures are written by SetUp(), but the font comes from the system, so the labels here
// depend on it being installed at this path.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A scene with something of each kind, nested: a clipping panel holding groups of pictures,
// text, shapes and a nine-slice; a scrolled list; a second group to move things into.
struct Tree {
    // These pointers own nothing: the scene tree does. A case that removes a node, such as "child
    // removed" with the sprite, leaves its pointer here unusable, so the shared checks touch just
    // the two labels, which no case removes.
    Scene* scene = nullptr;
    Layout* panel = nullptr;  // clips its children
    Node* group = nullptr;    // inside the panel
    Node* inner = nullptr;    // inside the group
    Sprite* sprite = nullptr;
    Label* label = nullptr;
    DrawNode* shapes = nullptr;
    LayerColor* layer = nullptr;
    Scale9Sprite* nine = nullptr;
    ListView* list = nullptr;
    Node* other = nullptr;  // outside the panel
    Label* otherLabel = nullptr;
};

// A test calls build() for a tree whose frames are already recorded, changes it, and lets
// expectFramesAsWalked() draw and compare.
class RetainTest : public enginetest::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        writePng(dir_ / "a.png", {{200, 40, 40, 255}, {40, 200, 40, 128}}, 8);
        writePng(dir_ / "b.png", {{40, 40, 200, 255}}, 12);
        writePng(dir_ / "nine.png", {{90, 90, 90, 255}, {250, 250, 250, 255}, {90, 90, 90, 255}},
                 6);
        director_->setCheckReplays(true);
    }

    Tree build() {
        Tree t;
        t.scene = showEmpty();
        auto panel = Layout::create();
        panel->setContentSize({300, 300});
        panel->setPosition(40, 300);
        panel->setClippingEnabled(true);
        // addChild() takes the ownership and returns a plain pointer to the same node, so the
        // pointer is kept from its result; the local one is empty after the move.
        t.panel = t.scene->addChild(std::move(panel));
        t.group = t.panel->addChild(Node::create());
        t.group->setPosition(20, 20);
        t.inner = t.group->addChild(Node::create());
        t.inner->setPosition(10, 10);
        t.sprite = t.inner->addChild(Sprite::create("a.png"));
        t.sprite->setPosition(30, 30);
        t.label = t.inner->addChild(Label::createWithTTF("12", kFont, 20));
        t.label->setPosition(100, 40);
        auto shapes = DrawNode::create();
        shapes->drawSolidRect({0, 0}, {20, 10}, {10, 120, 200, 255});
        t.shapes = t.group->addChild(std::move(shapes));
        t.shapes->setPosition(150, 150);
        t.layer = t.group->addChild(LayerColor::create({30, 30, 90, 200}, 40, 40));
        t.layer->setPosition(200, 10);
        auto nine = Scale9Sprite::create("nine.png");
        nine->setContentSize({60, 30});
        t.nine = t.group->addChild(std::move(nine));
        t.nine->setPosition(80, 200);
        for (int i = 0; i < 5; ++i) {
            auto s = Sprite::create("b.png");
            s->setPosition(250, 40.0f + 30 * static_cast<float>(i));
            t.group->addChild(std::move(s));
        }
        auto list = ListView::create();
        list->setContentSize({100, 120});
        list->setPosition(360, 300);
        t.list = t.scene->addChild(std::move(list));
        // Eight items of 40 make 320 units in a list 120 high, so the offsets used below (30, 45
        // and 60) are within reach and cut through an item at the edge.
        for (int i = 0; i < 8; ++i) {
            auto item =
                LayerColor::create({static_cast<std::uint8_t>(30 * i), 100, 100, 255}, 100, 40);
            t.list->pushBackCustomItem(std::move(item));
        }
        t.other = t.scene->addChild(Node::create());
        t.other->setPosition(50, 100);
        t.otherLabel = t.other->addChild(Label::createWithTTF("7", kFont, 18));
        for (int i = 0; i < 4; ++i) {
            auto s = Sprite::create("b.png");
            s->setPosition(60.0f + 30 * static_cast<float>(i), 20);
            t.other->addChild(std::move(s));
        }
        // The first frame records the new tree; the second, asked for because nothing changed in
        // between, can already replay it. The change under test then meets records that have been
        // carried over once.
        director_->drawFrame();
        director_->requestRedraw();
        director_->drawFrame();
        return t;
    }

    // A frame after the change, then one after a small change elsewhere (what the first
    // frame replayed is replayed again), then one with no change.
    void expectFramesAsWalked(Tree& t, const std::function<void()>& moreFrames = {}) {
        director_->drawFrame();
        EXPECT_EQ(director_->replayMismatches(), 0) << "the frame after the change";
        // An empty function counts as false, so the single-change cases skip this.
        if (moreFrames) {
            moreFrames();
        }
        // Switches between two texts so that the label really changes: "7" from build() becomes
        // "8".
        t.otherLabel->setString(t.otherLabel->getString() == "7" ? "8" : "7");
        director_->drawFrame();
        EXPECT_EQ(director_->replayMismatches(), 0) << "a change elsewhere after it";
        // "12" becomes "123", or "345" becomes "3453" after the text case. The added digit is also
        // in the glyph set that one of the cases installs.
        t.label->setString(t.label->getString() + "3");
        director_->drawFrame();
        EXPECT_EQ(director_->replayMismatches(), 0) << "a change inside after it";
        director_->requestRedraw();
        director_->drawFrame();
        EXPECT_EQ(director_->replayMismatches(), 0) << "no change";
        // Guards against an empty success: a renderer that replayed nothing would walk the tree
        // twice and never differ.
        EXPECT_GT(director_->getRenderer()->replayedLastFrame(), 0);
    }
};

TEST_F(RetainTest, AReplayedFrameRecordsWhatAWalkRecordsAfterEveryKindOfChange) {
    struct Case {
        const char* what;
        // A std::function and not a plain function pointer, because the last case captures the
        // fixture.
        std::function<void(Tree&)> change;
    };
    const std::vector<Case> cases = {
        {"position deep down", [](Tree& t) { t.sprite->setPosition(35, 31); }},
        {"anchor",
         [](Tree& t) {
             t.sprite->setAnchorPoint({0, 0});
         }},
        {"scale of a parent", [](Tree& t) { t.inner->setScale(1.5f); }},
        {"rotation of a parent", [](Tree& t) { t.group->setRotation(10); }},
        {"content size",
         [](Tree& t) {
             t.layer->setContentSize({50, 20});
         }},
        {"colour",
         [](Tree& t) {
             t.sprite->setColor({255, 0, 0});
         }},
        {"opacity cascading from a parent", [](Tree& t) { t.group->setOpacity(120); }},
        {"colour cascading from a parent",
         [](Tree& t) {
             t.inner->setColor({0, 255, 0});
         }},
        {"cascade turned off",
         [](Tree& t) {
             // The lower opacity comes first: with a fully opaque group, turning the cascade off
             // would leave the children looking the same.
             t.group->setOpacity(100);
             t.group->setCascadeOpacityEnabled(false);
         }},
        {"text", [](Tree& t) { t.label->setString("345"); }},
        {"text colour",
         [](Tree& t) {
             t.label->setTextColor({250, 200, 0, 255});
         }},
        {"outline",
         [](Tree& t) {
             t.label->enableOutline({0, 0, 0, 255}, 2);
         }},
        {"font size", [](Tree& t) { t.label->setFontSize(26); }},
        {"glyph set", [](Tree& t) { t.label->setGlyphSet("0123456789"); }},
        {"alignment",
         [](Tree& t) {
             t.label->setDimensions(80, 40);
             t.label->setVerticalAlignment(TextVAlignment::BOTTOM);
         }},
        {"picture", [](Tree& t) { t.sprite->setTexture("b.png"); }},
        {"flip", [](Tree& t) { t.sprite->setFlippedX(true); }},
        {"part of the texture",
         [](Tree& t) {
             // Starts at x 8, which is the second, half transparent cell of a.png.
             t.sprite->setTextureRect({8, 0, 8, 8});
         }},
        {"nine-slice insets",
         [](Tree& t) {
             t.nine->setCapInsets({2, 2, 2, 2});
         }},
        {"nine-slice size",
         [](Tree& t) {
             t.nine->setContentSize({90, 40});
         }},
        {"shapes added",
         [](Tree& t) {
             t.shapes->drawLine({0, 0}, {30, 30}, {255, 0, 0, 255});
         }},
        {"shapes cleared", [](Tree& t) { t.shapes->clear(); }},
        {"layer colour",
         [](Tree& t) {
             t.layer->setColor({200, 0, 200});
         }},
        {"hidden", [](Tree& t) { t.inner->setVisible(false); }},
        {"z-order", [](Tree& t) { t.sprite->setLocalZOrder(-1); }},
        {"child added",
         [](Tree& t) { t.inner->addChild(Sprite::create("b.png"))->setPosition(5, 5); }},
        {"child removed", [](Tree& t) { t.inner->removeChild(t.sprite); }},
        {"subtree moved under another parent",
         [](Tree& t) { t.other->addChild(t.group->detachChild(t.inner)); }},
        {"clip rectangle",
         [](Tree& t) {
             // With the panel 200 wide, the small pictures at 20 + 250 = 270 fall outside the
             // clip, so this changes what shows and not only the rectangle's numbers.
             t.panel->setContentSize({200, 150});
         }},
        {"clipping off", [](Tree& t) { t.panel->setClippingEnabled(false); }},
        {"clipping panel moved", [](Tree& t) { t.panel->setPosition(20, 280); }},
        {"panel background",
         [](Tree& t) {
             t.panel->setBackGroundColor({20, 20, 20});
         }},
        {"list scrolled", [](Tree& t) { t.list->setScrollOffset(45); }},
        {"layout pass",
         [](Tree& t) {
             t.panel->setLayoutType(Layout::Type::VERTICAL);
             t.panel->setContentSize({300, 320});
         }},
        {"stretched copies off", [this](Tree&) { director_->getRenderer()->setPrescaling(false); }},
    };
    // The tree is new for each case, but the renderer is shared between them. Nothing here turns
    // prescaling on again, so a case placed after the last one would run with it off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree t = build();
        c.change(t);
        expectFramesAsWalked(t);
    }
}

// Changes that take several frames: a hidden subtree shown again (changed while hidden), a
// subtree moved and changed on the way, an action moving a node frame by frame, a list
// scrolled while its items change.
TEST_F(RetainTest, ChangesOverSeveralFramesAreReplayedAsWalked) {
    {
        SCOPED_TRACE("hidden, changed while hidden, shown again");
        Tree t = build();
        t.inner->setVisible(false);
        expectFramesAsWalked(t, [&] {
            // Both changes happen while the subtree is hidden, and a frame is drawn before it is
            // shown again. Showing it must then not bring back what was recorded before it was
            // hidden.
            t.sprite->setPosition(60, 60);
            t.label->setString("99");
            director_->drawFrame();
            t.inner->setVisible(true);
            director_->drawFrame();
        });
    }
    {
        SCOPED_TRACE("moved to another parent, then changed there");
        Tree t = build();
        // The unique pointer from detachChild() goes straight to the new parent, so the node is
        // never destroyed and t.inner stays valid.
        t.other->addChild(t.group->detachChild(t.inner));
        expectFramesAsWalked(t, [&] {
            t.sprite->setColor({0, 0, 255});
            director_->drawFrame();
            // Back under the first parent with a blue sprite: a record kept from its earlier stay
            // there would show the old colour and must not be replayed.
            t.group->addChild(t.other->detachChild(t.inner));
            director_->drawFrame();
        });
    }
    {
        SCOPED_TRACE("an action");
        Tree t = build();
        t.inner->runAction(MoveTo::create(0.5f, {60, 40}));
        expectFramesAsWalked(t, [&] {
            // Ten steps of 0.05 s cover the 0.5 s action, from (10, 10) to (60, 40). Checking
            // inside the loop names the step at which a replay went wrong.
            for (int i = 0; i < 10; ++i) {
                director_->advance(0.05);
                EXPECT_EQ(director_->replayMismatches(), 0) << "step " << i;
            }
        });
    }
    {
        SCOPED_TRACE("a list scrolled while an item changes");
        Tree t = build();
        t.list->setScrollOffset(30);
        expectFramesAsWalked(t, [&] {
            // Item 2 spans 80 to 120 in the list, so it is in view at offset 30 (30 to 150) and
            // still at 60 (60 to 180).
            t.list->getItems()[2]->setColor({255, 255, 0});
            director_->drawFrame();
            t.list->setScrollOffset(60);
            director_->drawFrame();
        });
    }
}

// What a change costs the walk: one label changed, all else is appended from the last frame.
TEST_F(RetainTest, OneChangedLabelIsAllThatIsWalked) {
    Tree t = build();
    Renderer* r = director_->getRenderer();
    t.otherLabel->setString("5");
    director_->drawFrame();
    // The total counts replayed and walked quads together, so the difference is what was walked.
    EXPECT_EQ(r->replayedLastFrame(), r->quadsLastFrame() - 1);
    t.label->setString("345");
    director_->drawFrame();
    // A label is one quad whatever its length: "5" and "345" both leave a difference of exactly
    // one.
    EXPECT_EQ(r->replayedLastFrame(), r->quadsLastFrame() - 1);
    director_->requestRedraw();
    director_->drawFrame();
    EXPECT_EQ(r->replayedLastFrame(), r->quadsLastFrame());
    // The counts show only how much was replayed; this shows that it was the right content.
    EXPECT_EQ(director_->replayMismatches(), 0);
}

}  // namespace
