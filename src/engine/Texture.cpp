// Texture cache (images through SDL_image) and the sprite-frame cache (plist atlases).
#include "engine/Texture.h"

#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

#include "engine/Director.h"
#include "engine/base/FileSource.h"
#include "engine/files/Plist.h"

namespace engine {

namespace {
// Loads image files into textures and names rectangles within them as sprite frames. TextureCache
// decodes file bytes to an SDL surface and uploads that; a worker thread, Decoder, can decode
// prefetched files ahead, so that addImage just collects the result. SpriteFrameCache reads a
// plist, lets sheetTexture choose the texture file and its reduction, and enters the frames that
// fit. findPicture serves sprites from both caches. Textures and frames are shared pointers, so
// dropping a cache entry does not take the picture from a sprite still holding it.
std::uint64_t nextTextureSerial = 1;  // main thread only, like every texture
}

// Takes ownership of the SDL texture, which the destructor destroys. The serial differs for each
// object, whereas a freed texture's address may come up again.
Texture2D::Texture2D(SDL_Texture* texture, int width, int height)
    : texture_(texture), serial_(nextTextureSerial++), width_(width), height_(height) {}

Texture2D::~Texture2D() {
    if (texture_) {
        SDL_DestroyTexture(texture_);
    }
}

TextureCache::TextureCache(SDL_Renderer* renderer, const FileSource* files)
    : renderer_(renderer), files_(files) {}

// The surface stays the caller's to free, on success and on failure.
std::shared_ptr<Texture2D> TextureCache::makeTexture(SDL_Surface* surface) const {
    if (!surface || !renderer_) {
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!t) {
        std::fprintf(stderr, "engine: cannot make a texture: %s\n", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return std::make_shared<Texture2D>(t, surface->w, surface->h);
}

// Averages each 2 by 2 block into one pixel, with colours weighted by alpha so that the hidden
// colour of transparent pixels does not bleed into edges. Returns a new surface the caller must
// free, or null; `source` is left as it was.
SDL_Surface* halveSurface(SDL_Surface* source) {
    const bool converted = source->format->format != SDL_PIXELFORMAT_RGBA32;
    SDL_Surface* src =
        converted ? SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0) : source;
    if (!src) {
        return nullptr;
    }
    // Sizes round down but never below 1: a width of 5 gives 2, made from columns 0 to 3. The
    // clamps on the sample positions below matter for a side of 1, where the same row or column is
    // read twice.
    const int w = std::max(1, src->w / 2), h = std::max(1, src->h / 2);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (dst) {
        for (int y = 0; y < h; ++y) {
            const int y0 = std::min(2 * y, src->h - 1), y1 = std::min(2 * y + 1, src->h - 1);
            const auto* r0 = static_cast<const Uint8*>(src->pixels) + y0 * src->pitch;
            const auto* r1 = static_cast<const Uint8*>(src->pixels) + y1 * src->pitch;
            auto* out = static_cast<Uint8*>(dst->pixels) + y * dst->pitch;
            for (int x = 0; x < w; ++x) {
                const int x0 = std::min(2 * x, src->w - 1) * 4;
                const int x1 = std::min(2 * x + 1, src->w - 1) * 4;
                const Uint8* p[4] = {r0 + x0, r0 + x1, r1 + x0, r1 + x1};
                unsigned alpha = 0, c[3] = {0, 0, 0};
                for (const Uint8* q : p) {
                    alpha += q[3];
                    for (int k = 0; k < 3; ++k) {
                        c[k] += static_cast<unsigned>(q[k]) * q[3];
                    }
                }
                for (int k = 0; k < 3; ++k) {
                    // Adding half the divisor rounds to nearest. One opaque pixel of red 200
                    // beside three transparent ones gives alpha 255 and a sum of 51000, so red
                    // stays 200 while the output alpha becomes 64. A fully transparent block would
                    // divide by zero, hence the 0.
                    out[4 * x + k] = static_cast<Uint8>(alpha ? (c[k] + alpha / 2) / alpha : 0);
                }
                out[4 * x + 3] = static_cast<Uint8>((alpha + 2) / 4);
            }
        }
    }
    // Frees the converted copy alone; without a conversion `src` is the caller's own surface.
    if (converted) {
        SDL_FreeSurface(src);
    }
    return dst;
}

// Maps "ui/menu.jpg" to "ui/half/menu.png", and "menu.jpg" to "half/menu.png". The dot is searched
// for in the last path part, so a dot in a folder name does no harm.
std::string halfSizeFile(std::string_view file) {
    const auto slash = file.rfind('/');
    const std::size_t name = slash == std::string_view::npos ? 0 : slash + 1;
    std::string_view stem = file.substr(name);
    if (auto dot = stem.rfind('.'); dot != std::string_view::npos) {
        stem = stem.substr(0, dot);
    }
    return std::string(file.substr(0, name)) + "half/" + std::string(stem) + ".png";
}

namespace {

// A decoded picture, or why there is none.
struct Decoded {
    // A plain pointer that nobody frees automatically: whoever ends up holding the struct must
    // free it. Null means failure, with the reason in `error`.
    SDL_Surface* surface = nullptr;
    std::string error;
};

// Safe on any thread: SDL_image's decoders and SDL's surfaces keep no shared state.
Decoded decode(const std::string& bytes, bool halved) {
    Decoded d;
    // The stream reads `bytes` in place, so they must outlive the load; the 1 passed below makes
    // IMG_Load_RW close the stream itself.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    d.surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!d.surface) {
        // Copied here because SDL keeps its error text per thread: the main thread could not read
        // the worker's message later.
        d.error = std::string("unreadable: ") + IMG_GetError();
        return d;
    }
    if (halved) {
        SDL_Surface* small = halveSurface(d.surface);
        // The full picture goes whether or not halving worked; on failure the result carries a
        // null surface and an error.
        SDL_FreeSurface(d.surface);
        d.surface = small;
        if (!small) {
            d.error = std::string("cannot be halved: ") + SDL_GetError();
        }
    }
    return d;
}

// Keeps the full and halved versions of a file as separate entries: "a.png" and "a.png (half)".
// getTextureForKey and removeTextureForKey take the key as it is, so a halved picture needs the
// suffix there.
std::string cacheKey(std::string_view file, bool halved) {
    return halved ? std::string(file) + " (half)" : std::string(file);
}

}  // namespace

// One worker thread decoding prefetched images in turn; it sleeps while there is none.
struct TextureCache::Decoder {
    struct Job {
        std::string key;
        // The job owns the file's bytes, so the worker never touches a file source.
        std::string bytes;
        bool halved;
    };
    // Guards jobs, pending, done and stopping, which both threads use.
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::deque<Job> jobs;
    std::set<std::string, std::less<>> pending;  // queued or decoding
    std::map<std::string, Decoded, std::less<>> done;
    bool stopping = false;
    // Declared last because members are built in order: run starts at once and needs the mutex,
    // conditions and queues ready.
    std::thread thread;

    Decoder() : thread([this] { run(); }) {}

    // Jobs still queued are dropped, but one being decoded is finished before join returns. After
    // that no other thread is left, so the results nobody took are freed without the lock.
    ~Decoder() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        thread.join();
        for (auto& [key, d] : done) {
            SDL_FreeSurface(d.surface);
        }
    }

    void run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            // The predicate is tested before sleeping, so a job queued or a stop set before the
            // worker got here is not missed.
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) {
                break;
            }
            Job job = std::move(jobs.front());
            jobs.pop_front();
            // Decoding runs unlocked, so the main thread can queue or look up other pictures
            // meanwhile.
            lock.unlock();
            Decoded d = decode(job.bytes, job.halved);
            lock.lock();
            // The key moves from pending to done under one hold of the lock, so knows and take
            // never find it in neither. Failed decodes are stored as well.
            done.emplace(job.key, std::move(d));
            pending.erase(job.key);
            finished.notify_all();
        }
        lock.unlock();
        SDL_TLSCleanup();  // SDL's per-thread error text, which only SDL's own threads free
    }

    // Also true for a picture whose decoding failed, until take removes the result.
    bool knows(std::string_view key) {
        std::lock_guard<std::mutex> lock(mutex);
        return pending.count(key) != 0 || done.count(key) != 0;
    }

    // The prefetched picture of `key`, waiting for it while it is being decoded; nullopt
    // when it was never asked for.
    std::optional<Decoded> take(std::string_view key) {
        std::unique_lock<std::mutex> lock(mutex);
        // Returns at once unless the key is queued or being decoded. It may also wait for jobs
        // queued earlier, since the worker goes in order.
        finished.wait(lock, [&] { return pending.count(key) == 0; });
        auto it = done.find(key);
        if (it == done.end()) {
            return std::nullopt;
        }
        Decoded d = std::move(it->second);
        // Removing the entry hands the surface to the caller, who must free it.
        done.erase(it);
        return d;
    }
};

// Defined after Decoder, whose complete type is needed to destroy decoder_.
TextureCache::~TextureCache() = default;

void TextureCache::prefetchImage(std::string_view file, bool halved) {
#ifdef __EMSCRIPTEN__
    // A page has no worker threads: its sheets decode when a screen first needs them.
    (void)file;
    (void)halved;
    return;
#endif
    const std::string key = cacheKey(file, halved);
    // Skips what is already a texture, queued or decoded. This also keeps one key from being
    // queued twice.
    if (file.empty() || textures_.count(key) != 0 || (decoder_ && decoder_->knows(key))) {
        return;
    }
    // The file is read here: file sources are the main thread's.
    std::optional<std::string> bytes = files_ ? files_->getStringFromFile(file) : std::nullopt;
    // Silent on purpose of order: addImage reports the missing file when the picture is really
    // wanted.
    if (!bytes) {
        return;
    }
    // The worker starts with the first real prefetch; without one there is no thread.
    if (!decoder_) {
        decoder_ = std::make_unique<Decoder>();
    }
    {
        // Both containers change under one lock. A job missing from pending would make take answer
        // "never asked for", and the file would be decoded a second time.
        std::lock_guard<std::mutex> lock(decoder_->mutex);
        decoder_->pending.insert(key);
        decoder_->jobs.push_back({key, std::move(*bytes), halved});
    }
    decoder_->wake.notify_one();
}

// Turns false again once addImage has collected the picture, even though it is then in the texture
// cache.
bool TextureCache::isPrefetched(std::string_view file, bool halved) const {
    return decoder_ && decoder_->knows(cacheKey(file, halved));
}

// Tries the cache, then the prefetched result, then reads and decodes here. Failures are not
// cached, so a later call tries again.
std::shared_ptr<Texture2D> TextureCache::addImage(std::string_view file, bool halved) {
    const std::string key = cacheKey(file, halved);
    if (auto it = textures_.find(key); it != textures_.end()) {
        return it->second;
    }
    if (file.empty()) {
        return nullptr;
    }
    // May block until the worker is done with this picture. A failed prefetch still comes back as
    // a value, so its error is reported below instead of the file being decoded again.
    std::optional<Decoded> d = decoder_ ? decoder_->take(key) : std::nullopt;
    if (!d) {
        std::optional<std::string> bytes = files_ ? files_->getStringFromFile(file) : std::nullopt;
        if (!bytes) {
            std::fprintf(stderr, "engine: image \"%.*s\" not found\n",
                         static_cast<int>(file.size()), file.data());
            return nullptr;
        }
        d = decode(*bytes, halved);
    }
    if (!d->surface) {
        std::fprintf(stderr, "engine: image \"%.*s\" %s\n", static_cast<int>(file.size()),
                     file.data(), d->error.c_str());
        return nullptr;
    }
    auto tex = makeTexture(d->surface);
    // The pixels now live in the texture, or the upload failed; either way the surface is no
    // longer needed.
    SDL_FreeSurface(d->surface);
    if (tex) {
        textures_.emplace(key, tex);
    }
    return tex;
}

std::shared_ptr<Texture2D> TextureCache::getTextureForKey(std::string_view file) const {
    auto it = textures_.find(file);
    return it == textures_.end() ? nullptr : it->second;
}

// Replaces any texture under the same key, and does not free the surface.
std::shared_ptr<Texture2D> TextureCache::addSurface(SDL_Surface* surface, std::string_view key) {
    auto tex = makeTexture(surface);
    if (tex) {
        textures_.insert_or_assign(std::string(key), tex);
    }
    return tex;
}

void TextureCache::removeTextureForKey(std::string_view file) {
    if (auto it = textures_.find(file); it != textures_.end()) {
        textures_.erase(it);
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means the cache is the last holder. Sprite frames hold their texture too,
        // so a sheet stays until its frames are gone from SpriteFrameCache and from sprites.
        if (it->second.use_count() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

// Returns null for an empty name or without a Director. A sprite frame is the cached object
// itself, while a loose image gets a new frame covering its whole texture.
std::shared_ptr<SpriteFrame> findPicture(std::string_view name, bool spriteFrame) {
    Director* d = Director::getInstance();
    if (!d || name.empty()) {
        return nullptr;
    }
    if (spriteFrame) {
        auto f = d->getSpriteFrameCache()->getSpriteFrameByName(name);
        if (!f) {
            std::fprintf(stderr, "engine: sprite frame \"%.*s\" not loaded\n",
                         static_cast<int>(name.size()), name.data());
        }
        return f;
    }
    // Loose pictures are 2× art shown at half scale; on an output of one pixel per design unit
    // a large one comes from its shipped half-size twin, at half a pixel per unit, so that its
    // size in design units stays and the full picture is never decoded.
    std::shared_ptr<Texture2D> tex;
    float scale = 1;
    const float output = d->getSpriteFrameCache()->outputScale();
    if (output > 0 && output <= 1 && d->getFileSource()) {
        const std::string half = halfSizeFile(name);
        // Checked first, since addImage would print a message for each picture that has no twin.
        if (d->getFileSource()->isFileExist(half)) {
            tex = d->getTextureCache()->addImage(half);
            // A picture of 400 by 200 has a twin of 200 by 100; at half a pixel per unit that is
            // still 400 by 200 units.
            scale = 0.5f;
        }
    }
    // Also reached when the twin exists but could not be loaded.
    if (!tex) {
        tex = d->getTextureCache()->addImage(name);
        scale = 1;
    }
    if (!tex) {
        return nullptr;
    }
    auto f = std::make_shared<SpriteFrame>();
    f->name = std::string(name);
    f->texture = tex;
    f->rect = {0, 0, tex->getPixelsWide(), tex->getPixelsHigh()};
    f->scale = scale;
    return f;
}

// ---- sprite frames

SpriteFrameCache::SpriteFrameCache(TextureCache* textures, const FileSource* files)
    : textures_(textures), files_(files) {}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    Director* d = Director::getInstance();
    return d ? d->getSpriteFrameCache() : nullptr;
}

namespace {
// "{l,t,r,b}" with optional spaces.
bool parseInsets(const std::string& s, Margin& m) {
    // Punctuation becomes spaces, so "{4, 6,4,6}" reads as four plain numbers.
    std::string t;
    for (char c : s) {
        t += (c == '{' || c == '}' || c == ',') ? ' ' : c;
    }
    std::istringstream in(t);
    float v[4];
    for (float& x : v) {
        // Too few numbers, other text or a negative value fails, and `m` keeps its old value.
        if (!(in >> x) || x < 0) {
            return false;
        }
    }
    m = {v[0], v[1], v[2], v[3]};
    return true;
}

// Keeps the trailing slash so that a file name can be appended directly; a path without a folder
// gives an empty string.
std::string dirOf(std::string_view path) {
    auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}
}  // namespace

namespace {

// Three outcomes: reduce 1 has the sheet's own picture in `file`; reduce 2 with a twin has the
// twin in `file` and the sheet in `full`; reduce 2 without one has the sheet in `file` and `halve`
// set.
struct SheetTexture {
    std::string file;  // empty: the metadata is unusable
    float scale = 1;
    int reduce = 1;      // the texture's pixels are this many of the sheet's frames' pixels
    bool halve = false;  // `file` is decoded at half size (no half-size file ships)
    std::string full;    // when `file` is the shipped half-size twin: the sheet's own file
};

// The atlas's texture file (beside the plist, or its half-size twin), its pixels per design
// unit, and how much it is reduced on an output of `outputScale` pixels per unit (0: unknown).
// Faults are reported when `report`.
SheetTexture sheetTexture(std::string_view plist, const ValueMap& meta, float outputScale,
                          const FileSource* files, bool report) {
    SheetTexture t;
    auto texIt = meta.find("texture");
    std::string texName = texIt == meta.end() ? std::string() : texIt->second.asString();
    if (texName.empty()) {
        if (report) {
            std::fprintf(stderr, "engine: sprite sheet \"%.*s\" names no texture\n",
                         static_cast<int>(plist.size()), plist.data());
        }
        return t;
    }
    if (auto s = meta.find("scale"); s != meta.end()) {
        t.scale = static_cast<float>(s->second.asDouble());
        // Written as a negation so that NaN is caught along with zero and negative values.
        if (!(t.scale > 0)) {
            if (report) {
                std::fprintf(stderr, "engine: sprite sheet \"%.*s\": bad scale, using 1\n",
                             static_cast<int>(plist.size()), plist.data());
            }
            t.scale = 1;
        }
    }
    // Frames of 2× art drawn on a 1× output come from a texture decoded at half size: a
    // quarter of the memory, and no shrinking at every frame.
    t.reduce = outputScale > 0 && t.scale >= 2 * outputScale && t.scale >= 2 ? 2 : 1;
    t.file = dirOf(plist) + texName;
    // At scale 2, an output scale of 1 gives reduce 2, while 1.5 would need a scale of 3 and keeps
    // the full picture.
    if (t.reduce == 2) {
        // The shipped half-size picture: decoding the full one only to halve it would hold
        // both at once, five times the memory the screen keeps.
        std::string half = halfSizeFile(t.file);
        t.halve = !(files && files->isFileExist(half));
        if (!t.halve) {
            // Puts the twin's path in `file` and the sheet's former path in `full`, for falling
            // back.
            t.full = std::exchange(t.file, std::move(half));
        }
    }
    return t;
}

// A frame's rectangle in a texture reduced `reduce` times, outward to whole pixels; false when
// it is missing or empty.
bool frameRect(const ValueMap& f, int reduce, SDL_Rect& r) {
    auto get = [&f](const char* k, bool& ok) {
        auto it = f.find(k);
        if (it == f.end()) {
            ok = false;
            return 0;
        }
        return it->second.asInt();
    };
    bool ok = true;
    r = {get("x", ok), get("y", ok), get("w", ok), get("h", ok)};
    // Missing keys, negative positions and empty sizes are refused before any reduction.
    if (!ok || r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0) {
        return false;
    }
    if (reduce != 1) {
        // Summed wide: a damaged sheet may hold numbers near the ends of the int range.
        auto shrink = [reduce](int& at, int& size) {
            // The end is rounded up and the start down: x 3 and width 4, halved, give end 4, start
            // 1 and width 3. It must be computed before `at` is overwritten.
            const long long end = (static_cast<long long>(at) + size + reduce - 1) / reduce;
            at /= reduce;
            size = static_cast<int>(std::min<long long>(end - at, INT_MAX));
        };
        shrink(r.x, r.w);
        shrink(r.y, r.h);
    }
    return true;
}

// Summed wide so that large values cannot overflow. The lower bounds are not tested here;
// frameRect has already refused negative positions.
bool inside(const SDL_Rect& r, const Texture2D& t) {
    return static_cast<long long>(r.x) + r.w <= t.getPixelsWide() &&
           static_cast<long long>(r.y) + r.h <= t.getPixelsHigh();
}

}  // namespace

// Queues the sheet's texture for decoding without entering any frames. Failures are silent, as
// addSpriteFramesWithFile does the reporting.
void SpriteFrameCache::prefetchSpriteFrames(std::string_view plist) {
    std::optional<std::string> text = files_ ? files_->getStringFromFile(plist) : std::nullopt;
    if (!text) {
        return;
    }
    std::string error;
    ValueMap root = readPlistDictionary(*text, plist, &error);
    auto metaIt = root.find("metadata");
    if (!error.empty() || metaIt == root.end()) {
        return;
    }
    // The same choice as in addSpriteFramesWithFile, so the prefetched key matches there, provided
    // outputScale_ has not changed in between.
    SheetTexture t = sheetTexture(plist, metaIt->second.asValueMap(), outputScale_, files_, false);
    if (!t.file.empty()) {
        textures_->prefetchImage(t.file, t.halve);
    }
}

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view plist) {
    std::optional<std::string> text = files_ ? files_->getStringFromFile(plist) : std::nullopt;
    if (!text) {
        std::fprintf(stderr, "engine: sprite sheet \"%.*s\" not found\n",
                     static_cast<int>(plist.size()), plist.data());
        return false;
    }
    std::string error;
    ValueMap root = readPlistDictionary(*text, plist, &error);
    if (!error.empty()) {
        return false;
    }
    auto framesIt = root.find("frames");
    auto metaIt = root.find("metadata");
    if (framesIt == root.end() || metaIt == root.end()) {
        std::fprintf(stderr, "engine: sprite sheet \"%.*s\" lacks frames or metadata\n",
                     static_cast<int>(plist.size()), plist.data());
        return false;
    }
    const SheetTexture sheet =
        sheetTexture(plist, metaIt->second.asValueMap(), outputScale_, files_, true);
    if (sheet.file.empty()) {
        return false;
    }
    const int reduce = sheet.reduce;
    const float scale = sheet.scale;
    // A reference into `root`, which therefore has to live as long as the loops below.
    const ValueMap& frames = framesIt->second.asValueMap();
    auto texture = textures_->addImage(sheet.file, sheet.halve);
    if (!sheet.full.empty()) {
        // A twin that cannot be read, or that is too small for the frames (not made again
        // with its sheet), gives way to the sheet halved here.
        bool fits = texture != nullptr;
        for (auto it = frames.begin(); fits && it != frames.end(); ++it) {
            SDL_Rect r;
            // A frame whose own rectangle is unusable says nothing about the twin, so it is passed
            // over here and skipped later.
            fits = !frameRect(it->second.asValueMap(), reduce, r) || inside(r, *texture);
        }
        if (!fits) {
            std::fprintf(stderr,
                         "engine: sprite sheet \"%.*s\": its half-size twin \"%s\" is unreadable "
                         "or does not match; the sheet is halved instead\n",
                         static_cast<int>(plist.size()), plist.data(), sheet.file.c_str());
            // The halved sheet has the same reduction as the twin, so `reduce` and the frames'
            // rectangles still apply.
            texture = textures_->addImage(sheet.full, true);
        }
    }
    if (!texture) {
        return false;
    }
    std::vector<std::string> names;
    for (const auto& [name, value] : frames) {
        const ValueMap& f = value.asValueMap();
        SDL_Rect r;
        // One bad frame is skipped with a message; the rest of the sheet still loads.
        if (!frameRect(f, reduce, r) || !inside(r, *texture)) {
            std::fprintf(stderr,
                         "engine: sprite sheet \"%.*s\": frame \"%s\" skipped (its rectangle is "
                         "missing or lies outside the texture)\n",
                         static_cast<int>(plist.size()), plist.data(), name.c_str());
            continue;
        }
        auto frame = std::make_shared<SpriteFrame>();
        frame->name = name;
        frame->texture = texture;
        frame->rect = r;
        // Keeps the size in design units: 64 sheet pixels at scale 2 are 32 units, and after
        // halving 32 pixels at scale 1 are 32 units again.
        frame->scale = scale / static_cast<float>(reduce);
        if (auto in = f.find("insets"); in != f.end()) {
            frame->hasInsets = parseInsets(in->second.asString(), frame->insets);
            // Insets are in the sheet's pixels, so they shrink with the texture: 12 becomes 6,
            // which at scale 1 is the same 6 units as 12 at scale 2.
            if (frame->hasInsets && reduce != 1) {
                const float f = static_cast<float>(reduce);
                Margin& m = frame->insets;
                m = {m.left / f, m.top / f, m.right / f, m.bottom / f};
            }
            // The frame is kept without insets, and Scale9Sprite then falls back to thirds.
            if (!frame->hasInsets) {
                std::fprintf(stderr, "engine: sprite sheet \"%.*s\": frame \"%s\": bad insets\n",
                             static_cast<int>(plist.size()), plist.data(), name.c_str());
            }
        }
        // A frame of the same name from an earlier sheet is replaced; sprites already showing that
        // one keep it.
        frames_.insert_or_assign(name, frame);
        names.push_back(name);
    }
    // Lists just the frames entered, for removeSpriteFramesFromFile. The sheet counts as loaded
    // even if some frames were skipped.
    loadedFiles_.insert_or_assign(std::string(plist), std::move(names));
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(std::string_view plist) const {
    return loadedFiles_.find(plist) != loadedFiles_.end();
}

void SpriteFrameCache::addSpriteFrame(std::shared_ptr<SpriteFrame> frame, std::string_view name) {
    if (frame) {
        frames_.insert_or_assign(std::string(name), std::move(frame));
    }
}

// A missing name gives null without a message; findPicture prints one for sprites.
std::shared_ptr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(std::string_view name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(std::string_view name) {
    if (auto it = frames_.find(name); it != frames_.end()) {
        frames_.erase(it);
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(std::string_view plist) {
    auto it = loadedFiles_.find(plist);
    if (it == loadedFiles_.end()) {
        return;
    }
    for (const auto& n : it->second) {
        removeSpriteFrameByName(n);
    }
    // Erased after the loop, which reads the names stored in this entry.
    loadedFiles_.erase(it);
}

// The textures themselves stay in TextureCache until they are removed there.
void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    loadedFiles_.clear();
}

}  // namespace engine
