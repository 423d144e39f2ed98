// The settings dialog over the board: its pairs and their events, floating keys against
// number painting, training and pro mode, the effects sound, the info bubbles, close, menu.
#include <gtest/gtest.h>

#include "core/Events.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "gui/options/OptionsSettingDailogue.h"
#include "tests/options/SettingsFixture.h"

namespace {

using settingstest::SettingsTest;
using GSM = core::GameStateManager;
namespace E = core::Events;
using Strings = std::vector<std::string>;

// Drives the settings dialog through real touches against a fresh in-memory store and checks three
// results of a tap: the stored value, the button that is visible, and the events published. A test
// stores its starting values first, then opens the dialog with openDialog, which puts it over a
// new empty board scene and clears the recorded events, and then taps nodes found by name. SetUp
// subscribes to the dialog's events after the base fixture has made the director, since listening
// goes through the director's dispatcher. An event missing from that list is not recorded, so an
// empty list means only that none of the listed ones fired.
class SettingsDialogTest : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        listen({E::EVENT_BTN_USE_AUTO_FILL_NOTES_ON, E::EVENT_BTN_USE_AUTO_FILL_NOTES_OFF,
                E::EVENT_BTN_USE_AUTO_SELECT_ON, E::EVENT_BTN_USE_AUTO_SELECT_OFF,
                E::EVENT_BTN_HIGHLIGHT_NOTES_ON, E::EVENT_BTN_HIGHLIGHT_NOTES_OFF,
                E::EVENT_BTN_HIDE_TIMER_ON, E::EVENT_BTN_HIDE_TIMER_OFF,
                E::EVENT_FLOATING_KEY_BTN_ON, E::EVENT_FLOATING_KEY_BTN_OFF,
                E::EVENT_NUM_PAINTING_BTN_ON, E::EVENT_NUM_PAINTING_BTN_OFF,
                E::EVENT_ON_PROMODE_BUTTON_CLICK, E::EVENT_THEME_SETTING_SOUND,
                E::EVENT_OPTIONS_SETTING_CLOSE, E::EVENT_THEME_SETTING_MENU});
    }
    // Callers set the state before this call. The checks here are EXPECT and not ASSERT because
    // ASSERT returns without a value, which a function returning a pointer does not allow.
    gui::OptionsSettingDailogue* openDialog() {
        board = showOpener();
        auto scene = gui::OptionsSettingDailogue::createScene();
        EXPECT_GT(scene->getChildrenCount(), 0u) << "the layout did not load";
        open(board, std::move(scene));
        dialog = dynamic_cast<gui::OptionsSettingDailogue*>(find("OptionsSettingDailogue"));
        EXPECT_NE(dialog, nullptr);
        // Drops whatever was published while opening, so a later comparison with the whole list
        // sees only what the test's own taps caused.
        events.clear();
        return dialog;
    }
    // A missing node counts as hidden, so EXPECT_FALSE(visible(name)) also passes for a name that
    // is not in the scene. Where existence matters, look the node up with find and assert on it.
    bool visible(const char* name) {
        engine::Node* n = find(name);
        return n && n->isVisible();
    }
    // A saved game the dialog's switches may drop.
    void saveGame() {
        // Both strings hold 81 characters, one for each cell of a 9 by 9 grid. They need not form
        // a real puzzle, because the tests ask only whether the saved game is still there.
        state->saveSolution(std::string(81, '1'));
        state->saveLevel(std::string(81, '0'));
        state->setCanResumeGame(true);
    }

    // Neither pointer owns anything: the director holds the board scene and the board holds the
    // dialog. The next openDialog replaces the scene, so nodes found earlier must be looked up
    // again after it.
    engine::Scene* board = nullptr;
    gui::OptionsSettingDailogue* dialog = nullptr;
};

// The member pointers let one loop drive switches that have different getters and setters on the
// state manager.
struct PairCase {
    const char* node;
    const char* on;
    const char* off;
    bool (GSM::*get)() const;
    bool (GSM::*set)(bool);
    // The event expected when the visible "on" button is tapped, which turns the switch off. The
    // first four pairs name the tapped button here (..._ON), while floating keys and number
    // painting name the new value (..._OFF), so their two events are listed the other way round.
    const char* eventOnTap;
    const char* eventOffTap;
};

TEST_F(SettingsDialogTest, EveryPairShowsTheStoredValueAndTheVisibleButtonFlipsIt) {
    const PairCase cases[] = {
        {"autoFillNode", "btnAutoFillNotesOn", "btnAutoFillNotesOff", &GSM::getAutoFillNotesBtn,
         &GSM::setAutoFillNotesBtn, E::EVENT_BTN_USE_AUTO_FILL_NOTES_ON,
         E::EVENT_BTN_USE_AUTO_FILL_NOTES_OFF},
        {"autoSelectNode", "btnAutoSelectOn", "btnAutoSelectOff", &GSM::getUseAutoSelect,
         &GSM::setUseAutoSelect, E::EVENT_BTN_USE_AUTO_SELECT_ON, E::EVENT_BTN_USE_AUTO_SELECT_OFF},
        {"highlightNode", "btnHighlightNotesOn", "btnHighlightNotesOff", &GSM::getHighlightNotes,
         &GSM::setHighlightNotes, E::EVENT_BTN_HIGHLIGHT_NOTES_ON,
         E::EVENT_BTN_HIGHLIGHT_NOTES_OFF},
        {"timerNode", "btnHideTimeOn", "btnHideTimeOff", &GSM::getHideTimer, &GSM::setHideTimer,
         E::EVENT_BTN_HIDE_TIMER_ON, E::EVENT_BTN_HIDE_TIMER_OFF},
        {"floatingKeysNode", "btnFloatingKeyOn", "btnFloatingKeyOff", &GSM::getFloatingKeysBtn,
         &GSM::setFloatingKeysBtn, E::EVENT_FLOATING_KEY_BTN_OFF, E::EVENT_FLOATING_KEY_BTN_ON},
        {"numberPaintingNode", "btnNumPaintingOn", "btnNumPaintingOff", &GSM::getNumberPaintingBtn,
         &GSM::setNumberPaintingBtn, E::EVENT_NUM_PAINTING_BTN_OFF, E::EVENT_NUM_PAINTING_BTN_ON},
    };
    // The last statement of the inner loop turns the switch off again. Without it the
    // floating-keys case, whose second pass ends with the switch on, would leave it on and the
    // number-painting tap would be refused.
    for (const PairCase& c : cases) {
        for (bool initial : {true, false}) {
            SCOPED_TRACE(std::string(c.node) + (initial ? " on" : " off"));
            (state.get()->*c.set)(initial);
            openDialog();
            engine::Node* on = find(c.on);
            engine::Node* off = find(c.off);
            ASSERT_NE(on, nullptr);
            ASSERT_NE(off, nullptr);
            EXPECT_EQ(on->getParent()->getName(), c.node);
            EXPECT_EQ(on->isVisible(), initial);
            EXPECT_EQ(off->isVisible(), !initial);
            // Starting from on, the "on" button is tapped: the stored value becomes false, "on"
            // hides and "off" shows. Starting from off, the same checks run mirrored.
            tap(initial ? on : off);
            EXPECT_EQ((state.get()->*c.get)(), !initial);
            EXPECT_EQ(on->isVisible(), !initial);
            EXPECT_EQ(off->isVisible(), initial);
            // Comparing the whole list also catches a second or unexpected event, not just a
            // missing one.
            EXPECT_EQ(events, Strings{initial ? c.eventOnTap : c.eventOffTap});
            (state.get()->*c.set)(false);
        }
    }
}

TEST_F(SettingsDialogTest, FloatingKeysAndNumberPaintingNeverSwitchOnTogether) {
    // One switch is turned on through the state, then the "off" button of its rival is tapped. The
    // getter belongs to the tapped switch and must still read false.
    struct Case {
        bool (GSM::*setOther)(bool);
        const char* tapped;
        bool (GSM::*get)() const;
    } cases[] = {{&GSM::setNumberPaintingBtn, "btnFloatingKeyOff", &GSM::getFloatingKeysBtn},
                 {&GSM::setFloatingKeysBtn, "btnNumPaintingOff", &GSM::getNumberPaintingBtn}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tapped);
        // Both are cleared first because the previous case leaves its own switch on.
        state->setFloatingKeysBtn(false);
        state->setNumberPaintingBtn(false);
        (state.get()->*c.setOther)(true);
        openDialog();
        ASSERT_TRUE(visible(c.tapped));
        tap(find(c.tapped));
        EXPECT_FALSE((state.get()->*c.get)());
        EXPECT_TRUE(visible(c.tapped));
        // A refused tap must not announce a change that did not happen.
        EXPECT_TRUE(events.empty());
    }
}

TEST_F(SettingsDialogTest, ProModeKeepsTheTrainingAutoFillChoiceAndGivesItBack) {
    // Switching mode discards the running game, so one has to exist for the checks on resuming and
    // on the saved level to mean anything.
    saveGame();
    state->setAutoFillNotesBtn(true);
    openDialog();
    EXPECT_TRUE(visible("btnProModeOff"));  // training mode
    EXPECT_FALSE(visible("promodeNode"));

    tap(find("btnProModeOff"));
    EXPECT_TRUE(state->IsProModeOpened());
    EXPECT_FALSE(state->IsTrainingModeOpened());
    // Auto-fill was on in training mode. Entering pro mode moves that choice into its own stored
    // value and turns the live switch off, and leaving pro mode copies it back, so the sequence of
    // the live switch is true, false, true.
    EXPECT_TRUE(state->getProModeAutoFillNotes());
    EXPECT_FALSE(state->getAutoFillNotesBtn());
    EXPECT_FALSE(state->getCanResumeGame());
    std::string level;
    EXPECT_FALSE(state->getSavedLevel(&level));
    EXPECT_EQ(events, Strings{E::EVENT_ON_PROMODE_BUTTON_CLICK});
    EXPECT_TRUE(visible("btnProModeOn"));

    // In pro mode auto-fill cannot be switched on.
    openDialog();
    EXPECT_TRUE(visible("promodeNode"));
    auto* off = dynamic_cast<engine::Button*>(find("btnAutoFillNotesOff"));
    ASSERT_NE(off, nullptr);
    EXPECT_TRUE(off->isVisible());
    EXPECT_FALSE(off->isEnabled());
    auto* title = dynamic_cast<engine::Label*>(find("autoFillTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getTextColor(), engine::Color4B(214, 207, 207, 255));
    tap(off);
    EXPECT_FALSE(state->getAutoFillNotesBtn());

    // Starts a new record, so the list compared below holds only the event of the switch back to
    // training mode.
    events.clear();
    tap(find("btnProModeOn"));
    EXPECT_TRUE(state->IsTrainingModeOpened());
    EXPECT_FALSE(state->IsProModeOpened());
    EXPECT_TRUE(state->getAutoFillNotesBtn());
    EXPECT_EQ(events, Strings{E::EVENT_ON_PROMODE_BUTTON_CLICK});
    // The dialog is not reopened here: the pointers taken above still refer to the shown nodes, so
    // these checks prove that the open dialog updates itself in place.
    EXPECT_TRUE(visible("btnAutoFillNotesOn"));
    EXPECT_TRUE(off->isEnabled());
    EXPECT_FALSE(visible("promodeNode"));
    EXPECT_EQ(title->getTextColor(), engine::Color4B(0, 0, 0, 255));
}

TEST_F(SettingsDialogTest, TheSoundButtonSwitchesOnlyTheEffects) {
    // Music is switched on too, so that the check after the tap can show it was left alone.
    state->setMelodyVolume(true);
    state->setEffectsVolume(true);
    openDialog();
    EXPECT_TRUE(visible("sprSoundOn"));
    EXPECT_FALSE(visible("sprSoundOff"));
    tap(find("btnSoundOn"));
    EXPECT_FALSE(state->getEffectsVolume());
    EXPECT_TRUE(state->getMelodyVolume());
    // The recording player starts at -1, so a 0 here can come only from a call that really muted
    // the effects.
    EXPECT_EQ(player->effectsVolume, 0);
    EXPECT_FALSE(visible("sprSoundOn"));
    EXPECT_TRUE(visible("sprSoundOff"));
    EXPECT_EQ(events, Strings{E::EVENT_THEME_SETTING_SOUND});
    // The same button works in both directions; only the sprites on it tell the state.
    tap(find("btnSoundOn"));
    EXPECT_TRUE(state->getEffectsVolume());
    EXPECT_EQ(player->effectsVolume, 100);
}

// The second tap reads its position from the same node, so the dialog must still exist a frame
// after the first tap. It has to ignore that tap rather than rely on being gone.
TEST_F(SettingsDialogTest, CloseAnswersOnceEvenWhenTappedTwice) {
    openDialog();
    engine::Node* close = find("btnClose");
    tap(close);
    tap(close);
    EXPECT_EQ(events, Strings{E::EVENT_OPTIONS_SETTING_CLOSE});
}

TEST_F(SettingsDialogTest, TheMenuEndsALevelPackGameButKeepsADifficultyGame) {
    for (bool levelPack : {true, false}) {
        SCOPED_TRACE(levelPack ? "level pack" : "difficulty");
        // Repeated in both passes, because the level-pack pass clears the resume flag that the
        // difficulty pass must find set.
        saveGame();
        state->setLevelPackOpened(levelPack);
        openDialog();
        // A double tap: both touches land before the next frame switches the scene.
        engine::Node* menu = find("btnMenu");
        ASSERT_NE(menu, nullptr);
        // The helper tap() advances a frame after its touch and would let the first tap take
        // effect, so the touches are sent directly.
        for (int i = 0; i < 2; ++i) {
            director->handleTouchBegan(1, centreOf(menu));
            director->handleTouchEnded(1, centreOf(menu));
        }
        director->advance(1.0 / 60);
        EXPECT_EQ(events, Strings{E::EVENT_THEME_SETTING_MENU});
        EXPECT_EQ(state->getCanResumeGame(), !levelPack);
        EXPECT_FALSE(state->isLevelPackOpned());
        // Gives the scene change time to finish before the shown screen is read.
        director->advance(0.6);
        EXPECT_EQ(shownScreen(), "MainMenuScene");
    }
}

TEST_F(SettingsDialogTest, AnInfoBubbleBouncesInStaysFiveSecondsAndTheOtherCannotCutItShort) {
    openDialog();
    engine::Node* floating = find("sprFlaotingSpeechBubble");
    engine::Node* painting = find("sprNumPaintSpeechBubble");
    ASSERT_NE(floating, nullptr);
    ASSERT_NE(painting, nullptr);
    EXPECT_FALSE(floating->isVisible());
    // Position and scale are read while the bubble is hidden, because the bounce changes the scale
    // and these are the values it must end on.
    const engine::Vec2 home = floating->getPosition();
    const float homeScale = floating->getScale();

    tap(find("btnFloatingKeyInfo"));
    EXPECT_TRUE(floating->isVisible());
    // One frame after the tap the bubble is still small, which proves that it grows instead of
    // appearing at full size.
    EXPECT_LT(floating->getScale(), 0.9f * homeScale);
    director->advance(0.7);
    EXPECT_FLOAT_EQ(floating->getScale(), homeScale);
    EXPECT_EQ(floating->getPosition(), home);
    // Grown, it is whole on the screen.
    const engine::Size size = floating->getContentSize();
    // The corners are converted to screen coordinates only after the growth, since the scale
    // affects them. The screen is 480 by 800.
    const engine::Vec2 lo = floating->convertToWorldSpace({0, 0});
    const engine::Vec2 hi = floating->convertToWorldSpace({size.width, size.height});
    EXPECT_GE(lo.x, 0);
    EXPECT_LE(hi.x, 480);
    EXPECT_LE(hi.y, 800);

    // Three seconds in, the other bubble replaces it and gets its full time.
    director->advance(2.3);
    tap(find("bntNumPaintInfo"));
    EXPECT_FALSE(floating->isVisible());
    EXPECT_TRUE(painting->isVisible());
    // The first bubble opened about 3 seconds before the second, so its own timer would run out
    // about 2 seconds into this wait. If that timer were still alive and hid the second bubble,
    // the next check would fail. The second must still show just after 5 seconds and be gone a
    // second later.
    director->advance(5.0);
    EXPECT_TRUE(painting->isVisible());
    director->advance(1.0);
    EXPECT_FALSE(painting->isVisible());
    EXPECT_FALSE(floating->isVisible());
}

TEST_F(SettingsDialogTest, TextsAreLocalizedAndThePlainNewBadgeIsHidden) {
    state->setLanguage(3);
    openDialog();
    // A label that is not found gives a text no translation matches, so the comparison fails with
    // a readable message instead of a crash.
    auto text = [this](const char* name) {
        auto* l = dynamic_cast<engine::Label*>(find(name));
        return l ? l->getString() : std::string("<missing>");
    };
    // Fixed German words prove that language 3 was applied, while the comparisons with the
    // localization manager prove that a label uses its own key.
    EXPECT_EQ(text("settingsTitle"), "Einstellungen");
    EXPECT_EQ(text("settingAutoSelectTitle"),
              platform::LocManager::GetInstance()->GetString("settingAutoSelectTitle"));
    EXPECT_EQ(text("txtPromode"), "Profimodus");
    EXPECT_EQ(text("lblFloatingKeyInfo"),
              platform::LocManager::GetInstance()->GetString("lblFloatingKeyInfo"));
    EXPECT_FALSE(visible("lblNew"));
}

TEST_F(SettingsDialogTest, TouchesMissingTheDialogsButtonsDoNotReachTheBoard) {
    int boardTaps = 0;
    board = showOpener();
    auto under = engine::Button::create("ui/btnPrimary.png");
    under->ignoreContentAdaptWithSize(false);
    // The button is stretched over the whole screen, so a touch that slipped past the dialog would
    // be counted wherever it landed.
    under->setContentSize({480, 800});
    under->setPosition(240, 400);
    under->addClickEventListener([&](engine::Node*) { ++boardTaps; });
    board->addChild(std::move(under));
    // Opened directly and not through openDialog, because the button must be on the board before
    // the dialog covers it.
    open(board, gui::OptionsSettingDailogue::createScene());
    director->handleTouchBegan(1, {240, 30});
    director->handleTouchEnded(1, {240, 30});
    director->advance(1.0 / 60);
    EXPECT_EQ(boardTaps, 0);
}

}  // namespace
