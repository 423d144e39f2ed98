// SoundUtils: preferences to volumes, the effect files, and fire-and-forget playback.
#include "platform/sound/SoundUtils.h"

#include <cstdio>
#include <string_view>

#include "core/GameStateManager.h"
#include "engine/base/Services.h"

namespace {

// The effect files the screens play (the same names as core::Config's EFX_* constants).
constexpr const char* kEfxBtnClick = "btnClicked.mp3";
constexpr const char* kEfxTileTouched = "TileTouched.mp3";
constexpr const char* kEfxRightAnswer = "RightAnswer.mp3";
constexpr const char* kEfxWrongAnswer = "WrongAnswer.mp3";

}  // namespace

// The running game's instance and what it reads from (see engine::Services); the app binds
// the store and files once.
struct SoundUtils::Home {
    std::unique_ptr<SoundUtils> instance;
    engine::SettingsStore* store = nullptr;
    const engine::FileSource* files = nullptr;
};

SoundUtils::Home& SoundUtils::home() {
    return engine::Services::current().get<Home>();
}

namespace {

// Tries the name as given, then under "sounds/": "btnClicked.mp3" is looked up first as itself,
// then as "sounds/btnClicked.mp3". With no files bound the name goes back unchanged, while an
// empty result means that neither lookup found it.
std::string resolveSoundFile(const std::string& file) {
    const engine::FileSource* boundFiles = SoundUtils::boundFiles();
    if (boundFiles == nullptr) {
        return file;
    }
    for (const std::string& name : {file, "sounds/" + file}) {
        std::string path = boundFiles->fullPathForFilename(name);
        if (!path.empty()) {
            return path;
        }
    }
    return {};
}

// The flag is static, so the message appears once per process although both preference readers
// come here on each unbound read.
void reportUnbound() {
    static bool reported = false;
    if (!reported) {
        reported = true;
        std::fprintf(stderr, "sound: no settings store bound; music and effects stay off\n");
    }
}

}  // namespace

SoundUtils::SoundUtils(std::unique_ptr<platform::AudioPlayer> player)
    : player_(std::move(player)) {}

SoundUtils* SoundUtils::getInstance() {
    Home& h = home();
    if (!h.instance) {
        // Kept until the game's director goes, after its scenes: effects may be asked for
        // until the very end of the game.
        h.instance.reset(new SoundUtils(platform::makeMixerAudioPlayer(resolveSoundFile)));
        // Needed before the first sound: effectGain_ starts at 0, so effects would stay silent
        // even with the preference on. Both calls reach the store through home(), not through
        // getInstance().
        h.instance->updateMusicVolume();
        h.instance->updateEfxVolume();
    }
    return h.instance.get();
}

// Only stores the pointers. An existing instance keeps its volumes and gain until the next update
// call reads the preferences again.
void SoundUtils::bindState(engine::SettingsStore* store, const engine::FileSource* files) {
    Home& h = home();
    h.store = store;
    h.files = files;
}

const engine::FileSource* SoundUtils::boundFiles() {
    return home().files;
}

void SoundUtils::useAudioPlayer(std::unique_ptr<platform::AudioPlayer> player) {
    if (!player) {
        return;
    }
    Home& h = home();
    if (!h.instance) {
        // Building the instance around the given player here means the default mixer player is
        // never made for it.
        h.instance.reset(new SoundUtils(std::move(player)));
    } else {
        h.instance->player_ = std::move(player);
        // The new player has not been told to play anything. Forgetting the old loop makes
        // updateMusicVolume see a difference from screenMusic_ and start the screen's loop on the
        // new player.
        h.instance->playingMusic_.clear();
    }
    h.instance->updateMusicVolume();
    h.instance->updateEfxVolume();
}

void SoundUtils::initSoundEngine() {
    updateMusicVolume();
    updateEfxVolume();
}

bool SoundUtils::readMelodyPreference() const {
    const Home& h = home();
    if (h.store == nullptr || h.files == nullptr) {
        reportUnbound();
        return false;
    }
    // The state manager is a temporary built for this one read, so both pointers must be bound by
    // now.
    return core::GameStateManager(*h.store, *h.files).getMelodyVolume();
}

bool SoundUtils::readEffectsPreference() const {
    const Home& h = home();
    if (h.store == nullptr || h.files == nullptr) {
        reportUnbound();
        return false;
    }
    return core::GameStateManager(*h.store, *h.files).getEffectsVolume();
}

// Compares what should play with what was last started. With "a.mp3" as the screen's loop,
// switching off stops it and empties playingMusic_ but keeps screenMusic_; switching on finds the
// two different and plays "a.mp3" again. A repeated call while on finds them equal and restarts
// nothing.
void SoundUtils::updateMusicVolume() {
    const bool on = readMelodyPreference();
    player_->setMusicVolume(on ? 100 : 0);
    if (!on && !playingMusic_.empty()) {
        // A silent loop would keep the device (and SDL's mixing thread) busy for nothing.
        player_->stopMusic();
        playingMusic_.clear();
    } else if (on && !screenMusic_.empty() && playingMusic_ != screenMusic_) {
        player_->playMusic(screenMusic_, true);
        playingMusic_ = screenMusic_;
    }
}

void SoundUtils::updateEfxVolume() {
    const bool on = readEffectsPreference();
    player_->setEffectsVolume(on ? 100 : 0);
    effectGain_ = on ? 1.0f : 0.0f;
}

void SoundUtils::preloadCommonEffects() {
    player_->preloadEffect(kEfxBtnClick);
}
void SoundUtils::unloadCommonEffects() {
    player_->unloadEffect(kEfxBtnClick);
}

void SoundUtils::preloadGameplayEffects() {
    player_->preloadEffect(kEfxRightAnswer);
    player_->preloadEffect(kEfxTileTouched);
    player_->preloadEffect(kEfxWrongAnswer);
}

void SoundUtils::unloadGameplayEffects() {
    player_->unloadEffect(kEfxRightAnswer);
    player_->unloadEffect(kEfxTileTouched);
    player_->unloadEffect(kEfxWrongAnswer);
}

void SoundUtils::playEfxBtnClick() {
    playSound(kEfxBtnClick);
}
void SoundUtils::playEfxBtnTouched() {
    playSound(kEfxBtnClick);
}
void SoundUtils::playEfxTileTouched() {
    playSound(kEfxTileTouched);
}
void SoundUtils::playEfxRightAnswer() {
    playSound(kEfxRightAnswer);
}
void SoundUtils::playEfxWrongAnswer() {
    playSound(kEfxWrongAnswer);
}

// The gain goes along with each request, so a preference change affects effects started after
// updateEfxVolume, not the arguments of earlier ones.
void SoundUtils::playSound(const std::string& file) {
    player_->playEffect(file, false, 1.0f, 0.0f, effectGain_);
}

void SoundUtils::playScreenMusic(const std::string& file) {
    // Remembered before the early return, so that a loop refused while the preference is off can
    // still be started later by updateMusicVolume.
    screenMusic_ = file;
    if (file == playingMusic_ || !readMelodyPreference()) {
        return;
    }
    player_->playMusic(file, true);
    playingMusic_ = file;
}

// Leaves screenMusic_ alone: after the preference goes off and on again, it is the screen's loop
// that starts, not this file.
void SoundUtils::playBackgroundMusic(const std::string& file, bool loop) {
    player_->playMusic(file, loop);
    playingMusic_ = file;
}

void SoundUtils::stopBackgroundMusic() {
    player_->stopMusic();
    // If this name were kept, the next updateMusicVolume with the preference on would start the
    // stopped loop again.
    screenMusic_.clear();
    playingMusic_.clear();
}
