// Quad batching over SDL_RenderGeometry, with the design area letterboxed in the output.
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
    for (int i = 3; i >= 0; --i) {
        vertices_.push_back({toScreen(corners[i]), c, {uv[i].x, uv[i].y}});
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
