// The host bridge: calls with and without a host, the recording fake host, host answers.
#include "platform/bridge/HostBridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "platform/bridge/FakeHost.h"

namespace {

using platform::HostArg;
using platform::HostArgs;
using platform::HostCall;

// Runs the game-side bridge functions against a shared registry that finds a handler by class,
// method and signature. A test leaves that registry empty, lets a FakeHost fill it and record what
// arrives, or registers its own lambdas. Answers travel the other way: native callbacks, called
// directly or through the fake host's fire methods, write global values that the test then reads.
// Registry and globals outlive a test, so they are reset both before and after it, and no test
// depends on which one ran earlier.
class BridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::hostRegistry().clear();
        platform::resetHostGlobals();
    }
    void TearDown() override {
        platform::hostRegistry().clear();
        platform::resetHostGlobals();
    }
};

// Every game-side call, with the host method it must reach and the arguments it passes.
struct CallCase {
    // Goes into the trace of the shared loops, so a failure there tells which row caused it.
    const char* name;
    // Wrapped without parameters, so bridge functions with different argument lists fit in one
    // table.
    std::function<void()> call;
    // Compared as a whole with the recorded call: class, method, signature and arguments must all
    // agree.
    HostCall expected;
};

// Twenty rows cover nineteen host methods, because logEvent has a second row: a null text must
// reach the host as an empty string argument. A new bridge call needs a row here and a new method
// count in the test that runs the table against the fake host.
std::vector<CallCase> allCalls() {
    const std::string app = "AppActivity";
    const std::string gs = "GoogleGameServiceManager";
    const std::string v = "()V";
    const std::string s = "(Ljava/lang/String;)V";
    return {
        {"showExitDialog", [] { platform::showExitDialog(); }, {app, "buildDialog", v, {}}},
        {"removeSplashScreen",
         [] { platform::removeSplashScreen(); },
         {app, "removeSplashScreen", v, {}}},
        {"logEvent",
         [] { platform::logEvent("APP_OPENED"); },
         {app, "logEvent", s, {HostArg(std::string("APP_OPENED"))}}},
        {"logEvent(null)",
         [] { platform::logEvent(nullptr); },
         {app, "logEvent", s, {HostArg(std::string())}}},
        {"gotoFacebookPage",
         [] { platform::gotoFacebookPage(); },
         {app, "gotoFacebookPage", v, {}}},
        {"gotoPrivacyPolicyPage",
         [] { platform::gotoPrivacyPolicyPage(); },
         {app, "gotoPrivacyPolicyPage", v, {}}},
        {"gotoRatingPage", [] { platform::gotoRatingPage(); }, {app, "gotoRatingPage", v, {}}},
        {"gotoBrindlePage", [] { platform::gotoBrindlePage(); }, {app, "gotoBrindlePage", v, {}}},
        {"showFeedbackWindow",
         [] { platform::showFeedbackWindow(); },
         {app, "showFeedbackWindow", v, {}}},
        {"shareApp",
         [] { platform::shareApp("msg", "title", "subject"); },
         {app,
          "shareApp",
          "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
          {HostArg(std::string("msg")), HostArg(std::string("title")),
           HostArg(std::string("subject"))}}},
        {"showLeaderboards",
         [] { platform::showLeaderboards(); },
         {app, "showLeaderboards", v, {}}},
        {"showAchievements",
         [] { platform::showAchievements(); },
         {app, "showAchievements", v, {}}},
        {"googleSignIn", [] { platform::googleSignIn(); }, {app, "googleSignIn", v, {}}},
        {"getLrank", [] { platform::getLrank(); }, {app, "getLrank", v, {}}},
        {"getTopLeaderBoradScores",
         [] { platform::getTopLeaderBoradScores(); },
         {app, "getTopLeaderBoradScores", v, {}}},
        {"jniTimer", [] { platform::jniTimer(125); }, {app, "jniTimer", "(I)V", {HostArg(125)}}},
        {"CBJniHintRemainTime",
         [] { platform::CBJniHintRemainTime(); },
         {app, "CBJniHintRemainTime", v, {}}},
        {"showTostMessage", [] { platform::showTostMessage(); }, {app, "showTostMessage", v, {}}},
        {"updateLeaderboardScore",
         [] { platform::updateLeaderboardScore("LB_TOTAL", 1500); },
         {gs,
          "updateLeaderboardScore",
          "(Ljava/lang/String;I)V",
          {HostArg(std::string("LB_TOTAL")), HostArg(1500)}}},
        {"unlockAchievement",
         [] { platform::unlockAchievement("ACH_FIRST"); },
         {gs, "unlockAchievement", s, {HostArg(std::string("ACH_FIRST"))}}},
    };
}

// The fixture has emptied the registry, so each call looks for a handler and finds none.
TEST_F(BridgeTest, WithoutAHostEveryCallDoesNothing) {
    for (const CallCase& c : allCalls()) {
        SCOPED_TRACE(c.name);
        // Captured separately for each row. Google Test allows one stderr capture at a time, so it
        // has to be fetched before the next row starts another.
        testing::internal::CaptureStderr();
        c.call();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // nothing is reported
    }
}

TEST_F(BridgeTest, EachCallReachesItsHostMethodWithItsArguments) {
    platform::FakeHost host;
    for (const CallCase& c : allCalls()) {
        SCOPED_TRACE(c.name);
        // Emptying the record for each row lets the size check below catch a call that reaches the
        // host twice or not at all.
        host.clearCalls();
        c.call();
        // Stops the test on a wrong count, since the next line reads element 0.
        ASSERT_EQ(host.calls().size(), 1u);
        EXPECT_EQ(host.calls()[0], c.expected);
    }
    // The fake host answers exactly the methods the bridge lists, so nothing is left out.
    EXPECT_EQ(platform::hostMethods().size(), 19u);
}

TEST_F(BridgeTest, FakeHostRecordsCallsInOrderAndLeavesWhenDestroyed) {
    {
        // Lives only in this inner block, so that its destruction can be observed while the test
        // goes on.
        platform::FakeHost host;
        platform::logEvent("A");
        platform::jniTimer(3);
        platform::logEvent("B");
        ASSERT_EQ(host.calls().size(), 3u);
        EXPECT_EQ(host.calls()[1].methodName, "jniTimer");
        // Filters by method name and keeps the order: of A, jniTimer and B, the two log calls
        // remain as A, then B.
        auto logs = host.callsTo("logEvent");
        ASSERT_EQ(logs.size(), 2u);
        EXPECT_EQ(logs[0].args, HostArgs{HostArg(std::string("A"))});
        EXPECT_EQ(logs[1].args, HostArgs{HostArg(std::string("B"))});
    }
    EXPECT_FALSE(platform::hostRegistry().has("AppActivity", "logEvent", "(Ljava/lang/String;)V"));
    platform::logEvent("after");  // a no-op again, not a call into a dead host
}

// The wanted key is AppActivity, jniTimer, (I)V. Each of the first three registrations differs
// from it in exactly one part, so a lookup that ignored that part would raise the counter.
TEST_F(BridgeTest, LookupNeedsClassMethodAndSignatureToMatch) {
    int calls = 0;
    auto count = [&](const HostArgs&) { ++calls; };
    auto& reg = platform::hostRegistry();
    reg.registerMethod("AppActivity", "jniTimer", "(J)V", count);   // wrong signature
    reg.registerMethod("DialogHelper", "jniTimer", "(I)V", count);  // wrong class
    reg.registerMethod("AppActivity", "jniTimerX", "(I)V", count);  // wrong name
    platform::jniTimer(5);
    EXPECT_EQ(calls, 0);
    // The near misses stay registered beside the exact match, so a total of 1 also shows that none
    // of them ran along with it.
    reg.registerMethod("AppActivity", "jniTimer", "(I)V", count);
    platform::jniTimer(5);
    EXPECT_EQ(calls, 1);
}

// Both handlers enter the bridge again while their own call is still running: one writes a global,
// the other also changes the registry. A plain mutex held while a handler runs would block here.
TEST_F(BridgeTest, AHandlerMayCallTheBridgeAgain) {
    // A host that answers a request at once, from inside the call, must not deadlock.
    auto& reg = platform::hostRegistry();
    reg.registerMethod("AppActivity", "CBJniHintRemainTime", "()V",
                       [](const HostArgs&) { platform::nativeUpdateJNIHintTime(42); });
    reg.registerMethod("AppActivity", "getLrank", "()V", [](const HostArgs&) {
        // Removes the entry that is being executed. The handler has to stay usable until it
        // returns, because it still delivers the rank afterwards.
        platform::hostRegistry().unregisterMethod("AppActivity", "getLrank", "()V");
        platform::nativegetLeaderBoardRank("12");
    });
    platform::CBJniHintRemainTime();
    platform::getLrank();
    platform::getLrank();  // unregistered by its own handler: a no-op
    EXPECT_EQ(platform::hintJNITime.load(), 42);
    EXPECT_EQ(platform::LeaderRank.get(), "12");
}

TEST_F(BridgeTest, GlobalsStartAtTheirInitialValues) {
    EXPECT_FALSE(platform::googleSignInSuccess.load());
    // The starting values -2 here and -1 for the score differ from 0, so a host answer of 0 can be
    // told from no answer.
    EXPECT_EQ(platform::hintJNITime.load(), -2);
    EXPECT_EQ(platform::todayDate.load(), 0);
    EXPECT_EQ(platform::dayOfWeek.load(), 0);
    EXPECT_EQ(platform::LeaderRank.get(), "");
    EXPECT_EQ(platform::playersData.get(), "");
    EXPECT_EQ(platform::leaderBoardScore.load(), -1);
}

// The values fired are all different, so a callback wired to the wrong global shows up in the
// checks.
TEST_F(BridgeTest, CallbacksSetTheirGlobals) {
    platform::FakeHost host;
    host.fireGoogleSignInSuccess();
    host.fireHintTime(37);
    host.fireTodayDate(20261223);
    host.fireDayOfWeek(3);
    host.fireLeaderBoardRank("1234");
    host.firePlayersData("Ann:900;Bob:880");
    host.firePlayerLeaderboardScore("1500");
    // Comes after the date was set to 20261223, which must survive: this text is not stored in
    // todayDate.
    platform::nativegetTodayCompleteDate("ignored");
    platform::nativeEndFlurrySession();

    EXPECT_TRUE(platform::googleSignInSuccess.load());
    EXPECT_EQ(platform::hintJNITime.load(), 37);
    EXPECT_EQ(platform::todayDate.load(), 20261223);
    EXPECT_EQ(platform::dayOfWeek.load(), 3);
    EXPECT_EQ(platform::LeaderRank.get(), "1234");
    EXPECT_EQ(platform::playersData.get(), "Ann:900;Bob:880");
    EXPECT_EQ(platform::leaderBoardScore.load(), 1500);

    // A null text replaces the earlier "1234" with an empty one instead of leaving it in place.
    platform::nativegetLeaderBoardRank(nullptr);
    EXPECT_EQ(platform::LeaderRank.get(), "");
    platform::resetHostGlobals();
    EXPECT_EQ(platform::leaderBoardScore.load(), -1);
    EXPECT_FALSE(platform::googleSignInSuccess.load());
}

// The whole text must be one number that fits an int, though white space around it is accepted, as
// in " 42\n". A rejected text leaves the score alone and is reported on stderr.
TEST_F(BridgeTest, LeaderboardScoreAcceptsOnlyWholeNumbers) {
    struct Case {
        const char* text;
        int expected;  // -1: left unchanged
    };
    // The last row is the largest 32-bit int and is accepted. 99999999999 is beyond it and is
    // rejected, not clamped.
    const Case cases[] = {
        {"1500", 1500},      {" 42\n", 42}, {"+7", 7},
        {"-3", -3},          {"0", 0},      {"", -1},
        {"12abc", -1},       {"abc", -1},   {"1.5", -1},
        {"99999999999", -1}, {nullptr, -1}, {"2147483647", 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        // Set again for each row, so a number accepted earlier cannot pass for the result of this
        // one.
        platform::leaderBoardScore = -1;
        testing::internal::CaptureStderr();
        platform::nativegetPlayerLeaderboardScore(c.text);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(platform::leaderBoardScore.load(), c.expected);
        // Output must be missing exactly when the text was accepted. "1500" gives 1500, so stderr
        // has to be empty; "12abc" leaves -1, so a message is required. The null check keeps
        // std::string from being built from a null pointer.
        EXPECT_EQ(err.empty(), c.expected != -1 || (c.text && std::string(c.text) == "-1"));
    }
}

TEST_F(BridgeTest, TextGlobalsAreReadWholeWhileAHostThreadWrites) {
    // Each text repeats a single letter, so a mixture of two writes equals neither and is noticed.
    // An empty text is also accepted below, as the reader may come before the first write.
    const std::string a(4096, 'a'), b(4096, 'b');
    std::atomic<bool> stop{false};
    std::thread host([&] {
        for (int i = 0; !stop; ++i) {
            platform::nativegetPlayersData((i % 2 ? a : b).c_str());
        }
    });
    for (int i = 0; i < 2000; ++i) {
        std::string seen = platform::playersData.get();
        ASSERT_TRUE(seen.empty() || seen == a || seen == b) << "torn read";
    }
    // Has to precede the join, because the writer loops until it sees the flag.
    stop = true;
    host.join();
}

}  // namespace
