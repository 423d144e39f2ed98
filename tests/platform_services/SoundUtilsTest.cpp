// SoundUtils: preferences to volumes and gain, the effect files and their play parameters,
// and silence without an audio device.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Keys.h"
#include "engine/base/FileSource.h"
#include "engine/base/SettingsStore.h"
#include "platform/sound/AudioPlayer.h"
#include "platform/sound/SoundUtils.h"

namespace {

// Covers two layers of sound. SoundUtils turns two stored switches into volumes and an effect
// gain, keeps them until the next update and passes the gain along with each effect; a recording
// player shows what arrives. The SDL_mixer player is then run on the dummy audio driver, with a
// lookup function that counts or records requests. Its tests set the environment before the player
// is made, and call finishPending before they look at the device, the decoded bytes or the
// lookups.
struct Played {
    std::string file;
    bool loop;
    float pitch;
    float pan;
    float gain;
};

// Records what the sound manager asks of the audio player.
class RecordingPlayer final : public platform::AudioPlayer {
  public:
    void setMusicVolume(int v) override { musicVolume = v; }
    void setEffectsVolume(int v) override { effectsVolume = v; }
    void preloadEffect(const std::string& f) override { preloaded.push_back(f); }
    void unloadEffect(const std::string& f) override { unloaded.push_back(f); }
    void playEffect(const std::string& f, bool loop, float pitch, float pan, float gain) override {
        // Appended in call order, so tests can compare effects played before and after a change.
        played.push_back({f, loop, pitch, pan, gain});
    }
    void playMusic(const std::string& f, bool) override { music = f; }
    void stopMusic() override { music.clear(); }
    bool hasDevice() const override { return true; }

    // Outside the volumes 0 and 100 that the tests expect, so a volume that was never set cannot
    // pass as silence.
    int musicVolume = -1;
    int effectsVolume = -1;
    std::vector<std::string> preloaded, unloaded;
    std::vector<Played> played;
    std::string music;
};

class SoundUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SoundUtils::bindState(&store, &files);
        auto p = std::make_unique<RecordingPlayer>();
        // Taken before ownership moves to SoundUtils. It lets the test read the records for as
        // long as that player stays installed.
        player = p.get();
        SoundUtils::useAudioPlayer(std::move(p));
    }
    // The shared SoundUtils outlives the fixture, so it must not keep pointers to this store and
    // these files.
    void TearDown() override { SoundUtils::bindState(nullptr, nullptr); }

    void storePreferences(bool music, bool effects) {
        // Both keys hold an on/off switch despite their names; the volumes of 0 or 100 are derived
        // from it.
        store.setBoolForKey(core::Keys::KEY_MELODY_VOLUME, music);
        store.setBoolForKey(core::Keys::KEY_EFFECTS_VOLUME, effects);
    }

    engine::MemorySettingsStore store;
    engine::MemoryFileSource files;
    RecordingPlayer* player = nullptr;
};

// Music and effects are independent, and the gain follows the effects switch alone: music on with
// effects off gives 100, 0 and gain 0. With nothing stored, both count as off.
TEST_F(SoundUtilsTest, PreferencesSetVolumesAndGain) {
    struct Case {
        bool stored;  // false: nothing stored, as on a fresh installation
        bool music, effects;
        int musicVolume, effectsVolume;
        float gain;
    };
    const Case cases[] = {
        {false, false, false, 0, 0, 0.0f}, {true, true, true, 100, 100, 1.0f},
        {true, true, false, 100, 0, 0.0f}, {true, false, true, 0, 100, 1.0f},
        {true, false, false, 0, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "stored " << c.stored << " music " << c.music << " effects " << c.effects);
        // Emptied in place, so the bound pointer stays valid and the next initSoundEngine reads
        // the new contents.
        store = engine::MemorySettingsStore();
        if (c.stored) {
            storePreferences(c.music, c.effects);
        }
        SoundUtils::getInstance()->initSoundEngine();
        EXPECT_EQ(player->musicVolume, c.musicVolume);
        EXPECT_EQ(player->effectsVolume, c.effectsVolume);
        EXPECT_EQ(SoundUtils::getInstance()->getEffectGain(), c.gain);
    }
}

// Switching effects off does not suppress the calls: all six still reach the player, each with
// gain 0.
TEST_F(SoundUtilsTest, EffectsOffPlaysEveryEffectWithGainZero) {
    storePreferences(true, false);
    SoundUtils* s = SoundUtils::getInstance();
    s->initSoundEngine();
    s->playEfxBtnClick();
    s->playEfxBtnTouched();
    s->playEfxTileTouched();
    s->playEfxRightAnswer();
    s->playEfxWrongAnswer();
    s->playSound("any.mp3");
    ASSERT_EQ(player->played.size(), 6u);
    for (const Played& p : player->played) {
        EXPECT_EQ(p.gain, 0.0f) << p.file;
    }
    EXPECT_EQ(player->effectsVolume, 0);
}

TEST_F(SoundUtilsTest, SwitchingMusicOffKeepsTheEffectGain) {
    storePreferences(true, true);
    SoundUtils* s = SoundUtils::getInstance();
    s->initSoundEngine();
    store.setBoolForKey(core::Keys::KEY_MELODY_VOLUME, false);
    // Updates the music volume by itself. The effect gain must stay at 1, or muting the music
    // would silence the tiles too.
    s->updateMusicVolume();
    EXPECT_EQ(player->musicVolume, 0);
    EXPECT_EQ(s->getEffectGain(), 1.0f);
    s->playEfxTileTouched();
    ASSERT_EQ(player->played.size(), 1u);
    EXPECT_EQ(player->played[0].gain, 1.0f);
}

// The gain is kept between updates, so the click right after the store changed still plays at 1.
// The click after updateEfxVolume plays at 0.
TEST_F(SoundUtilsTest, APreferenceTakesEffectOnlyAtTheNextUpdate) {
    storePreferences(false, true);
    SoundUtils* s = SoundUtils::getInstance();
    s->initSoundEngine();
    store.setBoolForKey(core::Keys::KEY_EFFECTS_VOLUME, false);
    s->playEfxBtnClick();
    s->updateEfxVolume();
    s->playEfxBtnClick();
    ASSERT_EQ(player->played.size(), 2u);
    EXPECT_EQ(player->played[0].gain, 1.0f);
    EXPECT_EQ(player->played[1].gain, 0.0f);
}

TEST_F(SoundUtilsTest, EachEffectPlaysItsFileOnceUnloopedAtPitchOneAndCentre) {
    storePreferences(false, true);
    SoundUtils* s = SoundUtils::getInstance();
    s->initSoundEngine();
    struct Case {
        // A pointer to a member function, so that one loop can run all the effect methods.
        void (SoundUtils::*play)();
        const char* file;
    };
    const Case cases[] = {
        {&SoundUtils::playEfxBtnClick, "btnClicked.mp3"},
        {&SoundUtils::playEfxBtnTouched, "btnClicked.mp3"},
        {&SoundUtils::playEfxTileTouched, "TileTouched.mp3"},
        {&SoundUtils::playEfxRightAnswer, "RightAnswer.mp3"},
        {&SoundUtils::playEfxWrongAnswer, "WrongAnswer.mp3"},
    };
    for (const Case& c : cases) {
        // Forgets the previous row, so the count of 1 below proves that this method asked for
        // exactly one effect.
        player->played.clear();
        (s->*c.play)();
        ASSERT_EQ(player->played.size(), 1u) << c.file;
        const Played& p = player->played[0];
        EXPECT_EQ(p.file, c.file);
        EXPECT_FALSE(p.loop);
        EXPECT_EQ(p.pitch, 1.0f);
        EXPECT_EQ(p.pan, 0.0f);
        EXPECT_EQ(p.gain, 1.0f);
    }
}

// Both the sets and their order are checked. The button click belongs to the common set and the
// three answer and tile sounds to gameplay, so unloading gameplay first leaves the click for last.
TEST_F(SoundUtilsTest, PreloadsAndUnloadsTheEffectSets) {
    SoundUtils* s = SoundUtils::getInstance();
    s->preloadCommonEffects();
    s->preloadGameplayEffects();
    EXPECT_EQ(player->preloaded, (std::vector<std::string>{"btnClicked.mp3", "RightAnswer.mp3",
                                                           "TileTouched.mp3", "WrongAnswer.mp3"}));
    s->unloadGameplayEffects();
    s->unloadCommonEffects();
    EXPECT_EQ(player->unloaded, (std::vector<std::string>{"RightAnswer.mp3", "TileTouched.mp3",
                                                          "WrongAnswer.mp3", "btnClicked.mp3"}));
}

// The store still says on for both, but once it is unbound the switches read as off. The recording
// player stays installed and receives the zero volume.
TEST_F(SoundUtilsTest, UnboundStoreReadsBothPreferencesAsOff) {
    storePreferences(true, true);
    SoundUtils::bindState(nullptr, nullptr);
    SoundUtils::getInstance()->initSoundEngine();
    EXPECT_EQ(player->musicVolume, 0);
    EXPECT_EQ(SoundUtils::getInstance()->getEffectGain(), 0.0f);
}

// The SDL_mixer player on machines without sound: every call is silent and harmless.
class MixerWithoutDeviceTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MixerWithoutDeviceTest, EveryCallIsSilentAndHarmless) {
    // Set before the player is made, because SDL reads this variable when it initializes audio.
    setenv("SDL_AUDIODRIVER", GetParam(), 1);
    // Declared before the player, whose lookup function refers to it, so it is destroyed after the
    // player.
    std::vector<std::string> asked;
    auto player = platform::makeMixerAudioPlayer([&](const std::string& f) {
        asked.push_back(f);
        return std::string(SUDOKU_SOURCE_ROOT "/res/sounds/") + f;
    });
    player->setMusicVolume(100);
    player->setEffectsVolume(100);
    player->preloadEffect("btnClicked.mp3");
    // A file that does not exist must be as harmless as a real one, both here and when it is
    // played below.
    player->preloadEffect("missing.mp3");
    player->playEffect("btnClicked.mp3", false, 1.0f, 0.0f, 1.0f);
    player->playEffect("missing.mp3", false, 1.0f, 0.0f, 1.0f);
    player->playEffect("TileTouched.mp3", true, 1.0f, -1.0f, 1.0f);
    player->unloadEffect("TileTouched.mp3");
    player->playMusic("SudokuMainMenu.mp3", true);
    player->stopMusic();
    // Unloading something that was never loaded must do nothing.
    player->unloadEffect("never-loaded.mp3");
    // Completes the outstanding requests, so the list of lookups is final when it is read.
    player->finishPending();
    if (!player->hasDevice()) {
        EXPECT_TRUE(asked.empty()) << "no device: nothing is even looked up";
    }
}

// "dummy" opens a device that outputs nothing; an unknown driver opens none at all.
INSTANTIATE_TEST_SUITE_P(Drivers, MixerWithoutDeviceTest,
                         ::testing::Values("dummy", "no-such-driver"));

// With no audio driver named and an offscreen video driver, the player has to choose SDL's dummy
// driver itself. The driver name is checked only where a device is available.
TEST(MixerPlayer, AHeadlessGameUsesTheSilentDriver) {
    unsetenv("SDL_AUDIODRIVER");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto player = platform::makeMixerAudioPlayer([](const std::string&) { return std::string(); });
    if (player->hasDevice()) {
        EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    }
}

// The lookup function answers with an empty path, meaning no file. That result is remembered, so
// three plays lead to one lookup.
TEST(MixerPlayer, MissingFilesAreLookedUpOnceAndThenStaySilent) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    int lookups = 0;
    auto player = platform::makeMixerAudioPlayer([&](const std::string&) {
        ++lookups;
        return std::string();
    });
    if (!player->hasDevice()) {
        GTEST_SKIP() << "the dummy audio driver is not available here";
    }
    for (int i = 0; i < 3; ++i) {
        player->playEffect("missing.mp3", false, 1.0f, 0.0f, 1.0f);
    }
    player->finishPending();
    EXPECT_EQ(lookups, 1);
}

// An open device keeps SDL's mixing thread busy even with nothing to play: it is open only
// while something plays. Effects are decoded at their first play and let go with the device,
// so a game at rest holds none.
TEST(MixerPlayer, TheDeviceIsOpenOnlyWhileSomethingPlays) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    int lookups = 0;
    auto player = platform::makeMixerAudioPlayer(
        [&](const std::string& f) {
            ++lookups;
            return std::string(SUDOKU_SOURCE_ROOT "/res/sounds/") + f;
        },
        platform::MixerOptions{0.0});
    if (!player->hasDevice()) {
        GTEST_SKIP() << "the dummy audio driver is not available here";
    }
    // A volume above 0 is needed here, because an effect that cannot be heard does not open the
    // device.
    player->setEffectsVolume(100);
    player->preloadEffect("TileTouched.mp3");
    // Without waiting, the checks below could pass merely because the preload had not been handled
    // yet.
    player->finishPending();
    EXPECT_FALSE(platform::mixerDeviceOpen()) << "preloading leaves the device closed";
    EXPECT_EQ(platform::mixerDecodedBytes(), 0u) << "and decodes nothing";

    // Looped, so the sound cannot end by itself before the device is checked.
    player->playEffect("TileTouched.mp3", /*loop=*/true, 1.0f, 0.0f, 1.0f);
    player->finishPending();
    EXPECT_TRUE(platform::mixerDeviceOpen()) << "a sound that plays keeps it open";
    EXPECT_GT(platform::mixerDecodedBytes(), 0u);

    // This effect is already decoded and needs no new lookup, even at gain 0. The button click
    // adds the second one, which makes the total of 2.
    player->playEffect("TileTouched.mp3", false, 1.0f, 0.0f, 0.0f);
    player->playEffect("btnClicked.mp3", false, 1.0f, 0.0f, 1.0f);
    player->finishPending();
    EXPECT_TRUE(platform::mixerDeviceOpen());
    EXPECT_EQ(lookups, 2) << "each effect decoded once while the device stays open";

    player->unloadEffect("TileTouched.mp3");  // stops the loop
    // Waits up to about a second (200 rounds of 5 ms), since the button click may still be
    // sounding after the loop was stopped.
    for (int i = 0; i < 200 && platform::mixerDeviceOpen(); ++i) {
        player->setMusicVolume(100);  // a request, so that the player looks at the silence
        player->finishPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(platform::mixerDeviceOpen()) << "silence closes it";
    EXPECT_EQ(platform::mixerDecodedBytes(), 0u) << "and lets go of the effects";

    player->playEffect("TileTouched.mp3", false, 1.0f, 0.0f, 1.0f);
    player->finishPending();
    // The first two lookups were the tile and the click. The tile's decoded data went with the
    // closed device, so playing it again needs a third.
    EXPECT_EQ(lookups, 3) << "decoded again for the next play";
}

// Music keeps the device open while it plays and fades out before the device closes. On
// the silent driver (a headless game) music is not played at all unless asked for.
TEST(MixerPlayer, MusicHoldsTheDeviceUntilItHasFadedOut) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto resolver = [](const std::string& f) {
        return std::string(SUDOKU_SOURCE_ROOT "/res/sounds/") + f;
    };
    {
        // Kept in its own block, so this player is gone before the second one is made with other
        // options.
        auto silent = platform::makeMixerAudioPlayer(resolver, platform::MixerOptions{0.0});
        if (!silent->hasDevice()) {
            GTEST_SKIP() << "the dummy audio driver is not available here";
        }
        silent->setMusicVolume(100);
        silent->playMusic("SudokuMainMenu.mp3", true);
        silent->finishPending();
        EXPECT_FALSE(platform::mixerDeviceOpen()) << "nobody hears music on the silent driver";
    }
    platform::MixerOptions options{0.0};
    // Short enough for the test to wait out, yet long enough for the device to be seen open during
    // the fade.
    options.musicFade = 0.2;
    // Needed because the test runs on the dummy driver, where the block above has just shown that
    // music is not played by default.
    options.musicOnSilentDriver = true;
    auto player = platform::makeMixerAudioPlayer(resolver, options);
    ASSERT_TRUE(player->hasDevice());
    player->setMusicVolume(100);
    player->playMusic("SudokuMainMenu.mp3", true);
    // Asked for while the first loop is starting, so the device has to stay open through the
    // change from one to the other.
    player->playMusic("SudokuGameplay.mp3", true);  // fades from one loop to the next
    player->finishPending();
    EXPECT_TRUE(platform::mixerDeviceOpen());
    // Half a second is longer than the 0.2 fade, so by now the second loop alone keeps the device
    // open.
    SDL_Delay(500);
    player->finishPending();
    EXPECT_TRUE(platform::mixerDeviceOpen()) << "the second loop plays on after the fade";

    player->stopMusic();
    // Handles the stop request at once, well within the fade, so the device must still be open at
    // the next check.
    player->finishPending();
    EXPECT_TRUE(platform::mixerDeviceOpen()) << "open while the music fades out";
    bool closed = false;
    // Waits up to about five seconds (50 rounds of 100 ms) and ends at the first closed reading.
    // Each round calls finishPending, so the player has handled its requests before the state is
    // read.
    for (int i = 0; i < 50 && !closed; ++i) {
        SDL_Delay(100);
        player->finishPending();
        closed = !platform::mixerDeviceOpen();
    }
    EXPECT_TRUE(closed) << "closed once the fade is over";
}

TEST(MixerPlayer, ASilentEffectDoesNotOpenTheDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto player = platform::makeMixerAudioPlayer(
        [](const std::string& f) { return std::string(SUDOKU_SOURCE_ROOT "/res/sounds/") + f; },
        platform::MixerOptions{0.0});
    if (!player->hasDevice()) {
        GTEST_SKIP() << "the dummy audio driver is not available here";
    }
    player->preloadEffect("btnClicked.mp3");
    player->finishPending();
    // The play below asks for gain 1, so it is the effects volume of 0 alone that makes the sound
    // inaudible and keeps the device closed.
    player->setEffectsVolume(0);
    player->playEffect("btnClicked.mp3", false, 1.0f, 0.0f, 1.0f);
    player->finishPending();
    EXPECT_FALSE(platform::mixerDeviceOpen());
}

}  // namespace
