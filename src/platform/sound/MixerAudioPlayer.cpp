// SDL_mixer implementation of the audio player: cached effect chunks, one music stream.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/sound/AudioPlayer.h"

namespace platform {
namespace {

struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
struct MusicDeleter {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
using MusicPtr = std::unique_ptr<Mix_Music, MusicDeleter>;

int toMixerVolume(int volume0to100) {
    return std::clamp(volume0to100, 0, 100) * MIX_MAX_VOLUME / 100;
}

class MixerAudioPlayer final : public AudioPlayer {
  public:
    explicit MixerAudioPlayer(AudioFileResolver resolver) : resolver_(std::move(resolver)) {
        if (!hasWindowSystem() && SDL_GetHint(SDL_HINT_AUDIODRIVER) == nullptr) {
            // A game without a window (headless runs, tests) has nobody listening: keep it
            // off the machine's real sound devices and servers.
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "sound: no audio (%s); the game plays silently\n", SDL_GetError());
            return;
        }
        sdlAudio_ = true;
        // MP3 support is built into SDL_mixer's chunk loader; Mix_Init only adds music codecs
        // and failing it still leaves effects working.
        mixInit_ = Mix_Init(MIX_INIT_MP3);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            std::fprintf(stderr,
                         "sound: the audio device could not be opened (%s); the game "
                         "plays silently\n",
                         Mix_GetError());
            return;
        }
        open_ = true;
        Mix_AllocateChannels(16);
    }

    ~MixerAudioPlayer() override {
        if (open_) {
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
        }
        music_.reset();
        chunks_.clear();
        if (open_) {
            Mix_CloseAudio();
        }
        if (mixInit_ != 0) {
            Mix_Quit();
        }
        if (sdlAudio_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    void setMusicVolume(int volume) override {
        musicVolume_ = std::clamp(volume, 0, 100);
        if (open_) {
            Mix_VolumeMusic(toMixerVolume(musicVolume_));
        }
    }

    void setEffectsVolume(int volume) override { effectsVolume_ = std::clamp(volume, 0, 100); }

    void preloadEffect(const std::string& file) override {
        if (open_) {
            chunk(file);
        }
    }

    void unloadEffect(const std::string& file) override {
        auto it = chunks_.find(file);
        if (it == chunks_.end()) {
            return;
        }
        // A chunk still playing on a channel must not be freed under it.
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) {
            if (Mix_GetChunk(ch) == it->second.get() && Mix_Playing(ch) != 0) {
                Mix_HaltChannel(ch);
            }
        }
        chunks_.erase(it);
    }

    void playEffect(const std::string& file, bool loop, float /*pitch*/, float pan,
                    float gain) override {
        const int volume = static_cast<int>(static_cast<float>(toMixerVolume(effectsVolume_)) *
                                            std::clamp(gain, 0.0f, 1.0f));
        if (!open_ || volume <= 0) {
            return;
        }
        Mix_Chunk* c = chunk(file);
        if (c == nullptr) {
            return;
        }
        const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        if (channel < 0) {
            return;  // every channel busy: dropping one tap sound is fine
        }
        Mix_Volume(channel, volume);
        const float p = std::clamp(pan, -1.0f, 1.0f);
        const auto left = static_cast<Uint8>(255.0f * std::min(1.0f, 1.0f - p));
        const auto right = static_cast<Uint8>(255.0f * std::min(1.0f, 1.0f + p));
        Mix_SetPanning(channel, left, right);
    }

    void playMusic(const std::string& file, bool loop) override {
        if (!open_) {
            return;
        }
        Mix_HaltMusic();
        music_.reset();
        const std::string path = resolve(file);
        if (path.empty()) {
            return;
        }
        music_.reset(Mix_LoadMUS(path.c_str()));
        if (!music_) {
            reportOnce(file, Mix_GetError());
            return;
        }
        Mix_VolumeMusic(toMixerVolume(musicVolume_));
        Mix_PlayMusic(music_.get(), loop ? -1 : 1);
    }

    void stopMusic() override {
        if (open_) {
            Mix_HaltMusic();
        }
        music_.reset();
    }

    bool hasDevice() const override { return open_; }

  private:
    static bool hasWindowSystem() {
        const char* video = SDL_GetCurrentVideoDriver();
        if (video == nullptr) {
            video = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        }
        return video == nullptr ||
               (std::strcmp(video, "offscreen") != 0 && std::strcmp(video, "dummy") != 0);
    }

    std::string resolve(const std::string& file) {
        std::string path = resolver_ ? resolver_(file) : file;
        if (path.empty()) {
            reportOnce(file, "not found on the resource paths");
        }
        return path;
    }

    Mix_Chunk* chunk(const std::string& file) {
        auto it = chunks_.find(file);
        if (it != chunks_.end()) {
            return it->second.get();
        }
        if (failed_.count(file) != 0) {
            return nullptr;
        }
        const std::string path = resolve(file);
        if (path.empty()) {
            failed_.insert(file);
            return nullptr;
        }
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        if (rw == nullptr) {
            reportOnce(file, SDL_GetError());
            failed_.insert(file);
            return nullptr;
        }
        ChunkPtr loaded(Mix_LoadWAV_RW(rw, /*freesrc=*/1));
        if (!loaded) {
            reportOnce(file, Mix_GetError());
            failed_.insert(file);
            return nullptr;
        }
        return chunks_.emplace(file, std::move(loaded)).first->second.get();
    }

    void reportOnce(const std::string& file, const char* why) {
        if (reported_.insert(file).second) {
            std::fprintf(stderr, "sound: \"%s\" cannot be played: %s\n", file.c_str(), why);
        }
    }

    AudioFileResolver resolver_;
    bool sdlAudio_ = false;
    int mixInit_ = 0;
    bool open_ = false;
    int musicVolume_ = 100;
    int effectsVolume_ = 100;
    std::map<std::string, ChunkPtr> chunks_;
    MusicPtr music_;
    std::set<std::string> failed_;
    std::set<std::string> reported_;
};

}  // namespace

std::unique_ptr<AudioPlayer> makeMixerAudioPlayer(AudioFileResolver resolver) {
    return std::make_unique<MixerAudioPlayer>(std::move(resolver));
}

}  // namespace platform
