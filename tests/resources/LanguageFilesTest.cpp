// The six language files: every key of the game in each, non-empty, short enough on buttons,
// and in step with the source table they are generated from.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "LanguageFiles.h"
#include "core/Keys.h"
#include "engine/base/SettingsStore.h"
#include "engine/files/Plist.h"
#include "gui/LocGUIID.h"
#include "platform/localization/LocManager.h"

namespace {

namespace L = gui::LocGUIID;

// Every constant that names a text (the others name layout nodes that group labels).
const std::vector<std::string> kTextKeys = {
    L::BTN_FLASH,
    L::BTN_EASY,
    L::BTN_MEDIUM,
    L::BTN_HARD,
    L::BTN_EXPERT,
    L::BTN_RESUME,
    L::TXT_RESUME_DISABLE,
    L::TXT_GAME_STATUS,
    L::TXT_PRO_MODE,
    L::TXT_TRAINING_MODE,
    L::SHARE_TITLE,
    L::SHARE_MESSAGE,
    L::SHARE_EMAILSUBJECT,
    L::STATS_HIGH_SCORE,
    L::STATS_GAMES_PLAYED,
    L::STATS_PERFECT_GAMES,
    L::STATS_PLAYER_TIME,
    L::STATS_TITLE,
    L::STATS_FLASH_TITLE,
    L::STATS_EASY_TITLE,
    L::STATS_MEDIUM_TITLE,
    L::STATS_HARD_TITLE,
    L::STATS_EXPERT_TITLE,
    L::THEME_BACK,
    L::THEME_TITLE,
    L::THEME_TILES,
    L::THEME_METAL,
    L::THEME_WOOD,
    L::THEME_CHALKBOARD,
    L::THEME_FABRIC,
    L::THEME_NIGHTMODE,
    L::THEME_COFFEE,
    L::THEME_GLASS,
    L::THEME_COMING_SOON_1,
    L::THEME_INFO_TEXT,
    L::OPTIONS_TITLE,
    L::OPTIONS_SEC_SOUND_TITLE,
    L::OPTIONS_MELODY_TITLE,
    L::OPTIONS_EFFECTS_TITLE,
    L::OPTIONS_SEC_GAME_TITLE,
    L::OPTIONS_AUTOREMOVE_TITLE,
    L::OPTIONS_AUTOREMOVE_INFO,
    L::OPTIONS_AUTOSELECT_TITLE,
    L::SETTING_AUTOSELECT_TITLE,
    L::OPTIONS_AUTOSELECT_INFO,
    L::OPTIONS_HIGHLIGHT_TITLE,
    L::OPTIONS_HIGHLIGHT_INFO,
    L::OPTIONS_LEVELBEST_TITLE,
    L::OPTIONS_LEVELBEST_INFO,
    L::OPTIONS_STATUSBAR_TITLE,
    L::OPTIONS_TIMER_TITLE,
    L::OPTIONS_DAILY_HINT_POPUP_TITLE,
    L::FB_LIKE_TITLE,
    L::FB_LIKE_BTN_TXT,
    L::GAME_OVER_TITLE,
    L::GAME_OVER_SCORE,
    L::GAME_OVER_HIGH_SCORE,
    L::GAME_OVER_MISTAKES,
    L::GAME_OVER_CURRENT_RUN,
    L::GAME_OVER_BEST_RUN,
    L::GAME_OVER_PLAY_MORE,
    L::GAME_INFO_TITLE,
    L::GAME_INFO_SLOT,
    L::GAME_INFO_TILE,
    L::GAME_INFO_HIGHLIGHT,
    L::GAME_INFO_NUMPAD,
    L::GAME_INFO_HINT,
    L::GAME_DIALOG_TITLE_NODE,
    L::GAME_DIALOG_INFO,
    L::GAME_EXIT_DIALOG_INFO,
    L::GAME_DIALOG_OK,
    L::GAME_DIALOG_CANCEL,
    L::THEME_DIALOG_INFO,
    L::THEME_DIALOG_APPLY,
    L::THEME_DIALOG_REVERT,
    L::THEME_SETTING_MENU,
    L::THEME_SETTING_SOUND,
    L::USER_EXP_LBL_NOTES_NODE,
    L::OPTIONS_DIALOG_SETTINGS_TITLE,
    L::OPTIONS_DIALOG_AUTOFILLNOTES_TITLE,
    L::OPTIONS_DIALOG_LBLNEW_TITLE,
    L::SIGN_IN_DLG_TITLE,
    L::LBL_SIGN_IN,
    L::LBL_SKIP,
    L::SIGN_IN_DLG_LEADER_BOARD,
    L::SIGN_IN_DLG_ACHIEVMENT,
    L::MAIN_MENU_RATE_US,
    L::DAILY_HINT_DLG_TITLE,
    L::DAILY_HINT_DLG_COLLECT,
    L::DAILY_HINT_DLG_CHECK_BACK,
    L::TEXT_EXAMINE_FILLED_CELLS,
    L::TEXT_EXAMINE_SQUARES,
    L::TEXT_EXAMINE_BLOCK,
    L::TEXT_EXAMINE_CELL,
    L::TEXT_EXAMINE_FULLHOUSE,
    L::LBL_YES,
    L::LBL_NO,
    L::LBL_QUIT_GAME_TITLE,
    L::LBL_MORE_GAMES,
    L::LBL_UPDATE_RANK_DLG_TITLE,
    L::LBL_UPDATE_RANK_DLG_MAYBE_LATER,
    L::LBL_UNDO,
    L::LBL_REDO,
    L::LBL_RESET,
    L::LBL_CHECK_MISTAKES,
    L::OPTIONS_DLG_FLOATING_KEY_TITLE,
    L::OPTIONS_DLG_NUM_PAINTING_TITLE,
    L::TXT_SELECT_DIFFICULTY,
    L::TXT_PUZZLE_PACK,
    L::TXT_SOLVED,
    L::TXT_EMPTY_CELLS,
    L::TXT_LANGUAGES,
    L::TXT_PLAYER,
    L::TXT_GAME_PAUSED,
    L::TXT_NO_WRONG_ATTEMPTS,
    L::FMT_BROKEN_RUN,
    L::TXT_GET_FREE_HINTS,
    L::TXT_PRO_MODE_NOTE,
    L::TXT_FLOATING_KEY_INFO,
    L::TXT_NUM_PAINT_INFO,
    L::MSG_RANK_TOAST,
    L::MSG_DAILY_REWARD,
    L::MSG_SHARE_COPIED,
    L::MSG_STORE_DAMAGED,
};
// Names that must be absent from the language files; NodeNamesAreNotTexts checks each of them. A
// constant belongs either here or in kTextKeys, since the two tests demand opposite things of a
// key.
const std::vector<std::string> kNodeNames = {
    L::STATS_BACK_NODE,
    L::STATS_TOTAL_NODE,
    L::STATS_FLASH_NODE,
    L::STATS_EASY_NODE,
    L::STATS_MEDIUM_NODE,
    L::STATS_HARD_NODE,
    L::STATS_EXPERT_NODE,
    L::OPTIONS_SEC_SOUND_NODE,
    L::OPTIONS_SEC_GAME_NODE,
    L::OPTIONS_BACK_NODE,
    L::GAME_DIALOG_NODE,
    L::THEME_DIALOG_NODE,
    L::USER_EXP_POP_UP_NODE,
    L::OPTIONS_DIALOG_SETTINGS_NODE,
    L::OPTIONS_DIALOG_AUTOFILL_NODE,
    L::OPTIONS_DIALOG_AUTOSELECT_NODE,
    L::OPTIONS_DIALOG_HIGHLIGHT_NODE,
    L::OPTIONS_DIALOG_TIMER_NODE,
    L::OPTIONS_DIALOG_MELODY_VOLUME_NODE,
    L::OPTIONS_DLG_FLOATING_KEY_NODE,
    L::OPTIONS_DLG_NUM_PAINTING_NODE,
};

// Serves as a test for blank text: the result is empty when the text holds nothing but blanks,
// otherwise the whole text comes back with its outer blanks still on it. The no-break space is two
// bytes in UTF-8, and the search compares single bytes.
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\n\u00a0");
    return b == std::string::npos ? std::string() : s;
}

// Runs its tests once for each file name in kLanguageFiles. load() reads the file anew through the
// game's own search paths, so no test sees a map changed by another.
class LanguageFilesTest : public ::testing::TestWithParam<const char*> {
  protected:
    engine::ValueMap load() const { return restest::gameFiles().getValueMapFromFile(GetParam()); }
};

TEST_P(LanguageFilesTest, HoldsEveryTextKeyWithANonEmptyString) {
    const engine::ValueMap map = load();
    // An empty map would fail on the first key anyway; stopping here reports that the file did not
    // load instead of blaming a key.
    ASSERT_FALSE(map.empty()) << GetParam() << " did not load";
    for (const std::string& key : kTextKeys) {
        auto it = map.find(key);
        // Has to be fatal, because the lines below dereference the iterator. The checks after it
        // are not, so one run can report several bad texts up to the first missing key.
        ASSERT_NE(it, map.end()) << GetParam() << " lacks " << key;
        EXPECT_EQ(it->second.getType(), engine::PlistValue::Type::String) << key;
        const std::string value = it->second.asString();
        EXPECT_FALSE(trimmed(value).empty()) << GetParam() << ": " << key << " is empty";
        bool valid = false;
        restest::decodeUtf8(value, &valid);
        EXPECT_TRUE(valid) << GetParam() << ": " << key << " is not UTF-8";
    }
}

TEST_P(LanguageFilesTest, NodeNamesAreNotTexts) {
    // A layout group's name in the file would hide a real text key of the same name.
    const engine::ValueMap map = load();
    for (const std::string& node : kNodeNames) {
        EXPECT_EQ(map.count(node), 0u) << GetParam() << " has a text for node " << node;
    }
}

// Compares the file with its own column of the table, so a table edited without generating the
// files again, or a file edited by hand, shows up here.
TEST_P(LanguageFilesTest, MatchesTheSourceTable) {
    const engine::ValueMap map = load();
    const auto rows = restest::readSourceTable();
    // readSourceTable returns no rows when the table cannot be opened; without this check the loop
    // below would then compare nothing.
    ASSERT_FALSE(rows.empty());
    // The position of the file name is also the index into TableRow::values: french.plist is at 1,
    // so its texts are values[1]. Searching for a std::string makes find compare characters and
    // not pointers.
    const auto column =
        static_cast<size_t>(std::find(restest::kLanguageFiles.begin(),
                                      restest::kLanguageFiles.end(), std::string(GetParam())) -
                            restest::kLanguageFiles.begin());
    // The loop below only finds rows that the file lacks. Equal sizes, with unique keys in the
    // table, also rule out keys that the table does not have.
    EXPECT_EQ(map.size(), rows.size()) << "run tools/lang/make-plists.py";
    for (const auto& row : rows) {
        auto it = map.find(row.key);
        ASSERT_NE(it, map.end()) << row.key << ": run tools/lang/make-plists.py";
        EXPECT_EQ(it->second.asString(), row.values[column])
            << row.key << ": run tools/lang/make-plists.py";
    }
}

// Each TEST_P above runs for each of the six names. A language added to kLanguageFiles is picked
// up here, but the table needs a column for it at the same position.
INSTANTIATE_TEST_SUITE_P(AllLanguages, LanguageFilesTest,
                         ::testing::ValuesIn(restest::kLanguageFiles));

TEST(SourceTable, ButtonCaptionsStayCloseToTheEnglishLength) {
    // Short English words have no equally short translation ("OK", "Undo"), so the limit is
    // twice the English length or six more letters, whichever is larger.
    for (const auto& row : restest::readSourceTable()) {
        if (row.kind != "button") {
            continue;
        }
        // Lengths are counted in code points and not bytes, so an accented letter stored in two
        // bytes does not use up the limit twice.
        const size_t english = restest::decodeUtf8(row.values[0]).size();
        // A caption of 2 letters allows max(4, 8) = 8, and one of 10 allows max(20, 16) = 20. Both
        // terms meet at 6 letters, where the limit is 12.
        const size_t limit = std::max(2 * english, english + 6);
        // Starts at 1 because column 0 is the English text that the limit comes from.
        for (size_t i = 1; i < row.values.size(); ++i) {
            EXPECT_LE(restest::decodeUtf8(row.values[i]).size(), limit)
                << row.key << " in " << restest::kLanguageFiles[i] << ": " << row.values[i];
        }
    }
}

TEST(SourceTable, TutorialHasOnePagePerStepInEveryLanguage) {
    // Page 0 introduces, pages 1-5 go with the five scenes; text after the last "_" is
    // never shown, so each language must end its caption with one.
    for (const auto& row : restest::readSourceTable()) {
        if (row.key != L::USER_EXP_LBL_NOTES_NODE) {
            continue;
        }
        for (size_t i = 0; i < row.values.size(); ++i) {
            const std::string& text = row.values[i];
            // Six separators with the last one closing the text give six pages, 0 to 5. Together
            // with the two checks below this catches a missing page, an unclosed last page and two
            // separators in a row.
            EXPECT_EQ(std::count(text.begin(), text.end(), '_'), 6) << restest::kLanguageFiles[i];
            EXPECT_EQ(text.back(), '_') << restest::kLanguageFiles[i];
            EXPECT_EQ(text.find("__"), std::string::npos) << "an empty page";
        }
        // Ends the test at the first row with the caption's key, so the FAIL below is reached only
        // when no row has that key.
        return;
    }
    FAIL() << "no tutorial caption in the table";
}

// The key decides what is allowed: a key starting with "fmt" has exactly one percent sign, and
// other keys have none. A percent sign meant as plain text, even doubled, therefore fails in
// either kind.
TEST(SourceTable, FormatTextsKeepExactlyTheirPlaceholder) {
    for (const auto& row : restest::readSourceTable()) {
        for (size_t i = 0; i < row.values.size(); ++i) {
            const std::string& v = row.values[i];
            const auto percents = std::count(v.begin(), v.end(), '%');
            // rfind with start position 0 can match only at the beginning, which makes this a
            // prefix test.
            const bool isFormat = row.key.rfind("fmt", 0) == 0;
            EXPECT_EQ(percents, isFormat ? 1 : 0)
                << row.key << " in " << restest::kLanguageFiles[i];
            // With the count already held to one, finding "%d" shows that the single percent sign
            // belongs to the placeholder. Another conversion such as "%s" passes the count but
            // fails here.
            if (isFormat) {
                EXPECT_NE(v.find("%d"), std::string::npos) << row.key;
            }
        }
    }
}

// Goes the way a language choice takes in the game: a code in the settings store, then the
// manager, then the text. The store and the file lookup are locals, so the manager must let go of
// them before the test returns.
TEST(LanguageFilesThroughLocManager, EachChoiceShowsItsOwnTexts) {
    engine::MemorySettingsStore store;
    const engine::FileUtils files = restest::gameFiles();
    platform::LocManager::bindState(&store, &files);
    std::set<std::string> titles;
    for (int code = 1; code <= 6; ++code) {
        // The codes start at 1 and the file list at 0, so code 3 has to load kLanguageFiles[2],
        // german.plist.
        store.setIntegerForKey(core::Keys::KEY_SELECTED_LANGUAGE, code);
        // The instance is asked for again after each change of the code, and the manager is not
        // destroyed in between: a new choice has to take effect on a running manager.
        platform::LocManager* loc = platform::LocManager::GetInstance();
        EXPECT_EQ(loc->getLoadedFile(), restest::kLanguageFiles[static_cast<size_t>(code - 1)]);
        const std::string title = loc->GetString(L::OPTIONS_TITLE);
        EXPECT_FALSE(title.empty()) << code;
        // A set keeps equal titles once, so two languages with the same title, or one file loaded
        // for two codes, leave fewer than six entries.
        titles.insert(loc->GetString(L::STATS_TITLE));
    }
    EXPECT_EQ(titles.size(), 6u) << "each language has its own statistics title";
    // Cleanup comes in this order so that the instance is gone before its store and files are
    // unbound, and no later test meets pointers to the locals of this one.
    platform::LocManager::DestroyInstance();
    platform::LocManager::bindState(nullptr, nullptr);
}

}  // namespace
