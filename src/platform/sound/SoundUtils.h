// SoundUtils: the running game's sound manager that applies the music and effects preferences
// and plays the game's effects.
#pragma once

#include <memory>
#include <string>

#include "engine/base/FileSource.h"
#include "engine/base/SettingsStore.h"
#include "platform/sound/AudioPlayer.h"

// One instance per running game (kept with its director's managers, see engine::Services),
// created on first getInstance().
// Preferences are read only when an update operation runs. Main thread only.
class SoundUtils {
  public:
    static SoundUtils* getInstance();

    // Where the preferences live: the game's settings store and resource files, which the
    // app owns for the whole run (tests bind their own and unbind with nullptrs before they
    // go). Unbound, both preferences read as off, as on a fresh installation. Effect and
    // music files are looked up through `files` as named and then under "sounds/".
    static void bindState(engine::SettingsStore* store, const engine::FileSource* files);

    // Replaces the audio player (the SDL_mixer one by default) and applies the preferences
    // to the new one.
    static void useAudioPlayer(std::unique_ptr<platform::AudioPlayer> player);

    // Takes the audio player and applies both preferences again.
    void initSoundEngine();
    // Music volume 100 when the music preference is on, else 0; switching the preference off
    // stops the music (so the audio device can close), switching it on starts the screen's
    // loop again.
    void updateMusicVolume();
    // Effects volume 100 and gain 1.0 when the effects preference is on, else 0 and 0.0.
    void updateEfxVolume();

    void preloadCommonEffects();
    void unloadCommonEffects();
    void preloadGameplayEffects();
    void unloadGameplayEffects();

    // Each plays its effect once: no loop, pitch 1.0, pan 0.0, the current effect gain.
    void playEfxBtnClick();
    void playEfxBtnTouched();
    void playEfxTileTouched();
    void playEfxRightAnswer();
    void playEfxWrongAnswer();
    void playSound(const std::string& file);

    // The loop of the screen being entered. It plays (the player fades from the loop before)
    // while the music preference is on; while it is off the loop is only remembered, and
    // updateMusicVolume starts it when the preference comes on. The loop already playing
    // goes on without a restart.
    void playScreenMusic(const std::string& file);
    // Plays `file` now whatever the preference says (a screen that wants its own sound).
    void playBackgroundMusic(const std::string& file, bool loop = true);
    // Stops the music and forgets the screen's loop.
    void stopBackgroundMusic();
    // The loop playing now ("" when none).
    const std::string& getPlayingMusic() const { return playingMusic_; }

    float getEffectGain() const { return effectGain_; }
    platform::AudioPlayer& getAudioPlayer() { return *player_; }

    SoundUtils(const SoundUtils&) = delete;
    SoundUtils& operator=(const SoundUtils&) = delete;

    // The resource files bound with bindState (null when none).
    static const engine::FileSource* boundFiles();

    struct Home;
    ~SoundUtils() = default;

  private:
    static Home& home();
    explicit SoundUtils(std::unique_ptr<platform::AudioPlayer> player);

    bool readMelodyPreference() const;
    bool readEffectsPreference() const;

    std::unique_ptr<platform::AudioPlayer> player_;
    float effectGain_ = 0.0f;
    std::string screenMusic_;   // the loop the current screen asks for
    std::string playingMusic_;  // the loop the player was told to play
};
