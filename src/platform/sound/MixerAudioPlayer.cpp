// SDL_mixer implementation of the audio player: cached effect chunks, one music stream, all
// on one mixer thread that keeps the device open only while something plays.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "platform/sound/AudioPlayer.h"

namespace platform {
namespace {

struct MusicDeleter {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
using MusicPtr = std::unique_ptr<Mix_Music, MusicDeleter>;

// SDL_mixer keeps one state for the whole process, and its calls are not safe from two
// threads: the players of two games in one process (as tests run) take turns with it.
std::mutex& mixerTurn() {
    static std::mutex turn;
    return turn;
}

// What every player's decoded effects hold, for mixerDecodedBytes.
std::atomic<std::size_t> decodedBytes{0};

struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const {
        decodedBytes -= c->alen;
        Mix_FreeChunk(c);
    }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

int toMixerVolume(int volume0to100) {
    return std::clamp(volume0to100, 0, 100) * MIX_MAX_VOLUME / 100;
}

class MixerAudioPlayer final : public AudioPlayer {
  public:
    MixerAudioPlayer(AudioFileResolver resolver, MixerOptions options)
        : resolver_(std::move(resolver)), options_(options) {
        if (!hasWindowSystem() && SDL_GetHint(SDL_HINT_AUDIODRIVER) == nullptr) {
            // A game without a window (headless runs, tests) has nobody listening: keep it
            // off the machine's real sound devices and servers.
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "sound: no audio (%s); the game plays silently\n", SDL_GetError());
            deviceKnown_ = true;
            return;
        }
        sdlAudio_ = true;
        // MP3 support is built into SDL_mixer's chunk loader; Mix_Init only adds music codecs
        // and failing it still leaves effects working.
        {
            std::lock_guard<std::mutex> turn(mixerTurn());
            mixInit_ = Mix_Init(MIX_INIT_MP3);
        }
#ifdef __EMSCRIPTEN__
        // A page has no threads to spare and its browser resumes or suspends the audio
        // itself: the device opens once and requests are carried out as they come.
        hasDevice_ = openDevice(/*first=*/true);
        deviceKnown_ = true;
        inline_ = hasDevice_;
        options_.musicFade = 0;
#else
        thread_ = std::thread([this] { run(); });
#endif
    }

    ~MixerAudioPlayer() override {
        if (thread_.joinable()) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                stopping_ = true;
            }
            wake_.notify_one();
            thread_.join();
        }
        if (mixInit_ != 0) {
            std::lock_guard<std::mutex> turn(mixerTurn());
            Mix_Quit();
        }
        if (sdlAudio_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    void setMusicVolume(int volume) override {
        musicVolume_ = std::clamp(volume, 0, 100);
        post({Kind::MusicVolume, {}, false, 0.0f, musicVolume_});
    }

    void setEffectsVolume(int volume) override {
        effectsVolume_ = std::clamp(volume, 0, 100);
    }

    void preloadEffect(const std::string& file) override {
        post({Kind::Preload, file});
    }

    void unloadEffect(const std::string& file) override {
        post({Kind::Unload, file});
    }

    void playEffect(const std::string& file, bool loop, float /*pitch*/, float pan,
                    float gain) override {
        const int volume = static_cast<int>(static_cast<float>(toMixerVolume(effectsVolume_)) *
                                            std::clamp(gain, 0.0f, 1.0f));
        if (volume <= 0) {
            return;  // a silent effect must not wake the device
        }
        post({Kind::Play, file, loop, std::clamp(pan, -1.0f, 1.0f), volume});
    }

    void playMusic(const std::string& file, bool loop) override {
        const char* driver = SDL_GetCurrentAudioDriver();
        if (!options_.musicOnSilentDriver && driver != nullptr &&
            std::strcmp(driver, "dummy") == 0) {
            return;
        }
        post({Kind::PlayMusic, file, loop});
    }

    void stopMusic() override {
        post({Kind::StopMusic, {}});
    }

    bool hasDevice() const override {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return deviceKnown_; });
        return hasDevice_;
    }

    void finishPending() override {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!thread_.joinable()) {
            return;
        }
        const unsigned long long ticket = posted_;
        done_.wait(lock, [this, ticket] { return finished_ >= ticket; });
    }

  private:
    enum class Kind { Preload, Unload, Play, PlayMusic, StopMusic, MusicVolume };
    struct Request {
        Kind kind;
        std::string file;
        bool loop = false;
        float pan = 0.0f;
        int volume = 0;
    };

    void post(Request r) {
        if (inline_) {
            carryOut(r);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!thread_.joinable() || (deviceKnown_ && !hasDevice_)) {
                return;  // no device: nothing is even looked up
            }
            queue_.push_back(std::move(r));
            ++posted_;
        }
        wake_.notify_one();
    }

    void run() {
        serve();
        SDL_TLSCleanup();  // SDL's per-thread error text, which only SDL's own threads free
    }

    // The mixer thread: carries out the requests in order, opens the device for what must
    // be heard and closes it once all is quiet.
    void serve() {
        std::unique_lock<std::mutex> turn(mixerTurn());
        const bool ok = openDevice(/*first=*/true);
        turn.unlock();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            deviceKnown_ = true;
            hasDevice_ = ok;
            if (!ok) {
                finished_ = posted_;
                queue_.clear();
            }
        }
        done_.notify_all();
        if (!ok) {
            return;
        }
        using clock = std::chrono::steady_clock;
        auto quietSince = clock::now();
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (queue_.empty() && !stopping_) {
                if (open_) {
                    // Polled only while the device is open anyway.
                    wake_.wait_for(lock, std::chrono::milliseconds(100));
                } else {
                    wake_.wait(lock, [this] { return !queue_.empty() || stopping_; });
                }
            }
            if (stopping_) {
                break;
            }
            std::deque<Request> batch;
            batch.swap(queue_);
            const unsigned long long taken = finished_ + batch.size();
            lock.unlock();
            turn.lock();
            for (const Request& r : batch) {
                carryOut(r);
            }
            finishFade();
            if (open_ && (Mix_Playing(-1) != 0 || Mix_PlayingMusic() != 0)) {
                quietSince = clock::now();
            } else if (open_ && std::chrono::duration<double>(clock::now() - quietSince).count() >=
                                    options_.closeAfterSilence) {
                closeDevice();
            }
            turn.unlock();
            lock.lock();
            finished_ = taken;
            done_.notify_all();
        }
        lock.unlock();
        std::lock_guard<std::mutex> last(mixerTurn());
        if (open_) {
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
        }
        music_.reset();
        fading_.reset();
        chunks_.clear();
        closeDevice();
    }

    void carryOut(const Request& r) {
        switch (r.kind) {
            case Kind::Preload:
                // Effects are decoded when first played, and let go once the device closes:
                // an effect is a few milliseconds of decoding, and a game at rest holds none
                // (nor opens the device for them).
                break;
            case Kind::Unload:
                unload(r.file);
                break;
            case Kind::Play:
                if (ensureOpen()) {
                    play(r);
                }
                break;
            case Kind::PlayMusic:
                if (ensureOpen()) {
                    next_ = {r.file, r.loop};
                    if (!fadeOut()) {
                        startMusic();
                    }
                }
                break;
            case Kind::StopMusic:
                next_ = {};
                if (!fadeOut()) {
                    if (open_) {
                        Mix_HaltMusic();
                    }
                    music_.reset();
                }
                break;
            case Kind::MusicVolume:
                if (open_) {
                    Mix_VolumeMusic(toMixerVolume(r.volume));
                }
                break;
        }
    }

    bool ensureOpen() {
        return open_ || openDevice(/*first=*/false);
    }

    bool openDevice(bool first) {
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            if (first || !reportedOpen_) {
                std::fprintf(stderr,
                             "sound: the audio device could not be opened (%s); the game "
                             "plays silently\n",
                             Mix_GetError());
                reportedOpen_ = true;
            }
            return false;
        }
        open_ = true;
        Mix_AllocateChannels(16);
        Mix_VolumeMusic(toMixerVolume(musicVolume_));
        // No effect survives a closed device (closeDevice lets them go), so each opening
        // decodes its effects to the format it got.
        return true;
    }

    void closeDevice() {
        if (open_) {
            Mix_HaltChannel(-1);
            chunks_.clear();
            Mix_CloseAudio();
            open_ = false;
        }
    }

    void unload(const std::string& file) {
        auto it = chunks_.find(file);
        if (it == chunks_.end()) {
            return;
        }
        // A chunk still playing on a channel must not be freed under it.
        if (open_) {
            for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) {
                if (Mix_GetChunk(ch) == it->second.get() && Mix_Playing(ch) != 0) {
                    Mix_HaltChannel(ch);
                }
            }
        }
        chunks_.erase(it);
    }

    void play(const Request& r) {
        Mix_Chunk* c = chunk(r.file);
        if (c == nullptr) {
            return;
        }
        const int channel = Mix_PlayChannel(-1, c, r.loop ? -1 : 0);
        if (channel < 0) {
            return;  // every channel busy: dropping one tap sound is fine
        }
        Mix_Volume(channel, r.volume);
        const auto left = static_cast<Uint8>(255.0f * std::min(1.0f, 1.0f - r.pan));
        const auto right = static_cast<Uint8>(255.0f * std::min(1.0f, 1.0f + r.pan));
        Mix_SetPanning(channel, left, right);
    }

    // Starts fading the playing music out; false when there is none to fade (or no fade).
    // The stream is kept until the fade is over: freeing it earlier makes SDL_mixer wait.
    bool fadeOut() {
        if (fading_) {
            return true;  // the next loop waits for the fade already under way
        }
        const int ms = static_cast<int>(options_.musicFade * 1000);
        if (!open_ || !music_ || ms <= 0 || Mix_PlayingMusic() == 0 || Mix_FadeOutMusic(ms) == 0) {
            return false;
        }
        fading_ = std::move(music_);
        return true;
    }

    // After a fade: the old stream goes and the next loop, if any, comes in.
    void finishFade() {
        if (!fading_ || (open_ && Mix_PlayingMusic() != 0)) {
            return;
        }
        fading_.reset();
        if (!next_.file.empty() && ensureOpen()) {
            startMusic();
        }
    }

    void startMusic() {
        Mix_HaltMusic();
        music_.reset();
        const NextMusic next = std::exchange(next_, {});
        const std::string path = resolve(next.file);
        if (path.empty()) {
            return;
        }
        music_.reset(Mix_LoadMUS(path.c_str()));
        if (!music_) {
            reportOnce(next.file, Mix_GetError());
            return;
        }
        Mix_VolumeMusic(toMixerVolume(musicVolume_));
        const int ms = static_cast<int>(options_.musicFade * 1000);
        if (ms > 0) {
            Mix_FadeInMusic(music_.get(), next.loop ? -1 : 1, ms);
        } else {
            Mix_PlayMusic(music_.get(), next.loop ? -1 : 1);
        }
    }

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
        decodedBytes += loaded->alen;
        return chunks_.emplace(file, std::move(loaded)).first->second.get();
    }

    void reportOnce(const std::string& file, const char* why) {
        if (reported_.insert(file).second) {
            std::fprintf(stderr, "sound: \"%s\" cannot be played: %s\n", file.c_str(), why);
        }
    }

    // Set on construction, then only read.
    AudioFileResolver resolver_;
    MixerOptions options_;
    bool sdlAudio_ = false;
    int mixInit_ = 0;
    // Written by the game's thread, read when a request is made.
    std::atomic<int> musicVolume_{100};
    std::atomic<int> effectsVolume_{100};

    // Shared between the game's thread and the mixer thread.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    mutable std::condition_variable done_;
    std::deque<Request> queue_;
    unsigned long long posted_ = 0;
    unsigned long long finished_ = 0;
    bool deviceKnown_ = false;
    bool hasDevice_ = false;
    bool stopping_ = false;
    std::thread thread_;
    bool inline_ = false;  // requests carried out on the caller's thread (browser pages)

    // The mixer thread's own.
    bool open_ = false;
    bool reportedOpen_ = false;
    std::map<std::string, ChunkPtr> chunks_;
    MusicPtr music_;
    MusicPtr fading_;  // the stream fading out
    struct NextMusic {
        std::string file;
        bool loop = false;
    };
    NextMusic next_;  // the loop to start once the fade is over
    std::set<std::string> failed_;
    std::set<std::string> reported_;
};

}  // namespace

std::unique_ptr<AudioPlayer> makeMixerAudioPlayer(AudioFileResolver resolver,
                                                  MixerOptions options) {
    return std::make_unique<MixerAudioPlayer>(std::move(resolver), options);
}

std::size_t mixerDecodedBytes() {
    return decodedBytes.load();
}

bool mixerDeviceOpen() {
    std::lock_guard<std::mutex> turn(mixerTurn());
    return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
}

}  // namespace platform
