// Quad batching over SDL_RenderGeometry, with the design area letterboxed in the output, and
// redrawing limited to the rectangles where this frame's quads differ from the last frame's.
#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/Damage.h"
#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

namespace {

// A quad's key is hashed eight bytes at a time: byte-wise FNV over its hundred-odd bytes was
// a fifth of a frame's walk on the board. Each step (xor a word, multiply by an odd number,
// fold the high half down) is a bijection of the state, so two inputs that differ in one
// word never share a key.
class KeyHash {
  public:
    explicit KeyHash(std::uint64_t seed) : h_(seed) {}
    void word(std::uint64_t w) {
        h_ = (h_ ^ w) * 0x9e3779b97f4a7c15ULL;
        h_ ^= h_ >> 32;
    }
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; n >= 8; n -= 8, p += 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            word(w);
        }
        if (n > 0) {
            std::uint64_t w = 0;
            std::memcpy(&w, p, n);
            word(w ^ (static_cast<std::uint64_t>(n) << 59));
        }
    }
    template <class T>
    void value(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    std::uint64_t get() const { return h_; }

  private:
    std::uint64_t h_;
};

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

long long area(const SDL_Rect& r) {
    return static_cast<long long>(r.w) * r.h;
}

// Beyond this share of the output the frame is drawn whole.
constexpr double WHOLE_SHARE = 0.6;

// Stretched copies not recorded for this many frames go; all of them together stay under this
// many times the output's pixels (beyond it pictures are stretched as they are drawn).
constexpr std::uint64_t PRESCALED_KEEP_FRAMES = 240;
constexpr long long PRESCALED_BUDGET_OUTPUTS = 4;
// A picture is probed for opacity when it is drawn again this many frames after it was first
// drawn: a texture shown for a frame (a panel growing in, a label whose text changes) costs no
// probe. Frames come only with changes: a wait of 60 left a board's first minute of
// selections blended.
constexpr std::uint64_t PROBE_AFTER_FRAMES = 2;
// See-through pictures up to this size are drawn from composites, which stay under this many
// times the output's pixels.
constexpr long long COMPOSITE_MAX_PIXELS = 128 * 128;
constexpr long long COMPOSITE_BUDGET_OUTPUTS = 2;
constexpr std::size_t COMPOSITES_KEPT = 4096;
// Opacity records kept before they are all forgotten (most belong to textures long gone).
constexpr std::size_t OPACITY_KEPT = 4096;

// Once: a renderer that fails once fails at every frame.
void reportDrawingFailure() {
    static bool reported = false;
    if (!reported) {
        reported = true;
        std::fprintf(stderr, "engine: drawing failed: %s\n", SDL_GetError());
    }
}

// The longest run of consecutive true entries of ok: [first, end).
std::pair<int, int> longestRun(const std::vector<bool>& ok) {
    std::pair<int, int> best{0, 0};
    for (int i = 0, n = static_cast<int>(ok.size()); i < n;) {
        if (!ok[static_cast<std::size_t>(i)]) {
            ++i;
            continue;
        }
        int j = i;
        while (j < n && ok[static_cast<std::size_t>(j)]) {
            ++j;
        }
        if (j - i > best.second - best.first) {
            best = {i, j};
        }
        i = j;
    }
    return best;
}

bool inside(const SDL_Rect& in, const SDL_Rect& out) {
    return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w &&
           in.y + in.h <= out.y + out.h;
}

bool overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// a within b, into out; false (out untouched) when they do not meet.
bool clipTo(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) {
        return false;
    }
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, Size designSize) : sdl_(sdl), design_(designSize) {
    vertices_.reserve(4096);
    indices_.reserve(6144);
    updateOutputSize();
    // SDL's software renderer stretches a picture through two scratch surfaces every time it
    // is drawn (and samples a clipped part of it differently from the whole); copying a
    // picture of the right size costs a fraction of that.
    SDL_RendererInfo info{};
    setPrescaling(SDL_GetRendererInfo(sdl_, &info) == 0 && info.name &&
                  std::strcmp(info.name, "software") == 0 &&
                  (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0);
}

Renderer::~Renderer() {
    dropCopies();
}

void Renderer::dropCopies() {
    dropPrescaled(UINT64_MAX);
    dropOpacity();
    dropComposites(UINT64_MAX);
}

void Renderer::setPrescaling(bool on) {
    if (prescale_ != on) {
        prescale_ = on;
        dropCopies();
        whole_ = true;
    }
}

void Renderer::setOutputFormat(Uint32 format) {
    if (outFormat_ != format) {
        outFormat_ = format;
        dropCopies();
        whole_ = true;
    }
}

void Renderer::trimPrescaled() {
    trim_ = true;
    trimComposites_ = true;
}

void Renderer::dropPrescaled(std::uint64_t usedSince) {
    for (auto it = prescaled_.begin(); it != prescaled_.end();) {
        // A size seen in one frame only (a picture growing in) goes after the next frame.
        const bool passing = it->second.frames == 1 && it->second.frame + 1 < frame_;
        if (it->second.frame < usedSince || passing) {
            SDL_DestroyTexture(it->second.texture);
            dropTwin(it->second.solid);
            prescaledPixels_ -= it->second.pixels;
            it = prescaled_.erase(it);
        } else {
            ++it;
        }
    }
}

Letterbox fitLetterbox(Size design, float w, float h) {
    Letterbox box;
    if (design.width <= 0 || design.height <= 0 || w <= 0 || h <= 0) {
        return box;
    }
    box.scale = std::min(w / design.width, h / design.height);
    box.x = (w - design.width * box.scale) / 2;
    box.y = (h - design.height * box.scale) / 2;
    return box;
}

void Renderer::updateOutputSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) {
        w = static_cast<int>(design_.width);
        h = static_cast<int>(design_.height);
    }
    outW_ = w;
    outH_ = h;
    Letterbox box = fitLetterbox(design_, static_cast<float>(w), static_cast<float>(h));
    sx_ = sy_ = box.scale;
    ox_ = box.x;
    oy_ = box.y;
}

SDL_FPoint Renderer::toScreen(Vec2 p) const {
    return {ox_ + p.x * sx_, oy_ + (design_.height - p.y) * sy_};
}

void Renderer::beginFrame(Color4B clear) {
    // Unique across renderers: a node drawn by one never replays into another.
    static std::uint64_t frames = 0;
    frameId_ = ++frames;
    updateOutputSize();
    if (!(mapping() == recordedMapping_)) {
        recordedFrame_ = 0;
    }
    clear_ = clear;
    restartFrame();
    replayed_ = 0;
}

DrawRange Renderer::recordStart() const {
    DrawRange r;
    r.quads = static_cast<std::uint32_t>(quads_.size());
    r.clips = static_cast<std::uint32_t>(clipRects_.size());
    r.entryClip = clipStack_.empty() ? -1 : clipStack_.back();
    return r;
}

void Renderer::recordEnd(DrawRange& r) const {
    r.quadsEnd = static_cast<std::uint32_t>(quads_.size());
    r.clipsEnd = static_cast<std::uint32_t>(clipRects_.size());
    r.frame = frameId_;
}

bool Renderer::replay(DrawRange& r) {
    if (walkOnly_ || r.entryClip < -1 || r.frame != recordedFrame_ || recordedFrame_ == 0 ||
        r.quadsEnd < r.quads || r.clipsEnd < r.clips || r.quadsEnd > recorded_.size() ||
        r.clipsEnd > recordedClips_.size()) {
        return false;
    }
    // The same clip in force, by its rectangle (its number differs from frame to frame).
    const int entry = clipStack_.empty() ? -1 : clipStack_.back();
    if ((entry < 0) != (r.entryClip < 0) ||
        (entry >= 0 && (static_cast<std::size_t>(r.entryClip) >= recordedClips_.size() ||
                        !sameRect(clipRects_[static_cast<std::size_t>(entry)],
                                  recordedClips_[static_cast<std::size_t>(r.entryClip)])))) {
        return false;
    }
    const std::size_t q0 = quads_.size();
    const std::size_t c0 = clipRects_.size();
    const int shift = static_cast<int>(c0) - static_cast<int>(r.clips);
    clipRects_.insert(clipRects_.end(), recordedClips_.begin() + r.clips,
                      recordedClips_.begin() + r.clipsEnd);
    quads_.insert(quads_.end(), recorded_.begin() + r.quads, recorded_.begin() + r.quadsEnd);
    for (std::size_t i = q0; i < quads_.size(); ++i) {
        Quad& q = quads_[i];
        if (q.clip == r.entryClip) {
            q.clip = entry;
        } else if (q.clip >= static_cast<int>(r.clips) && q.clip < static_cast<int>(r.clipsEnd)) {
            q.clip += shift;
        } else {
            // Clipped by something outside the subtree other than what it was entered with:
            // not a recording a subtree makes, so it is walked instead.
            quads_.resize(q0);
            clipRects_.resize(c0);
            return false;
        }
    }
    if (quads_.size() > q0) {
        // drawQuad chains each key to the content of the quad before it.
        Quad& first = quads_[q0];
        KeyHash key(first.content);
        key.word(lastContent_);
        first.key = key.get();
        lastContent_ = quads_.back().content;
    }
    replayed_ += static_cast<int>(quads_.size() - q0);
    r.quads = static_cast<std::uint32_t>(q0);
    r.quadsEnd = static_cast<std::uint32_t>(quads_.size());
    r.clips = static_cast<std::uint32_t>(c0);
    r.clipsEnd = static_cast<std::uint32_t>(clipRects_.size());
    r.entryClip = entry;
    r.frame = frameId_;
    return true;
}

void Renderer::restartFrame() {
    quads_.clear();
    clipRects_.clear();
    clipStack_.clear();
    lastContent_ = 0;
}

std::vector<std::uint64_t> Renderer::fingerprints(const std::vector<Quad>& quads,
                                                  const std::vector<SDL_Rect>& clips) {
    std::vector<std::uint64_t> out;
    out.reserve(quads.size());
    for (const Quad& q : quads) {
        KeyHash h(0x9e3779b97f4a7c15ULL);
        h.value(q.texture);
        h.value(q.v);
        h.word(static_cast<std::uint64_t>(static_cast<std::int64_t>(q.clip)));
        if (q.clip >= 0) {
            h.value(clips[static_cast<std::size_t>(q.clip)]);
        }
        h.value(q.bounds);
        h.word(q.key);
        h.word(q.content);
        h.word(q.stretchKey);
        h.value(q.fill);
        h.word(q.opaqueKey);
        h.value(q.src);
        out.push_back(h.get());
    }
    KeyHash h(0x84222325cbf29ce4ULL);
    h.word(clips.size());
    for (const SDL_Rect& c : clips) {
        h.value(c);
    }
    out.push_back(h.get());
    return out;
}

void Renderer::drawQuad(const Texture2D* texture, const Vec2 corners[4], const Vec2 uv[4],
                        Color4B color) {
    if (color.a == 0) {
        return;
    }
    Quad q{};
    q.texture = texture ? texture->sdl() : nullptr;
    SDL_Color c{color.r, color.g, color.b, color.a};
    // Screen order top-left, top-right, bottom-right, bottom-left: SDL's software renderer
    // recognises an axis-aligned quad given this way and copies it as a rectangle instead
    // of rasterising two triangles (about 15 times faster).
    // An axis-aligned quad lands on whole pixels: the renderer turns its corners into a
    // rectangle, and pieces that share an edge (a nine-slice growing in) would otherwise
    // each be cut on their own and leave a one-pixel seam between them.
    const bool aligned = corners[0].y == corners[1].y && corners[1].x == corners[2].x &&
                         corners[2].y == corners[3].y && corners[3].x == corners[0].x;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 3, k = 0; i >= 0; --i, ++k) {
        SDL_FPoint p = toScreen(corners[i]);
        if (aligned) {
            p = {std::round(p.x), std::round(p.y)};
        }
        q.v[k] = {p, c, {uv[i].x, uv[i].y}};
        x0 = std::min(x0, q.v[k].position.x);
        x1 = std::max(x1, q.v[k].position.x);
        y0 = std::min(y0, q.v[k].position.y);
        y1 = std::max(y1, q.v[k].position.y);
    }
    // A pixel of margin for the filtering at the edges.
    SDL_Rect out{0, 0, outW_, outH_};
    SDL_Rect b{static_cast<int>(std::floor(std::max(x0, -1e6f))) - 1,
               static_cast<int>(std::floor(std::max(y0, -1e6f))) - 1, 0, 0};
    b.w = static_cast<int>(std::ceil(std::min(x1, 1e6f))) + 1 - b.x;
    b.h = static_cast<int>(std::ceil(std::min(y1, 1e6f))) + 1 - b.y;
    q.clip = clipStack_.empty() ? -1 : clipStack_.back();
    if (!SDL_IntersectRect(&b, &out, &q.bounds) ||
        (q.clip >= 0 && !SDL_IntersectRect(&q.bounds, &clipRects_[q.clip], &q.bounds))) {
        return;  // nothing of it is on the output
    }
    // What the quad puts on the output: its picture, place, colour and clip, and the quad
    // drawn before it (so a change of drawing order counts as a change too).
    KeyHash content(0xcbf29ce484222325ULL);
    const std::uint64_t serial = texture ? texture->serial() : 0;
    content.value(q.texture);
    content.word(serial);
    content.value(q.v);
    if (q.clip >= 0) {
        content.value(clipRects_[q.clip]);
    }
    KeyHash key = content;
    key.word(lastContent_);
    q.key = key.get();
    q.content = content.get();
    lastContent_ = content.get();
    // A picture drawn upright at another size than its texels (u along x, v along y) is
    // copied from a stretched copy of itself.
    const SDL_Vertex* v = q.v;  // top-left, top-right, bottom-right, bottom-left
    if (prescale_ && texture && aligned && v[0].tex_coord.x == v[3].tex_coord.x &&
        v[1].tex_coord.x == v[2].tex_coord.x && v[0].tex_coord.y == v[1].tex_coord.y &&
        v[3].tex_coord.y == v[2].tex_coord.y) {
        q.fill = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                  static_cast<int>(y1 - y0)};
        const float texelsWide = std::fabs(v[1].tex_coord.x - v[0].tex_coord.x) *
                                 static_cast<float>(texture->getPixelsWide());
        const float texelsHigh = std::fabs(v[3].tex_coord.y - v[0].tex_coord.y) *
                                 static_cast<float>(texture->getPixelsHigh());
        const long long pixels = area(q.fill);
        if (pixels > 0 && pixels <= 4 * area(out) &&
            (std::fabs(texelsWide - static_cast<float>(q.fill.w)) > 0.01f ||
             std::fabs(texelsHigh - static_cast<float>(q.fill.h)) > 0.01f)) {
            KeyHash k(0xcbf29ce484222325ULL);
            k.word(serial);
            for (const SDL_Vertex& corner : q.v) {
                k.value(corner.tex_coord);
            }
            k.word(static_cast<std::uint32_t>(q.fill.w) |
                   static_cast<std::uint64_t>(static_cast<std::uint32_t>(q.fill.h)) << 32);
            q.stretchKey = k.get() | 1;
        } else if (pixels > 0 && color.a == 255 &&
                   std::fabs(texelsWide - static_cast<float>(q.fill.w)) <= 0.01f &&
                   std::fabs(texelsHigh - static_cast<float>(q.fill.h)) <= 0.01f &&
                   v[0].tex_coord.x < v[1].tex_coord.x && v[0].tex_coord.y < v[3].tex_coord.y) {
            q.src = {static_cast<int>(std::lround(v[0].tex_coord.x *
                                                  static_cast<float>(texture->getPixelsWide()))),
                     static_cast<int>(std::lround(v[0].tex_coord.y *
                                                  static_cast<float>(texture->getPixelsHigh()))),
                     q.fill.w, q.fill.h};
            KeyHash k(0x84222325cbf29ce4ULL);
            k.word(serial);
            k.value(q.src);
            q.opaqueKey = k.get() | 1;
        }
    }
    quads_.push_back(q);
}

void Renderer::drawSolidQuad(const Vec2 corners[4], Color4B color) {
    static const Vec2 uv[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    drawQuad(nullptr, corners, uv, color);
}

void Renderer::pushClip(const Rect& r) {
    SDL_FPoint a = toScreen({r.getMinX(), r.getMaxY()});
    SDL_FPoint b = toScreen({r.getMaxX(), r.getMinY()});
    SDL_Rect rect{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
                  static_cast<int>(std::ceil(b.x - a.x)), static_cast<int>(std::ceil(b.y - a.y))};
    if (!clipStack_.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&clipRects_[clipStack_.back()], &rect, &out)) {
            out = {0, 0, 0, 0};
        }
        rect = out;
    }
    clipRects_.push_back(rect);
    clipStack_.push_back(static_cast<int>(clipRects_.size()) - 1);
}

void Renderer::popClip() {
    if (!clipStack_.empty()) {
        clipStack_.pop_back();
    }
}

const std::vector<SDL_Rect>& Renderer::endFrame() {
    // Kept as recorded for the next frame's replays: drawing changes the quads.
    recorded_ = quads_;
    recordedClips_ = clipRects_;
    recordedFrame_ = frameId_;
    recordedMapping_ = mapping();
    replayedLast_ = replayed_;
    findDamage();
    drawDamage();
    previous_.swap(quads_);
    previousClear_ = clear_;
    previousW_ = outW_;
    previousH_ = outH_;
    whole_ = false;
    return damage_;
}

void Renderer::findDamage() {
    damage_.clear();
    changed_.assign(1, {0, 0, outW_, outH_});
    // This frame's keys, sorted, are kept for the next frame's comparison: the last frame's
    // quads are not read again (in a window they have left the cache meanwhile).
    std::vector<std::pair<std::uint64_t, int>> before = std::move(sortedKeys_);
    std::vector<std::pair<std::uint64_t, int>>& now = sortedKeys_;
    now.clear();
    now.reserve(quads_.size());
    for (std::size_t i = 0; i < quads_.size(); ++i) {
        now.emplace_back(quads_[i].key, static_cast<int>(i));
    }
    std::sort(now.begin(), now.end());
    const SDL_Rect whole{0, 0, outW_, outH_};
    if (whole_ || !partial_ || outW_ != previousW_ || outH_ != previousH_ ||
        !(clear_ == previousClear_) || before.size() != previous_.size()) {
        damage_.push_back(whole);
        return;
    }
    // Quads of one frame without an equal in the other mark where the output changes.
    std::vector<SDL_Rect> rects;
    std::size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && before[i].first < now[j].first)) {
            rects.push_back(touched(previous_[static_cast<std::size_t>(before[i++].second)]));
        } else if (i == before.size() || now[j].first < before[i].first) {
            rects.push_back(touched(quads_[static_cast<std::size_t>(now[j++].second)]));
        } else {
            ++i;
            ++j;
        }
    }
    if (rects.empty()) {
        return;
    }
    changed_ = rects;
    joinDamage(rects);
    long long total = 0;
    for (const SDL_Rect& r : rects) {
        total += area(r);
    }
    if (static_cast<double>(total) > WHOLE_SHARE * static_cast<double>(area(whole))) {
        damage_.push_back(whole);
        return;
    }
    damage_ = std::move(rects);
}

void Renderer::usePrescaled() {
    ++frame_;
    prescaledMade_ = 0;
    for (Quad& q : quads_) {
        if (!q.stretchKey) {
            continue;
        }
        SDL_Texture* t = nullptr;
        const Solid* solid = nullptr;
        if (auto it = prescaled_.find(q.stretchKey); it != prescaled_.end()) {
            if (it->second.frame != frame_) {
                it->second.frame = frame_;
                ++it->second.frames;
            }
            Prescaled& copy = it->second;
            t = copy.texture;
            if (opaqueCopies_ && !copy.solid.probed && frame_ - copy.made >= PROBE_AFTER_FRAMES) {
                probe(copy.solid, t, {0, 0, q.fill.w, q.fill.h});
            }
            solid = &copy.solid;
        } else {
            // Made only when drawn: most pictures of a frame stay where they are.
            if (inDamage(q.bounds) && (t = makePrescaled(q)) != nullptr) {
                prescaled_.emplace(q.stretchKey, Prescaled{t, frame_, 1, area(q.fill), frame_, {}});
                prescaledPixels_ += area(q.fill);
                ++prescaledMade_;
            }
        }
        if (t) {
            q.texture = t;
            q.src = {0, 0, q.fill.w, q.fill.h};
            fitTexCoords(q);
            if (solid) {
                useSolid(q, *solid);
            }
        }
    }
    if (trim_) {
        trim_ = false;
        dropPrescaled(frame_);
    } else {
        dropPrescaled(frame_ > PRESCALED_KEEP_FRAMES ? frame_ - PRESCALED_KEEP_FRAMES : 0);
    }
}

SDL_Texture* Renderer::makePrescaled(const Quad& q) {
    if (prescaledPixels_ + area(q.fill) > PRESCALED_BUDGET_OUTPUTS * outW_ * outH_) {
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       q.fill.w, q.fill.h);
    if (!t) {
        return nullptr;
    }
    if (SDL_SetRenderTarget(sdl_, t) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
    // The texels as they are (no blending into the cleared copy, no tint: the copy is
    // tinted and blended when drawn).
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(q.texture, &mode);
    SDL_SetTextureBlendMode(q.texture, SDL_BLENDMODE_NONE);
    SDL_Vertex v[4];
    for (int k = 0; k < 4; ++k) {
        v[k] = q.v[k];
        v[k].position.x -= static_cast<float>(q.fill.x);
        v[k].position.y -= static_cast<float>(q.fill.y);
        v[k].color = {255, 255, 255, 255};
    }
    static const int corners[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(sdl_, q.texture, v, 4, corners, 6);
    SDL_RenderFlush(sdl_);
    SDL_SetTextureBlendMode(q.texture, mode);
    SDL_SetRenderTarget(sdl_, nullptr);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

bool Renderer::inDamage(const SDL_Rect& r) const {
    return std::any_of(damage_.begin(), damage_.end(),
                       [&r](const SDL_Rect& d) { return SDL_HasIntersection(&r, &d); });
}

void Renderer::fitTexCoords(Quad& q) {
    for (SDL_Vertex& corner : q.v) {
        corner.tex_coord = {
            (corner.position.x - static_cast<float>(q.fill.x)) / static_cast<float>(q.fill.w),
            (corner.position.y - static_cast<float>(q.fill.y)) / static_cast<float>(q.fill.h)};
    }
}

bool Renderer::readTarget(int w, int h) {
    readBack_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    return SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, readBack_.data(), w * 4) ==
           0;
}

void Renderer::dropTwin(Solid& solid) {
    if (solid.twin) {
        SDL_DestroyTexture(solid.twin);
        prescaledPixels_ -= solid.twinPixels;
    }
    solid = Solid{};
}

void Renderer::useSolid(Quad& q, const Solid& solid) {
    if (!opaqueCopies_ || !solid.probed || q.v[0].color.a != 255) {
        return;
    }
    if (solid.opaque) {
        q.opaque = true;
        if (solid.twin) {
            q.texture = solid.twin;
            fitTexCoords(q);
        }
    } else if (solid.twin && !solid.parts.empty()) {
        q.parts = &solid.parts;
        q.twin = solid.twin;
    }
}

std::vector<Renderer::Part> Renderer::partsOf(const Uint32* argb, int w, int h) {
    const auto alpha = [argb, w](int x, int y) {
        return argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                    static_cast<std::size_t>(x)] >>
               24;
    };
    std::vector<bool> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        bool all = true;
        for (int x = 0; x < w && all; ++x) {
            all = alpha(x, y) == 0xff;
        }
        rows[static_cast<std::size_t>(y)] = all;
    }
    const auto [top, bottom] = longestRun(rows);
    std::vector<Part> parts;
    if (bottom == top) {
        return parts;
    }
    long long copied = static_cast<long long>(w) * (bottom - top);
    parts.push_back({{0, top, w, bottom - top}, true});
    const auto blend = [&](const SDL_Rect& r) {
        bool clear = true;
        for (int y = r.y; y < r.y + r.h && clear; ++y) {
            for (int x = r.x; x < r.x + r.w && clear; ++x) {
                clear = alpha(x, y) == 0;
            }
        }
        if (r.w > 0 && r.h > 0 && !clear) {
            parts.push_back({r, false});
        }
    };
    // Rows [y0, y1) above or below the band: the columns opaque through all of them are
    // copied, the sides blended (the whole strip when no column is).
    const auto strip = [&](int y0, int y1) {
        if (y1 <= y0) {
            return;
        }
        std::vector<bool> cols(static_cast<std::size_t>(w));
        for (int x = 0; x < w; ++x) {
            bool all = true;
            for (int y = y0; y < y1 && all; ++y) {
                all = alpha(x, y) == 0xff;
            }
            cols[static_cast<std::size_t>(x)] = all;
        }
        const auto [x0, x1] = longestRun(cols);
        if (x1 > x0) {
            parts.push_back({{x0, y0, x1 - x0, y1 - y0}, true});
            copied += static_cast<long long>(x1 - x0) * (y1 - y0);
        }
        blend({0, y0, x0, y1 - y0});
        blend({x1, y0, w - x1, y1 - y0});
    };
    strip(0, top);
    strip(bottom, h);
    if (2 * copied < static_cast<long long>(w) * h) {
        parts.clear();
    }
    return parts;
}

// The texels copied as they are into a scratch texture and read back.
void Renderer::probe(Solid& solid, SDL_Texture* texture, const SDL_Rect& src) {
    dropTwin(solid);
    solid.probed = true;
    SDL_Texture* t =
        SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, src.w, src.h);
    if (!t) {
        return;
    }
    // The texels as they are: SDL's software renderer leaves a texture with the tint of
    // the last quad drawn from it.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, alpha = 255;
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &alpha);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    bool read = false;
    if (SDL_SetRenderTarget(sdl_, t) == 0) {
        read = SDL_RenderCopy(sdl_, texture, &src, nullptr) == 0 && readTarget(src.w, src.h);
        SDL_SetRenderTarget(sdl_, nullptr);
    }
    SDL_DestroyTexture(t);
    if (read) {
        solid.opaque = std::all_of(readBack_.begin(), readBack_.end(),
                                   [](Uint32 p) { return (p >> 24) == 0xff; });
        if (!solid.opaque) {
            solid.parts = partsOf(readBack_.data(), src.w, src.h);
        }
    }
    const long long pixels = area(src);
    if (read && (solid.opaque || !solid.parts.empty()) &&
        prescaledPixels_ + pixels <= PRESCALED_BUDGET_OUTPUTS * outW_ * outH_) {
        SDL_Texture* twin =
            SDL_CreateTexture(sdl_, outFormat_, SDL_TEXTUREACCESS_TARGET, src.w, src.h);
        if (twin && SDL_SetRenderTarget(sdl_, twin) == 0) {
            if (SDL_RenderCopy(sdl_, texture, &src, nullptr) == 0) {
                // Copied as it is whatever the drawing asks: only its opaque texels are drawn.
                SDL_SetTextureBlendMode(twin, SDL_BLENDMODE_NONE);
                solid.twin = std::exchange(twin, nullptr);
                solid.twinPixels = pixels;
                prescaledPixels_ += pixels;
            }
            SDL_SetRenderTarget(sdl_, nullptr);
        }
        if (twin) {
            SDL_DestroyTexture(twin);
        }
    }
    if (!solid.twin) {
        solid.parts.clear();
    }
    SDL_SetTextureBlendMode(texture, mode);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, alpha);
}

void Renderer::markOpaque() {
    if (opacity_.size() > OPACITY_KEPT) {
        dropOpacity();  // mostly textures long gone
    }
    for (Quad& q : quads_) {
        if (!q.opaqueKey) {
            continue;
        }
        if (!inDamage(q.bounds)) {
            continue;
        }
        Opacity& o = opacity_.try_emplace(q.opaqueKey, Opacity{frame_, frame_, {}}).first->second;
        o.used = frame_;
        if (!o.solid.probed && frame_ - o.frame >= PROBE_AFTER_FRAMES) {
            probe(o.solid, q.texture, q.src);
            if (o.solid.twin) {
                twinned_.push_back(q.opaqueKey);
            }
        }
        useSolid(q, o.solid);
    }
    // Copies in the output's format of parts no longer drawn go (they are probed again if
    // they come back).
    for (std::size_t i = 0; i < twinned_.size();) {
        auto it = opacity_.find(twinned_[i]);
        if (it == opacity_.end() || it->second.used + PRESCALED_KEEP_FRAMES < frame_) {
            if (it != opacity_.end()) {
                dropTwin(it->second.solid);
                it->second.frame = frame_;
            }
            twinned_[i] = twinned_.back();
            twinned_.pop_back();
        } else {
            ++i;
        }
    }
}

void Renderer::dropOpacity() {
    for (auto& [key, o] : opacity_) {
        dropTwin(o.solid);
    }
    opacity_.clear();
    twinned_.clear();
}

SDL_Rect Renderer::touched(const Quad& q) {
    SDL_Rect exact, r;
    return filled(q, exact) && clipTo(exact, q.bounds, r) ? r : q.bounds;
}

bool Renderer::filled(const Quad& q, SDL_Rect& r) {
    if (q.texture) {
        r = q.fill;
        return q.src.w > 0;
    }
    const SDL_Vertex* v = q.v;
    const auto whole = [](float f) { return std::floor(f) == f; };
    if (whole(v[0].position.x) && whole(v[0].position.y) && whole(v[2].position.x) &&
        whole(v[2].position.y) && v[0].position.y == v[1].position.y &&
        v[1].position.x == v[2].position.x && v[2].position.y == v[3].position.y &&
        v[3].position.x == v[0].position.x && v[0].position.x < v[1].position.x &&
        v[0].position.y < v[3].position.y) {
        r = {static_cast<int>(v[0].position.x), static_cast<int>(v[0].position.y),
             static_cast<int>(v[1].position.x - v[0].position.x),
             static_cast<int>(v[3].position.y - v[0].position.y)};
        return true;
    }
    return false;
}

// Each changed rectangle is first gone through from the top: a quad is drawn only where no
// quad over it paints every pixel (an opaque copy, a composite, an opaque solid rectangle), so
// each pixel is written about once instead of once per layer. A row of cells with gaps between
// them has no single cover; cut along the cells, the background under them is drawn in the
// gaps only. Then the quads are drawn from the bottom, each in its pieces.
void Renderer::drawDamage() {
    if (prescale_) {
        usePrescaled();
        if (opaqueCopies_) {
            markOpaque();
            markComposites();
        }
    }
    batches_ = 0;
    int drawn = 0;
    int parted = 0;
    int composited = 0;
    opaqueLast_ = 0;
    long long total = 0;
    long long written = 0;
    // A cell's picture, its highlight and its digit often mark the same rectangle.
    const auto order = [](const SDL_Rect& a, const SDL_Rect& b) {
        return std::tie(a.y, a.x, a.h, a.w) < std::tie(b.y, b.x, b.h, b.w);
    };
    std::sort(changed_.begin(), changed_.end(), order);
    changed_.erase(std::unique(changed_.begin(), changed_.end(), sameRect), changed_.end());
    for (const SDL_Rect& d : damage_) {
        total += area(d);
        findShown(d);
        SDL_RenderSetClipRect(sdl_, &d);
        // What no quad paints gets the clear colour.
        for (const SDL_Rect& u : uncovered_) {
            written += area(u);
        }
        if (!uncovered_.empty()) {
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(sdl_, clear_.r, clear_.g, clear_.b, clear_.a);
            SDL_RenderFillRects(sdl_, uncovered_.data(), static_cast<int>(uncovered_.size()));
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        }
        SDL_Rect current = d;
        for (std::size_t s = shown_.size(); s-- > 0;) {
            const Shown& sh = shown_[s];
            const Quad& q = quads_[sh.quad];
            for (int k = sh.first; k < sh.end; ++k) {
                const SDL_Rect& piece = pieces_[static_cast<std::size_t>(k)];
                SDL_Rect w;
                written += clipTo(piece, sh.reach, w) ? area(w) : 0;
                if (!sameRect(piece, current)) {
                    flushBatch();
                    SDL_RenderSetClipRect(sdl_, &piece);
                    current = piece;
                }
                if (sh.composite) {
                    flushBatch();
                    if (SDL_RenderCopy(sdl_, sh.composite, nullptr, &q.fill) != 0) {
                        reportDrawingFailure();
                    }
                    continue;
                }
                if (q.parts) {
                    flushBatch();
                    drawParts(q, piece);
                    continue;
                }
                if (q.texture != batchTexture_ || q.opaque != batchOpaque_) {
                    flushBatch();
                    batchTexture_ = q.texture;
                    batchOpaque_ = q.opaque;
                }
                const int base = static_cast<int>(vertices_.size());
                vertices_.insert(vertices_.end(), std::begin(q.v), std::end(q.v));
                for (int c : {0, 1, 2, 0, 2, 3}) {
                    indices_.push_back(base + c);
                }
            }
            ++drawn;
            if (sh.composite) {
                ++composited;
                continue;
            }
            parted += q.parts ? 1 : 0;
            opaqueLast_ += q.opaque ? 1 : 0;
            // All that lies under it in its rectangle has just been drawn, and nothing over it.
            if (sh.capture) {
                capture(q);
            }
        }
        flushBatch();
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
    batchesLast_ = batches_;
    quadsDrawnLast_ = drawn;
    partedLast_ = parted;
    compositedLast_ = composited;
    writtenLast_ = written;
    redrawnShare_ =
        area({0, 0, outW_, outH_}) > 0
            ? static_cast<double>(total) / static_cast<double>(area({0, 0, outW_, outH_}))
            : 0.0;
}

void Renderer::findShown(const SDL_Rect& d) {
    // Only what changed is drawn again: the rest of d (between the cells of a row) keeps what
    // the output holds.
    needed_.clear();
    if (!occlusion_) {
        needed_.push_back(d);
    } else {
        for (const SDL_Rect& c : changed_) {
            SDL_Rect r;
            if (clipTo(c, d, r)) {
                join(needed_, r);
            }
        }
    }
    while (!showIn(d)) {
    }
}

bool Renderer::showIn(const SDL_Rect& d) {
    shown_.clear();
    pieces_.clear();
    uncovered_ = needed_;
    // A quad drawn in all of a rectangle needs everything over it there drawn too: when some
    // of it lies outside what is drawn, that is drawn as well and the search starts again.
    const auto need = [this](const SDL_Rect& r) {
        long long in = 0;
        for (const SDL_Rect& n : needed_) {
            SDL_Rect x;
            in += clipTo(n, r, x) ? area(x) : 0;
        }
        if (in == area(r)) {
            return true;
        }
        join(needed_, r);
        return false;
    };
    for (std::size_t i = quads_.size(); i-- > 0 && !uncovered_.empty();) {
        const Quad& q = quads_[i];
        if (!overlap(q.bounds, d)) {
            continue;
        }
        SDL_Rect clip = d;
        SDL_Rect exact;
        const bool isFilled = filled(q, exact);
        SDL_Rect reach;
        if ((q.clip >= 0 && !clipTo(d, clipRects_[q.clip], clip)) ||
            !clipTo(isFilled ? exact : q.bounds, clip, reach)) {
            continue;
        }
        Shown sh{i, static_cast<int>(pieces_.size()), 0, nullptr, false, reach};
        long long open = 0;  // pixels of its rectangle no quad over it paints
        long long shows = 0;
        for (const SDL_Rect& u : uncovered_) {
            SDL_Rect p;
            if (clipTo(u, reach, p)) {
                pieces_.push_back(p);
                shows += area(p);
                SDL_Rect f;
                if (q.underKey && clipTo(u, q.fill, f)) {
                    open += area(f);
                }
            }
        }
        sh.end = static_cast<int>(pieces_.size());
        if (sh.end == sh.first) {
            continue;  // hidden here
        }
        // A quad paints nothing beyond its bounds, and what covers it is drawn after it: one
        // wholly shown is drawn in the clip it shares with its neighbours, in one batch with
        // them. A picture stretched as it is drawn samples a clipped part of itself
        // differently from the whole: it too is drawn in the whole clip, under what covers it.
        const bool stretched = q.texture && q.src.w <= 0;
        if (stretched && shows < area(reach) && !need(reach)) {
            return false;
        }
        if (shows == area(reach) || stretched) {
            pieces_.resize(static_cast<std::size_t>(sh.first));
            pieces_.push_back(clip);
            sh.end = sh.first + 1;
        }
        if (q.underKey) {
            const auto it = composites_.find(q.underKey);
            if (it != composites_.end() && it->second.texture) {
                sh.composite = it->second.texture;
            } else if (inside(q.fill, clip)) {
                sh.capture = true;
                // Taken this time (seen before): the stack under it is drawn in all of its
                // rectangle, though something over it covers a part.
                if (open < area(q.fill) && it != composites_.end() && compositeFits(q.fill)) {
                    if (!need(q.fill)) {
                        return false;
                    }
                    pieces_.resize(static_cast<std::size_t>(sh.first));
                    pieces_.push_back(clip);
                    sh.end = sh.first + 1;
                    cut(q.fill);
                    uncovered_.push_back(q.fill);
                }
            }
        }
        shown_.push_back(sh);
        SDL_Rect e;
        if (sh.composite) {
            // The composite fills its rectangle exactly (it lies inside the quad's clip).
            if (clipTo(q.fill, clip, e)) {
                cut(e);
            }
        } else if (q.parts) {
            for (const Part& p : *q.parts) {
                if (p.opaque &&
                    clipTo({q.fill.x + p.r.x, q.fill.y + p.r.y, p.r.w, p.r.h}, clip, e)) {
                    cut(e);
                }
            }
        } else if (isFilled && (q.opaque || (!q.texture && q.v[0].color.a == 255)) &&
                   clipTo(exact, clip, e)) {
            // An opaque copy, or a solid colour at full opacity (blended so, its own colour).
            cut(e);
        }
    }
    return true;
}

// The rectangles stay disjoint.
void Renderer::subtract(std::vector<SDL_Rect>& from, const SDL_Rect& e,
                        std::vector<SDL_Rect>& scratch) {
    scratch.clear();
    for (const SDL_Rect& u : from) {
        SDL_Rect i;
        if (!clipTo(u, e, i)) {
            scratch.push_back(u);
            continue;
        }
        if (i.y > u.y) {
            scratch.push_back({u.x, u.y, u.w, i.y - u.y});
        }
        if (i.y + i.h < u.y + u.h) {
            scratch.push_back({u.x, i.y + i.h, u.w, u.y + u.h - i.y - i.h});
        }
        if (i.x > u.x) {
            scratch.push_back({u.x, i.y, i.x - u.x, i.h});
        }
        if (i.x + i.w < u.x + u.w) {
            scratch.push_back({i.x + i.w, i.y, u.x + u.w - i.x - i.w, i.h});
        }
    }
    from.swap(scratch);
}

void Renderer::join(std::vector<SDL_Rect>& region, const SDL_Rect& r) {
    joined_.assign(1, r);
    for (const SDL_Rect& u : region) {
        subtract(joined_, u, scratch_);
        if (joined_.empty()) {
            return;
        }
    }
    region.insert(region.end(), joined_.begin(), joined_.end());
}

void Renderer::cut(const SDL_Rect& e) {
    if (occlusion_) {
        subtract(uncovered_, e, scratch_);
    }
}

// A see-through picture drawn 1:1 (its rectangle exact) over a stack that does not change,
// as the board's cells over its background, is drawn by copying what the stack and it left
// on the output the last time: a copy instead of a blend, the same pixels. The key holds the
// clear colour, what each quad that may paint in the rectangle puts on the output (picture,
// place, colour, clip), in drawing order, and the picture's own.
void Renderer::markComposites() {
    for (std::size_t i = 0; i < quads_.size(); ++i) {
        Quad& q = quads_[i];
        if (!q.texture || q.opaque || q.src.w <= 0 || q.src.h <= 0 ||
            area(q.fill) > COMPOSITE_MAX_PIXELS ||
            (q.clip >= 0 && !inside(q.fill, clipRects_[q.clip])) || !inDamage(q.bounds)) {
            continue;
        }
        KeyHash h(0x9e3779b97f4a7c15ULL);
        h.value(clear_);
        for (std::size_t j = 0; j < i; ++j) {
            // A picture drawn 1:1 paints its rectangle exactly; others may reach their bounds.
            const Quad& u = quads_[j];
            const bool exact = u.texture && u.src.w > 0 && u.clip < 0;
            if (overlap(exact ? u.fill : u.bounds, q.fill)) {
                h.word(u.content);
            }
        }
        h.word(q.content);
        q.underKey = h.get() | 1;
        if (auto it = composites_.find(q.underKey); it != composites_.end()) {
            it->second.used = frame_;
        }
    }
    // Stacks seen once pile up while things move (a slide makes new ones at every frame):
    // the old are looked for now and then, and all but this frame's go past a bound.
    if (trimComposites_ || composites_.size() > COMPOSITES_KEPT) {
        trimComposites_ = false;
        dropComposites(frame_);
    } else if (frame_ % 32 == 0) {
        dropComposites(frame_ > PRESCALED_KEEP_FRAMES ? frame_ - PRESCALED_KEEP_FRAMES : 0);
    }
}

bool Renderer::compositeFits(const SDL_Rect& r) const {
    return compositePixels_ + area(r) <= COMPOSITE_BUDGET_OUTPUTS * outW_ * outH_;
}

void Renderer::capture(const Quad& q) {
    auto [it, fresh] = composites_.try_emplace(q.underKey, Composite{nullptr, frame_, 0});
    const long long pixels = area(q.fill);
    // A stack seen once (most change again soon) is taken when it is drawn a second time.
    if (fresh || it->second.texture || !compositeFits(q.fill)) {
        return;
    }
    flushBatch();
    const int pitch = q.fill.w * SDL_BYTESPERPIXEL(outFormat_);
    readBack_.resize((static_cast<std::size_t>(pitch) * static_cast<std::size_t>(q.fill.h) + 3) /
                     4);
    if (SDL_RenderReadPixels(sdl_, &q.fill, outFormat_, readBack_.data(), pitch) != 0) {
        return;
    }
    SDL_Texture* t =
        SDL_CreateTexture(sdl_, outFormat_, SDL_TEXTUREACCESS_STREAMING, q.fill.w, q.fill.h);
    if (!t) {
        return;
    }
    if (SDL_UpdateTexture(t, nullptr, readBack_.data(), pitch) != 0) {
        SDL_DestroyTexture(t);
        return;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    it->second.texture = t;
    it->second.pixels = pixels;
    compositePixels_ += pixels;
}

void Renderer::dropComposites(std::uint64_t usedSince) {
    for (auto it = composites_.begin(); it != composites_.end();) {
        if (it->second.used < usedSince) {
            if (it->second.texture) {
                SDL_DestroyTexture(it->second.texture);
                compositePixels_ -= it->second.pixels;
            }
            it = composites_.erase(it);
        } else {
            ++it;
        }
    }
}

// The opaque parts are copied from the copy in the output's format, the rest blended from
// the copy; the same pixels as blending the whole.
void Renderer::drawParts(const Quad& q, const SDL_Rect& clip) {
    const SDL_Color& c = q.v[0].color;
    for (const Part& p : *q.parts) {
        const SDL_Rect to{q.fill.x + p.r.x, q.fill.y + p.r.y, p.r.w, p.r.h};
        if (!SDL_HasIntersection(&to, &clip)) {
            continue;
        }
        SDL_Texture* t = p.opaque ? q.twin : q.texture;
        const SDL_Rect from =
            p.opaque ? p.r : SDL_Rect{q.src.x + p.r.x, q.src.y + p.r.y, p.r.w, p.r.h};
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        if (SDL_RenderCopy(sdl_, t, &from, &to) != 0) {
            reportDrawingFailure();
        }
        SDL_SetTextureColorMod(t, 255, 255, 255);
    }
    ++batches_;
}

void Renderer::flushBatch() {
    if (indices_.empty()) {
        return;
    }
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    const bool copy = batchOpaque_ && batchTexture_ &&
                      SDL_GetTextureBlendMode(batchTexture_, &mode) == 0 &&
                      SDL_SetTextureBlendMode(batchTexture_, SDL_BLENDMODE_NONE) == 0;
    const int rc = SDL_RenderGeometry(sdl_, batchTexture_, vertices_.data(),
                                      static_cast<int>(vertices_.size()), indices_.data(),
                                      static_cast<int>(indices_.size()));
    if (copy) {
        SDL_SetTextureBlendMode(batchTexture_, mode);
    }
    if (rc != 0) {
        reportDrawingFailure();
    }
    ++batches_;
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
