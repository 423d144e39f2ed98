// Widgets with pictures: a button's state pictures and press zoom, image views, and a list
// view that keeps moving after a fling and then lets the loop sleep.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/Button.h"
#include "engine/ImageView.h"
#include "engine/Label.h"
#include "engine/ListView.h"
#include "engine/Scheduler.h"
#include "engine/Texture.h"

using namespace engine;
using enginetest::writeFile;
using enginetest::writePng;

namespace {

class WidgetTest : public enginetest::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Red normal, green pressed, grey disabled, 20 x 10 pixels each at scale 2.
        writePng(dir_ / "btn.png", {{255, 0, 0, 255}, {0, 255, 0, 255}, {128, 128, 128, 255}}, 20);
        std::string frames;
        const char* names[] = {"btn.png", "btn-pressed.png", "btn-disable.png"};
        for (int i = 0; i < 3; ++i) {
            frames += std::string("<key>") + names[i] + "</key><dict><key>x</key><integer>" +
                      std::to_string(20 * i) +
                      "</integer><key>y</key><integer>0</integer><key>w</key><integer>20</integer>"
                      "<key>h</key><integer>10</integer></dict>";
        }
        // The scale of 2 makes a frame of 20 x 10 pixels count as 10 x 5 units, the size the tests
        // expect. The first frame shares its name with the picture file, so the tests pass PLIST
        // to get the frame.
        writeFile(dir_ / "btn.plist", "<plist><dict><key>frames</key><dict>" + frames +
                                          "</dict><key>metadata</key><dict><key>texture</key>"
                                          "<string>btn.png</string><key>scale</key><real>2</real>"
                                          "</dict></dict></plist>");
        // A failure here ends SetUp() and the test body is not run, so no test meets a null
        // scene_.
        ASSERT_TRUE(director_->getSpriteFrameCache()->addSpriteFramesWithFile("btn.plist"));
        scene_ = showEmpty();
    }
    Scene* scene_ = nullptr;
};

TEST_F(WidgetTest, AButtonShowsThePictureOfItsStateAndShrinksWhileHeld) {
    auto b = Button::create("btn.png", "btn-pressed.png", "btn-disable.png", TextureResType::PLIST);
    b->setPosition(240, 400);
    b->setScale(10);  // 10 x 5 units -> 100 x 50 on screen
    b->setPressedActionEnabled(true);
    // Negative, so the picture shrinks to half: from 100 wide (x 190 to 290) to 50 (215 to 265).
    // The probe at 280 is inside the first and outside the second.
    b->setZoomScale(-0.5f);
    Button* btn = scene_->addChild(std::move(b));
    EXPECT_EQ(btn->getContentSize(), Size(10, 5));
    EXPECT_EQ(btn->getCurrentPictureName(), "btn.png");
    EXPECT_COLOR_NEAR(px(240, 400), 255, 0, 0);
    EXPECT_COLOR_NEAR(px(280, 400), 255, 0, 0);

    director_->handleTouchBegan(0, {240, 400});
    EXPECT_EQ(btn->getCurrentPictureName(), "btn-pressed.png");
    EXPECT_COLOR_NEAR(px(240, 400), 0, 255, 0);
    EXPECT_COLOR_NEAR(px(280, 400), 0, 0, 0);  // half size while held
    director_->handleTouchEnded(0, {240, 400});
    EXPECT_EQ(btn->getCurrentPictureName(), "btn.png");

    btn->setEnabled(false);
    EXPECT_EQ(btn->getCurrentPictureName(), "btn-disable.png");
    EXPECT_COLOR_NEAR(px(240, 400), 128, 128, 128);

    // Without a pressed picture the normal one stays while held.
    Button* plain = scene_->addChild(Button::create("btn.png", "", "", TextureResType::PLIST));
    plain->setPosition(100, 100);
    // The missing pressed picture changes only what is shown; the button still takes the touch and
    // reports itself highlighted.
    director_->handleTouchBegan(0, {100, 100});
    EXPECT_TRUE(plain->isHighlighted());
    EXPECT_EQ(plain->getCurrentPictureName(), "btn.png");
    director_->handleTouchEnded(0, {100, 100});

    // A nine-sliced button keeps its size through its states, pressed and released again.
    auto n = Button::create("btn.png", "btn-pressed.png", "", TextureResType::PLIST);
    n->setScale9Enabled(true);
    // Lets the button keep the size set next instead of taking 10 x 5 from its picture.
    n->ignoreContentAdaptWithSize(false);
    n->setContentSize({120, 60});
    n->setPosition(240, 650);
    Button* nine = scene_->addChild(std::move(n));
    // The second round starts from whatever state the first release left, so a size lost on the
    // way back shows up here.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        director_->handleTouchBegan(0, {240, 650});
        EXPECT_EQ(nine->getCurrentPictureName(), "btn-pressed.png");
        EXPECT_COLOR_NEAR(px(240, 650), 0, 255, 0);
        // The button covers x 180 to 300 and y 620 to 680, so this point is 5 units inside both
        // edges.
        EXPECT_COLOR_NEAR(px(295, 675), 0, 255, 0);  // near the corner: still the whole size
        director_->handleTouchEnded(0, {240, 650});
        EXPECT_EQ(nine->getCurrentPictureName(), "btn.png");
        EXPECT_COLOR_NEAR(px(240, 650), 255, 0, 0);
        EXPECT_COLOR_NEAR(px(295, 675), 255, 0, 0);
    }
}

TEST_F(WidgetTest, ButtonTitleIsDrawnCentredAndReportedInTheTree) {
    auto b = Button::create("btn.png", "", "", TextureResType::PLIST);
    b->setTitleText("Play");
    b->setTitleFontName("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    b->setTitleFontSize(4);
    b->setTitleColor({0, 0, 255});
    Button* btn = scene_->addChild(std::move(b));
    EXPECT_EQ(btn->getTitleText(), "Play");
    EXPECT_EQ(btn->getTitleColor(), Color3B(0, 0, 255));
    Label* title = btn->getTitleRenderer();
    // Half of 10 x 5, in the button's own coordinates.
    EXPECT_EQ(title->getPosition(), Vec2(5, 2.5f));
    EXPECT_EQ(btn->getChildrenCount(), 0u);  // the title is an inner part, not a child
}

TEST_F(WidgetTest, ImageViewsLoadFramesOrFilesAndStretchWhenSized) {
    writePng(dir_ / "blue.png", {{0, 0, 255, 255}}, 4);
    ImageView* fromFile = scene_->addChild(ImageView::create("blue.png"));
    // Loaded from a file with no scale, 4 pixels are 4 units, while the frame below has its 20 x
    // 10 pixels halved.
    EXPECT_EQ(fromFile->getContentSize(), Size(4, 4));
    ImageView* fromFrame = scene_->addChild(ImageView::create("btn.png", TextureResType::PLIST));
    EXPECT_EQ(fromFrame->getContentSize(), Size(10, 5));
    fromFrame->ignoreContentAdaptWithSize(false);
    fromFrame->setContentSize({100, 40});
    fromFrame->setPosition(240, 100);
    // Stretched to 100 x 40 around (240, 100), the view covers x 190 to 290 and y 80 to 120. Both
    // probes lie near an edge that the unstretched 10 x 5 picture would not reach.
    EXPECT_COLOR_NEAR(px(195, 100), 255, 0, 0);
    EXPECT_COLOR_NEAR(px(240, 118), 255, 0, 0);
    // A missing file still gives a usable view, just with no size.
    ImageView* missing = scene_->addChild(ImageView::create("nope.png"));
    EXPECT_EQ(missing->getContentSize(), Size::ZERO);
}

TEST_F(WidgetTest, AFlungListKeepsMovingThenStopsAndTheLoopMaySleepAgain) {
    auto list = ListView::create();
    list->setContentSize({200, 300});
    ListView* lv = scene_->addChild(std::move(list));
    // Thirty items of 50 make 1500 units in a list 300 high, which leaves room for the drag and
    // the fling after it.
    for (int i = 0; i < 30; ++i) {
        auto item = ImageView::create("btn.png", TextureResType::PLIST);
        item->ignoreContentAdaptWithSize(false);
        item->setContentSize({200, 50});
        lv->pushBackCustomItem(std::move(item));
    }
    director_->advance(0);
    // A quick upward flick: 100 units in 0.1 s.
    director_->handleTouchBegan(0, {100, 100});
    // Time passes before each move, so the list can work out a speed: 20 units in 0.02 s, or 1000
    // units a second. The finger then lifts without resting.
    for (int i = 1; i <= 5; ++i) {
        director_->advance(0.02);
        director_->handleTouchMoved(0, {100, 100 + 20.0f * static_cast<float>(i)});
    }
    director_->handleTouchEnded(0, {100, 200});
    float released = lv->getScrollOffset();
    EXPECT_NEAR(released, 100, 1);
    EXPECT_TRUE(lv->isScrolling());
    director_->advance(0.2);
    float later = lv->getScrollOffset();
    EXPECT_GT(later, released + 50);  // still travelling at first
    director_->advance(5);
    EXPECT_FALSE(lv->isScrolling());
    EXPECT_LE(lv->getScrollOffset(), lv->getMaxScroll());
    // A per-frame callback left behind would keep the loop awake, so the list has to drop its own
    // when it stops.
    EXPECT_FALSE(director_->getScheduler()->hasPerFrameCallbacks());

    // A drag that rests before lifting does not fling.
    float before = lv->getScrollOffset();
    director_->handleTouchBegan(0, {100, 200});
    director_->handleTouchMoved(0, {100, 150});
    // Half a second without movement leaves the finger no speed at release; the second that
    // follows the release would reveal a fling.
    director_->advance(0.5);
    director_->handleTouchEnded(0, {100, 150});
    director_->advance(1);
    // The drag goes down by 50, so the offset falls by 50, but not below 0.
    EXPECT_NEAR(lv->getScrollOffset(), std::max(0.0f, before - 50), 1);
}

TEST_F(WidgetTest, OutlineAndShadowWidenTheText) {
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    Label* plain = scene_->addChild(Label::createWithTTF("Hi", font, 20));
    Label* outlined = scene_->addChild(Label::createWithTTF("Hi", font, 20));
    outlined->enableOutline({0, 0, 0, 255}, 2);
    Label* shadowed = scene_->addChild(Label::createWithTTF("Hi", font, 20));
    shadowed->enableShadow({0, 0, 0, 128}, {3, -3});
    // Two units of outline on both sides would add 4; asking for 3 leaves room for rounding.
    EXPECT_GE(outlined->getContentSize().width, plain->getContentSize().width + 3);
    // The shadow falls 3 units below the text; asking for 2 leaves the same room.
    EXPECT_GE(shadowed->getContentSize().height, plain->getContentSize().height + 2);
    director_->drawFrame();  // both draw without trouble
}

}  // namespace
