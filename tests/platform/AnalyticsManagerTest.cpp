// Report texts of the analytics manager, long inputs, and the events it hears.
#include "platform/analytics/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Events.h"
#include "platform/bridge/FakeHost.h"

namespace {

using platform::AnalyticsManager;

// Returns the first argument of the recorded logEvent calls, which is the text as the host
// received it. A call without arguments, or with a first argument that is not a string, throws and
// so fails the test.
std::vector<std::string> reported(const platform::FakeHost& host) {
    std::vector<std::string> lines;
    for (const auto& call : host.callsTo("logEvent")) {
        lines.push_back(std::get<std::string>(call.args.at(0)));
    }
    return lines;
}

// Reports travel from the manager through the host registry to the fake host, where reported()
// reads them back. The host is declared first, so it is registered before the manager exists and
// outlives it, as members are destroyed in reverse order.
class AnalyticsTest : public ::testing::Test {
  protected:
    platform::FakeHost host;  // registers the host methods for the test's lifetime
    platform::AnalyticsManager analytics;
};

TEST_F(AnalyticsTest, EachOperationSendsItsText) {
    const std::string board =
        "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
    // Pairs one call on the manager with the exact line it must send. The texts are compared byte
    // for byte, so their spelling counts as well.
    struct Case {
        std::function<void(platform::AnalyticsManager&)> report;
        std::string expected;
    };
    const Case cases[] = {
        {[](auto& a) { a.appOpened(); }, "APP_OPENED"},
        {[](auto& a) { a.appBgOrFg("BG"); }, "APP_ENETRED_BG"},
        {[](auto& a) { a.appBgOrFg("FG"); }, "APP_ENETRED_FG"},
        {[](auto& a) { a.onSceneEnter(platform::AnalyticsManager::GAMEPLAY_SCENE); },
         "SCENE_ENETRED::GAMEPLAY_SCENE"},
        {[](auto& a) { a.onSceneEnter(platform::AnalyticsManager::LANGUAGE_SELECT_SCENE); },
         "SCENE_ENETRED::LANGUAGE_SELECT_SCENE"},
        {[](auto& a) { a.onBtnClick("btnUndo"); }, "BTN_CLICK::btnUndo"},
        {[](auto& a) { a.onNumPadClick(7); }, "CLICKED_NUMPAD::7"},
        {[&](auto& a) { a.resumeGameStr(board); }, "RESUME_STR::" + board},
        {[](auto& a) { a.selectedTheme(platform::AnalyticsManager::themeReportName(6)); },
         "SELECTED_THEME::ETT_NIGHTMODE"},
        {[](auto& a) { a.proMode(true); }, "PRO_MODE::ENABLED"},
        {[](auto& a) { a.proMode(false); }, "PRO_MODE::DISABLED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The host is shared by all cases, so its record is emptied before the report. The
        // comparison with a one-element list then also fails if an operation sends nothing or
        // sends two lines.
        host.clearCalls();
        c.report(analytics);
        EXPECT_EQ(reported(host), std::vector<std::string>{c.expected});
    }
}

TEST_F(AnalyticsTest, ThemeReportNames) {
    // The position in this array is the theme number, so 6 must give ETT_NIGHTMODE.
    const char* expected[] = {"ETT_TILES",  "ETT_METAL", "ETT_WOOD",      "ETT_CHALKBOARD",
                              "ETT_FABRIC", "ETT_GLASS", "ETT_NIGHTMODE", "ETT_COFFEE"};
    for (int t = 0; t < 8; ++t) {
        EXPECT_EQ(platform::AnalyticsManager::themeReportName(t), expected[t]);
    }
    // Numbers just outside the range 0 to 7 must give an empty name on both sides.
    EXPECT_EQ(platform::AnalyticsManager::themeReportName(8), "");
    EXPECT_EQ(platform::AnalyticsManager::themeReportName(-1), "");
}

TEST_F(AnalyticsTest, LongInputsAreCutToTheLineLimit) {
    const std::string e9 = "\xC3\xA9";        // é, two bytes
    const std::string euro = "\xE2\x82\xAC";  // €, three bytes
    // The limit counts bytes, but a character is kept whole or dropped whole, so a cut line may
    // end one or two bytes short. With the prefix, 11 + 136 + 2 = 149 bytes still fit, while 11 +
    // 136 + 3 = 150 do not, and the euro sign goes. The case with the embedded NUL passes its
    // length, since a string built from the bare literal would already stop at the NUL.
    struct Case {
        const char* name;
        std::string argument;
        std::string expected;
    };
    const std::string prefix = "BTN_CLICK::";  // 11 bytes: 138 bytes left for the argument
    const Case cases[] = {
        {"exactly fits", std::string(138, 'b'), prefix + std::string(138, 'b')},
        {"one byte over", std::string(139, 'b'), prefix + std::string(138, 'b')},
        {"very long", std::string(100000, 'x'), prefix + std::string(138, 'x')},
        // 137 ASCII + é: the two-byte character would end at byte 150, so it is dropped.
        {"two-byte char across the limit", std::string(137, 'a') + e9 + "zz",
         prefix + std::string(137, 'a')},
        {"two-byte char at the limit", std::string(136, 'a') + e9 + "zz",
         prefix + std::string(136, 'a') + e9},
        {"three-byte char across the limit", std::string(136, 'a') + euro,
         prefix + std::string(136, 'a')},
        {"embedded NUL ends the text", std::string("ab\0cd", 5), prefix + "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.clearCalls();
        analytics.onBtnClick(c.argument);
        auto lines = reported(host);
        // Must stop the test here, because the checks below read the first line.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_LE(lines[0].size(), platform::AnalyticsManager::kMaxReportLength);
        EXPECT_EQ(lines[0], c.expected);
    }
}

TEST_F(AnalyticsTest, HeardEventsAreNotReportedAndListenersLeaveWithTheManager) {
    // Declared outside the inner block, so it outlives the manager and its listener counts can
    // still be read after the manager is gone.
    engine::EventDispatcher dispatcher;
    const auto* root = reinterpret_cast<const engine::Node*>(&dispatcher);  // any address
    {
        platform::AnalyticsManager screenAnalytics;
        screenAnalytics.initAnalytics(dispatcher, root);
        screenAnalytics.initAnalytics(dispatcher, root);  // entering again does not double up
        // One listener for a name after two calls shows that entering again replaced or kept the
        // first registration.
        for (std::string_view name : platform::AnalyticsManager::heardEvents()) {
            EXPECT_EQ(dispatcher.listenerCount(name), 1u) << name;
        }
        std::string payload = "EASY_0_5";
        dispatcher.dispatchCustomEvent(core::Events::COMPLETED_GAMEPLAY, &payload);
        dispatcher.dispatchCustomEvent(core::Events::EVENT_BTN_HINT);
        // The fixture's host is registered, so a report caused by either event would show up here.
        EXPECT_TRUE(reported(host).empty());
    }
    // Leaving the block destroyed the manager, which must have taken its listeners with it.
    for (std::string_view name : platform::AnalyticsManager::heardEvents()) {
        EXPECT_EQ(dispatcher.listenerCount(name), 0u) << name;
    }
    dispatcher.dispatchCustomEvent(core::Events::EVENT_BTN_HINT);  // no dangling listener
}

// Uses no fixture, since the fixture would register a fake host. The registry is cleared as well,
// in case an earlier test left entries in it.
TEST(AnalyticsWithoutHost, ReportsAreDroppedQuietly) {
    platform::hostRegistry().clear();
    platform::AnalyticsManager analytics;
    testing::internal::CaptureStderr();
    analytics.appOpened();
    // An overlong text goes through the shortening step too, and that must stay just as silent
    // without a host.
    analytics.onBtnClick(std::string(500, 'x'));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
