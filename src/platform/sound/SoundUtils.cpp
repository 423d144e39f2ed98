// SoundUtils: preferences to volumes, the effect files, and fire-and-forget playback.
#include "platform/sound/SoundUtils.h"

#include <cstdio>
#include <string_view>

#include "core/GameStateManager.h"

namespace {

// The effect files the screens play (the same names as core::Config's EFX_* constants).
constexpr const char* kEfxBtnClick = "btnClicked.mp3";
constexpr const char* kEfxTileTouched = "TileTouched.mp3";
constexpr const char* kEfxRightAnswer = "RightAnswer.mp3";
constexpr const char* kEfxWrongAnswer = "WrongAnswer.mp3";

// The process-wide instance and what it reads from; the app binds the store and files once.
SoundUtils* sharedInstance = nullptr;
engine::SettingsStore* boundStore = nullptr;
const engine::FileSource* boundFiles = nullptr;

std::string resolveSoundFile(const std::string& file) {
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
    if (sharedInstance == nullptr) {
        // Never destroyed: effects may be asked for until the very end of the process.
        sharedInstance = new SoundUtils(platform::makeMixerAudioPlayer(resolveSoundFile));
        sharedInstance->updateMusicVolume();
        sharedInstance->updateEfxVolume();
    }
    return sharedInstance;
}

void SoundUtils::bindState(engine::SettingsStore* store, const engine::FileSource* files) {
    boundStore = store;
    boundFiles = files;
}

void SoundUtils::useAudioPlayer(std::unique_ptr<platform::AudioPlayer> player) {
    if (!player) {
        return;
    }
    if (sharedInstance == nullptr) {
        sharedInstance = new SoundUtils(std::move(player));
    } else {
        sharedInstance->player_ = std::move(player);
    }
    sharedInstance->updateMusicVolume();
    sharedInstance->updateEfxVolume();
}

void SoundUtils::initSoundEngine() {
    updateMusicVolume();
    updateEfxVolume();
}

bool SoundUtils::readMelodyPreference() const {
    if (boundStore == nullptr || boundFiles == nullptr) {
        reportUnbound();
        return false;
    }
    return core::GameStateManager(*boundStore, *boundFiles).getMelodyVolume();
}

bool SoundUtils::readEffectsPreference() const {
    if (boundStore == nullptr || boundFiles == nullptr) {
        reportUnbound();
        return false;
    }
    return core::GameStateManager(*boundStore, *boundFiles).getEffectsVolume();
}

void SoundUtils::updateMusicVolume() {
    player_->setMusicVolume(readMelodyPreference() ? 100 : 0);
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

void SoundUtils::playSound(const std::string& file) {
    player_->playEffect(file, false, 1.0f, 0.0f, effectGain_);
}

void SoundUtils::playBackgroundMusic(const std::string& file, bool loop) {
    player_->playMusic(file, loop);
}

void SoundUtils::stopBackgroundMusic() {
    player_->stopMusic();
}
