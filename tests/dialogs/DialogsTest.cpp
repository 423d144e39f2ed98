// The layout dialogs over an opener: their layouts and pictures, the events their buttons
// publish, touch swallowing, the back key, the scale-in, and the sign-in and pause texts.
#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "core/Events.h"
#include "core/Keys.h"
#include "engine/Label.h"
#include "gui/dialogs/DiscardGameDialog.h"
#include "gui/dialogs/GameDialog.h"
#include "gui/dialogs/GameExitDialog.h"
#include "gui/dialogs/GameInfoLayer.h"
#include "gui/dialogs/SignInDialog.h"
#include "gui/dialogs/TostMessageDialog.h"

namespace {

using dialogtest::DialogTest;
namespace ev = core::Events;

// One row per dialog that the shared tests run through. A dialog added to the table must swallow
// touches, leave the back key to its opener and scale its panel in, because the tests over this
// table demand all three.
struct DialogKind {
    const char* what;
    // A factory, so each test and each pass gets a fresh dialog whose animation starts from the
    // beginning.
    std::function<std::unique_ptr<engine::Scene>()> make;
    const char* rootName;  // the dialog node inside the returned scene
    const char* panel;     // the node that scales in
    float scaleFrom;
    float scaleTime;
};

// The sign-in prompt scales in over 0.5 s, twice as long as the others. The waits of 0.6 s in the
// tests below are long enough for it too.
const DialogKind kDialogs[] = {
    {"resume confirmation", [] { return gui::GameDialog::createScene(); }, "GameDialog", "dlgNode",
     0.9f, 0.25f},
    {"exit confirmation", [] { return gui::GameExitDialog::createScene(); }, "GameExitDialog",
     "dlgNode", 0.9f, 0.25f},
    {"rank toast", [] { return gui::TostMessageDialog::createScene(); }, "TostMessageDialog",
     "toastNode", 0.9f, 0.25f},
    {"sign-in prompt", [] { return gui::SignInDialog::createScene(true); }, "SignInDialog",
     "signInDlgNode", 0.9f, 0.5f},
};

// A scene that failed to build gives nullptr here, so the caller's expectation reports it instead
// of a crash.
engine::Node* dialogRoot(engine::Scene* scene, const DialogKind& kind) {
    return scene ? scene->getChildByName(kind.rootName) : nullptr;
}

TEST_F(DialogTest, LayoutsLoadWithEveryPictureAndFontTheyName) {
    for (const DialogKind& kind : kDialogs) {
        SCOPED_TRACE(kind.what);
        auto scene = kind.make();
        EXPECT_NE(dialogRoot(scene.get(), kind), nullptr)
            << engine::LayoutLoader::getInstance().getLastError();
        // Checked even when the root was found, since a layout can yield its node and still have
        // reported a problem.
        EXPECT_TRUE(engine::LayoutLoader::getInstance().getLastError().empty())
            << engine::LayoutLoader::getInstance().getLastError();
    }
    auto info = gui::GameInfoLayer::createInfoLayer("EASY");
    // The pause layer isn't in the table because it behaves differently: it lets touches through.
    // Here it only has to load.
    EXPECT_NE(info->getChildByName(gui::GameInfoLayer::CSB_NODE_NAME), nullptr)
        << engine::LayoutLoader::getInstance().getLastError();
}

TEST_F(DialogTest, SignInButtonsAndPanelComeFromTheSheetFrames) {
    // Opened where no screen has loaded the sign-in sheet: the prompt loads it itself.
    director->getSpriteFrameCache()->removeSpriteFrames();
    engine::Scene* scene = open(gui::SignInDialog::createScene(false));
    engine::Node* panel = scene->findChild("SignInDialog/signInDlgNode");
    ASSERT_NE(panel, nullptr);
    auto* bkg = panel->findChild<engine::Sprite>("sprBkgNode/sprBkg");
    ASSERT_NE(bkg, nullptr);
    // The size shows that the background got its picture from the sheet, which was emptied from
    // the cache just before the prompt opened.
    EXPECT_EQ(bkg->getContentSize(), engine::Size(400, 300));
    for (const char* path : {"btnSignInNode/btnSignIn", "btnSkipNode/btnSkip"}) {
        auto* button = panel->findChild<engine::Button>(path);
        ASSERT_NE(button, nullptr) << path;
        EXPECT_FALSE(button->getCurrentPictureName().empty()) << path;
        // A button sits at the origin of its parent node, so it is the parent that places it in
        // the panel.
        EXPECT_EQ(button->getPosition(), engine::Vec2(0, 0)) << path;
    }
}

// The path starts with the dialog's root name because the lookup begins at the scene that the
// factory returns.
struct Press {
    const char* what;
    std::function<std::unique_ptr<engine::Scene>()> make;
    const char* button;  // path under the returned scene
    const char* event;
};

// All eight events are recorded for each press, so a button that publishes the wrong event, or a
// second one, fails as surely as a silent button.
TEST_F(DialogTest, EachButtonPublishesItsEventOnce) {
    listen({ev::EVENT_DIALOG_CONFIRM, ev::EVENT_DIALOG_CANCEL, ev::EVENT_GAME_EXIT_CONFIRM,
            ev::EVENT_GAME_EXIT_CANCEL, ev::EVENT_BTN_TOAST_MESSAGE_CLOSE, ev::EVENT_SIGNIN_SKIP,
            ev::EVENT_DISCARD_GAME_CONFIRM, ev::EVENT_DISCARD_GAME_CANCEL});
    auto question = [] {
        return gui::DiscardGameDialog::createScene(gui::DiscardGameDialog::Reason::Reset);
    };
    const Press presses[] = {
        {"resume OK", [] { return gui::GameDialog::createScene(); }, "GameDialog/dlgNode/btnOkay",
         ev::EVENT_DIALOG_CONFIRM},
        {"resume cancel", [] { return gui::GameDialog::createScene(); },
         "GameDialog/dlgNode/btnCancel", ev::EVENT_DIALOG_CANCEL},
        {"exit OK", [] { return gui::GameExitDialog::createScene(); },
         "GameExitDialog/dlgNode/btnOkay", ev::EVENT_GAME_EXIT_CONFIRM},
        {"exit cancel", [] { return gui::GameExitDialog::createScene(); },
         "GameExitDialog/dlgNode/btnCancel", ev::EVENT_GAME_EXIT_CANCEL},
        {"toast close", [] { return gui::TostMessageDialog::createScene(); },
         "TostMessageDialog/toastNode/btnClose", ev::EVENT_BTN_TOAST_MESSAGE_CLOSE},
        {"sign-in skip", [] { return gui::SignInDialog::createScene(true); },
         "SignInDialog/signInDlgNode/btnSkipNode/btnSkip", ev::EVENT_SIGNIN_SKIP},
        {"discard confirm", question, "DiscardGameDialog/dlgNode/btnOkay",
         ev::EVENT_DISCARD_GAME_CONFIRM},
        {"discard keep", question, "DiscardGameDialog/dlgNode/btnCancel",
         ev::EVENT_DISCARD_GAME_CANCEL},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        events.clear();
        engine::Scene* scene = open(p.make());
        // Longer than the slowest scale-in of 0.5 s, so the button is at its final place when its
        // centre is worked out for the tap.
        director->advance(0.6);  // past the scale-in
        tap(scene->findChild(p.button));
        // A second tap before the opener has removed the dialog answers nothing more.
        tap(scene->findChild(p.button));
        // The list is cleared for each row, so after two taps it must hold exactly one name.
        EXPECT_EQ(events, (std::vector<std::string>{p.event}));
        // The dialogs only publish their answer; taking them down is the opener's task, which the
        // test does here by hand.
        opener->removeChild(scene);
        director->advance(1.0 / 60);
    }
    // The counter is never reset in this test, so one check covers both taps of all the rows.
    EXPECT_EQ(underClicks, 0) << "the opener's button sits under every dialog";
}

TEST_F(DialogTest, ButtonsAnswerWhileTheDialogIsStillScalingIn) {
    listen({ev::EVENT_GAME_EXIT_CANCEL});
    engine::Scene* scene = open(gui::GameExitDialog::createScene());
    // Only the one frame from open() has passed, so the panel is still below full size. The tap
    // point comes from the node's current transform and follows the scaling.
    tap(scene->findChild("GameExitDialog/dlgNode/btnCancel"));
    EXPECT_EQ(events, (std::vector<std::string>{ev::EVENT_GAME_EXIT_CANCEL}));
}

TEST_F(DialogTest, TouchesOutsideTheButtonsNeverReachTheScreenBelow) {
    for (const DialogKind& kind : kDialogs) {
        SCOPED_TRACE(kind.what);
        underClicks = 0;
        engine::Scene* scene = open(kind.make());
        director->advance(0.6);
        // In the 480 by 800 scene the points lie near the lower left corner, close to the middle
        // and near the upper right corner, so both the surroundings and the panel itself are
        // tried.
        for (engine::Vec2 p :
             {engine::Vec2(20, 20), engine::Vec2(240, 420), engine::Vec2(460, 780)}) {
            tapAt(p);
        }
        EXPECT_EQ(underClicks, 0);
        opener->removeChild(scene);
        director->advance(1.0 / 60);
        // The counter-check: the same point that was swallowed now clicks the button below.
        // Without it, a dead opener button would let the zero above pass.
        tapAt({20, 20});
        EXPECT_EQ(underClicks, 1) << "with the dialog gone the screen reacts again";
    }
}

TEST_F(DialogTest, TheBackKeyIsLeftToTheOpener) {
    // The screens close their dialogs on the back key; a dialog must not keep it from them.
    for (const DialogKind& kind : kDialogs) {
        SCOPED_TRACE(kind.what);
        openerBackKeys = 0;
        engine::Scene* scene = open(kind.make());
        // The helper sends a press and a release, and the opener counts the release, so one stroke
        // must count exactly once.
        backKey();
        EXPECT_EQ(openerBackKeys, 1);
        opener->removeChild(scene);
        director->advance(1.0 / 60);
    }
    openerBackKeys = 0;
    // The pause layer has no row in the table, so it is checked separately.
    open(gui::GameInfoLayer::createInfoLayer("EASY"));
    backKey();
    EXPECT_EQ(openerBackKeys, 1);
}

TEST_F(DialogTest, PanelsScaleInSoftly) {
    for (const DialogKind& kind : kDialogs) {
        SCOPED_TRACE(kind.what);
        engine::Scene* scene = open(kind.make());
        engine::Node* panel = dialogRoot(scene, kind)->getChildByName(kind.panel);
        ASSERT_NE(panel, nullptr);
        // After the first frame the panel must have started at no less than its initial scale and
        // not yet be finished. At an even pace, 1/60 s of 0.25 s would move it from 0.9 to about
        // 0.907.
        EXPECT_GE(panel->getScale(), kind.scaleFrom);
        EXPECT_LT(panel->getScale(), 1.0f);
        // The extra 0.05 s makes sure the last step has run, after which the scale must be 1 and
        // not merely close to it.
        director->advance(kind.scaleTime + 0.05);
        EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
        opener->removeChild(scene);
        director->advance(1.0 / 60);
    }
}

TEST_F(DialogTest, ConfirmationsShowTheirLocalisedTexts) {
    struct Case {
        std::function<std::unique_ptr<engine::Scene>()> make;
        const char* info;
        const char* infoText;
    } cases[] = {
        {[] { return gui::GameDialog::createScene(); },
         "GameDialog/dlgNode/lblNode/lblDlgResumeInfo",
         "Starting a new game will discard your saved game."},
        {[] { return gui::GameExitDialog::createScene(); },
         "GameExitDialog/dlgNode/lblNode/lblDlgInfo", "Leave this game? Your progress is saved."},
    };
    // The language goes into the store before any dialog is built, so the dialogs are made with
    // German already selected.
    store.setIntegerForKey(core::Keys::KEY_SELECTED_LANGUAGE, 3);  // German
    for (const Case& c : cases) {
        engine::Scene* scene = open(c.make());
        auto* info = scene->findChild<engine::Label>(c.info);
        ASSERT_NE(info, nullptr) << c.info;
        EXPECT_FALSE(info->getString().empty());
        // Only a difference from the English text is asked for, so the German wording can change
        // without breaking the test. The check for an empty string rules out a missing text
        // passing as a translation.
        EXPECT_NE(info->getString(), c.infoText) << "shown in German, not the layout's English";
        auto* heading = dynamic_cast<engine::Label*>(scene->findDescendantByName("lblDlgIHeading"));
        ASSERT_NE(heading, nullptr);
        // Both confirmations share one heading key, which is why it isn't part of the case table.
        EXPECT_EQ(heading->getString(),
                  platform::LocManager::GetInstance()->GetString("lblGameDlgHeading"));
        opener->removeChild(scene);
        director->advance(1.0 / 60);
    }
}

// The question before a game is thrown away: its reason's texts, Keep playing as the default,
// and the back key kept from the opener and answered as Keep playing.
TEST_F(DialogTest, TheDiscardQuestionNamesItsReasonAndKeepsTheGameOnEnterAndEscape) {
    using Reason = gui::DiscardGameDialog::Reason;
    // Both answers are recorded, so a back key that confirmed the discard would show up in the
    // list and fail the test.
    listen({ev::EVENT_DISCARD_GAME_CONFIRM, ev::EVENT_DISCARD_GAME_CANCEL});
    store.setIntegerForKey(core::Keys::KEY_SELECTED_LANGUAGE, 3);  // German
    const struct {
        Reason reason;
        const char* heading;
        const char* info;
        const char* ok;
    } cases[] = {{Reason::Reset, "lblResetDlgHeading", "lblResetDlgInfo", "lblResetDlgOk"},
                 {Reason::ModeSwitch, "lblModeDlgHeading", "lblModeDlgInfo", "lblModeDlgOk"}};
    auto* loc = platform::LocManager::GetInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        engine::Scene* scene = open(gui::DiscardGameDialog::createScene(c.reason));
        engine::Node* panel = scene->findChild("DiscardGameDialog/dlgNode");
        ASSERT_NE(panel, nullptr);
        // Pairs of a label's path under the panel and its text key. The heading, the question and
        // the confirm text depend on the reason; the Keep playing text is the same for both.
        const std::pair<const char*, const char*> texts[] = {
            {"lblDlgIHeading", c.heading},
            {"lblNode/lblDiscardInfo", c.info},
            {"lblNode/lblDiscardOk", c.ok},
            {"lblNode/lblDiscardCancel", "lblDlgKeepPlaying"}};
        for (const auto& [path, key] : texts) {
            auto* label = panel->findChild<engine::Label>(path);
            ASSERT_NE(label, nullptr) << path;
            // Comparing the label with the lookup proves nothing when both are empty, so the text
            // itself has to exist first.
            EXPECT_FALSE(loc->GetString(key).empty()) << key;
            EXPECT_EQ(label->getString(), loc->GetString(key)) << path;
        }
        auto* keep = panel->findChild<engine::Button>("btnCancel");
        ASSERT_NE(keep, nullptr);
        // The default action must be the button that keeps the game, and the confirm button must
        // not be one as well, or Enter could throw the game away.
        EXPECT_TRUE(keep->isDefaultAction());
        EXPECT_FALSE(panel->findChild<engine::Button>("btnOkay")->isDefaultAction());

        events.clear();
        openerBackKeys = 0;
        backKey();
        // This is the opposite of the dialogs in the table, whose back key reaches the opener, and
        // the reason this dialog has no row there.
        EXPECT_EQ(openerBackKeys, 0) << "the question keeps the back key from its opener";
        EXPECT_EQ(events, (std::vector<std::string>{ev::EVENT_DISCARD_GAME_CANCEL}));
        opener->removeChild(scene);
        director->advance(1.0 / 60);
    }
}

TEST_F(DialogTest, SignInPromptNamesWhatSigningInIsFor) {
    struct Case {
        bool leaderBoard;
        const char* key;
    } cases[] = {{true, "LeaderBoard"}, {false, "Achievment"}};
    // The flag passed to createScene picks the info text; the heading and the button texts are the
    // same for both. The key "Achievment" has to stay spelled as it is in the text lookup.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        engine::Scene* scene = open(gui::SignInDialog::createScene(c.leaderBoard));
        engine::Node* texts = scene->findChild("SignInDialog/signInDlgNode/textNode");
        ASSERT_NE(texts, nullptr);
        // A missing label is reported and then read as an empty string, so the comparisons that
        // follow can run without a null pointer.
        auto text = [&](const char* name) {
            auto* l = texts->getChildByName<engine::Label>(name);
            EXPECT_TRUE(l && l->isVisible()) << name;
            return l ? l->getString() : std::string();
        };
        auto* loc = platform::LocManager::GetInstance();
        EXPECT_EQ(text("lblDlgSignInInfo"), loc->GetString(c.key));
        EXPECT_EQ(text("lblDlgIHeading"), loc->GetString("signInTitle"));
        // The comparison above would also pass if both keys held the same text, so the heading
        // must differ from the settings title as well.
        EXPECT_NE(text("lblDlgIHeading"), loc->GetString("settingsTitle"));
        EXPECT_FALSE(text("lblDlgIHeading").empty());
        EXPECT_EQ(text("lblDlgSignIn"), loc->GetString("SignIn"));
        EXPECT_EQ(text("lblDlgSkip"), loc->GetString("Skip"));
        opener->removeChild(scene);
        director->advance(1.0 / 60);
    }
}

TEST_F(DialogTest, SignInOpensTheHostScreenAndClosesOnceSignedIn) {
    listen({ev::EVENT_SIGNIN_SKIP});
    engine::Scene* scene = open(gui::SignInDialog::createScene(false));
    director->advance(0.6);
    tap(scene->findChild("SignInDialog/signInDlgNode/btnSignInNode/btnSignIn"));
    // Created with false, the prompt asks the host for the achievements and not the leaderboards,
    // and the same tap also starts the sign-in.
    EXPECT_EQ(host->count("showAchievements"), 1u);
    EXPECT_EQ(host->count("showLeaderboards"), 0u);
    EXPECT_EQ(host->count("googleSignIn"), 1u);

    // No answer yet: the prompt stays and keeps waiting.
    director->advance(2.0);
    EXPECT_TRUE(events.empty());
    // The stored flag must follow the host's answer and not the tap, so it is still unset while
    // the prompt waits.
    EXPECT_FALSE(store.getBoolForKey(core::Keys::KEY_GOOGLE_SIGN_IN, false));

    host->fireGoogleSignInSuccess();
    // Two frames are enough for the waiting prompt to take up the answer, store the flag and
    // publish its closing event.
    director->advance(2.0 / 60);
    // A successful sign-in closes the prompt with the same event as the Skip button, so an opener
    // needs to handle just one.
    EXPECT_EQ(events, (std::vector<std::string>{ev::EVENT_SIGNIN_SKIP}));
    EXPECT_TRUE(store.getBoolForKey(core::Keys::KEY_GOOGLE_SIGN_IN, false));
    // A further second shows that the waiting has stopped: if it still ran, the stored success
    // would publish the event again.
    director->advance(1.0);
    EXPECT_EQ(events.size(), 1u) << "the wait ends with the answer";
}

TEST_F(DialogTest, SkipStillClosesWhileASignInIsPending) {
    listen({ev::EVENT_SIGNIN_SKIP});
    engine::Scene* scene = open(gui::SignInDialog::createScene(true));
    director->advance(0.6);
    tap(scene->findChild("SignInDialog/signInDlgNode/btnSignInNode/btnSignIn"));
    // With true the prompt opens the leaderboards, the other branch of the choice tested above.
    EXPECT_EQ(host->count("showLeaderboards"), 1u);
    // The pending sign-in must not block Skip, and its event counts as the prompt's one answer.
    tap(scene->findChild("SignInDialog/signInDlgNode/btnSkipNode/btnSkip"));
    EXPECT_EQ(events, (std::vector<std::string>{ev::EVENT_SIGNIN_SKIP}));
    // A sign-in reported afterwards is stored but does not answer a second time.
    host->fireGoogleSignInSuccess();
    // The same two frames in which a sign-in would otherwise close the prompt, so a second event
    // would have shown up by now.
    director->advance(2.0 / 60);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(DialogTest, PauseInfoNamesTheModeAndLeavesTouchesToTheBoard) {
    struct Case {
        const char* mode;
        const char* expected;
    } cases[] = {{"EXPERT", "Game Paused - Expert"}, {"EASY", "Game Paused - Easy"}};
    for (const Case& c : cases) {
        underClicks = 0;
        // This factory returns the layer itself and not a scene around it, so the paths below
        // start at the layer's own child.
        gui::GameInfoLayer* layer = open(gui::GameInfoLayer::createInfoLayer(c.mode));
        // The static member keeps the mode as it was passed, "EXPERT", while the label shows the
        // readable "Expert".
        EXPECT_EQ(gui::GameInfoLayer::s_txtPause, c.mode);
        engine::Node* slider = layer->findChild("gameInfoLayer/infoSliderNode");
        ASSERT_NE(slider, nullptr);
        auto* paused = slider->getChildByName<engine::Label>("txtPausedGame");
        ASSERT_NE(paused, nullptr);
        // The test stores no language, so these texts also pin English as the one shown by
        // default.
        EXPECT_EQ(paused->getString(), c.expected);
        for (const char* key :
             {"lblInfoSlot", "lblInfoTile", "lblInfoNumpad", "lblInfoHint", "lblInfoHighlight"}) {
            auto* tip = slider->getChildByName<engine::Label>(key);
            ASSERT_NE(tip, nullptr) << key;
            EXPECT_EQ(tip->getString(), platform::LocManager::GetInstance()->GetString(key));
        }
        // The board closes the layer on the next touch, so the touch must reach it.
        tapAt({240, 420});
        // Exactly one click for one tap, where the dialogs in the table demand none.
        EXPECT_EQ(underClicks, 1);
        opener->removeChild(layer);
        director->advance(1.0 / 60);
    }
}

// The key list under the tips: a line per key row in the player's language, each below the
// one before and all inside the panel, in every language.
TEST_F(DialogTest, PauseInfoListsTheKeysInsideItsPanelInEveryLanguage) {
    for (int language = 1; language <= 6; ++language) {
        SCOPED_TRACE(testing::Message() << "language " << language);
        // The store is set before the layer is opened, so each pass builds its labels in the
        // language under test.
        store.setIntegerForKey(core::Keys::KEY_SELECTED_LANGUAGE, language);
        gui::GameInfoLayer* layer = open(gui::GameInfoLayer::createInfoLayer("EASY"));
        engine::Node* slider = layer->findChild("gameInfoLayer/infoSliderNode");
        ASSERT_NE(slider, nullptr);
        engine::Node* list = slider->getChildByName(gui::GameInfoLayer::KEY_LIST_NODE);
        engine::Node* panel = slider->getChildByName("bkgPanel");
        ASSERT_NE(list, nullptr);
        ASSERT_NE(panel, nullptr);
        auto* loc = platform::LocManager::GetInstance();
        // The arithmetic takes the panel's position as its centre: one at y 400 and 300 high at
        // scale 1 would end at 250. The scale has to be included because the drawn size decides
        // whether a line fits.
        const float panelBottom =
            panel->getPositionY() - panel->getContentSize().height * panel->getScaleY() / 2;
        const float panelRight =
            panel->getPositionX() + panel->getContentSize().width * panel->getScaleX() / 2;
        // The first line has none before it, so its limit is the top of the list, with one unit of
        // slack.
        float above = list->getPositionY() + 1;  // the bottom of the line before
        for (const auto& row : gui::GameInfoLayer::keyRows()) {
            SCOPED_TRACE(row.keys);
            // A row has two labels, the keys and what they do, and each is named after its text
            // key, so the same string finds the node and the text.
            for (const char* key : {row.keys, row.does}) {
                auto* label = list->getChildByName<engine::Label>(key);
                ASSERT_NE(label, nullptr);
                EXPECT_FALSE(loc->GetString(key).empty());
                EXPECT_EQ(label->getString(), loc->GetString(key));
                const float top = list->getPositionY() + label->getPositionY();
                // A label's position is taken as its upper left corner: the height is subtracted
                // for the bottom edge and the width added for the right one.
                const float bottom = top - label->getContentSizeNow().height;
                const float right =
                    list->getPositionX() + label->getPositionX() + label->getContentSizeNow().width;
                EXPECT_LE(top, above) << "below the line before";
                // The line must stay more than 8 units clear of the panel's edge, so a longer
                // translation fails here before it touches the border.
                EXPECT_GT(bottom, panelBottom + 8) << "inside the panel";
                EXPECT_LT(right, panelRight - 8) << "inside the panel";
            }
            auto* keys = list->getChildByName<engine::Label>(row.keys);
            auto* does = list->getChildByName<engine::Label>(row.does);
            // The taller of the two labels ends the row. If the explanation wraps onto two lines
            // and the keys take one, the next row must start below the second line.
            above = list->getPositionY() + keys->getPositionY() -
                    std::max(keys->getContentSizeNow().height, does->getContentSizeNow().height);
        }
        opener->removeChild(layer);
        director->advance(1.0 / 60);
    }
}

// The README's key list and the game's are the same list: each README row's keys (without
// the words in brackets) are the English keys of the game's row at the same place.
TEST_F(DialogTest, TheGamesKeyListMatchesTheReadme) {
    std::ifstream readme(SUDOKU_SOURCE_ROOT "/README.md");
    ASSERT_TRUE(readme) << "README.md";
    std::vector<std::string> readmeKeys;
    bool inSection = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("## ", 0) == 0) {
            // Only the section under this exact heading is read, and the next heading of the same
            // level ends it. A "### " line doesn't start with "## ", so subheadings stay inside.
            inSection = line == "## Keys and mouse";
            continue;
        }
        // Skips text outside the table and the table's title row. The dashed row below the title
        // is skipped as long as it has no blank after its first bar.
        if (!inSection || line.rfind("| ", 0) != 0 || line.rfind("| Where", 0) == 0) {
            continue;
        }
        // | where | keys | does |
        const std::size_t a = line.find('|', 1);
        // If the first search found nothing, a + 1 wraps round to 0 and this search could still
        // succeed, so both results are tested below.
        const std::size_t b = line.find('|', a + 1);
        if (a == std::string::npos || b == std::string::npos) {
            continue;
        }
        // Example: in "| Board | H (hint) | Hint |" the bars are at 8 and 19, which cuts out " H
        // (hint) ". Removing the bracket and its leading blank leaves " H ", and the trimming
        // gives "H".
        std::string keys = line.substr(a + 1, b - a - 1);
        if (const std::size_t bracket = keys.find(" ("); bracket != std::string::npos) {
            keys.erase(bracket, keys.find(')', bracket) - bracket + 1);
        }
        keys.erase(0, keys.find_first_not_of(' '));
        // For a cell with nothing but blanks, npos + 1 is 0, so the string simply ends up empty.
        keys.erase(keys.find_last_not_of(' ') + 1);
        readmeKeys.push_back(keys);
    }
    // The README is compared with the English texts, so the language is stored and not left to the
    // default.
    store.setIntegerForKey(core::Keys::KEY_SELECTED_LANGUAGE, 1);  // English
    open(gui::GameInfoLayer::createInfoLayer("EASY"));
    std::vector<std::string> gameKeys;
    for (const auto& row : gui::GameInfoLayer::keyRows()) {
        gameKeys.push_back(platform::LocManager::GetInstance()->GetString(row.keys));
    }
    // Both the order and the number of rows must match, so a key added to only one of the lists
    // fails, and so does a renamed README section that leaves the list empty.
    EXPECT_EQ(gameKeys, readmeKeys);
}

}  // namespace
