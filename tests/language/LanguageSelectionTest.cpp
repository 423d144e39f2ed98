// The language screen: choosing marks the chosen row and stores the value, the texts and the
// menu's flag follow, the rows' look and places, the way back.
#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/ImageView.h"
#include "engine/Label.h"
#include "engine/Texture.h"
#include "gui/language/LanguageSelection.h"
#include "tests/options/SettingsFixture.h"

namespace {

using settingstest::SettingsTest;
using Strings = std::vector<std::string>;

// Opens the language screen, taps its rows and checks the stored value, the marked row and what
// the main menu shows afterwards. The names run from the top row down, and the layout test pairs
// them by position with titles and flags, so the lists must keep the same order. The stored value
// is the position plus one, for example 3 for btnGerman at position 2. A row is marked by being
// disabled, so comparing disabledRows() with a single name also proves that the other rows are
// free.
const char* const kRows[] = {"btnEnglish", "btnFrench",  "btnGerman",
                             "btnSpanish", "btnItalian", "btnPortuguese"};

class LanguageSelectionTest : public SettingsTest {
  protected:
    void openScreen() {
        // The flags come from the main menu's sheet, as when the menu opened the screen.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Sudoku_mainMenu.plist");
        show(gui::LanguageSelection::createScene());
        director->advance(0.1);
    }
    // Null if the node is missing or is not a button.
    engine::Button* row(const char* name) { return dynamic_cast<engine::Button*>(find(name)); }
    Strings disabledRows() {
        Strings out;
        for (const char* r : kRows) {
            engine::Button* b = row(r);
            // An ASSERT cannot be used in a function that returns a value, so a missing row is
            // reported here and skipped by the null check below.
            EXPECT_NE(b, nullptr) << r;
            if (b && !b->isEnabled()) {
                out.emplace_back(r);
            }
        }
        return out;
    }
    void choose(const char* name) { tap(row(name)); }
};

TEST_F(LanguageSelectionTest, ChoosingStoresTheValueAndMarksOnlyTheChosenRow) {
    openScreen();
    EXPECT_TRUE(disabledRows().empty());  // nothing is marked on arrival

    choose("btnGerman");
    EXPECT_EQ(state->getLanguage(), 3);
    EXPECT_EQ(disabledRows(), Strings{"btnGerman"});
    EXPECT_EQ(row("btnGerman")->getCurrentPictureName(), "btnLanguage-disable.png");

    choose("btnItalian");
    EXPECT_EQ(state->getLanguage(), 5);
    EXPECT_EQ(disabledRows(), Strings{"btnItalian"});
    // The row chosen before must get its ordinary picture back when the mark moves on.
    EXPECT_EQ(row("btnGerman")->getCurrentPictureName(), "btnLanguage.png");

    // The marked row cannot be pressed again.
    choose("btnItalian");
    EXPECT_EQ(disabledRows(), Strings{"btnItalian"});
}

TEST_F(LanguageSelectionTest, AStoredValueWithoutARowIsLeftAloneByTheFirstChoice) {
    // The rows cover 1 to 6, so 9 stands for no row and there is no earlier mark to take off.
    store.setIntegerForKey("KEY_SELECTED_LANGUAGE", 9);
    openScreen();
    choose("btnSpanish");
    EXPECT_EQ(state->getLanguage(), 4);
    EXPECT_EQ(disabledRows(), Strings{"btnSpanish"});
}

TEST_F(LanguageSelectionTest, RowNamesFollowTheStoredValues) {
    const std::pair<int, const char*> cases[] = {
        {0, "btnAuto"},       {1, "btnEnglish"}, {2, "btnFrench"},
        {3, "btnGerman"},     {4, "btnSpanish"}, {5, "btnItalian"},
        {6, "btnPortuguese"}, {7, "btnAuto"},    {-1, "btnAuto"},
    };
    for (const auto& [value, name] : cases) {
        // Values on either side of the range, 7 and -1, fall back to the same name as 0.
        EXPECT_EQ(gui::LanguageSelection::getBtnFromLanguage(value), name) << value;
    }
}

TEST_F(LanguageSelectionTest, TheChoiceReachesTheTextsAndTheMenusFlag) {
    openScreen();
    choose("btnFrench");
    EXPECT_EQ(platform::LocManager::GetInstance()->GetString("lblBack"), "Retour");

    tap(find("btnBack"));
    // Gives the change of scene time to finish before the menu is examined.
    director->advance(0.6);
    EXPECT_EQ(shownScreen(), "MainMenuScene");
    auto* flag = dynamic_cast<engine::ImageView*>(find("sprLangFlag"));
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->getPictureName(), "sprLangFrench.png");
}

TEST_F(LanguageSelectionTest, OpeningClicksOnceAndTheBackKeyLeavesOnce) {
    state->setEffectsVolume(true);
    // Effects are switched on before the screen opens, since the click counted below comes from
    // the opening itself.
    SoundUtils::getInstance()->updateEfxVolume();
    openScreen();
    EXPECT_EQ(player->played["btnClicked.mp3"], 1);
    backKey();
    // Sent with no time in between, so it arrives while the first press is still being carried out
    // and must not start a second departure.
    backKey();
    director->advance(0.6);
    EXPECT_EQ(shownScreen(), "MainMenuScene");
    // During a transition the running scene is the transition and differs from the content scene.
    // Equal means that none is left over.
    EXPECT_EQ(director->getRunningScene(), director->getContentScene());
}

// Rows are whole, in order, inside the screen and apart; each carries its title and flag;
// the back button sits in the header at its left edge.
TEST_F(LanguageSelectionTest, RowsHeaderAndBackButtonAreLaidOutInTheScreen) {
    openScreen();
    const Strings titles = {"English", "Français", "Deutsch", "Español", "Italiano", "Português"};
    const Strings flags = {"sprLangEnglish.png", "sprLangFrench.png",  "sprLangGerman.png",
                           "sprLangSpanish.png", "sprLangItalian.png", "sprLangPortuguese.png"};
    // Starts at the top edge of the 800 high screen. World y grows upwards, so each row's top may
    // reach at most the bottom of the row before it.
    float previousBottom = 800;
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        SCOPED_TRACE(kRows[i]);
        engine::Button* b = row(kRows[i]);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getTitleText(), titles[i]);
        const engine::Size s = b->getContentSize();
        EXPECT_FLOAT_EQ(s.width, 400);
        EXPECT_FLOAT_EQ(s.height, 72);
        const engine::Vec2 lo = b->convertToWorldSpace({0, 0});
        const engine::Vec2 hi = b->convertToWorldSpace({s.width, s.height});
        EXPECT_GE(lo.x, 0);
        EXPECT_LE(hi.x, 480);
        EXPECT_GE(lo.y, 0);
        EXPECT_LE(hi.y, previousBottom);
        previousBottom = lo.y;
        auto* flag = dynamic_cast<engine::ImageView*>(b->getChildByName("sprFlag"));
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->getPictureName(), flags[i]);
        // A width above zero shows that the flag has a picture with a size, beyond having the
        // right name.
        EXPECT_GT(flag->getContentSize().width, 0);
    }
    engine::Node* back = find("btnBack");
    ASSERT_NE(back, nullptr);
    const engine::Vec2 c = centreOf(back);
    EXPECT_LT(c.x, 80);
    // The band is 0.105 * 800 = 84 high, so the button's centre must lie above 716.
    EXPECT_GT(c.y, 800 - 0.105f * 800);  // inside the header band
    EXPECT_LT(c.y, 800);
    auto* title = dynamic_cast<engine::Label*>(find("lblLanguages"));
    ASSERT_NE(title, nullptr);
    // The limits are 40 to either side of 240, the middle of the 480 wide screen.
    EXPECT_GT(centreOf(title).x, 200);
    EXPECT_LT(centreOf(title).x, 280);
}

}  // namespace
