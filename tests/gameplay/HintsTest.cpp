// Hints on the board: using them up, the 300-second countdown that gives one back, and the
// hand-over of the countdown to the host while the board is closed.
#include "BoardFixture.h"
#include "core/Events.h"
#include "platform/bridge/FakeHost.h"

namespace {

using boardtest::Board;
using gui::GameplayScene;

class Hints : public Board {
  public:
    std::string hintText() {
        auto* l = static_cast<engine::Label*>(
            find("GameplayScene/btnHintBoxOffParentNode/btnHintBoxOffNode/txtHintCount"));
        return l ? l->getString() : "?";
    }
    int hintEvents = 0;
    void countHintEvents() {
        director->getEventDispatcher()->addCustomEventListener(
            core::Events::EVENT_BTN_HINT, [this](engine::EventCustom*) { ++hintEvents; });
    }
    void selectEmpty() {
        int i = firstEmpty();
        ASSERT_TRUE(tap(cellName("cellEmpty", i / 9, i % 9)));
    }
};

TEST_F(Hints, LastHintStartsTheCountdownThatGivesOneBack301TicksLater) {
    state->setHints(2);
    GameplayScene* b = open();
    EXPECT_EQ(hintText(), "2");
    for (int left : {1, 0}) {
        int i = firstEmpty();
        selectEmpty();
        ASSERT_TRUE(tap("btnHintBox"));
        EXPECT_EQ(b->gameManager().getCell(i / 9, i % 9).getNumber(), solution(i));
        EXPECT_EQ(state->getHints(), left);
        if (b->isAnimating()) {
            advance(1.0);
        }
    }
    // The box shows the time to the next free hint while the countdown runs.
    auto clock = [](int s) {
        return std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60);
    };
    EXPECT_EQ(state->getHintElapsedTime(), 300);
    EXPECT_EQ(hintText(), "5:00");
    advance(10.0);
    EXPECT_EQ(hintText(), clock(state->getHintElapsedTime()));
    EXPECT_EQ(hintText(), "4:50");
    advance(290.0);
    EXPECT_EQ(state->getHints(), 0) << "the countdown has only reached 0";
    advance(1.0);
    EXPECT_EQ(state->getHints(), 1);
    EXPECT_EQ(state->getHintElapsedTime(), -2);
    EXPECT_EQ(hintText(), "1");
}

// The countdown started part-way through a clock second goes on with the clock's second:
// one frame a second for both, not one for each, with both values right (the clock stops
// for a dialog meanwhile: the countdown goes on alone and rejoins the clock afterwards).
TEST_F(Hints, CountdownAndClockShareOneFrameASecond) {
    state->setHints(1);
    GameplayScene* b = open();
    advance(1.5);
    selectEmpty();
    ASSERT_TRUE(tap("btnHintBox"));
    ASSERT_EQ(state->getHintElapsedTime(), 300);
    // Frames as the window draws them: one for each tick that changed something.
    auto framesOver = [this](double seconds) {
        const int before = director->getFramesDrawn();
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            director->advance(1.0 / 60);
        }
        return director->getFramesDrawn() - before;
    };
    framesOver(1.0);  // the hint's own cue and animation
    const int clock = b->elapsedSeconds();
    const int left = state->getHintElapsedTime();
    EXPECT_LE(framesOver(10.0), 11);
    EXPECT_EQ(b->elapsedSeconds(), clock + 10);
    EXPECT_EQ(state->getHintElapsedTime(), left - 10);
    EXPECT_EQ(hintText(), "4:" + std::to_string(left - 10 - 240));

    b->pauseTimer();
    framesOver(3.0);
    EXPECT_EQ(b->elapsedSeconds(), clock + 10) << "the clock stands";
    EXPECT_EQ(state->getHintElapsedTime(), left - 13) << "the countdown does not";
    b->initTimer();
    EXPECT_LE(framesOver(5.0), 6);
    EXPECT_EQ(b->elapsedSeconds(), clock + 15);
    EXPECT_EQ(state->getHintElapsedTime(), left - 18);
}

TEST_F(Hints, EmptyPoolAndDisabledBoxOnlyReportTheTap) {
    state->setHints(0);
    GameplayScene* b = open();
    countHintEvents();
    ASSERT_TRUE(tap("btnHintBoxOff"));
    EXPECT_EQ(hintEvents, 1);
    selectEmpty();
    auto before = b->gameManager().getGridState();
    ASSERT_TRUE(tap("btnHintBox"));
    EXPECT_EQ(hintEvents, 2);
    EXPECT_EQ(b->gameManager().getGridState(), before);
    EXPECT_EQ(state->getHints(), 0);
}

TEST_F(Hints, HostIsAskedOnlyWithAnEmptyPoolAndItsAnswerIsApplied) {
    struct Case {
        int hints;
        int answer;  // what the host says is left; -3: never asked
        int hintsAfter;
        int storedCountdown;
        int storedBefore = -2;  // the countdown the store held when the board opened
    };
    // The last case is a host record kept from an earlier exit: the countdown only runs down.
    for (const Case& c : {Case{3, -3, 3, -2}, Case{0, 0, 1, -2}, Case{0, 42, 0, 41},
                          Case{0, -1, 0, -2}, Case{0, 239, 0, 48, 49}}) {
        SCOPED_TRACE(testing::Message() << "hints " << c.hints << " answer " << c.answer);
        platform::FakeHost host;
        state->setHints(c.hints);
        state->setHintElapsedTime(c.storedBefore);
        GameplayScene::isTimer = true;
        open();
        EXPECT_EQ(host.count("CBJniHintRemainTime"), c.answer == -3 ? 0u : 1u);
        if (c.answer != -3) {
            host.fireHintTime(c.answer);
        }
        advance(2.0);
        EXPECT_EQ(state->getHints(), c.hintsAfter);
        EXPECT_EQ(state->getHintElapsedTime(), c.storedCountdown);
        director->replaceScene(engine::Scene::create());
        advance(0.1);
    }
}

TEST_F(Hints, LeavingHandsARunningCountdownToTheHost) {
    platform::FakeHost host;
    state->setHints(0);
    state->setHintElapsedTime(120);
    GameplayScene* b = open();
    ASSERT_TRUE(tap("btnBack"));
    ASSERT_NE(b->getDialog(GameplayScene::Slot::Exit), nullptr);
    director->getEventDispatcher()->dispatchCustomEvent(core::Events::EVENT_GAME_EXIT_CONFIRM);
    auto calls = host.callsTo("jniTimer");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<int>(calls[0].args.at(0)), 120);
    EXPECT_TRUE(GameplayScene::isTimer);
}

}  // namespace
