// The shipped sounds: each file the game plays exists, decodes, is short (effects) or a
// loop of some length (music), does not clip, and the effects are about equally loud.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "LanguageFiles.h"

namespace {

// Decodes the shipped sounds through SDL_mixer and measures length, peak and loudness, which the
// tests hold against fixed bounds. The suite opens one audio device for all its tests, and
// decode() depends on it, because the mixer converts each file to the format of the open device. A
// file that cannot be loaded is reported and leaves the zeros below, which then fail the lower
// bounds too.
struct Decoded {
    double seconds = 0;
    double peak = 0;   // 0..1 of full scale
    double rmsDb = 0;  // dBFS over the audible part
};

class SoundsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Must come before SDL starts its audio, which reads the variable then. The last argument,
        // 0, keeps a driver already chosen in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static Decoded decode(const std::string& file) {
        const std::string path = (restest::sourceRoot() / "res/sounds" / file).string();
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        // A fatal assertion needs a function returning void, so this one only records the failure
        // and the null case returns by hand below.
        EXPECT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
        Decoded d;
        if (chunk == nullptr) {
            return d;
        }
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        EXPECT_EQ(format, AUDIO_S16SYS);
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        const size_t count = chunk->alen / sizeof(Sint16);
        // The count covers the samples of all channels, so it is divided by both: at 44100 Hz in
        // stereo, 88200 samples last one second.
        d.seconds = static_cast<double>(count) / (freq * channels);
        double sum = 0;
        size_t audible = 0;
        for (size_t i = 0; i < count; ++i) {
            const double v = samples[i] / 32768.0;
            d.peak = std::max(d.peak, std::abs(v));
            // Near silence is left out, so a pause at either end does not lower the loudness. The
            // threshold is about 3.3 steps of a 16-bit sample.
            if (std::abs(v) > 1e-4) {
                sum += v * v;
                ++audible;
            }
        }
        // The sum holds squares, hence the factor 10 and not 20: a steady level of 0.5 gives 10 *
        // log10(0.25), about -6 dB. Pure silence takes -200, avoiding a division by zero.
        d.rmsDb = audible == 0 ? -200.0 : 10.0 * std::log10(sum / static_cast<double>(audible));
        Mix_FreeChunk(chunk);
        return d;
    }
};

TEST_F(SoundsTest, EffectsAreShortUnclippedAndEquallyLoud) {
    const char* effects[] = {"btnClicked.mp3", "TileTouched.mp3", "RightAnswer.mp3",
                             "WrongAnswer.mp3"};
    // Both start at the opposite end of the scale, so the first effect replaces them.
    double quietest = 0, loudest = -200;
    for (const char* file : effects) {
        SCOPED_TRACE(file);
        const Decoded d = decode(file);
        EXPECT_GT(d.seconds, 0.02);
        EXPECT_LT(d.seconds, 0.3);
        EXPECT_LT(d.peak, 0.9) << "too close to clipping";
        EXPECT_GT(d.peak, 0.05) << "inaudible";
        quietest = std::min(quietest, d.rmsDb);
        loudest = std::max(loudest, d.rmsDb);
    }
    EXPECT_LT(loudest - quietest, 6.0) << "the effects' loudness differs too much";
}

TEST_F(SoundsTest, MusicLoopsDecodeAndLastLongEnoughToLoop) {
    for (const char* file : {"SudokuMainMenu.mp3", "SudokuGameplay.mp3"}) {
        SCOPED_TRACE(file);
        const Decoded d = decode(file);
        EXPECT_GT(d.seconds, 15.0);
        EXPECT_LT(d.seconds, 60.0);
        EXPECT_LT(d.peak, 0.9);
        EXPECT_GT(d.peak, 0.05);
    }
}

}  // namespace
