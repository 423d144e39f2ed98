// The music: the menu loop on the menu screens and the board's loop on the board while the
// music switch is on, none while it is off, and the effects switches never touching it.
#include <gtest/gtest.h>

#include "core/Keys.h"
#include "gui/common/Navigator.h"
#include "tests/options/SettingsFixture.h"

namespace {

using gui::ScreenId;
using settingstest::SettingsTest;

constexpr const char* kMenuLoop = "SudokuMainMenu.mp3";
constexpr const char* kBoardLoop = "SudokuGameplay.mp3";

class MusicTest : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        state->setGameMode(core::GAME_MODE::EASY);
        showOpener();
    }
    // Goes to the screen as the game does and lets it settle.
    void go(ScreenId id) {
        ASSERT_TRUE(gui::navigator().go(id, gui::Slide::None, 0));
        for (int i = 0; i < 3; ++i) {
            director->advance(1.0 / 60);
        }
    }
    // As after the first start: the first-run defaults are in and leave the switches alone.
    void pastFirstRun(bool music, bool effects) {
        store.setBoolForKey(core::Keys::FIRST_SESSION, true);
        state->setMelodyVolume(music);
        state->setEffectsVolume(effects);
        SoundUtils::getInstance()->initSoundEngine();  // as the game does at its start
    }
};

TEST_F(MusicTest, TheMenuLoopPlaysOnTheMenuOnlyWhileMusicIsOn) {
    struct Case {
        const char* what;
        bool fresh;  // nothing stored: the main menu's first-run defaults switch music on
        bool music;
        const char* playing;
    };
    const Case cases[] = {
        {"fresh installation", true, false, kMenuLoop},
        {"music on", false, true, kMenuLoop},
        {"music off", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store = engine::MemorySettingsStore();
        if (!c.fresh) {
            pastFirstRun(c.music, true);
        }
        player->musicStarts.clear();
        go(ScreenId::MainMenu);
        EXPECT_EQ(player->music, c.playing);
        EXPECT_EQ(player->musicStarts.size(), c.playing[0] != '\0' ? 1u : 0u)
            << "started once, or never while off";
        if (c.playing[0] != '\0') {
            EXPECT_TRUE(player->musicLoops);
        }
        showOpener();  // a scene without music, so the next case starts afresh
        SoundUtils::getInstance()->stopBackgroundMusic();
    }
}

TEST_F(MusicTest, EachScreenAsksForItsLoopAndAMenuLoopGoesOnAcrossMenus) {
    pastFirstRun(true, true);
    go(ScreenId::MainMenu);
    go(ScreenId::Options);
    go(ScreenId::Difficulty);
    EXPECT_EQ(player->musicStarts, (std::vector<std::string>{kMenuLoop}))
        << "the menu loop is not restarted from one menu screen to the next";
    go(ScreenId::Board);
    EXPECT_EQ(player->music, kBoardLoop);
    go(ScreenId::MainMenu);
    EXPECT_EQ(player->musicStarts, (std::vector<std::string>{kMenuLoop, kBoardLoop, kMenuLoop}));
}

TEST_F(MusicTest, TheOptionsMusicSwitchStopsAndRestartsTheLoopAndLeavesTheEffects) {
    pastFirstRun(true, true);
    go(ScreenId::Options);
    ASSERT_EQ(player->music, kMenuLoop);

    tap(find("btnMelodyVolumeOn"));  // music off
    EXPECT_EQ(player->music, "") << "switching music off stops it (the device may close)";
    EXPECT_EQ(player->musicStops, 1);
    EXPECT_EQ(player->effectsVolume, 100);
    EXPECT_EQ(SoundUtils::getInstance()->getEffectGain(), 1.0f);

    go(ScreenId::MainMenu);
    EXPECT_EQ(player->music, "") << "music off: no screen starts it";

    go(ScreenId::Options);
    tap(find("btnMelodyVolumeOff"));  // music on again
    EXPECT_EQ(player->music, kMenuLoop) << "the screen's loop comes back at once";

    tap(find("btnEffectsVolumeOn"));  // effects off
    EXPECT_EQ(player->music, kMenuLoop) << "the effects switch leaves the music playing";
    EXPECT_EQ(player->musicStops, 1);
    EXPECT_TRUE(state->getMelodyVolume());
}

TEST_F(MusicTest, TheBoardsSoundButtonSwitchesEffectsOnlyAndTheMusicPlaysOn) {
    pastFirstRun(true, true);
    go(ScreenId::Board);
    ASSERT_EQ(player->music, kBoardLoop);
    // The settings dialog over the board.
    engine::Node* settings = find("btnSettings");
    ASSERT_NE(settings, nullptr);
    tap(settings);
    engine::Node* sound = find("btnSoundOn");
    ASSERT_NE(sound, nullptr);
    tap(sound);
    EXPECT_FALSE(state->getEffectsVolume());
    EXPECT_EQ(player->effectsVolume, 0);
    EXPECT_TRUE(state->getMelodyVolume());
    EXPECT_EQ(player->music, kBoardLoop);
    EXPECT_EQ(player->musicStops, 0);
}

}  // namespace
