// The main menu and the difficulty screen in process: entry duties, the daily reward, the
// back key and dialogs, where every button leads, resume and its confirmation, the mode switch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "../support/HeadlessGame.h"
#include "../support/SavedGameMatch.h"
#include "../support/TempDir.h"
#include "core/Events.h"
#include "core/GameStateManager.h"
#include "core/session/SavedGame.h"
#include "engine/Automation.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/ImageView.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/base/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "gui/chapter/ChapterSelectScene.h"
#include "gui/mainmenu/MainMenuScene.h"
#include "platform/bridge/HostBridge.h"
#include "platform/localization/LocManager.h"
#include "platform/sound/SoundUtils.h"

namespace {

// A store that refuses writes of the keys listed in `refused` (a full disk, say).
class RefusingStore final : public engine::SettingsStore {
  public:
    // std::less<> lets contains() take a string_view directly, without building a std::string for
    // each lookup.
    std::set<std::string, std::less<>> refused;

    bool getBoolForKey(std::string_view k, bool d) const override { return m.getBoolForKey(k, d); }
    int getIntegerForKey(std::string_view k, int d) const override {
        return m.getIntegerForKey(k, d);
    }
    std::string getStringForKey(std::string_view k, std::string_view d) const override {
        return m.getStringForKey(k, d);
    }
    std::optional<engine::Bytes> getDataForKey(std::string_view k) const override {
        return m.getDataForKey(k);
    }
    bool setBoolForKey(std::string_view k, bool v) override {
        // A refused key returns false before the inner store is touched, so the old value stays
        // readable, as it would after a failed write. The other setters work the same way; reads
        // and deletions are passed on regardless.
        return !refused.contains(k) && m.setBoolForKey(k, v);
    }
    bool setIntegerForKey(std::string_view k, int v) override {
        return !refused.contains(k) && m.setIntegerForKey(k, v);
    }
    bool setStringForKey(std::string_view k, std::string_view v) override {
        return !refused.contains(k) && m.setStringForKey(k, v);
    }
    bool setDataForKey(std::string_view k, const engine::Bytes& v) override {
        return !refused.contains(k) && m.setDataForKey(k, v);
    }
    bool hasKey(std::string_view k) const override { return m.hasKey(k); }
    bool deleteValueForKey(std::string_view k) override { return m.deleteValueForKey(k); }

  private:
    engine::MemorySettingsStore m;
};

// Runs the real screens without a window. `state` and the screens work on the same `store`, so a
// test can prepare a situation through `state`, drive the screen by name through `automation`, and
// read the outcome back through `state`. Time moves when a test advances the director, and host
// calls are counted instead of carried out.
class Menus : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so whatever is built on `files` and `store` must be
    // declared after them.
    engine::FileUtils files{testsupport::gameResourceFolders()};
    RefusingStore store;
    std::unique_ptr<engine::Director> director;
    std::unique_ptr<engine::Automation> automation;
    std::unique_ptr<core::GameStateManager> state;
    // Keyed by method name alone. Reading a name that was never called adds it with a count of 0,
    // so tests can compare with 0 directly.
    std::map<std::string, int> hostCalls;

    void SetUp() override {
        director = testsupport::startHeadlessGame(files, store);
        ASSERT_NE(director, nullptr);
        // Each known host method gets a counter in place of its real work. Its arguments are
        // ignored.
        for (const platform::HostMethod& m : platform::hostMethods()) {
            // The counter outlives this loop, so it captures its own copy of the name instead of a
            // view into the list.
            std::string name(m.methodName);
            platform::hostRegistry().registerMethod(
                m.className, m.methodName, m.signature,
                [this, name](const platform::HostArgs&) { ++hostCalls[name]; });
        }
        automation = std::make_unique<engine::Automation>(*director);
        state = std::make_unique<core::GameStateManager>(store, files);
    }
    void TearDown() override {
        // The automation was built on the director, so it goes first.
        automation.reset();
        testsupport::stopHeadlessGame(director);
    }

    // Replaces the scene, so calling it again is a fresh visit to the menu and runs its entry
    // duties again. The short advance brings the new scene on before it is looked up; null means
    // that the menu is not there.
    MainMenuScene* openMenu() {
        director->replaceScene(MainMenuScene::createScene());
        director->advance(0.05);
        return menu();
    }
    // Looks the menu up anew each time, so it gives null once another screen has taken over.
    MainMenuScene* menu() {
        engine::Scene* s = director->getContentScene();
        return s ? s->getChildByName<MainMenuScene>("MainMenuScene") : nullptr;
    }
    gui::ChapterSelectScene* openChapter() {
        director->replaceScene(gui::ChapterSelectScene::createScene());
        director->advance(0.05);
        return chapter();
    }
    gui::ChapterSelectScene* chapter() {
        engine::Scene* s = director->getContentScene();
        return s ? s->getChildByName<gui::ChapterSelectScene>("ChapterSelectScene") : nullptr;
    }
    // The name of the screen shown once every slide has finished.
    std::string shownScreen() {
        // Asking for the screen costs 0.6 s of game time. Some tests call this for that alone, to
        // let a slide finish, and ignore the name.
        director->advance(0.6);
        engine::Scene* s = director->getContentScene();
        if (!s || s->getChildrenCount() == 0) {
            return "";
        }
        return s->getChildren()[0]->getName();
    }
    // True means that the tap was delivered to a button of that name, not that the button reacted:
    // a menu button under an open dialog still answers true. Tests must check the effect
    // separately.
    bool tap(const std::string& name) {
        auto reply = automation->execute("tap " + name);
        return reply && reply->find("\"ok\":true") != std::string::npos;
    }
    void back() { automation->execute("back"); }
    // Sends the event itself, without pressing the dialog button that would normally publish it.
    void publish(const char* event) { director->getEventDispatcher()->dispatchCustomEvent(event); }
    // A medium game on the board that the resume button would continue.
    void saveMediumGame() {
        state->setGameMode(core::GAME_MODE::MEDIUM);
        // The results of these two calls are dropped; they are made for what they leave in the
        // store, so that there is a board to resume.
        state->getGameLevel(core::GAME_MODE::MEDIUM);
        state->getGameSolution(core::GAME_MODE::MEDIUM);
        // The score matters beyond the display: a saved game with points is asked about before a
        // mode switch, one with 0 is not.
        state->setScore(120);
        state->setCanResumeGame(true);
    }
    // Needs the difficulty screen to be open, as the result of chapter() is used unchecked.
    engine::Node* label(const char* name) { return chapter()->getChildByName(name); }
    // False for a hidden tick and for a missing one alike, so a test that expects false does not
    // prove that the node exists.
    bool tickShown(const char* modeNode) {
        engine::Node* tick =
            chapter()->findChild(std::string(modeNode) + "/" + gui::GUIIDs::SPR_TICK_MARK);
        return tick && tick->isVisible();
    }
};

// ---- main menu

TEST_F(Menus, FirstVisitAppliesTheDefaultsAndThePoolOnceOnly) {
    ASSERT_NE(openMenu(), nullptr);
    EXPECT_EQ(state->getHints(), 5);
    EXPECT_TRUE(state->isInitPoolOfHints());
    EXPECT_TRUE(state->getMelodyVolume());
    EXPECT_TRUE(state->getEffectsVolume());
    EXPECT_TRUE(state->getUseAutoSelect());
    std::string version;
    // The version is handed back through the pointer, and the return value tells whether one was
    // stored at all.
    ASSERT_TRUE(state->getPreviousVersion(&version));
    EXPECT_EQ(version, "v4.7.81");
    EXPECT_FLOAT_EQ(SoundUtils::getInstance()->getEffectGain(), 1.0f) << "effects switched on";

    // The player spends hints and turns the music off; the next visit keeps both.
    state->setHints(2);
    state->setMelodyVolume(false);
    openMenu();
    // Applying the defaults or the first grant again would change the 2 hints or turn the melody
    // back on.
    EXPECT_EQ(state->getHints(), 2);
    EXPECT_FALSE(state->getMelodyVolume());
}

TEST_F(Menus, DailyRewardFollowsTheDayOfTheWeekOncePerDate) {
    struct Case {
        int storedDate, hostDate, dayOfWeek, added;
    };
    // Dates are whole numbers of year, month and day: 20261223 is 23 December 2026. Each row gives
    // the stored date, the host's date, the host's day number and the hints expected on top of the
    // single one set below; the first row must end at 1 + 10 = 11.
    const Case cases[] = {
        {20261222, 20261223, 7, 10},  // a new date on Saturday
        {20261222, 20261223, 4, 7},  {20261222, 20261223, 1, 3},
        {20261222, 20261223, 0, 3},  // the host gave no day: the default
        {20261223, 20261223, 7, 0},  // the same date again: nothing
    };
    state->setInitPoolOfHints();  // the first grant is not what is measured here
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.dayOfWeek << " date " << c.hostDate);
        state->setHints(1);
        state->setTodayDate(c.storedDate);
        // The host's values are handed over before the menu opens, so they are there when the menu
        // first looks.
        platform::nativeUpdateTodayDate(c.hostDate);
        platform::nativeUpdateDayOfWeek(c.dayOfWeek);
        hostCalls.clear();
        openMenu();
        // Leaves time for the check, which does not have to happen on the menu's first frame.
        director->advance(2.5);
        EXPECT_EQ(state->getHints(), 1 + c.added);
        // Holds for all rows: a granted reward stores the new date, and in the last row the two
        // dates are equal from the start.
        EXPECT_EQ(state->getTodayDate(), c.hostDate);
        // The player is told once for a reward and not at all without one.
        EXPECT_EQ(hostCalls["showTostMessage"], c.added ? 1 : 0);
    }
}

TEST_F(Menus, DailyRewardWaitsForTheHostsDate) {
    state->setInitPoolOfHints();
    state->setHints(0);
    openMenu();
    director->advance(3.0);
    EXPECT_EQ(state->getHints(), 0) << "no date yet, no reward";
    platform::nativeUpdateTodayDate(20261224);
    platform::nativeUpdateDayOfWeek(5);
    // The menu stays open and keeps looking, so a date that arrives late is noticed within 1.1 s
    // without another visit.
    director->advance(1.1);
    // Day 5 is worth 4 hints, added to none.
    EXPECT_EQ(state->getHints(), 4) << "granted at the next look once the date is there";
    EXPECT_EQ(state->getTodayDate(), 20261224);
}

TEST_F(Menus, DailyRewardIsNotGrantedWhenItsDateCannotBeStored) {
    state->setInitPoolOfHints();
    state->setHints(0);
    // From here on the store answers false when the date is written, while the hints themselves
    // could still be saved.
    store.refused.insert("KEY_TODAY_DATE");
    platform::nativeUpdateTodayDate(20261224);
    platform::nativeUpdateDayOfWeek(7);
    // Every visit finds the old date again. If hints were added before the date was known to be
    // stored, the count would grow with each of the three.
    for (int visit = 0; visit < 3; ++visit) {
        openMenu();
        director->advance(1.1);
    }
    EXPECT_EQ(state->getHints(), 0) << "a reward that cannot be dated would repeat each visit";
    EXPECT_EQ(hostCalls["showTostMessage"], 0);
}

TEST_F(Menus, BackKeyOpensAndClosesTheQuitDialog) {
    MainMenuScene* m = openMenu();
    ASSERT_NE(m, nullptr);
    back();
    ASSERT_NE(m->getQuitDialog(), nullptr);
    // The dialog hangs below the menu itself, so it goes away together with the menu's scene.
    EXPECT_EQ(m->getQuitDialog()->getParent(), m);
    back();
    EXPECT_EQ(m->getQuitDialog(), nullptr);

    // Feedback opened from the quit dialog: the next press only clears that.
    back();
    publish(core::Events::EVENT_QUIT_GAME_FEEDBAK_OPNED);
    // While this flag is set, the next back press is spent on it and the quit dialog stays; it
    // takes another press to close that.
    EXPECT_TRUE(m->isFeedbackOpened());
    back();
    EXPECT_FALSE(m->isFeedbackOpened());
    EXPECT_NE(m->getQuitDialog(), nullptr);
    back();
    EXPECT_EQ(m->getQuitDialog(), nullptr);
}

TEST_F(Menus, QuitDialogAnswers) {
    MainMenuScene* m = openMenu();
    back();
    // "No" closes the dialog without bothering the host; "yes" closes it too, but leaves the
    // actual exit to the host's confirmation.
    publish(core::Events::EVENT_QUIT_GAME_NO);
    EXPECT_EQ(m->getQuitDialog(), nullptr);
    EXPECT_EQ(hostCalls["buildDialog"], 0);
    back();
    publish(core::Events::EVENT_QUIT_GAME_YES);
    EXPECT_EQ(m->getQuitDialog(), nullptr);
    EXPECT_EQ(hostCalls["buildDialog"], 1) << "the host's own exit confirmation";
}

TEST_F(Menus, LeaderboardSignsInFirstThenShowsTheBoards) {
    MainMenuScene* m = openMenu();
    ASSERT_TRUE(tap("btnLeaderboard"));
    ASSERT_NE(m->getSignInDialog(), nullptr);
    EXPECT_EQ(hostCalls["showLeaderboards"], 0);
    // Under the dialog the menu does not react.
    EXPECT_TRUE(tap("btnPlay"));
    // The tap above was delivered, yet after the time a slide would take the menu is still the
    // screen shown.
    EXPECT_EQ(shownScreen(), "MainMenuScene");
    // The back key closes only the sign-in dialog.
    back();
    EXPECT_EQ(m->getSignInDialog(), nullptr);
    // One press closes one dialog: it must not go on to open the quit dialog as well.
    EXPECT_EQ(m->getQuitDialog(), nullptr);

    ASSERT_TRUE(tap("btnLeaderboard"));
    // Skipping closes the dialog without showing the boards; the single call counted below comes
    // from the signed-in tap.
    publish(core::Events::EVENT_SIGNIN_SKIP);
    EXPECT_EQ(m->getSignInDialog(), nullptr);

    state->setGoogleSignedIn(true);
    ASSERT_TRUE(tap("btnLeaderboard"));
    EXPECT_EQ(m->getSignInDialog(), nullptr);
    EXPECT_EQ(hostCalls["showLeaderboards"], 1);
}

// The screens behind the buttons may be stand-ins or the real ones; each answers the back key.
TEST_F(Menus, EveryButtonLeadsToAScreenAndBack) {
    const char* buttons[] = {"btnPlay", "btnAllPacks", "btnStats", "btnOptions", "btnLanguage"};
    for (const char* button : buttons) {
        SCOPED_TRACE(button);
        // Each button starts from a new menu, so a failure with one does not carry over to the
        // next.
        openMenu();
        ASSERT_TRUE(tap(button));
        std::string screen = shownScreen();
        EXPECT_NE(screen, "MainMenuScene");
        // An empty name would mean that no scene, or one without children, was left after the
        // slide, which the check above would let through.
        EXPECT_NE(screen, "");
        back();
        EXPECT_EQ(shownScreen(), "MainMenuScene");
    }
    openMenu();
    ASSERT_TRUE(tap("btnPlay"));
    // The loop accepts any other screen as a target; for the play button the exact one is fixed
    // here.
    EXPECT_EQ(shownScreen(), "ChapterSelectScene");
}

TEST_F(Menus, LevelPacksSeedTheCompletedLevelsFromEarlierProgressOnce) {
    // Standing at level 3 means that levels 0, 1 and 2 are done. Each number is stored between its
    // own underscores, which gives "_0__1__2_".
    state->setCurrentLevel(core::GAME_MODE::EASY, 3);
    openMenu();
    ASSERT_TRUE(tap("btnAllPacks"));
    shownScreen();
    EXPECT_EQ(state->getProModeCompletedLevels(1), "_0__1__2_");
    back();
    EXPECT_EQ(shownScreen(), "MainMenuScene");
    ASSERT_TRUE(tap("btnAllPacks"));
    shownScreen();
    // Seeding again on the second visit would append the same numbers and make the text longer.
    EXPECT_EQ(state->getProModeCompletedLevels(1), "_0__1__2_") << "seeded once only";
}

TEST_F(Menus, LanguageFlagShowsTheStoredChoice) {
    // 9 has no flag of its own and falls back to the English one.
    const std::pair<int, const char*> flags[] = {{0, "sprLangEnglish.png"},
                                                 {2, "sprLangFrench.png"},
                                                 {6, "sprLangPortuguese.png"},
                                                 {9, "sprLangEnglish.png"}};
    for (const auto& [language, frame] : flags) {
        SCOPED_TRACE(language);
        state->setLanguage(language);
        MainMenuScene* m = openMenu();
        auto* flag = m->findDescendantByName("sprLangFlag");
        ASSERT_NE(flag, nullptr);
        // The cast is unchecked and relies on the layout giving this name to an image.
        EXPECT_EQ(static_cast<engine::ImageView*>(flag)->getPictureName(), frame);
    }
}

// ---- difficulty screen

TEST_F(Menus, WithoutASavedGameADifficultyStartsAtOnce) {
    gui::ChapterSelectScene* c = openChapter();
    ASSERT_NE(c, nullptr);
    // Without a saved game the resume button is off and its caption is swapped for the greyed one,
    // so exactly one of the two texts is visible.
    EXPECT_FALSE(c->getChildByName<engine::Button>("btnResume")->isEnabled());
    EXPECT_TRUE(label("txtResumeDisable")->isVisible());
    EXPECT_FALSE(label("txtBtnResume")->isVisible());
    EXPECT_FALSE(label("txtGameStatus")->isVisible());
    EXPECT_TRUE(tickShown(gui::GUIIDs::NODE_TRAINING_MODE)) << "first use: training";
    EXPECT_FALSE(tickShown(gui::GUIIDs::NODE_PRO_MODE));
    EXPECT_EQ(static_cast<engine::Label*>(label("txtBtnEasy"))->getString(), "Easy");
    // This screen runs at 30 frames a second.
    EXPECT_NEAR(director->getAnimationInterval(), 1.0 / 30, 1e-6);

    ASSERT_TRUE(tap("btnEasy"));
    // There is nothing to lose, so no question is asked.
    EXPECT_EQ(c->getConfirmDialog(), nullptr);
    EXPECT_EQ(shownScreen(), "GameplayScene");
    EXPECT_EQ(state->getGameMode(), core::GAME_MODE::EASY);
}

// The board is the likely next screen: the difficulty screen has the sheet of the theme in
// use decoded meanwhile, and no other theme's.
TEST_F(Menus, TheDifficultyScreenDecodesTheBoardSheetAhead) {
    // The theme must be stored before the screen opens, because that is when it picks the sheet to
    // decode.
    state->setSelectedTheme(core::THEME_TYPE::METAL);
    ASSERT_NE(openChapter(), nullptr);
    director->advance(0.1);  // begun after the screen's first frame
    engine::TextureCache* textures = director->getTextureCache();
    // In whichever form the output takes it: whole, halved, or its shipped half-size twin.
    auto prefetched = [textures](const char* file) {
        return textures->isPrefetched(file, true) || textures->isPrefetched(file, false) ||
               textures->isPrefetched(engine::halfSizeFile(file));
    };
    EXPECT_TRUE(prefetched("Sudoku_Metal.png"));
    // Decoding a second theme's sheet would cost memory for a picture the board will not use.
    EXPECT_FALSE(prefetched("Sudoku_Tiles.png"));

    ASSERT_TRUE(tap("btnEasy"));
    EXPECT_EQ(shownScreen(), "GameplayScene");
    EXPECT_FALSE(prefetched("Sudoku_Metal.png")) << "taken by the board, not kept twice";
}

TEST_F(Menus, ASavedGameIsConfirmedBeforeItIsDiscarded) {
    saveMediumGame();
    gui::ChapterSelectScene* c = openChapter();
    EXPECT_TRUE(c->getChildByName<engine::Button>("btnResume")->isEnabled());
    EXPECT_TRUE(label("txtBtnResume")->isVisible());
    // The mode's name stands between tildes, with the status on a second line.
    EXPECT_EQ(static_cast<engine::Label*>(label("txtGameStatus"))->getString(),
              "~Medium~\nGame in progress");

    ASSERT_TRUE(tap("btnExpert"));
    ASSERT_NE(c->getConfirmDialog(), nullptr);
    // Only the dialog reacts while it is open.
    tap("btnHard");
    // The tap on the other difficulty had no effect, neither a new screen nor a second choice.
    EXPECT_EQ(shownScreen(), "ChapterSelectScene");
    publish(core::Events::EVENT_DIALOG_CANCEL);
    EXPECT_EQ(c->getConfirmDialog(), nullptr);
    EXPECT_TRUE(state->getCanResumeGame()) << "cancel keeps the saved game";
    // The score is checked along with the flag: cancelling must leave the game's contents alone,
    // not just its mark.
    EXPECT_EQ(state->getScore(), 120);

    ASSERT_TRUE(tap("btnExpert"));
    publish(core::Events::EVENT_DIALOG_CONFIRM);
    // The mode is that of the button that raised the question, so the choice is remembered while
    // the dialog is open.
    EXPECT_EQ(state->getGameMode(), core::GAME_MODE::EXPERT);
    EXPECT_EQ(state->getScore(), 0) << "the saved game was discarded";
    EXPECT_EQ(shownScreen(), "GameplayScene");
}

TEST_F(Menus, ResumeContinuesTheSavedGame) {
    saveMediumGame();
    std::string board;
    // The board is read before the screen opens, to be compared after resuming. A newly dealt game
    // would differ from it, or lose the 120 points.
    ASSERT_TRUE(state->getSavedLevel(&board));
    openChapter();
    ASSERT_TRUE(tap("btnResume"));
    EXPECT_EQ(shownScreen(), "GameplayScene");
    std::string after;
    ASSERT_TRUE(state->getSavedLevel(&after));
    EXPECT_EQ(after, board);
    EXPECT_EQ(state->getScore(), 120);
}

TEST_F(Menus, SwitchingModeWithASavedGameAsksFirstAndKeepingItChangesNothing) {
    for (const char* how : {"tap", "enter", "escape"}) {
        SCOPED_TRACE(how);
        // The game is saved afresh for each way of answering, so every round starts from the same
        // situation.
        saveMediumGame();
        // Taken before the screen opens, so the comparison at the end also covers changes made by
        // merely entering it.
        const core::SavedGame before = core::readSavedGame(*state, state->getGameMode());
        gui::ChapterSelectScene* c = openChapter();
        ASSERT_TRUE(tap("btnPromode"));
        ASSERT_NE(c->getConfirmDialog(), nullptr);
        EXPECT_FALSE(state->IsProModeOpened()) << "nothing switches before the answer";
        if (std::string(how) == "tap") {
            ASSERT_TRUE(tap("DiscardGameDialog/dlgNode/btnCancel"));
        } else {
            // Enter and Escape both keep the saved game here, just as the cancel button does.
            automation->execute(std::string("press ") + how);
        }
        EXPECT_EQ(c->getConfirmDialog(), nullptr);
        // The key must be used up by the dialog; passed on, it would also leave the screen for the
        // menu.
        EXPECT_EQ(shownScreen(), "ChapterSelectScene") << "Escape only answers the question";
        EXPECT_FALSE(state->IsProModeOpened());
        EXPECT_TRUE(tickShown(gui::GUIIDs::NODE_TRAINING_MODE));
        EXPECT_TRUE(c->getChildByName<engine::Button>("btnResume")->isEnabled());
        EXPECT_TRUE(
            testsupport::sameSavedGame(core::readSavedGame(*state, state->getGameMode()), before));
    }
    // A saved game nothing was done in is switched away without a question.
    saveMediumGame();
    // With a score of 0 the saved game counts as untouched, so the switch goes through and drops
    // it at once.
    state->setScore(0);
    gui::ChapterSelectScene* c = openChapter();
    ASSERT_TRUE(tap("btnPromode"));
    EXPECT_EQ(c->getConfirmDialog(), nullptr);
    EXPECT_TRUE(state->IsProModeOpened());
    EXPECT_FALSE(state->getCanResumeGame());
}

TEST_F(Menus, SwitchingModeDiscardsTheSavedGameAndPutsAutoFillAway) {
    saveMediumGame();
    // Auto-fill is turned on first so that the switch has a setting to put away.
    state->setAutoFillNotesBtn(true);
    gui::ChapterSelectScene* c = openChapter();
    ASSERT_TRUE(tap("btnPromode"));
    ASSERT_NE(c->getConfirmDialog(), nullptr) << "the game in progress has a score";
    ASSERT_TRUE(tap("DiscardGameDialog/dlgNode/btnOkay"));
    EXPECT_TRUE(state->IsProModeOpened());
    EXPECT_FALSE(state->IsTrainingModeOpened());
    EXPECT_TRUE(tickShown(gui::GUIIDs::NODE_PRO_MODE));
    EXPECT_FALSE(tickShown(gui::GUIIDs::NODE_TRAINING_MODE));
    EXPECT_FALSE(state->getCanResumeGame());
    EXPECT_FALSE(c->getChildByName<engine::Button>("btnResume")->isEnabled());
    EXPECT_FALSE(label("txtGameStatus")->isVisible()) << "nothing is in progress any more";
    // Pro mode has no auto-fill: the setting is moved into its own stored value and the live one
    // is turned off, which is how training can bring it back later.
    EXPECT_TRUE(state->getProModeAutoFillNotes());
    EXPECT_FALSE(state->getAutoFillNotesBtn());

    // Pro again changes nothing; back to training restores auto-fill.
    saveMediumGame();
    ASSERT_TRUE(tap("btnPromode"));
    // Tapping the mode already in use is no switch, so the newly saved game survives.
    EXPECT_TRUE(state->getCanResumeGame());
    ASSERT_TRUE(tap("btnTrainingmode"));
    // The value put away on entering pro mode returns to the live setting.
    EXPECT_TRUE(state->getAutoFillNotesBtn());
    EXPECT_TRUE(tickShown(gui::GUIIDs::NODE_TRAINING_MODE));
    EXPECT_FALSE(state->getCanResumeGame());

    // The save is gone, so a difficulty starts without asking.
    ASSERT_TRUE(tap("btnHard"));
    EXPECT_EQ(c->getConfirmDialog(), nullptr);
    EXPECT_EQ(shownScreen(), "GameplayScene");
}

TEST_F(Menus, BackAndTutorial) {
    openChapter();
    back();
    EXPECT_EQ(shownScreen(), "MainMenuScene");
    openChapter();
    ASSERT_TRUE(tap("btnBack"));
    EXPECT_EQ(shownScreen(), "MainMenuScene");
    openChapter();
    ASSERT_TRUE(tap("btnTutorial"));
    EXPECT_EQ(shownScreen(), "NewUserExperience");
    back();
    // Back from the tutorial leads to the screen that opened it, not on to the main menu.
    EXPECT_EQ(shownScreen(), "ChapterSelectScene");
}

TEST_F(Menus, ABrokenDifficultyLayoutStillLeavesAWayBack) {
    testsupport::TempDir dir{"menus-broken-layout"};
    std::filesystem::create_directories(dir.path() / "layouts");
    { std::ofstream(dir.path() / "layouts" / "ChapterSelectScene.json") << "{\"root\": ["; }
    // The broken layout joins the fixture's own `files`, which the running game already uses. Only
    // this one layout is replaced, so the menu opened next is still whole.
    files.addSearchPath(dir.path(), true);
    openMenu();
    ASSERT_TRUE(tap("btnPlay"));
    EXPECT_EQ(shownScreen(), "ChapterSelectScene");
    // The shown node has the screen's name but not its type, so the typed lookup gives null. The
    // name is kept so that anything that finds the screen by name goes on working.
    EXPECT_EQ(chapter(), nullptr) << "the stand-in, not the screen";
    ASSERT_TRUE(tap("btnBack"));
    EXPECT_EQ(shownScreen(), "MainMenuScene");
}

}  // namespace
