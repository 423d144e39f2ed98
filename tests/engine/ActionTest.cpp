// Actions on the virtual clock: timings, composition, repeat, reverse, easing, and what
// happens when the target goes away.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineTestSupport.h"
#include "engine/Action.h"

using namespace engine;

namespace {

// Each test starts from an empty scene holding one plain node, and moves time only through
// director_->advance, so results depend on the virtual clock and not on real time.
class ActionTest : public enginetest::HeadlessTest {
  protected:
    void SetUp() override {
        // The base set-up has to run first, because the lines below already use director_.
        HeadlessTest::SetUp();
        // The frame length is fixed because the tolerances in the tests below are set against it:
        // 1.5 / 60 further down means one and a half frames.
        director_->setAnimationInterval(1.0 / 60);
        scene_ = showEmpty();
        node_ = scene_->addChild(Node::create());
    }
    // Both are plain pointers that don't own anything: addChild takes the node over and hands back
    // its address, so node_ is valid only while the node stays in the tree.
    Scene* scene_ = nullptr;
    Node* node_ = nullptr;
};

TEST_F(ActionTest, MoveToReachesItsTargetExactlyAtTheEnd) {
    node_->runAction(MoveTo::create(1.0f, {100, 50}));
    director_->advance(0.5);
    // At 100 units a second a frame covers about 1.7 units, so a tolerance of 1 puts the node
    // within a frame of the midpoint.
    EXPECT_NEAR(node_->getPositionX(), 50, 1.0);
    EXPECT_NEAR(node_->getPositionY(), 25, 0.5);
    director_->advance(0.5);
    // Compared exactly: the last step has to land on the target itself, not on a sum of frame
    // steps that is merely close.
    EXPECT_EQ(node_->getPosition(), Vec2(100, 50));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

// Two spins on one node, the second started halfway through the first (a cell of two
// completed sets): with relative rotations the node ends tilted; a spin to an absolute
// angle ends level whatever angle it starts from.
TEST_F(ActionTest, SpinEndsExactlyAtItsAngleFromAnyStart) {
    for (float start : {0.0f, 90.0f, 180.0f, 359.5f, -45.0f, 720.0f}) {
        node_->setRotation(start);
        node_->runAction(RotateTo::spin(0.8f, 0, 1));
        director_->advance(0.4);
        // The first spin still has 0.4 s to go, so for that time two actions write the same
        // rotation. The second ends last, and the 1.0 s advance outlasts both.
        node_->runAction(RotateTo::spin(0.8f, 0, 1));
        director_->advance(1.0);
        EXPECT_EQ(node_->getRotation(), 0) << "from " << start;
        EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    }
    // From level it makes one whole turn: halfway it is upside down.
    node_->runAction(RotateTo::spin(1.0f, 0, 1));
    director_->advance(0.5);
    EXPECT_NEAR(node_->getRotation(), 180, 1.0);
    director_->advance(0.6);
    // The angle has to read 0 and not 360, since the spin finishes on the absolute angle it was
    // given.
    EXPECT_EQ(node_->getRotation(), 0);
}

TEST_F(ActionTest, ByActionsAddToTheStateAtTheirStart) {
    // make builds the action only when its row is run, and read turns whichever property it
    // changes into a float, so one loop can check them all.
    struct Case {
        const char* what;
        std::function<std::unique_ptr<Action>()> make;
        std::function<float()> read;
        float expected;
    };
    // The starting values are chosen so that adding or multiplying shows: 10 + 5 = 15, 2 * 1.5 = 3
    // and 30 + 90 = 120. An action that ignored the starting state would miss these.
    node_->setPosition(10, 0);
    node_->setScale(2);
    node_->setRotation(30);
    node_->setOpacity(200);
    // The rows share one node, so their order matters: FadeOut leaves the opacity at 0, which
    // gives FadeIn its full range to climb to 255.
    const Case cases[] = {
        {"MoveBy",
         [] {
             return MoveBy::create(0.2f, {5, 0});
         },
         [this] { return node_->getPositionX(); }, 15},
        {"ScaleBy", [] { return ScaleBy::create(0.2f, 1.5f); },
         [this] { return node_->getScale(); }, 3},
        {"RotateBy", [] { return RotateBy::create(0.2f, 90); },
         [this] { return node_->getRotation(); }, 120},
        {"FadeOut", [] { return FadeOut::create(0.2f); },
         [this] { return static_cast<float>(node_->getOpacity()); }, 0},
        {"FadeIn", [] { return FadeIn::create(0.2f); },
         [this] { return static_cast<float>(node_->getOpacity()); }, 255},
    };
    for (const auto& c : cases) {
        node_->runAction(c.make());
        director_->advance(0.25);
        EXPECT_NEAR(c.read(), c.expected, 1e-3) << c.what;
    }
}

TEST_F(ActionTest, TintToAndTintByChangeTheColour) {
    node_->setColor({100, 100, 100});
    // Per channel: 100 + 50 = 150, 100 - 50 = 50, and 100 + 200 = 300, which is beyond the range
    // of a channel.
    node_->runAction(TintBy::create(0.1f, 50, -50, 200));
    director_->advance(0.2);
    EXPECT_EQ(node_->getColor(), Color3B(150, 50, 255));  // clamped at 255
    node_->runAction(TintTo::create(0.1f, {0, 0, 0}));
    director_->advance(0.2);
    EXPECT_EQ(node_->getColor(), Color3B(0, 0, 0));
}

TEST_F(ActionTest, SequenceRunsStepsInOrderWithCallbacksAtTheirTimes) {
    std::vector<std::pair<std::string, double>> log;
    auto stamp = [&](std::string what) {
        // what is captured by copy because the parameter is gone by the time the callback runs;
        // log is captured by reference and has to outlive the sequence.
        return CallFunc::create([&, what] { log.emplace_back(what, director_->getClock().now()); });
    };
    node_->runAction(Sequence::create(stamp("start"), DelayTime::create(0.5f), stamp("mid"),
                                      MoveBy::create(0.5f, {10, 0}), stamp("end")));
    director_->advance(2);
    // A fatal check, since the lines below index log up to 2.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].first, "start");
    EXPECT_EQ(log[1].first, "mid");
    EXPECT_EQ(log[2].first, "end");
    // Times are taken relative to the first stamp, so the frame on which the sequence starts
    // doesn't count against the later steps.
    double t0 = log[0].second;
    EXPECT_NEAR(log[1].second - t0, 0.5, 1.5 / 60);
    EXPECT_NEAR(log[2].second - t0, 1.0, 1.5 / 60);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 10);
}

TEST_F(ActionTest, SpawnRunsTogetherAndLastsAsLongAsTheLongest) {
    bool called = false;
    node_->runAction(
        Sequence::create(Spawn::create(MoveTo::create(0.4f, {40, 0}), RotateBy::create(0.8f, 360)),
                         CallFunc::create([&] { called = true; })));
    // At 0.5 s the 0.4 s move is over but the 0.8 s rotation is not, so the callback after the
    // spawn must still be waiting. At 0.9 s both are done.
    director_->advance(0.5);
    EXPECT_EQ(node_->getPositionX(), 40);
    EXPECT_FALSE(called);
    director_->advance(0.4);
    EXPECT_TRUE(called);
    EXPECT_NEAR(node_->getRotation(), 360, 1e-3);
}

TEST_F(ActionTest, ScaleByFollowedByItsReverseReturnsToTheStart) {
    // The pulse used for a refused note: scale by 1.5 and back.
    node_->setScale(0.8f);
    auto pulse = ScaleBy::create(0.2f, 1.5f);
    // The reverse has to be taken before pulse is moved into the sequence, which leaves the
    // pointer empty.
    auto back = pulse->reverseFinite();
    node_->runAction(Sequence::create(std::move(pulse), std::move(back)));
    director_->advance(0.2);
    EXPECT_NEAR(node_->getScale(), 1.2f, 1e-3);
    director_->advance(0.25);
    // The reverse divides by the same factor: 0.8 * 1.5 = 1.2, then 1.2 / 1.5 = 0.8.
    EXPECT_NEAR(node_->getScale(), 0.8f, 1e-4);
}

TEST_F(ActionTest, ReverseOfASequencePlaysItBackwards) {
    auto seq = Sequence::create(MoveBy::create(0.1f, {10, 0}), MoveBy::create(0.1f, {0, 20}));
    // Reversing flips the order of the steps as well as each step: first (0, -20), then (-10, 0).
    // That is why y has moved at 0.1 s while x has not.
    node_->runAction(seq->reverse());
    director_->advance(0.1);
    EXPECT_NEAR(node_->getPositionY(), -20, 1e-3);
    EXPECT_NEAR(node_->getPositionX(), 0, 1e-3);
    director_->advance(0.15);
    EXPECT_NEAR(node_->getPositionX(), -10, 1e-3);
}

TEST_F(ActionTest, RepeatRunsTheGivenNumberOfTimesAndForeverKeepsItsRhythm) {
    int calls = 0;
    node_->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; })), 3));
    // Three rounds take 0.75 s; two seconds would fit eight, so a count of 3 shows that the repeat
    // stopped by itself.
    director_->advance(2);
    EXPECT_EQ(calls, 3);

    int beats = 0;
    node_->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++beats; }))));
    director_->advance(1.0);
    // 10 beats in one second, give or take the frame on which the action started.
    EXPECT_GE(beats, 9);
    EXPECT_LE(beats, 10);
    director_->advance(9.0);
    // The longer run exposes drift. If every round came one frame late, a beat would take 7 frames
    // instead of 6 and ten seconds would give about 85 beats, not 99 or 100.
    EXPECT_GE(beats, 99);
    EXPECT_LE(beats, 100);
}

TEST_F(ActionTest, EasingKeepsTheEndsAndShapesTheMiddle) {
    struct Case {
        EaseKind kind;
        float rate;
        float atHalf;  // expected eased value at t = 0.5
    };
    // Worked values at 0.5: In gives 0.5^2 = 0.25, Out gives 0.5^(1/2) = 0.7071, and SineIn gives
    // 1 - cos(45°) = 0.2929. BackIn is negative because it first pulls away from the target.
    const Case cases[] = {
        {EaseKind::In, 2, 0.25f},          {EaseKind::Out, 2, 0.7071f},
        {EaseKind::InOut, 2, 0.5f},        {EaseKind::SineIn, 0, 0.2929f},
        {EaseKind::SineOut, 0, 0.7071f},   {EaseKind::SineInOut, 0, 0.5f},
        {EaseKind::BounceOut, 0, 0.7656f}, {EaseKind::BackIn, 0, -0.0877f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(easeValue(c.kind, 0, c.rate), 0, 1e-3) << static_cast<int>(c.kind);
        EXPECT_NEAR(easeValue(c.kind, 1, c.rate), 1, 1e-3) << static_cast<int>(c.kind);
        EXPECT_NEAR(easeValue(c.kind, 0.5f, c.rate), c.atHalf, 1e-3) << static_cast<int>(c.kind);
    }
    // Elastic and back overshoot but settle on the target.
    node_->runAction(EaseElasticOut::create(MoveTo::create(0.5f, {100, 0})));
    director_->advance(0.1);
    EXPECT_GT(node_->getPositionX(), 100);
    director_->advance(0.5);
    EXPECT_EQ(node_->getPositionX(), 100);
}

TEST_F(ActionTest, ActionsWaitUntilTheirNodeRuns) {
    auto detached = Node::create();
    // Keeps the address for the checks, as detached is empty once it has been moved into the
    // scene.
    Node* raw = detached.get();
    raw->runAction(MoveTo::create(0.5f, {10, 0}));
    director_->advance(1);
    EXPECT_EQ(raw->getPositionX(), 0);  // not in the scene: held
    scene_->addChild(std::move(detached));
    // The action still has its whole 0.5 s to play, since the second spent outside the scene
    // didn't count.
    director_->advance(1);
    EXPECT_EQ(raw->getPositionX(), 10);
}

TEST_F(ActionTest, StoppingByTagAndRemovingTheNodeEndActionsSafely) {
    Action* a = node_->runAction(MoveBy::create(1, {100, 0}));
    a->setTag(7);
    node_->runAction(RotateBy::create(1, 90));
    EXPECT_EQ(node_->getActionByTag(7), a);
    // Stopped before any time passes, so x stays at 0, while the untagged rotation on the same
    // node carries on to 90.
    node_->stopActionByTag(7);
    director_->advance(1.1);
    EXPECT_EQ(node_->getPositionX(), 0);
    EXPECT_NEAR(node_->getRotation(), 90, 1e-3);

    // A call-back that removes its own node mid-sequence: the rest never runs, no dangling.
    bool after = false;
    // node_ must not be used once this has run, so the checks below go through scene_ and
    // director_.
    node_->runAction(Sequence::create(RemoveSelf::create(), DelayTime::create(0.1f),
                                      CallFunc::create([&] { after = true; })));
    director_->advance(0.5);
    EXPECT_FALSE(after);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(director_->getActionManager()->size(), 0u);
}

TEST_F(ActionTest, ShowAndHideToggleVisibility) {
    node_->runAction(Sequence::create(Hide::create(), DelayTime::create(0.2f), Show::create()));
    // 0.1 s falls inside the delay between Hide and Show; the next advance brings the total to 0.3
    // s, past its end.
    director_->advance(0.1);
    EXPECT_FALSE(node_->isVisible());
    director_->advance(0.2);
    EXPECT_TRUE(node_->isVisible());
}

}  // namespace
