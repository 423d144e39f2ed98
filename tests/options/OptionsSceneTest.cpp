// The options screen: every switch pair shows and flips its stored preference, the events
// follow the button tapped, sound follows the switches, texts, frame fitting, leaving.
#include <gtest/gtest.h>

#include "core/Events.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "gui/options/OptionsScene.h"
#include "modules/CommonUtils.h"
#include "tests/options/SettingsFixture.h"

namespace {

using settingstest::SettingsTest;
using GSM = core::GameStateManager;
namespace E = core::Events;

class OptionsSceneTest : public SettingsTest {
  protected:
    // Returns nullptr after recording a failure, since ASSERT_NE cannot be used in a function that
    // returns a value. A test that uses the pointer has to check it first.
    gui::OptionsScene* openOptions() {
        show(gui::OptionsScene::createScene());
        auto* screen = dynamic_cast<gui::OptionsScene*>(find("OptionsScene"));
        EXPECT_NE(screen, nullptr);
        return screen;
    }
};

// One row per switch pair. The member pointers let a single loop read and write a different
// preference for each row.
struct PairCase {
    const char* slot;
    const char* on;
    const char* off;
    bool (GSM::*get)() const;
    bool (GSM::*set)(bool);
    const char* eventOnTap;   // published by tapping the "On" button (nullptr: none)
    const char* eventOffTap;  // by tapping the "Off" button
};

// A null event means that the tap must publish none of the events listened for. A new row with
// events also needs their names in the listen call of the test below.
const PairCase kPairs[] = {
    {"melodyNode", "btnMelodyVolumeOn", "btnMelodyVolumeOff", &GSM::getMelodyVolume,
     &GSM::setMelodyVolume, nullptr, nullptr},
    {"effectsNode", "btnEffectsVolumeOn", "btnEffectsVolumeOff", &GSM::getEffectsVolume,
     &GSM::setEffectsVolume, nullptr, nullptr},
    {"timerNode", "btnHideTimeOn", "btnHideTimeOff", &GSM::getHideTimer, &GSM::setHideTimer,
     E::EVENT_BTN_HIDE_TIMER_ON, E::EVENT_BTN_HIDE_TIMER_OFF},
    {"autoRemoveNode", "btnAutoRemoveNotesOn", "btnAutoRemoveNotesOff", &GSM::getAutoRemoveNotes,
     &GSM::setAutoRemoveNotes, nullptr, nullptr},
    {"autoSelectNode", "btnAutoSelectOn", "btnAutoSelectOff", &GSM::getUseAutoSelect,
     &GSM::setUseAutoSelect, E::EVENT_BTN_USE_AUTO_SELECT_ON, E::EVENT_BTN_USE_AUTO_SELECT_OFF},
    {"highlightNode", "btnHighlightNotesOn", "btnHighlightNotesOff", &GSM::getHighlightNotes,
     &GSM::setHighlightNotes, E::EVENT_BTN_HIGHLIGHT_NOTES_ON, E::EVENT_BTN_HIGHLIGHT_NOTES_OFF},
    {"levelBestNode", "btnLevelBestScoreOn", "btnLevelBestScoreOff", &GSM::getUseLevelBestScore,
     &GSM::setUseLevelBestScore, nullptr, nullptr},
};

TEST_F(OptionsSceneTest, EveryPairShowsTheStoredValueAndTheVisibleButtonFlipsIt) {
    // Covers the event names used in the table, so the empty check further down speaks for these
    // six only.
    listen({E::EVENT_BTN_HIDE_TIMER_ON, E::EVENT_BTN_HIDE_TIMER_OFF,
            E::EVENT_BTN_USE_AUTO_SELECT_ON, E::EVENT_BTN_USE_AUTO_SELECT_OFF,
            E::EVENT_BTN_HIGHLIGHT_NOTES_ON, E::EVENT_BTN_HIGHLIGHT_NOTES_OFF});
    for (const PairCase& c : kPairs) {
        for (bool initial : {true, false}) {
            // The raw pointer is needed because standard smart pointers have no ->* operator. The
            // value is stored before the screen opens, so the first checks show what the screen
            // read on opening.
            SCOPED_TRACE(std::string(c.slot) + (initial ? " on" : " off"));
            (state.get()->*c.set)(initial);
            // The second tap of the previous round may have left an event behind, which would
            // spoil the exact comparison below.
            events.clear();
            openOptions();
            engine::Node* on = find(c.on);
            engine::Node* off = find(c.off);
            ASSERT_NE(on, nullptr);
            ASSERT_NE(off, nullptr);
            EXPECT_EQ(on->getParent()->getName(), c.slot);
            EXPECT_EQ(on->isVisible(), initial);
            EXPECT_EQ(off->isVisible(), !initial);

            // The visible button shows the present value, so tapping it reverses that value. With
            // the timer row starting at true, btnHideTimeOn is tapped, getHideTimer turns false
            // and EVENT_BTN_HIDE_TIMER_ON is expected.
            tap(initial ? on : off);
            EXPECT_EQ((state.get()->*c.get)(), !initial);
            EXPECT_EQ(on->isVisible(), !initial);
            EXPECT_EQ(off->isVisible(), initial);
            // The event names the button tapped, not the new value.
            const char* expected = initial ? c.eventOnTap : c.eventOffTap;
            if (expected) {
                EXPECT_EQ(events, std::vector<std::string>{expected});
            } else {
                EXPECT_TRUE(events.empty());
            }

            // The other button of the pair is now the visible one; tapping it has to bring the
            // starting value back.
            tap(initial ? off : on);
            EXPECT_EQ((state.get()->*c.get)(), initial);
        }
    }
}

TEST_F(OptionsSceneTest, MusicAndEffectsSwitchesSetTheVolumesAtOnce) {
    state->setMelodyVolume(true);
    state->setEffectsVolume(true);
    openOptions();
    // The "On" button is the one shown while music is on, so this tap mutes: the volume goes to 0,
    // and the "Off" button brings it back to 100.
    tap(find("btnMelodyVolumeOn"));
    EXPECT_FALSE(state->getMelodyVolume());
    EXPECT_EQ(player->musicVolume, 0);
    EXPECT_TRUE(find("btnMelodyVolumeOff")->isVisible());
    tap(find("btnMelodyVolumeOff"));
    EXPECT_EQ(player->musicVolume, 100);

    tap(find("btnEffectsVolumeOn"));
    EXPECT_FALSE(state->getEffectsVolume());
    EXPECT_EQ(player->effectsVolume, 0);
    EXPECT_TRUE(state->getMelodyVolume());  // the music keeps its own switch
}

TEST_F(OptionsSceneTest, ButtonsClickAndThePrivacyPageOpensOnTheHost) {
    state->setEffectsVolume(true);
    openOptions();
    // Drops whatever sounded while the screen opened, so the count of 1 below belongs to this tap
    // alone.
    player->played.clear();
    tap(find("btnPrivacyPolicy"));
    EXPECT_EQ(host->count("gotoPrivacyPolicyPage"), 1u);
    EXPECT_EQ(player->played["btnClicked.mp3"], 1);
}

// French shows the section titles and the slots' titles and explanations in file order.
// A desktop has no status bar: its switch is left out without a gap, and its value is kept.
TEST_F(OptionsSceneTest, TheStatusBarSwitchIsLeftOutWithoutAGapAndItsValueIsKept) {
    for (bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "stored on" : "stored off");
        state->setShowStatusBar(stored);
        openOptions();
        engine::Node* slot = find("statusBarNode");
        ASSERT_NE(slot, nullptr);
        EXPECT_FALSE(slot->isVisibleInTree());
        EXPECT_EQ(state->getShowStatusBar(), stored);

        engine::Node* sound = find("soundSectionNode");
        engine::Node* game = find("gameNode");
        engine::Node* timer = find("timerNode");
        engine::Node* melody = find("melodyNode");
        engine::Node* panel = sound->getChildByName("sectionPanel");
        ASSERT_NE(panel, nullptr);
        // The last visible slot takes the left-out one's place at the bottom of the section.
        EXPECT_FLOAT_EQ(timer->getPositionY(), slot->getPositionY());
        // The panel's position is taken as its middle, so its edges lie half the scaled height
        // away. At y 100 with height 80 and scale 0.5 they would be 80 and 120.
        const float panelBottom =
            panel->getPositionY() - panel->getContentSize().height * panel->getScaleY() / 2;
        const float panelTop =
            panel->getPositionY() + panel->getContentSize().height * panel->getScaleY() / 2;
        // The panel must reach from the lowest visible slot up to the top edge of the highest one,
        // without rising above its section.
        EXPECT_LE(panelBottom, timer->getPositionY());
        EXPECT_GE(panelTop, melody->getPositionY() + melody->getContentSize().height);
        EXPECT_LE(panelTop, sound->getContentSize().height);
        // The game section follows at the list's margin.
        EXPECT_FLOAT_EQ(game->getPositionY() + game->getContentSize().height,
                        sound->getPositionY() - 8);
    }
}

TEST_F(OptionsSceneTest, TheKeysButtonShowsTheKeyListUntilTheNextTouchOrTheBackKey) {
    // Makes btnAutoSelectOn the visible button of its pair, so the later tap aims at a switch that
    // would react if the layer let the touch through.
    state->setUseAutoSelect(true);
    openOptions();
    engine::Node* keys = find("btnKeys");
    ASSERT_NE(keys, nullptr);
    auto* caption = dynamic_cast<engine::Button*>(keys);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getTitleText(),
              platform::LocManager::GetInstance()->GetString("lblKeysTitle"));

    tap(keys);
    ASSERT_NE(find("GameInfoLayer"), nullptr);
    auto* title = dynamic_cast<engine::Label*>(find("txtPausedGame"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "How to play") << "no game is paused here";
    EXPECT_NE(find("keyUndoDo"), nullptr);
    // A touch on a switch under the layer closes the layer and switches nothing.
    tap(find("btnAutoSelectOn"));
    EXPECT_EQ(find("GameInfoLayer"), nullptr);
    EXPECT_TRUE(state->getUseAutoSelect());

    // Opened a second time to try the other way of closing. The first back key may only remove the
    // layer; the second one leaves the screen.
    tap(keys);
    ASSERT_NE(find("GameInfoLayer"), nullptr);
    backKey();
    EXPECT_EQ(find("GameInfoLayer"), nullptr) << "the back key closes the layer first";
    EXPECT_EQ(shownScreen(), "OptionsScene");
    backKey();
    EXPECT_EQ(shownScreen(), "MainMenuScene");
}

TEST_F(OptionsSceneTest, LabelsTakeTheirKeysInOrderInThePlayersLanguage) {
    // Set before the screen opens, so that its labels are made in this language.
    state->setLanguage(2);
    openOptions();
    // A missing label gives a text that matches no translation, so the check fails with a readable
    // message instead of following a null pointer.
    auto text = [this](const char* name) {
        auto* l = dynamic_cast<engine::Label*>(find(name));
        return l ? l->getString() : std::string("<missing>");
    };
    auto* loc = platform::LocManager::GetInstance();
    for (const char* key :
         {"lblOptions", "soundTitle", "melodyTitle", "effectsTitle", "timerTitle", "statusBarTitle",
          "gameTitle", "autoRemoveTitle", "autoRemoveInfo", "autoSelectTitle", "autoSelectInfo",
          "highlightTitle", "highlightInfo", "levelBestTitle", "levelBestInfo"}) {
        SCOPED_TRACE(key);
        // Each label's node name is also its text key, so one string serves for both lookups.
        EXPECT_EQ(text(key), loc->GetString(key));
    }
    // A fixed French word is needed as well: the loop compares two lookups in the same language
    // and would also pass if the language had never changed.
    EXPECT_EQ(text("melodyTitle"), "Musique");
    auto* privacy = dynamic_cast<engine::Button*>(find("btnPrivacyPolicy"));
    ASSERT_NE(privacy, nullptr);
    EXPECT_EQ(privacy->getTitleText(), "Confidentialité");
}

TEST_F(OptionsSceneTest, EnteringIsReportedAndBothWaysBackReachTheMainMenuOnce) {
    listen({E::OPENED_OPTIONS});
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        events.clear();
        openOptions();
        // Comparing the whole list also catches an opening that is reported twice.
        EXPECT_EQ(events, std::vector<std::string>{E::OPENED_OPTIONS});
        // The button may already be gone on the second pass, in which case nothing is tapped.
        for (int i = 0; i < 2; ++i) {  // the second during the slide
            if (byKey) {
                backKey();
            } else if (engine::Node* back = find("btnBack")) {
                tap(back);
            }
        }
        EXPECT_EQ(shownScreen(), "MainMenuScene");  // sliding in
        // Gives a wrongly accepted second press time to show itself as another screen change.
        director->advance(0.6);
        EXPECT_EQ(shownScreen(), "MainMenuScene");
        // The two scenes are the same only when no slide is still under way.
        EXPECT_EQ(director->getRunningScene(), director->getContentScene());
    }
}

TEST_F(OptionsSceneTest, FittingScalesWidthsForWideFramesAndUsesTheCommonFitForTallOnes) {
    auto* screen = openOptions();
    ASSERT_NE(screen, nullptr);
    engine::Node* list = screen->getChildByName("listOptions");
    engine::Node* bkg = screen->getChildByName("bkg");
    engine::Node* header = screen->getChildByName("lblBackNode");
    engine::Node* sound = list->getChildByName("soundSectionNode");
    // Kept for the comparison after the tablet fit, which must leave the background's scale alone.
    const float bkgScale = bkg->getScaleX();

    // 480 x 800 is the design shape, 480 / (0.6 x 800) = 1, so nothing is squeezed.
    gui::OptionsScene::fitToFrame(*screen, {480, 800});
    EXPECT_FLOAT_EQ(header->getScaleX(), 1);

    // A 1536 x 2048 tablet: 480 / (0.75 x 800).
    gui::OptionsScene::fitToFrame(*screen, {1536, 2048});
    // The width ratio is 480 / 600 = 0.8. The header and the sections take it themselves while the
    // list stays at 1; scaling the list too would narrow its sections twice, to 0.64.
    EXPECT_FLOAT_EQ(header->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(sound->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(list->getScaleX(), 1);
    EXPECT_FLOAT_EQ(bkg->getScaleX(), bkgScale);

    // scaleFactor is a global, so it is put back right after the call, before the check, and later
    // tests see the old value.
    const int saved = ::scaleFactor;
    ::scaleFactor = 2;
    gui::OptionsScene::fitToFrame(*screen, {1080, 2160});
    ::scaleFactor = saved;
    // At 1080 x 2160 the frame is twice as tall as wide, so a width of 480 corresponds to a height
    // of 960. The header's height shrinks by 800 / 960, about 0.83.
    EXPECT_FLOAT_EQ(header->getScaleY(), 800.0f / 960.0f);
}

}  // namespace
