// Schedules on the virtual clock: intervals, repeat counts and delays, per-frame updates,
// pausing with the node's exit, removal from inside a call-back, and the node's end.
#include <gtest/gtest.h>

#include <vector>

#include "EngineTestSupport.h"
#include "engine/Scheduler.h"

using namespace engine;

namespace {

class SchedulerTest : public enginetest::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        director_->setAnimationInterval(1.0 / 30);  // the board's frame rate
        scene_ = showEmpty();
        node_ = scene_->addChild(Node::create());
    }
    Scene* scene_ = nullptr;
    Node* node_ = nullptr;
};

TEST_F(SchedulerTest, IntervalRepeatAndDelayDecideHowOftenAndWhen) {
    struct Case {
        const char* what;
        float interval;
        unsigned repeat;
        float delay;
        double runFor;
        int expectedCalls;
        double firstAt;  // seconds after scheduling
    };
    const Case cases[] = {
        {"every second", 1.0f, Node::REPEAT_FOREVER, 0, 10.05, 10, 1.0},
        {"three in all", 0.5f, 2, 0, 10, 3, 0.5},
        {"delay first", 1.0f, Node::REPEAT_FOREVER, 0.2f, 3.25, 4, 0.2},  // 0.2, 1.2, 2.2, 3.2
        {"once after delay", 0, 0, 0.75f, 5, 1, 0.75},
    };
    for (const auto& c : cases) {
        int calls = 0;
        double first = -1;
        double start = director_->getClock().now();
        node_->schedule(
            [&](float) {
                if (calls++ == 0) {
                    first = director_->getClock().now() - start;
                }
            },
            c.interval, c.repeat, c.delay, "probe");
        director_->advance(c.runFor);
        node_->unschedule("probe");
        EXPECT_EQ(calls, c.expectedCalls) << c.what;
        EXPECT_NEAR(first, c.firstAt, 1.01 / 30) << c.what;
    }
}

TEST_F(SchedulerTest, IntervalCallbacksGetTheElapsedIntervalAndKeepTheirRhythm) {
    std::vector<float> dts;
    node_->schedule([&](float dt) { dts.push_back(dt); }, 1.0f, "clock");
    director_->advance(60.01);
    ASSERT_EQ(dts.size(), 60u);  // no drift from summing 1/30 s frames
    for (float dt : dts) {
        EXPECT_FLOAT_EQ(dt, 1.0f);
    }
}

TEST_F(SchedulerTest, ALongFrameCatchesUpOnMissedIntervals) {
    int calls = 0;
    node_->schedule([&](float) { ++calls; }, 1.0f, "clock");
    director_->advanceClock(0.01);
    director_->tick(0.01f);  // the first frame after scheduling
    director_->advanceClock(3.5);
    director_->tick(3.5f);  // e.g. the loop slept through a stall
    EXPECT_EQ(calls, 3);
    director_->advance(0.6);
    EXPECT_EQ(calls, 4);
}

TEST_F(SchedulerTest, UpdateRunsEveryFrameUntilUnscheduled) {
    struct Counter : Node {
        int frames = 0;
        float total = 0;
        void update(float dt) override {
            ++frames;
            total += dt;
        }
    };
    auto* c = scene_->addChild(std::make_unique<Counter>());
    c->scheduleUpdate();
    director_->advance(1.0);
    EXPECT_NEAR(c->frames, 30, 1);
    EXPECT_NEAR(c->total, 1.0, 1.0 / 30);
    c->unscheduleUpdate();
    director_->advance(1.0);
    EXPECT_NEAR(c->frames, 30, 1);
}

TEST_F(SchedulerTest, SchedulesPauseWhileTheNodeIsOutOfTheSceneAndResumeWhenBack) {
    int calls = 0;
    node_->schedule([&](float) { ++calls; }, 0.5f, "tick");
    director_->advance(1.01);
    EXPECT_EQ(calls, 2);
    std::unique_ptr<Node> out = scene_->detachChild(node_);
    EXPECT_FALSE(out->isRunning());
    director_->advance(5);
    EXPECT_EQ(calls, 2);
    scene_->addChild(std::move(out));
    director_->advance(1.0);
    EXPECT_EQ(calls, 4);
}

TEST_F(SchedulerTest, ACallbackMayUnscheduleItselfOrRescheduleWithTheSameKey) {
    int a = 0;
    node_->schedule(
        [&](float) {
            if (++a == 3) {
                node_->unschedule("a");
            }
        },
        0.1f, "a");
    int b = 0;
    node_->schedule(
        [&](float) {
            ++b;
            // Re-arming the running key restarts its timing (a reloaded clock).
            node_->schedule([&](float) { ++b; }, 1.0f, "b");
        },
        0.1f, "b");
    director_->advance(2.05);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 2);  // at 0.1, then re-armed: 1.1 (2.1 is past the run)
    EXPECT_FALSE(node_->isScheduled("a"));
    EXPECT_TRUE(node_->isScheduled("b"));
}

TEST_F(SchedulerTest, SchedulesGoWithTheirNode) {
    int calls = 0;
    node_->schedule([&](float) { ++calls; }, "every frame");
    node_->removeFromParent();
    director_->advance(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(director_->getScheduler()->size(), 0u);
}

TEST_F(SchedulerTest, TheNextTimerTellsTheLoopHowLongItMaySleep) {
    Scheduler* s = director_->getScheduler();
    EXPECT_TRUE(std::isinf(s->timeUntilNextCall()));
    node_->schedule([](float) {}, 1.0f, "clock");
    EXPECT_NEAR(s->timeUntilNextCall(), 1.0, 1e-6);
    director_->advance(0.4);
    EXPECT_NEAR(s->timeUntilNextCall(), 0.6, 1.0 / 30);
    EXPECT_FALSE(s->hasPerFrameCallbacks());
}

// A schedule made while a frame runs (a scene built before the timers do) counts from when it
// was made, not from the frame's start: the board's one-second clock fired a few ms before
// the second it reads, counted nothing, and showed each second a second late or skipped one.
TEST(SchedulerClock, AScheduleMadeDuringAFrameCountsFromWhenItWasMade) {
    VirtualClock clock;
    Scheduler s(&clock);
    std::vector<double> calls;
    double frame = 10.0;
    clock.advanceTo(frame);
    clock.advanceTo(frame + 0.005);  // 5 ms of the frame pass building a scene
    s.schedule([&](float) { calls.push_back(clock.now()); }, nullptr, 1.0f,
               Scheduler::REPEAT_FOREVER, 0, "clock");
    s.update(1.0f / 60, frame);
    const double step = 0.001;  // frames a millisecond apart show where each call lands
    while (frame < 12.1) {
        frame += step;
        clock.advanceTo(frame);
        s.update(static_cast<float>(step), frame);
    }
    ASSERT_EQ(calls.size(), 2u);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const double due = 10.005 + 1.0 * static_cast<double>(i + 1);
        EXPECT_GE(calls[i], due - 1e-4) << "call " << i << " came early";
        EXPECT_LT(calls[i], due + 2 * step) << "call " << i << " came late";
    }
}

}  // namespace
