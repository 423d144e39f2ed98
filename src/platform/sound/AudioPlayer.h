// The audio player the game's sound manager drives: effects and music with 0-100 volumes.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// Files are named as the game names them ("btnClicked.mp3"); the player finds them. A file
// that cannot be found or decoded is reported once on stderr and then stays silent: sound
// never stops the game.
class AudioPlayer {
  public:
    virtual ~AudioPlayer() = default;

    // 0 (silent) to 100 (full). Values outside are clamped.
    virtual void setMusicVolume(int volume) = 0;
    virtual void setEffectsVolume(int volume) = 0;

    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    // gain 0.0-1.0 on top of the effects volume; pan -1 (left) to 1 (right). Pitch other
    // than 1.0 is not supported and is played at 1.0.
    virtual void playEffect(const std::string& file, bool loop, float pitch, float pan,
                            float gain) = 0;

    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;

    // False when there is no audio device: every call then does nothing.
    virtual bool hasDevice() const = 0;

    // Returns once every call made so far has been carried out (a player may carry them
    // out on its own thread).
    virtual void finishPending() {}
};

// Answers the path to open for a file name, or "" when there is none.
using AudioFileResolver = std::function<std::string(const std::string& file)>;

struct MixerOptions {
    // The device is closed once nothing has played for this long: an open device keeps
    // SDL's mixing thread waking some 40 times a second even when all it mixes is silence.
    double closeAfterSilence = 1.0;
    // Music fades out over this long before it stops or the next loop fades in (seconds;
    // 0 cuts). A browser page has no thread to wait on, and cuts.
    double musicFade = 0.6;
    // SDL's silent "dummy" driver (a headless game) is heard by nobody: music there would
    // only keep the device open for good. Tests of the player itself ask for it.
    bool musicOnSilentDriver = false;
};

// The SDL_mixer player. Every SDL_mixer call runs on the player's own thread, so the game's
// thread never waits for a device to open or a file to decode. The device is opened once at
// the start to find out whether there is one; when that fails (no device, no sound server,
// an unknown SDL_AUDIODRIVER) the player says so once on stderr and plays nothing. Then the
// device is open only while something plays (and `closeAfterSilence` after it). Effects are
// decoded at their first play while the device is open and let go when it closes; preloading
// decodes nothing. With SDL's offscreen or dummy video driver (a headless game) and no audio
// driver chosen, it uses SDL's silent dummy audio driver, and plays no music there.
std::unique_ptr<AudioPlayer> makeMixerAudioPlayer(AudioFileResolver resolver,
                                                  MixerOptions options = {});

// Whether SDL_mixer has an audio device open now (for tests, after finishPending).
bool mixerDeviceOpen();
// Bytes of decoded effects the SDL_mixer players hold now (for tests and benchmarks, after
// finishPending).
std::size_t mixerDecodedBytes();

}  // namespace platform
