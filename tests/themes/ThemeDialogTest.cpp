// The theme dialog: the tick under the stored look, one event per pick (the board stores it),
// closing, one answer per dialog, localized names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "core/Config.h"
#include "core/Events.h"
#include "engine/Label.h"
#include "gui/themes/ThemeSelectDialog.h"
#include "tests/options/SettingsFixture.h"

namespace {

using settingstest::SettingsTest;
namespace E = core::Events;
using Strings = std::vector<std::string>;
using core::THEME_TYPE;

// Drives the theme dialog by taps and judges it from outside: by the events it publishes, by the
// tick nodes that show and by the theme left in the state. The fixture opens the dialog over an
// opener board as often as a test asks, and the tests compare the recorded events and the ticked
// buttons as whole lists. Ticks are read back in the order of this array. A last test, free of the
// fixture, checks the board sheet that belongs to each theme value.
const char* const kButtons[] = {"btnTiles", "btnMetal",     "btnDarkWood", "btnChalkboard",
                                "btnCloth", "btnNightMode", "btnCoffee"};

class ThemeDialogTest : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // Close and all seven looks are listened to, since the tests compare the whole of
        // `events`: a pick that also published another of these fails.
        listen({E::EVENT_THEME_SETTING_CLOSE, E::EVENT_THEME_SETTING_TILES,
                E::EVENT_THEME_SETTING_METAL, E::EVENT_THEME_SETTING_WOOD,
                E::EVENT_THEME_SETTING_CHALKBOARD, E::EVENT_THEME_SETTING_FABRIC,
                E::EVENT_THEME_SETTING_NIGHTMODE, E::EVENT_THEME_SETTING_COFFEE});
    }
    void openDialog() {
        engine::Scene* board = showOpener();
        auto scene = gui::ThemeSelectDialog::createScene();
        EXPECT_GT(scene->getChildrenCount(), 0u) << "the layout did not load";
        open(board, std::move(scene));
        director->advance(0.3);  // past the scale-in
        // Drops whatever was recorded while opening, so that a later comparison sees only what the
        // taps caused.
        events.clear();
    }
    // The buttons whose tick shows.
    Strings ticked() {
        Strings out;
        for (const char* b : kButtons) {
            // A button that is missing or has no tick node is left out, just like one whose tick
            // is hidden.
            engine::Node* node = find(b);
            engine::Node* tick = node ? node->getChildByName("sprTickMark") : nullptr;
            if (tick && tick->isVisible()) {
                out.emplace_back(b);
            }
        }
        return out;
    }
};

TEST_F(ThemeDialogTest, TheTickShowsUnderTheStoredLook) {
    // The order matters: the cases share one state, so the case with nothing stored must come
    // before those that store a theme. Stored numbers and positions in kButtons part at glass: 5
    // has no button, so 7 is btnCoffee, at index 6.
    const std::pair<int, Strings> cases[] = {
        {-1, {"btnTiles"}},  // nothing stored yet
        {7, {"btnCoffee"}},
        {2, {"btnDarkWood"}},
        {5, {}},  // glass is never offered
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        if (stored >= 0) {
            state->setSelectedTheme(static_cast<THEME_TYPE>(stored));
        }
        openDialog();
        EXPECT_EQ(ticked(), expected);
    }
}

TEST_F(ThemeDialogTest, EachLookPublishesItsEventAndMovesTheTickWithoutStoring) {
    const std::pair<const char*, const char*> picks[] = {
        {"btnTiles", E::EVENT_THEME_SETTING_TILES},
        {"btnMetal", E::EVENT_THEME_SETTING_METAL},
        {"btnDarkWood", E::EVENT_THEME_SETTING_WOOD},
        {"btnChalkboard", E::EVENT_THEME_SETTING_CHALKBOARD},
        {"btnCloth", E::EVENT_THEME_SETTING_FABRIC},
        {"btnNightMode", E::EVENT_THEME_SETTING_NIGHTMODE},
        {"btnCoffee", E::EVENT_THEME_SETTING_COFFEE},
    };
    for (const auto& [button, event] : picks) {
        SCOPED_TRACE(button);
        // Metal is stored again before each pick, so the last check proves that the pick wrote
        // nothing. For btnMetal the tick is already in place, and its event is still expected.
        state->setSelectedTheme(THEME_TYPE::METAL);
        openDialog();
        tap(find(button));
        EXPECT_EQ(events, Strings{event});
        EXPECT_EQ(ticked(), Strings{button});
        EXPECT_EQ(state->getSelectedTheme(), THEME_TYPE::METAL);  // the board stores it
    }
}

// The board rebuilds itself after the first pick; until then nothing more is answered.
TEST_F(ThemeDialogTest, OnlyTheFirstAnswerCounts) {
    openDialog();
    tap(find("btnCoffee"));
    tap(find("btnMetal"));
    tap(find("btnClose"));
    EXPECT_EQ(events, Strings{E::EVENT_THEME_SETTING_COFFEE});
    EXPECT_EQ(ticked(), Strings{"btnCoffee"});

    // A new dialog answers again, and closing uses up its one answer just as a pick does.
    openDialog();
    tap(find("btnClose"));
    tap(find("btnClose"));
    EXPECT_EQ(events, Strings{E::EVENT_THEME_SETTING_CLOSE});
}

TEST_F(ThemeDialogTest, TitleAndNamesAreLocalized) {
    state->setLanguage(4);
    openDialog();
    auto text = [this](const char* name) {
        // The cast gives null for a missing node as well as for one that is not a label; both then
        // read "<missing>" in the failure message.
        auto* l = dynamic_cast<engine::Label*>(find(name));
        return l ? l->getString() : std::string("<missing>");
    };
    EXPECT_EQ(text("sprThemesTitle"), "Temas");
    EXPECT_EQ(text("lblCalkboard"), "Pizarra");
    EXPECT_EQ(text("lblNightMode"), "Modo noche");
    EXPECT_EQ(find("lblCoffee")->getParent()->getName(), "btnCoffee");
}

// Every theme draws its board from a shipped sheet; glass, which has none of its own, and a
// damaged stored theme draw from the tiles sheet.
TEST(BoardSheets, EveryThemeDrawsFromAShippedSheet) {
    namespace fs = std::filesystem;
    for (int t = 0; t < core::THEME_TYPE_COUNT; ++t) {
        std::string_view sheet = core::Config::boardSheet(static_cast<THEME_TYPE>(t));
        // This must stop the test: joined with an empty name, the path below would be the res
        // folder itself, which exists, and the check would pass.
        ASSERT_FALSE(sheet.empty()) << t;
        EXPECT_TRUE(fs::exists(fs::path(SUDOKU_SOURCE_ROOT) / "res" / sheet)) << sheet;
    }
    EXPECT_EQ(core::Config::boardSheet(THEME_TYPE::GLASS), core::Config::TILE_PLIST_FILE);
    EXPECT_EQ(core::Config::boardSheet(static_cast<THEME_TYPE>(99)), core::Config::TILE_PLIST_FILE);
    EXPECT_EQ(core::Config::boardSheet(THEME_TYPE::COFFEE), core::Config::COFFEE_PLIST_FILE);
}

}  // namespace
