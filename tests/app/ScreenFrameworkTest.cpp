// Screen framework: CommonLayout justification, screen fitting, event binding, custom buttons.
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/files/FileUtils.h"
#include "gui/common/EventListenerManager.h"
#include "gui/common/LayoutScreen.h"
#include "gui/common/Navigator.h"
#include "modules/UiUtil.h"
#include "util/SudokuUtils.h"
#include "views/CommonLayout.h"
#include "views/CustomButton.h"

namespace {

// The node comes back without a parent, owned by the caller until addChild takes it. One factor
// scales both sides, so a 200 x 40 node at 0.5 covers 100 x 20.
std::unique_ptr<engine::Node> sized(float w, float h, float scale = 1) {
    auto n = engine::Node::create();
    n->setContentSize({w, h});
    n->setScale(scale);
    return n;
}

// Margins named by the layout's direction instead of by side, so that one table can hold vertical
// and horizontal cases: lead lies before the child along the direction, cross lies across it.
struct Margins {
    float lead, cross;
};

// Builds a fresh layout for each call, justifies it and reads the result back from the margins of
// its children, in child order. The children go in with size and scale alone, so a margin found
// afterwards was not put there by this helper.
std::vector<Margins> justify(engine::Layout::Type type, engine::Size size,
                             std::vector<std::array<float, 3>> children, int j, int a) {
    auto layout = CommonLayout::create();
    layout->setLayoutType(type);
    layout->setContentSize(size);
    for (auto [w, h, s] : children) {
        layout->addChild(sized(w, h, s));
    }
    layout->justifyChildren(j, a);
    std::vector<Margins> out;
    // Top is the leading side of a vertical layout. Any other type, ABSOLUTE included, reads left
    // as the leading side.
    bool vertical = type == engine::Layout::Type::VERTICAL;
    for (engine::Node* c : layout->getChildren()) {
        const engine::Margin& m = c->getLayoutMargin();
        out.push_back(vertical ? Margins{m.top, m.left} : Margins{m.left, m.top});
        // Spacing is expressed through the top and left margins alone. A gap that was also written
        // to the right or bottom would be counted twice between neighbours.
        EXPECT_EQ(m.right, 0);
        EXPECT_EQ(m.bottom, 0);
    }
    return out;
}

// In the vertical rows with three children, 400 - 3 x 100 leaves 100 free. EVEN splits it into 4
// gaps of 25, BETWEEN into 2 gaps of 50 after a first margin of 0, and CENTER puts half of it, 50,
// before the first child. Across, a child 100 wide in 300 gets 0 at the start, 100 in the center
// and 200 at the end. In the scaled row the children take 100 + 100 of 500, so EVEN gives 300 / 3
// = 100, and across (100 - 40) / 2 = 30 and (100 - 20) / 2 = 40.
TEST(CommonLayoutJustify, MarginsTable) {
    using T = engine::Layout::Type;
    struct Case {
        const char* what;
        T type;
        engine::Size size;
        std::vector<std::array<float, 3>> children;  // w, h, scale
        int justify, align;
        // Both lists need one entry per child, in child order, because the loop below reads them
        // with the same index.
        std::vector<float> lead, cross;
    } cases[] = {
        {"even",
         T::VERTICAL,
         {300, 400},
         {{100, 100, 1}, {100, 100, 1}, {100, 100, 1}},
         CommonLayout::JUSTIFY_EVEN,
         CommonLayout::ALIGN_CENTER,
         {25, 25, 25},
         {100, 100, 100}},
        {"between",
         T::VERTICAL,
         {300, 400},
         {{100, 100, 1}, {100, 100, 1}, {100, 100, 1}},
         CommonLayout::JUSTIFY_BETWEEN,
         CommonLayout::ALIGN_END,
         {0, 50, 50},
         {200, 200, 200}},
        {"center",
         T::VERTICAL,
         {300, 400},
         {{100, 100, 1}, {100, 100, 1}, {100, 100, 1}},
         CommonLayout::JUSTIFY_CENTER,
         CommonLayout::ALIGN_START,
         {50, 0, 0},
         {0, 0, 0}},
        // INSET: first 0.1 L = 40; others F/(n+1) + F/(n+1)/2 - (e0/2 + 0.1 L) = 25 - 77.5.
        {"inset",
         T::VERTICAL,
         {300, 400},
         {{100, 100, 1}, {100, 100, 1}, {100, 100, 1}},
         CommonLayout::JUSTIFY_INSET,
         CommonLayout::ALIGN_CENTER,
         {40, -52.5f, -52.5f},
         {100, 100, 100}},
        {"between, one child",
         T::VERTICAL,
         {300, 400},
         {{100, 100, 1}},
         CommonLayout::JUSTIFY_BETWEEN,
         CommonLayout::ALIGN_CENTER,
         {0},
         {100}},
        {"unknown values",
         T::VERTICAL,
         {300, 400},
         {{100, 100, 1}, {100, 100, 1}},
         9,
         9,
         {0, 0},
         {0, 0}},
        // Scaled extents count, margins do not; across uses each child's own extent.
        {"horizontal, scaled",
         T::HORIZONTAL,
         {500, 100},
         {{100, 40, 1}, {200, 40, 0.5f}},
         CommonLayout::JUSTIFY_EVEN,
         CommonLayout::ALIGN_CENTER,
         {100, 100},
         {30, 40}},
        {"absolute: all zero",
         T::ABSOLUTE,
         {500, 100},
         {{100, 40, 1}},
         CommonLayout::JUSTIFY_CENTER,
         CommonLayout::ALIGN_END,
         {0},
         {0}},
    };
    for (const Case& c : cases) {
        // All rows share the same expectations, so the trace is what names the failing row in the
        // output.
        SCOPED_TRACE(c.what);
        auto got = justify(c.type, c.size, c.children, c.justify, c.align);
        // Has to stop the test on a mismatch, since the loop would otherwise index past the end of
        // the expected values.
        ASSERT_EQ(got.size(), c.lead.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].lead, c.lead[i]) << "child " << i;
            EXPECT_FLOAT_EQ(got[i].cross, c.cross[i]) << "child " << i;
        }
    }
}

// The layout's direction decides which extents are added up and which are compared. The children
// cover 200 x 100 and 120 x 30 after scaling: vertical gives max(200, 120) by 100 + 30, horizontal
// gives 200 + 120 by max(100, 30), and an absolute layout reports nothing.
TEST(CommonLayoutJustify, ChildrenSizeAndEmptyLayout) {
    auto layout = CommonLayout::create();
    layout->setLayoutType(engine::Layout::Type::VERTICAL);
    layout->setContentSize({300, 400});
    layout->justifyChildren(CommonLayout::JUSTIFY_EVEN, CommonLayout::ALIGN_CENTER);  // no-op
    layout->addChild(sized(100, 50, 2));
    layout->addChild(sized(120, 30));
    // Set to show that margins stay out of the sum. With them counted, the vertical height would
    // be 150 instead of 130.
    layout->getChildren()[0]->setLayoutMargin({10, 10, 10, 10});
    EXPECT_EQ(layout->getChildrenSize(), engine::Size(200, 130));
    layout->setLayoutType(engine::Layout::Type::HORIZONTAL);
    EXPECT_EQ(layout->getChildrenSize(), engine::Size(320, 100));
    layout->setLayoutType(engine::Layout::Type::ABSOLUTE);
    EXPECT_EQ(layout->getChildrenSize(), engine::Size(0, 0));
}

TEST(ScreenFitting, ScaleFactorChosenAtStart) {
    struct Case {
        float w, h;
        int factor;
    } cases[] = {{1080, 1920, 2}, {1536, 2048, 1}, {480, 1000, 0}, {768, 1280, 0},
                 {480, 800, 0},   {960, 1600, 0},  {800, 480, 1},  {1080, 2160, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(AppDelegate::chooseScaleFactor({c.w, c.h}), c.factor) << c.w << "x" << c.h;
    }
}

// The same screen goes through the calls one after another without a reset, so each check sees the
// scales left by the earlier calls. The order of the calls is therefore part of the test.
TEST(ScreenFitting, ChildScalesUndoTheStretch) {
    auto screen = engine::Node::create();
    for (const char* name : {"btnPlay", "titleNode", "bkg", "bkgInfoSlider", "sprMainMenuTitle"}) {
        auto child = engine::Node::create();
        child->setName(name);
        // Two unequal scales, neither of them 1, tell the axes apart and tell replacing from
        // multiplying: a replaced vertical scale becomes 0.833, a multiplied one would be 2.5.
        child->setScale(2, 3);
        screen->addChild(std::move(child));
    }
    auto scales = [&](const char* name) {
        engine::Node* n = screen->getChildByName(name);
        return std::pair{n->getScaleX(), n->getScaleY()};
    };
    using P = std::pair<float, float>;

    SudokuUtils::scaleFactor(screen.get(), {480, 800});  // the design shape: nothing
    EXPECT_EQ(scales("btnPlay"), (P{2, 3}));

    SudokuUtils::scaleFactor(screen.get(), {1080, 2160});  // taller: 800 / (2 × 480)
    EXPECT_FLOAT_EQ(scales("btnPlay").second, 800.0f / 960.0f);
    EXPECT_EQ(scales("btnPlay").first, 2) << "only the vertical scale is replaced";
    EXPECT_EQ(scales("titleNode"), (P{2, 3}));
    EXPECT_EQ(scales("bkgInfoSlider"), (P{2, 3}));
    EXPECT_EQ(scales("bkg"), (P{2, 3}));

    SudokuUtils::scaleFactor(screen.get(), {1536, 2048});  // wider: 480 / (0.75 × 800)
    EXPECT_FLOAT_EQ(scales("titleNode").first, 0.8f) << "titleNode is kept only vertically";
    EXPECT_FLOAT_EQ(scales("bkgInfoSlider").first, 0.8f);
    EXPECT_FLOAT_EQ(scales("btnPlay").first, 0.8f);
    EXPECT_EQ(scales("bkg"), (P{2, 3}));
    EXPECT_EQ(scales("sprMainMenuTitle"), (P{2, 3}));

    // Unlike the start sequence, a 480-wide frame is not special here.
    SudokuUtils::scaleFactor(screen.get(), {480, 960});
    EXPECT_FLOAT_EQ(scales("btnPlay").second, 800.0f / 960.0f);
}

// A screen with two named events.
struct EventScreen : engine::Node, gui::EventListenerManager {
    // Keeps the order in which the handlers ran, which the tests compare as well as the content.
    std::vector<std::string> heard;
    // Makes new bindings on every call. The handlers hold this, so the screen has to stay at its
    // address and outlive the listeners made from them.
    std::vector<gui::EventBinding> events() {
        // The letter tells which handler ran and the rest tells which event it was given, so an
        // event sent to the wrong handler shows up as, say, "A:EVENT_B".
        return {{"EVENT_A",
                 [this](engine::EventCustom* e) { heard.push_back("A:" + e->getEventName()); }},
                {"EVENT_B",
                 [this](engine::EventCustom* e) { heard.push_back("B:" + e->getEventName()); }}};
    }
};

// Each test gets a director of its own without a window. The test body's locals are destroyed
// before TearDown ends the director, so nothing local may still be in use by it at that point.
struct HeadlessDirector : ::testing::Test {
    std::unique_ptr<engine::Director> director;
    void SetUp() override {
        engine::DirectorOptions o;
        o.headless = true;
        director = std::make_unique<engine::Director>(o);
        // A fatal failure in SetUp keeps the test body from running, so the tests use the director
        // without checking it again.
        ASSERT_TRUE(director->isValid());
    }
    void TearDown() override { director.reset(); }
    // Hands the scene over to the director and steps one frame before asking what is running. The
    // result is a plain pointer; the director's side keeps the ownership.
    engine::Scene* show(std::unique_ptr<engine::Scene> scene) {
        director->runWithScene(std::move(scene));
        director->advance(1.0 / 60);
        return director->getRunningScene();
    }
};

TEST_F(HeadlessDirector, EventsReachHandlersOnlyWhileTheScreenRuns) {
    engine::EventDispatcher& events = *director->getEventDispatcher();
    auto scene = engine::Scene::create();
    // The scene owns the screen from here on. The plain pointer stays good when the scene itself
    // is moved into show, because the node does not change its address.
    EventScreen* screen = scene->addChild(std::make_unique<EventScreen>());
    screen->initListeners(screen, screen->events());
    // This event is dropped, not kept for later: the exact list expected after show holds nothing
    // from it.
    events.dispatchCustomEvent("EVENT_A");
    EXPECT_TRUE(screen->heard.empty()) << "not part of the running scene yet";

    show(std::move(scene));
    events.dispatchCustomEvent("EVENT_B");
    events.dispatchCustomEvent("EVENT_A");
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"B:EVENT_B", "A:EVENT_A"}));

    // The screen may be gone after this call, so the check below asks the dispatcher and does not
    // touch the pointer again.
    screen->removeFromParent();
    director->advance(1.0 / 60);
    EXPECT_EQ(events.listenerCount("EVENT_A"), 0u) << "listeners go away with the screen";
}

TEST_F(HeadlessDirector, BindingEventsAgainReplacesTheEarlierListeners) {
    EventScreen screen;
    // This screen never joins a scene, and the dispatcher is passed in by hand. The earlier test
    // leaves that argument out.
    screen.initListeners(&screen, screen.events(), director->getEventDispatcher());
    EXPECT_EQ(screen.listenerCount(), 2u);
    screen.initListeners(&screen, screen.events(), director->getEventDispatcher());
    // Counted at the dispatcher and not at the screen, so an old listener that the screen had
    // merely forgotten would show here as a count of 2.
    EXPECT_EQ(director->getEventDispatcher()->listenerCount("EVENT_A"), 1u) << "no duplicates";
    EXPECT_EQ(screen.eventNames(), (std::vector<std::string>{"EVENT_A", "EVENT_B"}));
}

TEST_F(HeadlessDirector, NavigatorOpensAScreenByIdOncePerVisit) {
    gui::Navigator& nav = gui::navigator();
    // Has to come before the add below, which gives this id a maker.
    EXPECT_EQ(nav.make(gui::ScreenId::Stats), nullptr) << "no such screen in this game";
    int made = 0;
    nav.add(gui::ScreenId::Stats, [&made](const gui::ScreenArgs& args) {
        ++made;
        auto scene = engine::Scene::create();
        // Writes the argument into a node name, so that finding "pack3" later proves that
        // packNumber travelled through leaveOnce into the maker.
        scene->addChild(engine::Node::create())->setName("pack" + std::to_string(args.packNumber));
        return scene;
    });
    // Belongs to the caller and stands for one visit. Both calls get the same flag, and that is
    // how the second one knows that the change is already under way.
    bool leaving = false;
    gui::ScreenArgs args;
    args.packNumber = 3;
    EXPECT_TRUE(gui::leaveOnce(leaving, gui::ScreenId::Stats, gui::Slide::None, 0, args));
    EXPECT_FALSE(gui::leaveOnce(leaving, gui::ScreenId::Stats, gui::Slide::None, 0, args))
        << "a second press during the change opens nothing";
    director->advance(1.0 / 60);
    EXPECT_EQ(made, 1);
    ASSERT_NE(director->getRunningScene(), nullptr);
    EXPECT_NE(director->getRunningScene()->getChildByName("pack3"), nullptr);
}

struct Owner {
    int presses = 0;
    void pressed(engine::Node*) { ++presses; }
};

TEST_F(HeadlessDirector, CustomButtonCallsItsOwnerOnlyForAPressLiftedInside) {
    Owner owner;
    auto scene = engine::Scene::create();
    // Empty picture names leave the button with its title alone. The owner and its member function
    // together form the callback, so the owner must live as long as the button can be pressed.
    auto* button = modules::UiUtil::addButton<Owner>(scene.get(), "", "", &owner, &Owner::pressed,
                                                     {240, 400}, "Go", 20, "Noteworthy-Bold.ttf",
                                                     engine::Color3B::BLACK, modules::TEXTURE_FILE);
    ASSERT_NE(button, nullptr);
    // With no picture named, the size is set by hand to give the touches below a known area to
    // hit.
    button->setContentSize({100, 60});
    EXPECT_FLOAT_EQ(button->getZoomScale(), -0.05f);
    EXPECT_TRUE(button->isPressedActionEnabled());
    show(std::move(scene));

    // The lift is 5 units away from the press in both directions and still counts: what matters is
    // that it ends inside the button, not on the same point.
    director->handleTouchBegan(1, {240, 400});
    director->handleTouchEnded(1, {245, 405});
    EXPECT_EQ(owner.presses, 1);

    director->handleTouchBegan(2, {240, 400});
    director->handleTouchEnded(2, {20, 20});  // lifted outside: cancelled
    EXPECT_EQ(owner.presses, 1);

    // An empty callback is allowed. The press that follows lands inside as the first one did, and
    // the count stays at 1.
    button->setCallback(views::CustomButton<Owner>::Callback{});
    director->handleTouchBegan(3, {240, 400});
    director->handleTouchEnded(3, {240, 400});
    EXPECT_EQ(owner.presses, 1);
}

TEST_F(HeadlessDirector, SlideTransitionsReplaceTheSceneOverHalfASecond) {
    struct Case {
        void (*slide)(std::unique_ptr<engine::Scene>);
        const char* type;
    } cases[] = {{&SudokuUtils::transitionFromRight, "TransitionSlideInR"},
                 {&SudokuUtils::transitionFromLeft, "TransitionSlideInL"}};
    // A slide needs a scene to move away from. In the second round that is the "next" scene of the
    // first.
    show(engine::Scene::create());
    for (const Case& c : cases) {
        auto next = engine::Scene::create();
        next->setName("next");
        c.slide(std::move(next));
        director->advance(1.0 / 60);
        engine::Scene* running = director->getRunningScene();
        // Guards the cast below, which is unchecked and valid only for a transition.
        ASSERT_TRUE(running->isTransition());
        EXPECT_STREQ(running->getTypeName(), c.type);
        EXPECT_FLOAT_EQ(static_cast<engine::TransitionScene*>(running)->getDuration(), 0.5f);
        // Together with the frame above this passes the 0.5 seconds, so the transition has given
        // way to the new scene. The running pointer from before must not be used after it.
        director->advance(0.6);
        EXPECT_EQ(director->getRunningScene()->getName(), "next");
    }
}

TEST_F(HeadlessDirector, WidgetHelpersPlaceWhatTheyMake) {
    engine::FileUtils files{{std::filesystem::path(SUDOKU_SOURCE_ROOT) / "res"}};
    director->setFileSource(&files);
    // The frames have to be loaded before the helpers below can find "spr-block.png" by its frame
    // name.
    ASSERT_TRUE(director->getSpriteFrameCache()->addSpriteFramesWithFile("Sudoku_Tiles.plist"));
    auto parent = engine::Node::create();
    using modules::UiUtil;

    auto* text = UiUtil::addText(parent.get(), "Player", {12, 34}, 20, "Noteworthy-Bold.ttf",
                                 {1, 2, 3, 4}, engine::TextHAlignment::RIGHT);
    EXPECT_EQ(text->getString(), "Player");
    EXPECT_EQ(text->getPosition(), engine::Vec2(12, 34));
    EXPECT_EQ(text->getTextColor(), engine::Color4B(1, 2, 3, 4));
    EXPECT_EQ(text->getHorizontalAlignment(), engine::TextHAlignment::RIGHT);
    EXPECT_EQ(text->getParent(), parent.get());

    auto* bg = UiUtil::addBgNode(parent.get(), "BG-gradient.jpg", {300, 200});
    EXPECT_EQ(bg->getContentSize(), engine::Size(300, 200));
    // The background is placed at half its size, 300 / 2 and 200 / 2, so a centered node fills the
    // area from the origin.
    EXPECT_EQ(bg->getPosition(), engine::Vec2(150, 100));

    // The banner's text sits at the factor of the sprite's own size.
    auto* banner = UiUtil::addBanner(parent.get(), "spr-block.png", {100, 100}, "Hi", {0.25f, 0.5f},
                                     14, "Noteworthy-Bold.ttf", {0, 0, 0, 255});
    engine::Size frame = banner->getContentSize();
    // With an empty frame the expected label position would be 0, 0 whatever the factors were, and
    // the check below would prove nothing.
    ASSERT_GT(frame.width, 0);
    ASSERT_EQ(banner->getChildrenCount(), 1u);
    auto* label = dynamic_cast<engine::Label*>(banner->getChildren()[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getPosition(), engine::Vec2(0.25f * frame.width, 0.5f * frame.height));
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::LEFT);

    auto* image =
        UiUtil::addImageView(parent.get(), "spr-block.png", {5, 6}, modules::TEXTURE_FRAME);
    EXPECT_EQ(image->getPictureName(), "spr-block.png");
    EXPECT_EQ(image->getPosition(), engine::Vec2(5, 6));

    auto* layout =
        UiUtil::addCommonLayout(parent.get(), {200, 100}, engine::Layout::Type::HORIZONTAL);
    EXPECT_EQ(layout->getLayoutType(), engine::Layout::Type::HORIZONTAL);
    EXPECT_EQ(layout->getContentSize(), engine::Size(200, 100));

    // Buttons: pictures only when named; with no parent nothing would own the widget.
    Owner owner;
    auto* plain = UiUtil::addButton<Owner>(parent.get(), "spr-block.png", "", &owner,
                                           &Owner::pressed, {0, 0}, "", 12, "Arial.ttf",
                                           engine::Color3B::BLACK, modules::TEXTURE_FRAME);
    EXPECT_EQ(plain->getNormalPictureName(), "spr-block.png");
    EXPECT_EQ(plain->getDisabledPictureName(), "");
    EXPECT_EQ(UiUtil::addButton<Owner>(nullptr, "", "", &owner, &Owner::pressed, {0, 0}, "", 12,
                                       "Arial.ttf", engine::Color3B::BLACK, modules::TEXTURE_FILE),
              nullptr);
    // Text, background, banner, image, layout and the one button. The banner's label is a child of
    // the banner, and the button refused for want of a parent adds nothing.
    EXPECT_EQ(parent->getChildrenCount(), 6u);
    // The file source is a local that ends with this body, while the director lives on until
    // TearDown, so the director has to let go of it first.
    director->setFileSource(nullptr);
}

// The whole name has to match: "btnPlayX" finds nothing although it begins with a known name. The
// result tells whether a callback ran, and a null node counts as not handled.
TEST(ButtonMap, DispatchesByNodeName) {
    gui::ButtonCallbackMap map;
    std::vector<std::string> calls;
    map.fill({{"btnPlay", [&](engine::Node*) { calls.push_back("play"); }},
              {"btnBack", [&](engine::Node*) { calls.push_back("back"); }}});
    auto node = engine::Node::create();
    node->setName("btnBack");
    EXPECT_TRUE(map.dispatch(node.get()));
    node->setName("btnPlayX");
    EXPECT_FALSE(map.dispatch(node.get()));
    EXPECT_FALSE(map.dispatch(nullptr));
    EXPECT_EQ(calls, (std::vector<std::string>{"back"}));
}

}  // namespace
