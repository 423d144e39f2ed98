// Quad batching over SDL_RenderGeometry, with the design area stretched to the output.
#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

Renderer::Renderer(SDL_Renderer* sdl, Size designSize) : sdl_(sdl), design_(designSize) {
    vertices_.reserve(4096);
    indices_.reserve(6144);
    updateOutputSize();
}

void Renderer::updateOutputSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) {
        w = static_cast<int>(design_.width);
        h = static_cast<int>(design_.height);
    }
    outW_ = w;
    outH_ = h;
    sx_ = static_cast<float>(w) / design_.width;
    sy_ = static_cast<float>(h) / design_.height;
}

SDL_FPoint Renderer::toScreen(Vec2 p) const {
    return {p.x * sx_, (design_.height - p.y) * sy_};
}

void Renderer::beginFrame(Color4B clear) {
    updateOutputSize();
    batchesLast_ = batches_;
    batches_ = 0;
    clips_.clear();
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(sdl_);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

void Renderer::endFrame() {
    flush();
    batchesLast_ = batches_;
}

void Renderer::flush() {
    if (indices_.empty()) {
        return;
    }
    if (SDL_RenderGeometry(sdl_, batchTexture_, vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size())) != 0) {
        static bool reported = false;
        if (!reported) {
            reported = true;
            std::fprintf(stderr, "engine: drawing failed: %s\n", SDL_GetError());
        }
    }
    ++batches_;
    vertices_.clear();
    indices_.clear();
}

void Renderer::drawQuad(SDL_Texture* texture, const Vec2 corners[4], const Vec2 uv[4],
                        Color4B color) {
    if (color.a == 0) {
        return;
    }
    if (texture != batchTexture_) {
        flush();
        batchTexture_ = texture;
    }
    int base = static_cast<int>(vertices_.size());
    SDL_Color c{color.r, color.g, color.b, color.a};
    // Screen order top-left, top-right, bottom-right, bottom-left: SDL's software renderer
    // recognises an axis-aligned quad given this way and copies it as a rectangle instead
    // of rasterising two triangles (about 15 times faster).
    // An axis-aligned quad lands on whole pixels: the renderer turns its corners into a
    // rectangle, and pieces that share an edge (a nine-slice growing in) would otherwise
    // each be cut on their own and leave a one-pixel seam between them.
    bool aligned = corners[0].y == corners[1].y && corners[1].x == corners[2].x &&
                   corners[2].y == corners[3].y && corners[3].x == corners[0].x;
    for (int i = 3; i >= 0; --i) {
        SDL_FPoint p = toScreen(corners[i]);
        if (aligned) {
            p = {std::round(p.x), std::round(p.y)};
        }
        vertices_.push_back({p, c, {uv[i].x, uv[i].y}});
    }
    for (int k : {0, 1, 2, 0, 2, 3}) {
        indices_.push_back(base + k);
    }
}

void Renderer::drawSolidQuad(const Vec2 corners[4], Color4B color) {
    static const Vec2 uv[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    drawQuad(nullptr, corners, uv, color);
}

void Renderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(sdl_, nullptr);
    } else {
        SDL_RenderSetClipRect(sdl_, &clips_.back());
    }
}

void Renderer::pushClip(const Rect& r) {
    flush();
    SDL_FPoint a = toScreen({r.getMinX(), r.getMaxY()});
    SDL_FPoint b = toScreen({r.getMaxX(), r.getMinY()});
    SDL_Rect rect{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
                  static_cast<int>(std::ceil(b.x - a.x)), static_cast<int>(std::ceil(b.y - a.y))};
    if (!clips_.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&clips_.back(), &rect, &out)) {
            out = {0, 0, 0, 0};
        }
        rect = out;
    }
    clips_.push_back(rect);
    applyClip();
}

void Renderer::popClip() {
    flush();
    if (!clips_.empty()) {
        clips_.pop_back();
    }
    applyClip();
}

}  // namespace engine
