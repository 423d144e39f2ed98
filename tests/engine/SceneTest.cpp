// Scene replacement and slide transitions: the order of enter, entered and exit, input held
// back during a slide, switches asked for from inside the old scene, push and pop.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/Button.h"
#include "engine/DrawNode.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// A scene that writes its lifecycle steps into a shared log.
class LoggingScene : public Scene {
  public:
    LoggingScene(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    void onEnter() override {
        Scene::onEnter();
        log_.push_back(name_ + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log_.push_back(name_ + ":entered");
    }
    void onExit() override {
        // Logged before the base call, the reverse of the enter steps, so whatever leaving sets
        // off in the base class comes after this entry.
        log_.push_back(name_ + ":exit");
        Scene::onExit();
    }
    // Marks destruction, not just the exit, so a test can see when a scene is let go.
    ~LoggingScene() override { log_.push_back(name_ + ":gone"); }

  private:
    std::string name_;
    // Must outlive the scenes, since the destructor still writes to it.
    Log& log_;
};

class SceneTest : public enginetest::HeadlessTest {
  protected:
    std::unique_ptr<LoggingScene> make(const std::string& name) {
        return std::make_unique<LoggingScene>(name, log_);
    }
    Log log_;
};

TEST_F(SceneTest, ReplaceHappensAtTheNextFrameAndReleasesTheOldScene) {
    show(make("a"));
    EXPECT_EQ(log_, (Log{"a:enter", "a:entered"}));
    log_.clear();
    director_->replaceScene(make("b"));
    EXPECT_TRUE(log_.empty());  // not before the next frame
    director_->advance(0);
    // The old scene exits before the new one enters but is destroyed last, once the new one is
    // fully in place.
    EXPECT_EQ(log_, (Log{"a:exit", "b:enter", "b:entered", "a:gone"}));
}

TEST_F(SceneTest, SlideTransitionEntersAtOnceAndReportsEnteredWhenTheSlideEnds) {
    struct Case {
        bool fromLeft;
        // The scene starts a full width of 480 off the screen, left or right, and ends at 0.
        float startX;
    };
    for (const Case c : {Case{true, -480}, Case{false, 480}}) {
        log_.clear();
        show(make("old"));
        // Drops the lines from showing "old", which in the second round include the first round's
        // "new" leaving.
        log_.clear();
        auto in = make("new");
        Scene* raw = in.get();
        if (c.fromLeft) {
            director_->replaceScene(TransitionSlideInL::create(0.5f, std::move(in)));
        } else {
            director_->replaceScene(TransitionSlideInR::create(0.5f, std::move(in)));
        }
        director_->advance(0);
        // The old scene has not exited yet: both scenes stay live until the slide ends.
        EXPECT_EQ(log_, (Log{"new:enter"}));
        EXPECT_TRUE(director_->isTransitionRunning());
        EXPECT_EQ(director_->getContentScene(), raw);
        EXPECT_FLOAT_EQ(raw->getPositionX(), c.startX);
        director_->advance(0.25);
        // Halfway through the 0.5 s the scene is near half its start, -240 or 240; the margin of
        // 10 allows for the frame steps.
        EXPECT_NEAR(raw->getPositionX(), c.startX / 2, 10);
        EXPECT_EQ(log_, (Log{"new:enter"}));
        director_->advance(0.3);
        EXPECT_EQ(log_, (Log{"new:enter", "old:exit", "new:entered", "old:gone"}));
        EXPECT_FALSE(director_->isTransitionRunning());
        EXPECT_EQ(director_->getRunningScene(), raw);
        EXPECT_FLOAT_EQ(raw->getPositionX(), 0);
    }
}

TEST_F(SceneTest, NodesAddedWhileASceneSlidesInAreEnteredOnceWhenTheSlideEnds) {
    show(make("old"));
    auto in = make("new");
    Scene* raw = in.get();
    int entered = 0;
    // Runs when the slide begins, so the child joins a scene that has entered but not yet finished
    // its transition. It captures raw because the unique pointer has been moved away by then.
    in->setOnEnterCallback([&] {
        auto child = Node::create();
        child->setOnEnterTransitionDidFinishCallback([&] { ++entered; });
        raw->addChild(std::move(child));
    });
    director_->replaceScene(TransitionSlideInL::create(0.5f, std::move(in)));
    director_->advance(0.25);
    EXPECT_EQ(entered, 0);
    director_->advance(0.5);
    // Exactly one: the child must not be told both by addChild() and by the scene's own finish.
    EXPECT_EQ(entered, 1);
    // Added after the scene has entered: entered at once.
    auto late = Node::create();
    late->setOnEnterTransitionDidFinishCallback([&] { ++entered; });
    raw->addChild(std::move(late));
    EXPECT_EQ(entered, 2);
}

TEST_F(SceneTest, TouchesAreHeldBackDuringASlide) {
    show(make("old"));
    auto in = make("new");
    int clicks = 0;
    auto b = Button::create();
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize({480, 800});
    b->setPosition(240, 400);
    b->addClickEventListener([&](Node*) { ++clicks; });
    in->addChild(std::move(b));
    director_->replaceScene(TransitionSlideInR::create(0.5f, std::move(in)));
    director_->advance(0.1);
    EXPECT_FALSE(director_->handleTouchBegan(0, {240, 400}));
    // The end of a refused touch must not count as a click either; the single click expected below
    // comes from the second touch alone.
    director_->handleTouchEnded(0, {240, 400});
    director_->advance(0.5);
    director_->handleTouchBegan(0, {240, 400});
    director_->handleTouchEnded(0, {240, 400});
    EXPECT_EQ(clicks, 1);
}

TEST_F(SceneTest, AButtonOfTheOldSceneMayReplaceItAndASwitchDuringASlideWaits) {
    auto a = make("a");
    auto b = Button::create();
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize({100, 100});
    b->setPosition(50, 50);
    // The listener belongs to the scene it replaces. Since the switch waits for the next frame,
    // the button still exists when the listener returns.
    b->addClickEventListener(
        [this](Node*) { director_->replaceScene(TransitionSlideInR::create(0.5f, make("b"))); });
    a->addChild(std::move(b));
    show(std::move(a));
    director_->handleTouchBegan(0, {50, 50});
    director_->handleTouchEnded(0, {50, 50});
    director_->advance(0.1);
    // Asked for while "b" slides in: happens after the slide.
    director_->replaceScene(make("c"));
    director_->advance(0.1);
    EXPECT_TRUE(director_->isTransitionRunning());
    // The slide lasts 0.5 s and about 0.7 s have passed after this, which leaves time for the
    // waiting switch to "c" as well.
    director_->advance(0.5);
    EXPECT_FALSE(director_->isTransitionRunning());
    EXPECT_EQ(log_.back(), "b:gone");
    EXPECT_NE(std::find(log_.begin(), log_.end(), "c:entered"), log_.end());
}

TEST_F(SceneTest, PushAndPopKeepTheSceneUnderneath) {
    show(make("base"));
    director_->pushScene(make("top"));
    director_->advance(0);
    // Drops the lines of the push, so "base:enter" below is the second entry of the same object.
    log_.clear();
    director_->popScene();
    director_->advance(0);
    EXPECT_EQ(log_, (Log{"top:exit", "base:enter", "base:entered", "top:gone"}));
}

TEST_F(SceneTest, NodesAddedToARunningSceneEnterAndChangingChildrenInCallbacksIsSafe) {
    Scene* s = show(make("s"));
    // A child whose enter call-back removes a sibling and adds another.
    auto first = Node::create();
    Node* victim = s->addChild(Node::create(), 0, "victim");
    (void)victim;
    // Because the scene is running, addChild() calls this before it returns, so the scene's
    // children change while that call is still under way.
    first->setOnEnterCallback([s] {
        s->removeChildByName("victim");
        s->addChild(Node::create(), 0, "late");
    });
    Node* f = s->addChild(std::move(first));
    EXPECT_TRUE(f->isRunning());
    EXPECT_EQ(s->getChildByName("victim"), nullptr);
    ASSERT_NE(s->getChildByName("late"), nullptr);
    EXPECT_TRUE(s->getChildByName("late")->isRunning());
    director_->replaceScene(make("next"));
    director_->advance(0);  // the whole old tree exits and goes without trouble
}

TEST_F(SceneTest, HandlesKnowWhenTheirNodeIsGone) {
    Scene* s = showEmpty();
    Node* n = s->addChild(Node::create());
    // The handle does not keep the node alive; it turns to null when the node is destroyed, where
    // the plain pointer would dangle.
    Handle<Node> h(n);
    EXPECT_EQ(h.get(), n);
    n->removeFromParent();
    EXPECT_EQ(s->getChildrenCount(), 0u);  // out of the tree at once,
    EXPECT_FALSE(h.expired());             // alive until the current event is over
    director_->drainReleased();
    EXPECT_TRUE(h.expired());
    EXPECT_EQ(h.get(), nullptr);
}

}  // namespace
