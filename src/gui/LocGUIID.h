// Localization keys: names of the texts in the language files and of the layout nodes that
// group text labels. The values are shared with the layout files and res/*.plist.
#pragma once

namespace gui::LocGUIID {

// Each value is either a text key of the language files or the name of a layout node whose
// children are text labels: the constants ending in NODE name nodes, except
// GAME_DIALOG_TITLE_NODE (the dialog heading) and USER_EXP_LBL_NOTES_NODE (the tutorial
// caption), which are text keys. The sign-in dialog has its own heading ("signInTitle"); it
// once borrowed the settings title, which told the player nothing about signing in.
inline constexpr const char* BTN_FLASH = "txtBtnFlash";
// The constants from BTN_FLASH to TXT_TRAINING_MODE do two jobs on the difficulty screen:
// initChapterScenAnimation finds a child label by the value, then asks LocManager for the text
// under the same value. A renamed value therefore needs the layout and the language files changed
// with it, or the label is reported as missing and stays empty.
inline constexpr const char* BTN_EASY = "txtBtnEasy";
// The label's name comes from a layout placeholder four characters longer: widgetName cuts
// "txtBtnMediumNode" (16 characters) to "txtBtnMedium" (12). The leading "txt" matters as well,
// since createChapterSceneUi would build a name starting with "btn" as a button.
inline constexpr const char* BTN_MEDIUM = "txtBtnMedium";
inline constexpr const char* BTN_HARD = "txtBtnHard";
inline constexpr const char* BTN_EXPERT = "txtBtnExpert";
// ChapterSceneUiCreation::createLabel spells out this value and that of TXT_RESUME_DISABLE as
// literals to start both labels hidden. A change here has to be repeated there, or the captions
// begin visible.
inline constexpr const char* BTN_RESUME = "txtBtnResume";
inline constexpr const char* TXT_RESUME_DISABLE = "txtResumeDisable";
// The text under this key is only the second line of what the player sees: statusLine puts the
// difficulty's name and a line feed before it. Without a game to resume the label is emptied and
// hidden.
inline constexpr const char* TXT_GAME_STATUS = "txtGameStatus";
// The "m" of "mode" is lower case in this value and in the next one. createLabel compares against
// the same spelling to pick the smaller font size, 14 instead of 24.
inline constexpr const char* TXT_PRO_MODE = "txtPromode";
inline constexpr const char* TXT_TRAINING_MODE = "txtTrainingmode";
inline constexpr const char* SHARE_TITLE = "shareTitle";
inline constexpr const char* SHARE_MESSAGE = "shareMessage";
inline constexpr const char* SHARE_EMAILSUBJECT = "shareEmailSubject";
// Same value as GAME_DIALOG_NODE, so the string alone does not tell the two nodes apart; a search
// for it has to start inside the right layout.
inline constexpr const char* STATS_BACK_NODE = "lblNode";
// The nodes of the five difficulties have their captions' text keys in the matching
// STATS_..._TITLE constants below. The total node has no such counterpart in this list.
inline constexpr const char* STATS_TOTAL_NODE = "totalNode";
inline constexpr const char* STATS_FLASH_NODE = "flashNode";
inline constexpr const char* STATS_EASY_NODE = "easyNode";
inline constexpr const char* STATS_MEDIUM_NODE = "mediumNode";
inline constexpr const char* STATS_HARD_NODE = "hardNode";
inline constexpr const char* STATS_EXPERT_NODE = "expertNode";
// Separate from GAME_OVER_HIGH_SCORE ("lblWinHighScore") and TXT_STATS_BEST_SCORE
// ("lblStatsBestScore"): a translation changed under one of the three keys leaves the other two as
// they were.
inline constexpr const char* STATS_HIGH_SCORE = "lblHighScore";
inline constexpr const char* STATS_GAMES_PLAYED = "lblGamesPlayed";
inline constexpr const char* STATS_PERFECT_GAMES = "lblPerfectGames";
inline constexpr const char* STATS_PLAYER_TIME = "lblPlayerTime";
inline constexpr const char* STATS_TITLE = "titleStats";
inline constexpr const char* STATS_FLASH_TITLE = "lblFlashTitle";
inline constexpr const char* STATS_EASY_TITLE = "lblEasyTitle";
inline constexpr const char* STATS_MEDIUM_TITLE = "lblMediumTitle";
inline constexpr const char* STATS_HARD_TITLE = "lblHardTitle";
inline constexpr const char* STATS_EXPERT_TITLE = "lblExpertTitle";
// A text key, while OPTIONS_BACK_NODE with its similar value "lblBackNode" names a node. The "lbl"
// at the start of a value does not tell the two kinds apart.
inline constexpr const char* THEME_BACK = "lblBack";
inline constexpr const char* THEME_TITLE = "lblThemesTitle";
inline constexpr const char* THEME_TILES = "lblTiles";
inline constexpr const char* THEME_METAL = "lblMetal";
inline constexpr const char* THEME_WOOD = "lblWood";
// The value is matched as a string, so its spelling has to be the one the language files and
// layouts carry; the constant's name plays no part in the lookup. Changing it in one place alone
// breaks the match.
inline constexpr const char* THEME_CHALKBOARD = "lblCalkboard";
inline constexpr const char* THEME_FABRIC = "lblFabric";
inline constexpr const char* THEME_NIGHTMODE = "lblNightMode";
inline constexpr const char* THEME_COFFEE = "lblCoffee";
inline constexpr const char* THEME_GLASS = "lblGlass";
inline constexpr const char* THEME_COMING_SOON_1 = "lblComingSoon1";
inline constexpr const char* THEME_INFO_TEXT = "lblselectGameLook";
// A section's node and heading are separate names: this node goes with OPTIONS_SEC_SOUND_TITLE.
// Their values are "soundSectionNode" and "soundTitle", so neither can be built from the other by
// swapping the ending.
inline constexpr const char* OPTIONS_SEC_SOUND_NODE = "soundSectionNode";
inline constexpr const char* OPTIONS_SEC_GAME_NODE = "gameNode";
inline constexpr const char* OPTIONS_BACK_NODE = "lblBackNode";
inline constexpr const char* OPTIONS_TITLE = "lblOptions";
inline constexpr const char* OPTIONS_SEC_SOUND_TITLE = "soundTitle";
inline constexpr const char* OPTIONS_MELODY_TITLE = "melodyTitle";
inline constexpr const char* OPTIONS_EFFECTS_TITLE = "effectsTitle";
inline constexpr const char* OPTIONS_SEC_GAME_TITLE = "gameTitle";
// Auto-remove, auto-select, highlight and level-best have both a TITLE and an INFO key. The status
// bar, timer and daily hint popup below have a title only, so code that walks the options in pairs
// must allow for a missing info text.
inline constexpr const char* OPTIONS_AUTOREMOVE_TITLE = "autoRemoveTitle";
inline constexpr const char* OPTIONS_AUTOREMOVE_INFO = "autoRemoveInfo";
inline constexpr const char* OPTIONS_AUTOSELECT_TITLE = "autoSelectTitle";
// A second auto-select title under a key of its own. Editing this translation does not change the
// one under OPTIONS_AUTOSELECT_TITLE, whose value is "autoSelectTitle".
inline constexpr const char* SETTING_AUTOSELECT_TITLE = "settingAutoSelectTitle";
inline constexpr const char* OPTIONS_AUTOSELECT_INFO = "autoSelectInfo";
inline constexpr const char* OPTIONS_HIGHLIGHT_TITLE = "highlightTitle";
inline constexpr const char* OPTIONS_HIGHLIGHT_INFO = "highlightInfo";
inline constexpr const char* OPTIONS_LEVELBEST_TITLE = "levelBestTitle";
inline constexpr const char* OPTIONS_LEVELBEST_INFO = "levelBestInfo";
inline constexpr const char* OPTIONS_STATUSBAR_TITLE = "statusBarTitle";
inline constexpr const char* OPTIONS_TIMER_TITLE = "timerTitle";
inline constexpr const char* OPTIONS_DAILY_HINT_POPUP_TITLE = "dailyHintPopupTitle";
inline constexpr const char* FB_LIKE_TITLE = "lblFBLikeUs";
inline constexpr const char* FB_LIKE_BTN_TXT = "txtLike";
// The other GAME_OVER values start with "lblWin"; this one does not, so a search of the language
// files for that prefix misses it.
inline constexpr const char* GAME_OVER_TITLE = "lblYouWin";
inline constexpr const char* GAME_OVER_SCORE = "lblWinScore";
inline constexpr const char* GAME_OVER_HIGH_SCORE = "lblWinHighScore";
inline constexpr const char* GAME_OVER_MISTAKES = "lblWinMistakes";
inline constexpr const char* GAME_OVER_CURRENT_RUN = "lblWinThisRun";
inline constexpr const char* GAME_OVER_BEST_RUN = "lblWinBestRun";
inline constexpr const char* GAME_OVER_PLAY_MORE = "lblWinPlayMore";
inline constexpr const char* GAME_INFO_TITLE = "lblGameInfoTitle";
inline constexpr const char* GAME_INFO_SLOT = "lblInfoSlot";
inline constexpr const char* GAME_INFO_TILE = "lblInfoTile";
inline constexpr const char* GAME_INFO_HIGHLIGHT = "lblInfoHighlight";
inline constexpr const char* GAME_INFO_NUMPAD = "lblInfoNumpad";
inline constexpr const char* GAME_INFO_HINT = "lblInfoHint";
// The pause layer's key list: its title, and per row the keys' and the action's texts
// (GameInfoLayer::keyRows).
inline constexpr const char* GAME_INFO_KEYS_TITLE = "lblKeysTitle";
inline constexpr const char* GAME_DIALOG_TITLE_NODE = "lblGameDlgHeading";
// Names a node, unlike GAME_DIALOG_TITLE_NODE just above, whose value is a text key. Swapping the
// two still compiles, because both are plain const char*.
inline constexpr const char* GAME_DIALOG_NODE = "lblNode";
inline constexpr const char* GAME_DIALOG_INFO = "lblDlgResumeInfo";
// The shorter value "lblDlgInfo" belongs to the exit dialog, while GAME_DIALOG_INFO holds
// "lblDlgResumeInfo". Choose by the constant, since this value does not say which dialog it
// serves.
inline constexpr const char* GAME_EXIT_DIALOG_INFO = "lblDlgInfo";
inline constexpr const char* GAME_DIALOG_OK = "lblDlgOk";
inline constexpr const char* GAME_DIALOG_CANCEL = "lblDlgCancel";
// The question before a game in progress is thrown away (reset, mode switch).
inline constexpr const char* RESET_DIALOG_HEADING = "lblResetDlgHeading";
inline constexpr const char* RESET_DIALOG_INFO = "lblResetDlgInfo";
inline constexpr const char* RESET_DIALOG_OK = "lblResetDlgOk";
inline constexpr const char* MODE_DIALOG_HEADING = "lblModeDlgHeading";
inline constexpr const char* MODE_DIALOG_INFO = "lblModeDlgInfo";
inline constexpr const char* MODE_DIALOG_OK = "lblModeDlgOk";
// Reset and mode switch each have a heading, an info and an OK text of their own, but this group
// holds one text for keeping the game, so its wording has to suit both questions.
inline constexpr const char* DISCARD_DIALOG_KEEP = "lblDlgKeepPlaying";
inline constexpr const char* THEME_DIALOG_NODE = "lblDlgThemeNode";
inline constexpr const char* THEME_DIALOG_INFO = "lblDlgThemeInfo";
inline constexpr const char* THEME_DIALOG_APPLY = "lblDlgApply";
inline constexpr const char* THEME_DIALOG_REVERT = "lblDlgRevert";
inline constexpr const char* THEME_SETTING_MENU = "lblMenu";
inline constexpr const char* THEME_SETTING_SOUND = "lblSoundOn";
// This node's value has no "Node" ending, so searching the layouts by that suffix does not find
// it.
inline constexpr const char* USER_EXP_POP_UP_NODE = "bkgPopupDialogue";
inline constexpr const char* USER_EXP_LBL_NOTES_NODE = "lblNotesText";
inline constexpr const char* OPTIONS_DIALOG_SETTINGS_NODE = "settingsNode";
// Goes with OPTIONS_DIALOG_AUTOFILLNOTES_TITLE: the constants' names differ, but both values begin
// with "autoFill". The auto-select, highlight, timer and melody nodes below have no title under
// the OPTIONS_DIALOG_ prefix.
inline constexpr const char* OPTIONS_DIALOG_AUTOFILL_NODE = "autoFillNode";
inline constexpr const char* OPTIONS_DIALOG_AUTOSELECT_NODE = "autoSelectNode";
inline constexpr const char* OPTIONS_DIALOG_HIGHLIGHT_NODE = "highlightNode";
inline constexpr const char* OPTIONS_DIALOG_TIMER_NODE = "timerNode";
inline constexpr const char* OPTIONS_DIALOG_MELODY_VOLUME_NODE = "melodyNode";
inline constexpr const char* OPTIONS_DIALOG_SETTINGS_TITLE = "settingsTitle";
inline constexpr const char* OPTIONS_DIALOG_AUTOFILLNOTES_TITLE = "autoFillTitle";
inline constexpr const char* OPTIONS_DIALOG_LBLNEW_TITLE = "lblNew";
inline constexpr const char* SIGN_IN_DLG_TITLE = "signInTitle";
// The prefix is in the constant's name only: the value is plain "SignIn", as LBL_SKIP's is "Skip".
// Adding "lbl" to match LBL_YES would ask for a different key.
inline constexpr const char* LBL_SIGN_IN = "SignIn";
inline constexpr const char* LBL_SKIP = "Skip";
inline constexpr const char* SIGN_IN_DLG_LEADER_BOARD = "LeaderBoard";
inline constexpr const char* SIGN_IN_DLG_ACHIEVMENT = "Achievment";
// Also the caption of a button in the desktop host's rating prompt, as
// LBL_UPDATE_RANK_DLG_MAYBE_LATER is, so rewording either one changes two places.
inline constexpr const char* MAIN_MENU_RATE_US = "lblRateUs";
inline constexpr const char* DAILY_HINT_DLG_TITLE = "DailyHintDlgTitle";
inline constexpr const char* DAILY_HINT_DLG_COLLECT = "DailyHintDlgCollect";
inline constexpr const char* DAILY_HINT_DLG_CHECK_BACK = "DailyHintDlgCheckBack";
inline constexpr const char* TEXT_EXAMINE_FILLED_CELLS = "examineFilledCells";
inline constexpr const char* TEXT_EXAMINE_SQUARES = "examineSquares";
inline constexpr const char* TEXT_EXAMINE_BLOCK = "examineBlock";
inline constexpr const char* TEXT_EXAMINE_CELL = "examineCell";
// The only TEXT_EXAMINE value that does not begin with "examine"; the key cannot be put together
// from that prefix.
inline constexpr const char* TEXT_EXAMINE_FULLHOUSE = "fullHouse";
inline constexpr const char* LBL_YES = "lblYes";
inline constexpr const char* LBL_NO = "lblNo";
inline constexpr const char* LBL_QUIT_GAME_TITLE = "lblQuitGameTitle";
inline constexpr const char* LBL_MORE_GAMES = "lblMoreGames";
inline constexpr const char* LBL_UPDATE_RANK_DLG_TITLE = "lblGoogleRankTitle";
inline constexpr const char* LBL_UPDATE_RANK_DLG_MAYBE_LATER = "lblMaybeLater";
inline constexpr const char* LBL_UNDO = "lblUndo";
inline constexpr const char* LBL_REDO = "lblRedo";
inline constexpr const char* LBL_RESET = "lblReset";
inline constexpr const char* LBL_CHECK_MISTAKES = "lblCheckMistakes";
// Node and title have different stems here: "floatingKeysNode" with "floatingKeyTitle", and below
// "numberPaintingNode" with "numPaintingTitle". Both names have to be given in full.
inline constexpr const char* OPTIONS_DLG_FLOATING_KEY_NODE = "floatingKeysNode";
inline constexpr const char* OPTIONS_DLG_FLOATING_KEY_TITLE = "floatingKeyTitle";
inline constexpr const char* OPTIONS_DLG_NUM_PAINTING_NODE = "numberPaintingNode";
inline constexpr const char* OPTIONS_DLG_NUM_PAINTING_TITLE = "numPaintingTitle";

// Texts the screens show that were fixed in English; the language files carry them too, so
// a screen can show them in the player's language. The format texts take one integer.
inline constexpr const char* TXT_SELECT_DIFFICULTY = "lblSelectDifficulty";
inline constexpr const char* TXT_PUZZLE_PACK = "lblPuzzlePack";
inline constexpr const char* TXT_SOLVED = "lblSolved";
inline constexpr const char* TXT_EMPTY_CELLS = "lblEmptyCells";
inline constexpr const char* TXT_LANGUAGES = "lblLanguages";
inline constexpr const char* TXT_PLAYER = "lblPlayer";
inline constexpr const char* TXT_GAME_PAUSED = "lblGamePaused";
inline constexpr const char* TXT_NO_WRONG_ATTEMPTS = "lblNoWrongAttempts";
// A pattern and not a finished caption: the integer has to be put in before the text is shown, and
// each translation has to keep the place for it.
inline constexpr const char* FMT_BROKEN_RUN = "fmtBrokenRun";
// The board header's caption over the score.
inline constexpr const char* LBL_SCORE_CAPTION = "lblScoreCaption";
inline constexpr const char* TXT_GET_FREE_HINTS = "txtGetFreeHints";
inline constexpr const char* TXT_PRO_MODE_NOTE = "lblProModeNote";
// The explanations for floating keys and number painting; their titles are
// OPTIONS_DLG_FLOATING_KEY_TITLE and OPTIONS_DLG_NUM_PAINTING_TITLE further up.
inline constexpr const char* TXT_FLOATING_KEY_INFO = "lblFloatingKeyInfo";
inline constexpr const char* TXT_NUM_PAINT_INFO = "lblNumPaintInfo";
inline constexpr const char* MSG_RANK_TOAST = "msgRankToast";
inline constexpr const char* MSG_DAILY_REWARD = "msgDailyReward";
inline constexpr const char* MSG_SHARE_COPIED = "msgShareCopied";
inline constexpr const char* MSG_STORE_DAMAGED = "msgStoreDamaged";
// Column captions of the statistics table.
inline constexpr const char* TXT_STATS_BEST_SCORE = "lblStatsBestScore";
inline constexpr const char* TXT_STATS_BEST_RUN = "lblStatsBestRun";
inline constexpr const char* TXT_STATS_BEST_TIME = "lblStatsBestTime";
inline constexpr const char* OPTIONS_PRIVACY_POLICY = "lblPrivacyPolicy";

// Captions of the quit dialog's share and feedback buttons.
inline constexpr const char* LBL_SHARE = "lblShare";
inline constexpr const char* LBL_FEEDBACK = "lblFeedback";

// The tutorial's title, skip caption and closing banner; the rank-info layer's title.
inline constexpr const char* TXT_TUTORIAL_TITLE = "lblTutorialTitle";
inline constexpr const char* TXT_TUTORIAL_SKIP = "lblTutorialSkip";
inline constexpr const char* TXT_TUTORIAL_START = "lblTutorialStart";
inline constexpr const char* TXT_RANK_INFO_TITLE = "lblRankInfoTitle";

// Messages of the desktop host's toasts and its rating prompt (the prompt's other buttons
// are MAIN_MENU_RATE_US and LBL_UPDATE_RANK_DLG_MAYBE_LATER).
inline constexpr const char* MSG_SHARE_FAILED = "msgShareFailed";
inline constexpr const char* MSG_ACHIEVEMENT_UNLOCKED = "msgAchievementUnlocked";
inline constexpr const char* FMT_ACHIEVEMENTS = "fmtAchievements";
// Not the same key as SIGN_IN_DLG_LEADER_BOARD, whose value is "LeaderBoard" with a capital B and
// no prefix; the two are translated separately.
inline constexpr const char* LBL_LEADERBOARD = "lblLeaderboard";
inline constexpr const char* MSG_LEADERBOARD_EMPTY = "msgLeaderboardEmpty";
inline constexpr const char* MSG_BROWSER_FAILED = "msgBrowserFailed";
inline constexpr const char* LBL_RATING_TITLE = "lblRatingTitle";
inline constexpr const char* LBL_RATING_TEXT = "lblRatingText";
inline constexpr const char* LBL_RATING_NO_THANKS = "lblRatingNoThanks";

}  // namespace gui::LocGUIID
