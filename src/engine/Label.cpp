// Text labels: rasterised with SDL_ttf once per change, drawn as one textured quad.
#include "engine/Label.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/Director.h"
#include "engine/Font.h"
#include "engine/Renderer.h"

namespace engine {

std::unique_ptr<Label> Label::create() {
    return std::make_unique<Label>();
}

std::unique_ptr<Label> Label::createWithTTF(std::string_view text, std::string_view fontFile,
                                            float fontSize, Size dimensions, TextHAlignment h,
                                            TextVAlignment v) {
    auto l = create();
    l->text_ = std::string(text);
    l->config_ = TTFConfig(std::string(fontFile), fontSize);
    l->dimensions_ = dimensions;
    l->hAlign_ = h;
    l->vAlign_ = v;
    l->invalidate();
    return l;
}

std::unique_ptr<Label> Label::createWithTTF(const TTFConfig& config, std::string_view text,
                                            TextHAlignment h, int maxLineWidth) {
    auto l = create();
    l->text_ = std::string(text);
    l->config_ = config;
    l->hAlign_ = h;
    l->maxLineWidth_ = static_cast<float>(maxLineWidth);
    l->invalidate();
    return l;
}

Label::Label() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}
Label::~Label() = default;

void Label::setString(std::string_view text) {
    if (text == text_) {
        return;
    }
    text_ = std::string(text);
    invalidate();
}

void Label::setGlyphSet(std::string_view chars) {
    if (chars == glyphSet_) {
        return;
    }
    glyphSet_ = std::string(chars);
    glyphs_.clear();
    glyphsMade_ = false;
    invalidate();
}

void Label::setTTFConfig(const TTFConfig& config) {
    config_ = config;
    invalidate();
}

void Label::setFontFile(std::string_view file) {
    if (file == config_.fontFilePath) {
        return;
    }
    config_.fontFilePath = std::string(file);
    invalidate();
}

void Label::setFontSize(float size) {
    if (size == config_.fontSize) {
        return;
    }
    config_.fontSize = size;
    invalidate();
}

void Label::setTextColor(const Color4B& c) {
    if (c == textColor_) {
        return;
    }
    textColor_ = c;
    invalidate();
}

void Label::setDimensions(float w, float h) {
    if (Size(w, h) == dimensions_) {
        return;
    }
    dimensions_ = Size(w, h);
    invalidate();
}

void Label::setMaxLineWidth(float w) {
    maxLineWidth_ = w;
    invalidate();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlign_ = h;
    vAlign_ = v;
    invalidate();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    hAlign_ = h;
    invalidate();
}

void Label::setVerticalAlignment(TextVAlignment v) {
    vAlign_ = v;
    markDirty();
}

void Label::enableOutline(const Color4B& color, int size) {
    outline_ = size > 0;
    outlineColor_ = color;
    outlineSize_ = std::max(0, size);
    invalidate();
}

void Label::enableShadow(const Color4B& color, Vec2 offset) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    invalidate();
}

void Label::disableEffects() {
    outline_ = false;
    shadow_ = false;
    invalidate();
}

void Label::setContentSize(const Size& size) {
    // A size set from outside (a layout file) is the box the text is placed in.
    if (!(size == getContentSize())) {
        dimensions_ = size;
        invalidate();
    }
}

const Size& Label::getContentSizeNow() {
    return getContentSize();
}

void Label::invalidate() {
    dirty_ = true;
    markDirty();
    Director* d = Director::getInstance();
    float scale = 1;
    if (d && d->getRenderer()) {
        scale = std::max(d->getRenderer()->pixelScaleX(), d->getRenderer()->pixelScaleY());
    }
    rasterise(scale);
}

namespace {
SDL_Surface* renderText(TTF_Font* font, const std::string& text, SDL_Color color, int wrap,
                        bool multi) {
    if (multi) {
        return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color,
                                              static_cast<Uint32>(std::max(0, wrap)));
    }
    return TTF_RenderUTF8_Blended(font, text.c_str(), color);
}

// The rows and columns holding pixels that show (a faint antialiasing fringe left out), in
// pixels from the top left; empty when none shows.
SDL_Rect coveredPixels(SDL_Surface* surface) {
    constexpr Uint8 kShows = 64;
    SDL_Rect out{0, 0, 0, 0};
    if (!surface || surface->format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) {
        return surface ? SDL_Rect{0, 0, surface->w, surface->h} : out;
    }
    int left = surface->w, right = -1, top = surface->h, bottom = -1;
    const SDL_PixelFormat* f = surface->format;
    // The alpha straight from its bits (what SDL_GetRGBA would answer for 8 bits of it),
    // without a library call per pixel.
    const bool alphaBits = f->Amask != 0 && f->Aloss == 0;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            Uint32 pixel = 0;
            std::memcpy(&pixel, row + x * 4, 4);
            Uint8 a = 0;
            if (alphaBits) {
                a = static_cast<Uint8>((pixel & f->Amask) >> f->Ashift);
            } else {
                Uint8 r = 0, g = 0, b = 0;
                SDL_GetRGBA(pixel, f, &r, &g, &b, &a);
            }
            if (a >= kShows) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    SDL_UnlockSurface(surface);
    if (right >= left) {
        out = SDL_Rect{left, top, right - left + 1, bottom - top + 1};
    }
    return out;
}

SDL_Surface* compose(SDL_Surface* under, int ux, int uy, SDL_Surface* over, int ox, int oy) {
    int w = std::max(under->w + ux, over->w + ox);
    int h = std::max(under->h + uy, over->h + oy);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        return nullptr;
    }
    SDL_FillRect(out, nullptr, 0);
    SDL_SetSurfaceBlendMode(under, SDL_BLENDMODE_NONE);
    SDL_Rect du{ux, uy, under->w, under->h};
    SDL_BlitSurface(under, nullptr, out, &du);
    SDL_SetSurfaceBlendMode(over, SDL_BLENDMODE_BLEND);
    SDL_Rect dov{ox, oy, over->w, over->h};
    SDL_BlitSurface(over, nullptr, out, &dov);
    return out;
}

// Same pixels, where they show and how much (what a see-through pixel holds is not drawn).
bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) {
        return false;
    }
    for (int y = 0; y < a->h; ++y) {
        const auto* pa =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const auto* pb =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) {
            if (pa[x] != pb[x] && ((pa[x] | pb[x]) & 0xff000000u) != 0) {
                return false;
            }
        }
    }
    return true;
}
}  // namespace

bool Label::sameGlyphLook(int pixelSize, SDL_Color color, int wrap) const {
    return glyphPixels_ == pixelSize && glyphFont_ == config_.fontFilePath &&
           glyphColor_.r == color.r && glyphColor_.g == color.g && glyphColor_.b == color.b &&
           glyphWrap_ == wrap && glyphAlign_ == hAlign_;
}

bool Label::prepareGlyphs(TTF_Font* font, int pixelSize, SDL_Color color, int wrap) {
    if (glyphsMade_ && sameGlyphLook(pixelSize, color, wrap)) {
        return glyphsUsable_;
    }
    if (!font) {
        return false;
    }
    glyphsMade_ = true;
    glyphsUsable_ = false;
    glyphPixels_ = pixelSize;
    glyphWrap_ = wrap;
    glyphAlign_ = hAlign_;
    glyphFont_ = config_.fontFilePath;
    glyphColor_ = color;
    glyphs_.clear();
    glyphs_.reserve(glyphSet_.size());
    for (char c : glyphSet_) {
        const auto code = static_cast<Uint32>(static_cast<unsigned char>(c));
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        // Characters are laid side by side at their advances: that is the whole text's own
        // layout only when no glyph reaches left of its pen position.
        if (code >= 0x80 || !TTF_GlyphIsProvided32(font, code) ||
            TTF_GlyphMetrics32(font, code, &minx, &maxx, &miny, &maxy, &advance) != 0 || minx < 0) {
            glyphs_.clear();
            return false;
        }
        const char one[2] = {c, '\0'};
        Glyph g;
        g.picture.reset(TTF_RenderUTF8_Blended(font, one, color));
        if (!g.picture || g.picture->format->format != SDL_PIXELFORMAT_ARGB8888) {
            glyphs_.clear();
            return false;
        }
        g.advance = advance;
        g.ink = coveredPixels(g.picture.get());
        glyphs_.push_back(std::move(g));
    }
    // Kerning or advances of a pixel's fraction would place the characters elsewhere than
    // the font's own layout does: every pair of the set, put together and rasterised whole,
    // must come out the same, or this font's text is always rasterised whole.
    std::string probe;
    for (char a : glyphSet_) {
        for (char b : glyphSet_) {
            probe += a;
            probe += b;
        }
    }
    SDL_Rect ignored;
    std::unique_ptr<SDL_Surface, SurfaceFree> mine(composeRun(probe, color, 0, ignored));
    std::unique_ptr<SDL_Surface, SurfaceFree> theirs(
        TTF_RenderUTF8_Blended(font, probe.c_str(), color));
    glyphsUsable_ = mine && theirs && theirs->format->format == SDL_PIXELFORMAT_ARGB8888 &&
                    samePixels(mine.get(), theirs.get());
    // And lines in this label's wrapping width land where SDL_ttf puts them: a few short
    // ones of the set's first and last characters in turn, of widths odd and even against
    // it (centring rounds).
    std::string line;
    for (int n = 0; glyphsUsable_ && wrap > 0 && n < 3; ++n) {
        line += n % 2 == 0 ? glyphSet_.front() : glyphSet_.back();
        mine.reset(composeRun(line, color, wrap, ignored));
        if (mine) {
            theirs.reset(TTF_RenderUTF8_Blended_Wrapped(font, line.c_str(), color,
                                                        static_cast<Uint32>(wrap)));
            glyphsUsable_ = theirs && theirs->format->format == SDL_PIXELFORMAT_ARGB8888 &&
                            samePixels(mine.get(), theirs.get());
        }
    }
    if (!glyphsUsable_) {
        glyphs_.clear();
    }
    return glyphsUsable_;
}

SDL_Surface* Label::composeGlyphs(TTF_Font* font, int pixelSize, SDL_Color color, int wrap,
                                  SDL_Rect& ink) {
    if (glyphSet_.empty() || outline_ || shadow_ || text_.find('\n') != std::string::npos ||
        text_.find_first_not_of(glyphSet_) != std::string::npos ||
        !prepareGlyphs(font, pixelSize, color, wrap)) {
        return nullptr;
    }
    return composeRun(text_, color, wrap, ink);
}

SDL_Surface* Label::composeRun(std::string_view text, SDL_Color color, int wrap, SDL_Rect& ink) {
    std::vector<int>& at = runPositions_;
    at.clear();
    int pen = 0, width = 0, height = 0;
    for (char c : text) {
        const Glyph& g = glyphs_[glyphSet_.find(c)];
        at.push_back(pen);
        pen += g.advance;
        width = std::max({width, pen, at.back() + g.picture->w});
        height = std::max(height, g.picture->h);
    }
    if (width <= 0 || height <= 0 || (wrap > 0 && width > wrap)) {
        return nullptr;  // nothing to draw, or a line the whole text would break
    }
    // Wrapped text centred or to the right is as wide as its wrapping width, the line placed
    // in it (a centred line's odd pixel to its right), as SDL_ttf does; wrapped text to the
    // left is as wide as its line.
    if (wrap > 0 && hAlign_ != TextHAlignment::LEFT) {
        const int shift = hAlign_ == TextHAlignment::CENTER ? (wrap - width + 1) / 2 : wrap - width;
        for (int& x : at) {
            x += shift;
        }
        width = wrap;
    }
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        return nullptr;
    }
    // The ground is the text's colour, see-through, as SDL_ttf leaves it; where two
    // pictures meet, the more covered pixel wins.
    const Uint32 rgb = (Uint32(color.r) << 16) | (Uint32(color.g) << 8) | Uint32(color.b);
    SDL_FillRect(out, nullptr, rgb);
    int left = width, right = -1, top = height, bottom = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph& glyph = glyphs_[glyphSet_.find(text[i])];
        const SDL_Surface* g = glyph.picture.get();
        for (int y = 0; y < g->h; ++y) {
            const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(g->pixels) +
                                                              y * g->pitch);
            auto* dst =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch) +
                at[i];
            for (int x = 0; x < g->w; ++x) {
                const Uint32 a = src[x] & 0xff000000u;
                if (a > (dst[x] & 0xff000000u)) {
                    dst[x] = a | rgb;
                }
            }
        }
        const SDL_Rect& gi = glyph.ink;
        if (gi.w > 0 && gi.h > 0) {
            left = std::min(left, at[i] + gi.x);
            right = std::max(right, at[i] + gi.x + gi.w - 1);
            top = std::min(top, gi.y);
            bottom = std::max(bottom, gi.y + gi.h - 1);
        }
    }
    ink = right >= left ? SDL_Rect{left, top, right - left + 1, bottom - top + 1}
                        : SDL_Rect{0, 0, 0, 0};
    return out;
}

void Label::rasterise(float pixelScale) {
    dirty_ = false;
    rasterScale_ = pixelScale;
    texture_.reset();
    textSize_ = Size::ZERO;
    ink_ = Rect();
    Director* d = Director::getInstance();
    Size box = dimensions_;
    auto finish = [&] {
        Size cs(box.width > 0 ? box.width : textSize_.width,
                box.height > 0 ? box.height : textSize_.height);
        Node::setContentSize(cs);
    };
    if (!d || text_.empty()) {
        finish();
        return;
    }
    // Sizes from data files are bounded: a huge one would allocate a huge texture.
    int px = std::clamp(static_cast<int>(std::lround(config_.fontSize * pixelScale)), 1, 1024);
    float wrapWidth = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
    int wrap = static_cast<int>(std::lround(wrapWidth * pixelScale));
    SDL_Color fg{textColor_.r, textColor_.g, textColor_.b, 255};
    SDL_Rect ink{0, 0, 0, 0};
    // With the set's pictures made for this look the font is not needed: asking the cache
    // for it would set the shared face's size, which empties its glyph cache for the labels
    // of the other size (the clock's second and the score's digit would take turns).
    SDL_Surface* surface = nullptr;
    if (glyphsMade_ && glyphsUsable_ && sameGlyphLook(px, fg, wrap)) {
        surface = composeGlyphs(nullptr, px, fg, wrap, ink);
    }
    TTF_Font* font = surface ? nullptr : d->getFontCache()->get(config_.fontFilePath, px);
    if (!surface && !font) {
        finish();
        return;
    }
    ++rasterCount_;
    bool multi = wrap > 0 || text_.find('\n') != std::string::npos;
    const int align = hAlign_ == TextHAlignment::CENTER  ? TTF_WRAPPED_ALIGN_CENTER
                      : hAlign_ == TextHAlignment::RIGHT ? TTF_WRAPPED_ALIGN_RIGHT
                                                         : TTF_WRAPPED_ALIGN_LEFT;
    if (font && TTF_GetFontWrappedAlign(font) != align) {
        TTF_SetFontWrappedAlign(font, align);
    }
    // Setting the outline empties the font's glyph cache, even to the value it has: only an
    // outlined label pays for that, not the clock redrawn each second.
    if (font && TTF_GetFontOutline(font) != 0) {
        TTF_SetFontOutline(font, 0);
    }
    if (!surface) {
        surface = composeGlyphs(font, px, fg, wrap, ink);
    }
    const bool composed = surface != nullptr;
    composedCount_ += composed ? 1 : 0;
    if (!composed) {
        surface = renderText(font, text_, fg, wrap, multi);
    }
    if (surface && outline_) {
        int o = std::max(1, static_cast<int>(std::lround(outlineSize_ * pixelScale)));
        TTF_SetFontOutline(font, o);
        SDL_Color oc{outlineColor_.r, outlineColor_.g, outlineColor_.b, outlineColor_.a};
        SDL_Surface* back = renderText(font, text_, oc, wrap, multi);
        TTF_SetFontOutline(font, 0);
        if (back) {
            SDL_Surface* c = compose(back, 0, 0, surface, o, o);
            SDL_FreeSurface(back);
            if (c) {
                SDL_FreeSurface(surface);
                surface = c;
            }
        }
    }
    if (surface && shadow_) {
        SDL_Color sc{shadowColor_.r, shadowColor_.g, shadowColor_.b, shadowColor_.a};
        SDL_Surface* sh = renderText(font, text_, sc, wrap, multi);
        if (sh) {
            int dx = static_cast<int>(std::lround(shadowOffset_.x * pixelScale));
            int dy = static_cast<int>(std::lround(-shadowOffset_.y * pixelScale));  // y down
            SDL_Surface* c = compose(sh, std::max(0, dx), std::max(0, dy), surface,
                                     std::max(0, -dx), std::max(0, -dy));
            SDL_FreeSurface(sh);
            if (c) {
                SDL_FreeSurface(surface);
                surface = c;
            }
        }
    }
    if (!surface) {
        std::fprintf(stderr, "engine: text cannot be drawn: %s\n", TTF_GetError());
        finish();
        return;
    }
    texture_ = d->getTextureCache()->makeTexture(surface);
    textSize_ = Size(static_cast<float>(surface->w) / pixelScale,
                     static_cast<float>(surface->h) / pixelScale);
    if (!composed) {
        ink = coveredPixels(surface);
    }
    ink_ = Rect(static_cast<float>(ink.x) / pixelScale, static_cast<float>(ink.y) / pixelScale,
                static_cast<float>(ink.w) / pixelScale, static_cast<float>(ink.h) / pixelScale);
    SDL_FreeSurface(surface);
    finish();
}

Rect Label::getTextRect() const {
    if (!texture_) {
        return Rect();
    }
    const Size box = getContentSize();
    float x = 0;
    if (hAlign_ == TextHAlignment::CENTER) {
        x = (box.width - textSize_.width) / 2;
    } else if (hAlign_ == TextHAlignment::RIGHT) {
        x = box.width - textSize_.width;
    }
    float y = box.height - textSize_.height;
    if (vAlign_ == TextVAlignment::CENTER) {
        y = (box.height - textSize_.height) / 2;
    } else if (vAlign_ == TextVAlignment::BOTTOM) {
        y = 0;
    }
    return Rect(x, y, textSize_.width, textSize_.height);
}

Rect Label::getInkRect() const {
    const Rect text = getTextRect();
    if (ink_.size.width <= 0 || ink_.size.height <= 0) {
        return Rect();
    }
    // The text rectangle is y up from its bottom; the covered part was found y down from the
    // top of the picture.
    return Rect(text.origin.x + ink_.origin.x,
                text.origin.y + text.size.height - ink_.origin.y - ink_.size.height,
                ink_.size.width, ink_.size.height);
}

void Label::draw(Renderer& renderer, const AffineTransform& t, Color4B color) {
    float scale = std::max(renderer.pixelScaleX(), renderer.pixelScaleY());
    if (dirty_ || std::fabs(scale - rasterScale_) > 1e-3f) {
        Size keep = getContentSize();
        rasterise(scale);
        Node::setContentSize(keep);
    }
    if (!texture_) {
        return;
    }
    const Rect r = getTextRect();
    const float x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    Vec2 corners[4] = {t.apply({x, y}), t.apply({x + w, y}), t.apply({x + w, y + h}),
                       t.apply({x, y + h})};
    Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    color.a =
        static_cast<std::uint8_t>((static_cast<unsigned>(color.a) * textColor_.a + 127) / 255);
    renderer.drawQuad(texture_.get(), corners, uv, color);
}

}  // namespace engine
