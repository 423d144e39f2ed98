// The quit dialog: its answers and host calls, the one-time like reward, the pulsing stars,
// and the menu under it staying untouchable.
#include "DialogFixture.h"
#include "core/Events.h"
#include "core/Keys.h"
#include "gui/dialogs/QuitGameDialog.h"

namespace {

using dialogtest::DialogTest;
namespace ev = core::Events;

// Each test starts with the dialog already open over the opener. Taps on its buttons are judged by
// three records: published events in `events`, calls in `host`, and clicks that slipped through to
// the opener in `underClicks`.
class QuitDialogTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Listening starts before the dialog opens, so the record covers it from its first frame.
        listen({ev::EVENT_QUIT_GAME_YES, ev::EVENT_QUIT_GAME_NO, ev::EVENT_BTN_SHARE,
                ev::EVENT_BTN_FB, ev::EVENT_QUIT_GAME_FEEDBAK_OPNED});
        dialog = open(gui::QuitGameDialog::createScene());
        director->flushLayouts();
    }
    // Searches at any depth by name; null if there is no such node.
    engine::Node* button(const char* name) { return dialog->findDescendantByName(name); }

    gui::QuitGameDialog* dialog = nullptr;
};

TEST_F(QuitDialogTest, ButtonsPublishAndCallTheHost) {
    // An empty event list means that the button must publish nothing. A null hostMethod skips the
    // host check. btnNo comes last because the dialog gives its answer only once.
    struct Case {
        const char* button;
        std::vector<std::string> events;
        const char* hostMethod;
    } cases[] = {
        {"btnRating", {}, "gotoRatingPage"},
        {"btnBrindle", {}, "gotoBrindlePage"},
        {"btnShare", {ev::EVENT_BTN_SHARE}, "shareApp"},
        {"btnLike", {ev::EVENT_BTN_FB}, "gotoFacebookPage"},
        {"btnFeedback", {ev::EVENT_QUIT_GAME_FEEDBAK_OPNED}, "showFeedbackWindow"},
        {"btnNo", {ev::EVENT_QUIT_GAME_NO}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // All cases use the same dialog, so both records are emptied to judge each button alone.
        events.clear();
        host->clearCalls();
        tap(button(c.button));
        EXPECT_EQ(events, c.events);
        if (c.hostMethod) {
            EXPECT_EQ(host->count(c.hostMethod), 1u);
        }
    }
}

TEST_F(QuitDialogTest, ShareSendsMessageTitleAndSubjectInThatOrder) {
    tap(button("btnShare"));
    auto shares = host->callsTo("shareApp");
    ASSERT_EQ(shares.size(), 1u);
    auto* loc = platform::LocManager::GetInstance();
    // The argument lists are compared whole, so a swapped pair or an extra argument fails.
    EXPECT_EQ(shares[0].args,
              (platform::HostArgs{loc->GetString("shareMessage"), loc->GetString("shareTitle"),
                                  loc->GetString("shareEmailSubject")}));
}

TEST_F(QuitDialogTest, YesAndNoAnswerOnlyOnce) {
    tap(button("btnYes"));
    tap(button("btnYes"));
    tap(button("btnNo"));
    EXPECT_EQ(events, (std::vector<std::string>{ev::EVENT_QUIT_GAME_YES}));
}

TEST_F(QuitDialogTest, LikingTwiceRewardsOnce) {
    store.setIntegerForKey(core::Keys::KEY_HINTS, 2);
    tap(button("btnLike"));
    tap(button("btnLike"));
    // The like is worth five hints: 2 + 5 = 7, where a second reward would make 12. The default of
    // -1 shows a missing key apart from a real count.
    EXPECT_EQ(store.getIntegerForKey(core::Keys::KEY_HINTS, -1), 7);
    EXPECT_TRUE(store.getBoolForKey(core::Keys::KEY_FB_LIKE_CLICKED, false));
    EXPECT_EQ(host->count("gotoFacebookPage"), 2u) << "the page opens every time";
    EXPECT_EQ(events, (std::vector<std::string>{ev::EVENT_BTN_FB, ev::EVENT_BTN_FB}));
}

TEST_F(QuitDialogTest, NoRewardWhenTheLikeCannotBeRemembered) {
    store.setIntegerForKey(core::Keys::KEY_HINTS, 2);
    // The refusal is used up by a single write. The first tap loses the flag and must leave the
    // hints at 2; the second can store it and brings them to 7.
    store.failNextWrites(1);  // the flag's write
    tap(button("btnLike"));
    EXPECT_EQ(store.getIntegerForKey(core::Keys::KEY_HINTS, -1), 2)
        << "hints given without the flag could be collected again";
    tap(button("btnLike"));
    EXPECT_EQ(store.getIntegerForKey(core::Keys::KEY_HINTS, -1), 7);
}

TEST_F(QuitDialogTest, StarsPulseOneAfterAnotherThenStartAgain) {
    const auto& stars = dialog->stars();
    ASSERT_EQ(stars.size(), 5u);
    const double pulse = gui::QuitGameDialog::STAR_PULSE_TIME;
    const double gap = gui::QuitGameDialog::STAR_DELAY;
    // Opening took one frame; star 1 waits its 0.05 s, then grows for 0.8 s.
    director->advance(gap + pulse / 2);
    // At about 0.45 s star 1 is halfway through its growth, which runs from 0.05 to 0.85 s, and
    // star 2 has not begun.
    EXPECT_GT(stars[0]->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(stars[1]->getScale(), 1.0f);
    director->advance(pulse / 2 + gap / 2);
    // At 0.875 s star 1 is fully grown, and star 2 begins at 0.9 s.
    EXPECT_NEAR(stars[0]->getScale(), 1.1f, 1e-4);
    EXPECT_FLOAT_EQ(stars[1]->getScale(), 1.0f) << "the next waits 0.05 s";
    director->advance(gap + pulse / 2);
    EXPECT_GT(stars[1]->getScale(), 1.0f);
    // Stars 2-5 follow; after the fifth the first starts again 0.2 s later and shrinks.
    director->advance(pulse / 2 + 3 * (gap + pulse) + 0.1);
    // The clock stands at 4.375 s. Five stars at 0.85 s each end the round at 4.25 s, and the
    // pause lasts until 4.45 s, so the first star still has its grown size.
    EXPECT_NEAR(stars[4]->getScale(), 1.1f, 1e-4);
    EXPECT_NEAR(stars[0]->getScale(), 1.1f, 1e-4) << "still in the 0.2 s pause";
    director->advance(gui::QuitGameDialog::STAR_ROUND_DELAY + pulse + 0.05);
    // A further 1.05 s covers the rest of the pause and one whole pulse, enough for the first star
    // to finish shrinking to 0.8.
    EXPECT_NEAR(stars[0]->getScale(), 0.8f, 1e-4);
}

TEST_F(QuitDialogTest, TheBackKeyReachesTheMenu) {
    // The menu closes the dialog on the back key.
    backKey();
    // The dialog must not keep the key for itself: the opener below counts one press.
    EXPECT_EQ(openerBackKeys, 1);
}

TEST_F(QuitDialogTest, FillsTheScreenAndKeepsTheMenuUntouchable) {
    // Two points near opposite corners and one in the middle of the 480 by 800 screen; a gap in
    // the dialog's cover would let a click through to the opener.
    for (engine::Vec2 p : {engine::Vec2(5, 5), engine::Vec2(240, 400), engine::Vec2(475, 795)}) {
        tapAt(p);
    }
    EXPECT_EQ(underClicks, 0);
    engine::Node* panel = button(gui::QuitGameDialog::PANEL_NODE);
    ASSERT_NE(panel, nullptr);
    const engine::Size size = panel->getContentSize();
    const engine::Vec2 lo = panel->convertToWorldSpace({0, 0});
    const engine::Vec2 hi = panel->convertToWorldSpace({size.width, size.height});
    // The side margins are 4.25 % of the width, so the panel runs from 20.4 to 459.6; its top lies
    // 4 % below the screen's, at 768.
    EXPECT_NEAR(lo.x, 480 * 0.0425f, 0.5);
    EXPECT_NEAR(hi.x, 480 * (1 - 0.0425f), 0.5) << "centred across";
    EXPECT_NEAR(hi.y, 800 * (1 - 0.04f), 0.5);
    for (const char* name :
         {"btnYes", "btnNo", "btnRating", "btnBrindle", "btnShare", "btnLike", "btnFeedback"}) {
        engine::Node* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        // Centres and panel corners are both in world coordinates, so they compare directly
        // however deep a button is nested.
        const engine::Vec2 c = centreOf(b);
        EXPECT_TRUE(c.x > lo.x && c.x < hi.x && c.y > lo.y && c.y < hi.y)
            << name << " at " << c.x << "," << c.y;
    }
}

}  // namespace
