// Preferences, validated reads, key names and first-run defaults.
#include <functional>

#include "StateFixture.h"
#include "core/Keys.h"

namespace core::test {
namespace {

using Preferences = StateFixture;

// Getters fall back to a default when their key is missing, and the defaults differ: training mode
// and the new user flag start true, melody and auto-remove start false. The multiplier default
// depends on the difficulty, 56 for MEDIUM and 156 for EXPERT.
TEST_F(Preferences, FreshStoreReadsTheDefaults) {
    EXPECT_EQ(gsm.getMultiplier(GAME_MODE::MEDIUM), 56);
    EXPECT_EQ(gsm.getMultiplier(GAME_MODE::EXPERT), 156);
    EXPECT_EQ(gsm.getSelectedThemeFile(), "GameplayScene.csb");
    EXPECT_EQ(gsm.getSelectedTheme(), THEME_TYPE::TILES);
    EXPECT_TRUE(gsm.IsTrainingModeOpened());
    EXPECT_FALSE(gsm.IsProModeOpened());
    EXPECT_TRUE(gsm.getWrongAttemptHighlight());
    EXPECT_TRUE(gsm.getIsNewUser());
    EXPECT_TRUE(gsm.getLeaderBoardUpdated());
    EXPECT_FALSE(gsm.getMelodyVolume());
    EXPECT_FALSE(gsm.getAutoRemoveNotes());
    EXPECT_EQ(gsm.getLanguage(), 0);
    EXPECT_EQ(gsm.getHints(), 0);
    EXPECT_EQ(gsm.getLeaderboardRank(), "");
    EXPECT_EQ(gsm.getGameMode(), GAME_MODE::FLASH);
    for (GAME_MODE m : {GAME_MODE::FLASH, GAME_MODE::MEDIUM, GAME_MODE::EXPERT}) {
        EXPECT_EQ(gsm.getBestScore(m), 0);
        EXPECT_EQ(gsm.getBestTime(m), 0);
        EXPECT_EQ(gsm.getBestRun(m), 0);
        EXPECT_EQ(gsm.getCurrentBestRun(m), 0);
        EXPECT_EQ(gsm.getModeTotalScore(m), 0);
    }
    EXPECT_EQ(gsm.getGamesPlayed(), 0);
    EXPECT_EQ(gsm.getPlayTime(), 0);
    // A getter that saved its default would make a key look as if it had been set.
    EXPECT_TRUE(store.values().empty()) << "reading must not write";
}

// Ties a key to the getter and setter that must use it. The member function pointers are called
// with the manager as first argument. The key is only a view, so its text must outlive the table.
struct BoolPreference {
    std::string_view key;
    std::function<bool(const GameStateManager&)> get;
    std::function<bool(GameStateManager&, bool)> set;
};

// Each flag lands under its own key, and a second instance sees it at once.
TEST_F(Preferences, EveryFlagIsStoredUnderItsKeyAndSharedBetweenInstances) {
    // A new flag needs a row here to be covered. A setter that writes under another flag's key is
    // caught by the direct store read in the loop.
    const std::vector<BoolPreference> table = {
        {Keys::KEY_MELODY_VOLUME, &GameStateManager::getMelodyVolume,
         &GameStateManager::setMelodyVolume},
        {Keys::KEY_EFFECTS_VOLUME, &GameStateManager::getEffectsVolume,
         &GameStateManager::setEffectsVolume},
        {Keys::KEY_AUTO_REMOVE_NOTES, &GameStateManager::getAutoRemoveNotes,
         &GameStateManager::setAutoRemoveNotes},
        {Keys::KEY_USE_AUTO_SELECT, &GameStateManager::getUseAutoSelect,
         &GameStateManager::setUseAutoSelect},
        {Keys::KEY_USE_LEVEL_BEST_SCORE, &GameStateManager::getUseLevelBestScore,
         &GameStateManager::setUseLevelBestScore},
        {Keys::KEY_HIGHLIGHT_NOTES, &GameStateManager::getHighlightNotes,
         &GameStateManager::setHighlightNotes},
        {Keys::KEY_SHOW_STATUS_BAR, &GameStateManager::getShowStatusBar,
         &GameStateManager::setShowStatusBar},
        {Keys::KEY_HIDE_TIMER, &GameStateManager::getHideTimer, &GameStateManager::setHideTimer},
        {Keys::KEY_AUTOFILL_NOTES_BTN, &GameStateManager::getAutoFillNotesBtn,
         &GameStateManager::setAutoFillNotesBtn},
        {Keys::KEY_PRO_MODE_AUTO_FILL_NOTES, &GameStateManager::getProModeAutoFillNotes,
         &GameStateManager::setProModeAutoFillNotes},
        {Keys::KEY_BTN_NUMBER_PAINTING, &GameStateManager::getNumberPaintingBtn,
         &GameStateManager::setNumberPaintingBtn},
        {Keys::KEY_BTN_FLOATING_KEYS, &GameStateManager::getFloatingKeysBtn,
         &GameStateManager::setFloatingKeysBtn},
        {Keys::KEY_WRONG_ATTEMPT_HIGHLIGHT_BTN, &GameStateManager::getWrongAttemptHighlight,
         &GameStateManager::setWrongAttemptHighlight},
        {Keys::KEY_PRO_MODE, &GameStateManager::IsProModeOpened,
         &GameStateManager::SetProModeOpned},
        {Keys::KEY_TRAINING_MODE, &GameStateManager::IsTrainingModeOpened,
         &GameStateManager::SetTrainingModeOpned},
        {Keys::KEY_GOOGLE_SIGN_IN, &GameStateManager::getGoogleSignedIn,
         &GameStateManager::setGoogleSignedIn},
        {Keys::KEY_FB_LIKE_CLICKED, &GameStateManager::getIsFBPopUpClicked,
         &GameStateManager::setIsFBPopUpClicked},
        {Keys::KEY_NEW_USER, &GameStateManager::getIsNewUser, &GameStateManager::setIsNewUser},
        {Keys::KEY_UPDATED_LEADERBOARD_RANK, &GameStateManager::getUpdatedRank,
         &GameStateManager::setUpdatedRank},
        {Keys::KEY_LEVELPACK_MODE_ALL, &GameStateManager::getLevelPackModeAll,
         &GameStateManager::setLevelPackModeAll},
        {Keys::KEY_LEVELPACK_OPENED, &GameStateManager::isLevelPackOpned,
         &GameStateManager::setLevelPackOpened},
    };
    // Built before the first write, so the changes it sees below must come from the shared store
    // and not from values read at construction.
    const GameStateManager other(store, files);
    for (const BoolPreference& p : table) {
        SCOPED_TRACE(std::string(p.key));
        // Read instead of listed, because defaults differ. Training mode starts true and is
        // flipped to false first, while melody starts false and is flipped to true first.
        const bool fresh = p.get(gsm);
        ASSERT_TRUE(p.set(gsm, !fresh));
        // The fallback passed is the old value, so a flag that was never written under this key
        // would return it and fail the check.
        EXPECT_EQ(store.getBoolForKey(p.key, fresh), !fresh);
        // For a flag that defaults to true this is the stored false, which must win over the
        // default.
        EXPECT_EQ(p.get(other), !fresh);
        ASSERT_TRUE(p.set(gsm, fresh));
        EXPECT_EQ(p.get(other), fresh) << "a stored false must read as false, not as missing";
    }
}

// Values are written through one manager and read through another, so they must pass through the
// store unchanged, including separators inside a text and a name that is not plain ASCII. The
// first two setters take no value and can only switch their flag on.
TEST_F(Preferences, OneShotFlagsAndTextsAreStored) {
    gsm.setPlayedNewUserExperience();
    gsm.setInitPoolOfHints();
    gsm.setLeaderboardRank("#12");
    gsm.setUpdatedPlayerData("1;ann;500");
    gsm.setPlayerName("Zoë");
    gsm.setHints(4);
    gsm.setHintElapsedTime(95);
    gsm.setTodayDate(20261223);
    gsm.setLanguage(3);
    const GameStateManager other(store, files);
    EXPECT_TRUE(other.isNewUserExperiencePlayed());
    EXPECT_TRUE(other.isInitPoolOfHints());
    EXPECT_EQ(other.getLeaderboardRank(), "#12");
    EXPECT_EQ(other.getUpdatedPlayerData(), "1;ann;500");
    EXPECT_EQ(other.getPlayerName(), "Zoë");
    EXPECT_EQ(other.getHints(), 4);
    EXPECT_EQ(other.getHintElapsedTime(), 95);
    EXPECT_EQ(other.getTodayDate(), 20261223);
    EXPECT_EQ(other.getLanguage(), 3);
}

// The text "$$$" and the number -1 mean that there is no value, while an empty text and 0 are real
// values. The bool result tells the two apart, so callers must not judge by the output alone.
TEST_F(Preferences, ValidatedReadsTreatTheInvalidValuesAsMissing) {
    std::string text;
    store.setStringForKey(Keys::KEY_PLAYER_NAME, "$$$");
    EXPECT_FALSE(gsm.getValidValue(Keys::KEY_PLAYER_NAME, &text));
    store.setStringForKey(Keys::KEY_PLAYER_NAME, "");
    EXPECT_TRUE(gsm.getValidValue(Keys::KEY_PLAYER_NAME, &text));
    EXPECT_EQ(text, "");
    // One trailing space is enough to make the text an ordinary value.
    store.setStringForKey(Keys::KEY_PLAYER_NAME, "$$$ ");
    EXPECT_TRUE(gsm.getValidValue(Keys::KEY_PLAYER_NAME, &text)) << "exact comparison";

    // With -1 stored, each getter returns its default as if the key were missing, which for the
    // HARD multiplier is 112.
    store.setIntegerForKey(Keys::KEY_SCORE, -1);
    store.setIntegerForKey(Keys::KEY_MULTIPLIER, -1);
    store.setIntegerForKey(Keys::KEY_ELAPSED_TIME, -1);
    EXPECT_EQ(gsm.getScore(), 0);
    EXPECT_EQ(gsm.getMultiplier(GAME_MODE::HARD), 112);
    EXPECT_EQ(gsm.getElapsedTime(), 0);
    store.setIntegerForKey(Keys::KEY_SCORE, 0);
    // Starts at a value that is neither the default nor the stored one, so the 0 below must have
    // been written by the read.
    int value = -5;
    EXPECT_TRUE(gsm.getValidValue(Keys::KEY_SCORE, &value));
    EXPECT_EQ(value, 0);

    // Starts true to show that a missing key also resets the output to false. The stored false
    // further down gives the same output but a true result.
    bool flag = true;
    EXPECT_FALSE(gsm.getValidValue(Keys::KEY_HIDE_TIMER, &flag));
    EXPECT_FALSE(flag);
    store.setBoolForKey(Keys::KEY_HIDE_TIMER, false);
    EXPECT_TRUE(gsm.getValidValue(Keys::KEY_HIDE_TIMER, &flag));
}

// Theme 5 shares the scene file of theme 0, and numbers that name no theme, such as 42 and -7,
// fall back to that file too.
TEST_F(Preferences, ThemeFileFollowsTheStoredTheme) {
    const std::vector<std::pair<int, std::string>> table = {
        {0, "GameplayScene.csb"},          {1, "GameplayThemeMetal.csb"},
        {2, "GameplayThemeDarkWood.csb"},  {3, "GameplayThemeChalkboard.csb"},
        {4, "GameplayThemeCloth.csb"},     {5, "GameplayScene.csb"},
        {6, "GameplayThemeNightMode.csb"}, {7, "GameplayThemeCoffee.csb"},
        {42, "GameplayScene.csb"},         {-7, "GameplayScene.csb"},
    };
    for (const auto& [theme, file] : table) {
        SCOPED_TRACE(theme);
        // Written past the setter, so that numbers outside the known themes can be tried.
        store.setIntegerForKey(Keys::KEY_SELECTED_THEME, theme);
        EXPECT_EQ(gsm.getSelectedThemeFile(), file);
    }
    ASSERT_TRUE(gsm.setSelectedTheme(THEME_TYPE::NIGHT_MODE));
    EXPECT_EQ(gsm.getSelectedTheme(), THEME_TYPE::NIGHT_MODE);
    // The enum getter has the same fallback as the file name: 42 reads as TILES, so both agree on
    // the scene.
    store.setIntegerForKey(Keys::KEY_SELECTED_THEME, 42);
    EXPECT_EQ(gsm.getSelectedTheme(), THEME_TYPE::TILES);
}

// These names are where players' values are stored, so changing one would leave the old values
// unread. The suffix is the number of the difficulty, such as 2 for MEDIUM and 4 for EXPERT, or
// the cell index without padding.
TEST(Keys, PerDifficultyAndPerCellKeyNames) {
    EXPECT_EQ(GameStateManager::bestScoreKey(GAME_MODE::MEDIUM), "KEY_BEST_SCORE_2");
    EXPECT_EQ(GameStateManager::bestTimeKey(GAME_MODE::FLASH), "KEY_BEST_TIME_0");
    EXPECT_EQ(GameStateManager::bestRunKey(GAME_MODE::HARD), "KEY_BEST_RUN_3");
    // This name has no underscore before the number, unlike the others, and must stay that way to
    // find stored runs.
    EXPECT_EQ(GameStateManager::currentBestRunKey(GAME_MODE::HARD), "KEY_CURRENT_BEST_RUN3");
    EXPECT_EQ(GameStateManager::totalScoreKey(GAME_MODE::EXPERT), "KEY_TOTAL_SCORE_4");
    EXPECT_EQ(GameStateManager::notesKey(40), "KEY_NOTES_40");
    EXPECT_EQ(GameStateManager::notesKey(0), "KEY_NOTES_0");
}

// The first call writes the defaults, runs both callbacks and sets the first session flag. The
// second finds the flag, returns false and does nothing else.
TEST_F(Preferences, FirstRunDefaultsApplyOnce) {
    std::vector<std::string> calls;
    // The callbacks read the flag at the moment they are called, so "music on" proves that the
    // default was stored before the callback ran.
    auto music = [&] { calls.push_back(gsm.getMelodyVolume() ? "music on" : "music off"); };
    auto effects = [&] { calls.push_back(gsm.getEffectsVolume() ? "effects on" : "effects off"); };
    EXPECT_TRUE(gsm.setDefaultsSettingsCall(music, effects));
    EXPECT_EQ(calls, (std::vector<std::string>{"music on", "effects on"}));
    EXPECT_TRUE(gsm.getMelodyVolume());
    EXPECT_TRUE(gsm.getEffectsVolume());
    EXPECT_TRUE(gsm.getAutoRemoveNotes());
    EXPECT_TRUE(gsm.getUseAutoSelect());
    EXPECT_TRUE(gsm.getUseLevelBestScore());
    // Not every flag is switched on: note highlighting keeps its false.
    EXPECT_FALSE(gsm.getHighlightNotes());
    EXPECT_TRUE(store.getBoolForKey(Keys::FIRST_SESSION, false));

    // Stands for a player's own choices after the first run, which a second call must not
    // overwrite.
    gsm.setMelodyVolume(false);
    gsm.setAutoRemoveNotes(false);
    EXPECT_FALSE(gsm.setDefaultsSettingsCall(music, effects));
    // Still the two entries of the first call, so neither callback ran again.
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_FALSE(gsm.getMelodyVolume());
    EXPECT_FALSE(gsm.getAutoRemoveNotes());
}

// The first session flag may be set only once the defaults are stored. If it were set after a
// failed write, the retry would be refused and melody would stay off for good.
TEST_F(Preferences, FirstRunDefaultsAreRetriedAfterAFailedWrite) {
    store.failNextWrites(1);
    // The capture must be ended by GetCapturedStderr before another one starts, since googletest
    // allows only one at a time.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(gsm.setDefaultsSettingsCall());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("KEY_MELODY_VOLUME"), std::string::npos);
    EXPECT_FALSE(store.getBoolForKey(Keys::FIRST_SESSION, false));
    EXPECT_FALSE(gsm.getMelodyVolume());
    // The single failure is used up, so this call gets through. Both callbacks may be left out.
    EXPECT_TRUE(gsm.setDefaultsSettingsCall());
    EXPECT_TRUE(gsm.getMelodyVolume());
}

// Covers a number, a text and a flag, since each kind must report failure by its result and leave
// the earlier value readable.
TEST_F(Preferences, AFailedWriteIsReportedAndKeepsTheOldValue) {
    ASSERT_TRUE(gsm.setHints(3));
    ASSERT_TRUE(gsm.setPlayerName("ann"));
    ASSERT_TRUE(gsm.setHideTimer(true));
    // One failure for each of the three setters below, armed only after the old values are stored.
    store.failNextWrites(3);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(gsm.setHints(9));
    EXPECT_FALSE(gsm.setPlayerName("bob"));
    EXPECT_FALSE(gsm.setHideTimer(false));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("KEY_HINTS"), std::string::npos);
    EXPECT_NE(err.find("KEY_PLAYER_NAME"), std::string::npos);
    EXPECT_EQ(gsm.getHints(), 3);
    EXPECT_EQ(gsm.getPlayerName(), "ann");
    EXPECT_TRUE(gsm.getHideTimer());
}

}  // namespace
}  // namespace core::test
