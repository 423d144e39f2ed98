// Sprite and nine-slice sprite drawing.
#include "engine/Sprite.h"

#include <algorithm>

#include "engine/Renderer.h"

namespace engine {

// Turns pictures into textured quads for the renderer: one for Sprite, up to nine for
// Scale9Sprite. The setters that take a name look it up through findPicture; when that fails, the
// previous picture stays while pictureName_ already holds the requested name. Sprite derives its
// content size from the pixel rectangle and pixelScale_, so the scale must be stored before
// setTextureRect runs. Scale9Sprite adopts the picture's size just for its first frame, if it has
// no size yet, and otherwise stretches to the size it was given.
std::unique_ptr<Sprite> Sprite::create() {
    return std::make_unique<Sprite>();
}

std::unique_ptr<Sprite> Sprite::create(std::string_view file) {
    auto s = create();
    s->setTexture(file);
    return s;
}

std::unique_ptr<Sprite> Sprite::createWithSpriteFrameName(std::string_view frameName) {
    auto s = create();
    s->setSpriteFrame(frameName);
    return s;
}

std::unique_ptr<Sprite> Sprite::createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    auto s = create();
    s->setSpriteFrame(std::move(frame));
    return s;
}

std::unique_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture2D> texture) {
    auto s = create();
    s->setTexture(std::move(texture));
    return s;
}

Sprite::Sprite() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

bool Sprite::setTexture(std::string_view file) {
    pictureName_ = std::string(file);
    auto f = findPicture(file, false);
    if (!f) {
        return false;
    }
    frame_ = f;
    texture_ = f->texture;
    pixelScale_ = f->scale;
    setTextureRect(f->rect);
    return true;
}

// A bare texture has no frame, so one pixel counts as one design unit. A null texture leaves the
// rectangle and content size as they were; draw then stops at its texture check.
void Sprite::setTexture(std::shared_ptr<Texture2D> texture) {
    texture_ = std::move(texture);
    frame_.reset();
    pixelScale_ = 1;
    if (texture_) {
        setTextureRect({0, 0, texture_->getPixelsWide(), texture_->getPixelsHigh()});
    }
}

bool Sprite::setSpriteFrame(std::string_view frameName) {
    pictureName_ = std::string(frameName);
    auto f = findPicture(frameName, true);
    if (!f) {
        return false;
    }
    setSpriteFrame(std::move(f));
    return true;
}

// A null frame is ignored and the current picture stays.
void Sprite::setSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    if (!frame) {
        return;
    }
    pictureName_ = frame->name;
    texture_ = frame->texture;
    pixelScale_ = frame->scale;
    // Moved last, because the lines above still read through `frame`; from here on frame_ is the
    // valid pointer.
    frame_ = std::move(frame);
    setTextureRect(frame_->rect);
}

void Sprite::setTextureRect(const SDL_Rect& r) {
    rect_ = r;
    // Pixels become design units here: a rectangle 200 pixels wide at scale 2 gives a content
    // width of 100.
    setContentSize(
        Size(static_cast<float>(r.w) / pixelScale_, static_cast<float>(r.h) / pixelScale_));
    markDirty();
}

void Sprite::setFlippedX(bool f) {
    flipX_ = f;
    markDirty();
}

void Sprite::setFlippedY(bool f) {
    flipY_ = f;
    markDirty();
}

void Sprite::draw(Renderer& renderer, const AffineTransform& t, Color4B color) {
    if (!texture_ || rect_.w <= 0 || rect_.h <= 0) {
        return;
    }
    const Size& s = getContentSize();
    // Corners run bottom-left, bottom-right, top-right, top-left; the uv array below has to keep
    // the same order.
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({s.width, 0}), t.apply({s.width, s.height}),
                       t.apply({0, s.height})};
    float tw = static_cast<float>(texture_->getPixelsWide());
    float th = static_cast<float>(texture_->getPixelsHigh());
    // Texture coordinates are fractions of the whole texture: x 64 and width 32 in a 256-pixel
    // texture give 0.25 and 0.375.
    float u0 = static_cast<float>(rect_.x) / tw, u1 = static_cast<float>(rect_.x + rect_.w) / tw;
    // Texture rows run top-down; the quad's bottom uses the rect's bottom row.
    float vTop = static_cast<float>(rect_.y) / th,
          vBottom = static_cast<float>(rect_.y + rect_.h) / th;
    // Flipping swaps texture coordinates and leaves the corners alone, so the sprite's position
    // and size do not change.
    if (flipX_) {
        std::swap(u0, u1);
    }
    if (flipY_) {
        std::swap(vTop, vBottom);
    }
    Vec2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    renderer.drawQuad(texture_.get(), corners, uv, color);
}

// ---- nine-slice

std::unique_ptr<Scale9Sprite> Scale9Sprite::create(std::string_view file) {
    auto s = std::make_unique<Scale9Sprite>();
    s->setTexture(file);
    return s;
}

std::unique_ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(std::string_view name) {
    auto s = std::make_unique<Scale9Sprite>();
    s->setSpriteFrame(name);
    return s;
}

std::unique_ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrame(std::shared_ptr<SpriteFrame> f) {
    auto s = std::make_unique<Scale9Sprite>();
    s->setSpriteFrame(std::move(f));
    return s;
}

Scale9Sprite::Scale9Sprite() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Size Scale9Sprite::getOriginalSize() const {
    return frame_ ? frame_->getOriginalSize() : Size::ZERO;
}

// Does nothing once setCapInsets has been called, so custom insets survive a change of frame.
void Scale9Sprite::defaultInsets() {
    if (customInsets_ || !frame_) {
        return;
    }
    if (frame_->hasInsets) {
        // The frame's insets are in texture pixels; dividing by its scale gives the design units
        // insets_ is kept in.
        float k = frame_->scale;
        insets_ = {frame_->insets.left / k, frame_->insets.top / k, frame_->insets.right / k,
                   frame_->insets.bottom / k};
    } else {
        // A picture of 30 by 60 units gets 10 at the left and right and 20 at the top and bottom.
        Size o = frame_->getOriginalSize();
        insets_ = {o.width / 3, o.height / 3, o.width / 3, o.height / 3};
    }
}

bool Scale9Sprite::setSpriteFrame(std::string_view frameName) {
    pictureName_ = std::string(frameName);
    auto f = findPicture(frameName, true);
    if (!f) {
        return false;
    }
    setSpriteFrame(std::move(f));
    return true;
}

void Scale9Sprite::setSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    if (!frame) {
        return;
    }
    // Read before frame_ is overwritten. A size set earlier, or a later change of frame, keeps the
    // node's size.
    bool first = !frame_;
    pictureName_ = frame->name;
    frame_ = std::move(frame);
    defaultInsets();
    if (first && getContentSize() == Size::ZERO) {
        setContentSize(frame_->getOriginalSize());
    }
    markDirty();
}

bool Scale9Sprite::setTexture(std::string_view file) {
    pictureName_ = std::string(file);
    auto f = findPicture(file, false);
    if (!f) {
        return false;
    }
    // findPicture wraps a loose image in a frame too, so files and atlas frames share one path.
    setSpriteFrame(std::move(f));
    return true;
}

void Scale9Sprite::setCapInsets(const Margin& insets) {
    insets_ = insets;
    customInsets_ = true;
    markDirty();
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& t, Color4B color) {
    if (!frame_ || !frame_->texture) {
        return;
    }
    const Size s = getContentSize();
    const Size o = frame_->getOriginalSize();
    const float k = frame_->scale;
    // Insets wider than the picture (a bad layout value) are shrunk to fit it.
    Margin in = insets_;
    // The first inset of a pair wins: 80 and 50 in a total of 100 become 80 and 20. Clamping `a`
    // first keeps `total - a` from going negative.
    auto fit = [](float& a, float& b, float total) {
        a = std::clamp(a, 0.0f, total);
        b = std::clamp(b, 0.0f, total - a);
    };
    fit(in.left, in.right, o.width);
    fit(in.bottom, in.top, o.height);
    // Design-space columns and rows of the destination, and the matching source pixels.
    float l = std::min(in.left, s.width / 2), r = std::min(in.right, s.width / 2);
    // On a node smaller than its caps, each cap gets at most half the side: an inset of 15 on a
    // height of 20 is drawn 10 high. The source rows below still use the full inset, so the cap is
    // squeezed, not cropped.
    float b = std::min(in.bottom, s.height / 2), tp = std::min(in.top, s.height / 2);
    float xs[4] = {0, l, s.width - r, s.width};
    float ys[4] = {0, b, s.height - tp, s.height};
    const SDL_Rect& fr = frame_->rect;
    // Insets go back to pixels through `k`. With fr.x 10, fr.w 100, scale 2, original width 50 and
    // insets of 10, the columns are 10, 30, 90 and 110.
    float px[4] = {static_cast<float>(fr.x), fr.x + in.left * k, fr.x + (o.width - in.right) * k,
                   static_cast<float>(fr.x + fr.w)};
    // Source rows top-down: bottom of the picture is the largest pixel row.
    float py[4] = {static_cast<float>(fr.y + fr.h), fr.y + (o.height - in.bottom) * k,
                   fr.y + in.top * k, static_cast<float>(fr.y)};
    float tw = static_cast<float>(frame_->texture->getPixelsWide());
    float th = static_cast<float>(frame_->texture->getPixelsHigh());
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Cells without area are skipped, such as the middle column when the two side caps
            // fill the width.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) {
                continue;
            }
            Vec2 corners[4] = {t.apply({xs[col], ys[row]}), t.apply({xs[col + 1], ys[row]}),
                               t.apply({xs[col + 1], ys[row + 1]}),
                               t.apply({xs[col], ys[row + 1]})};
            float u0 = px[col] / tw, u1 = px[col + 1] / tw;
            float v0 = py[row] / th, v1 = py[row + 1] / th;
            Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            renderer.drawQuad(frame_->texture.get(), corners, uv, color);
        }
    }
}

}  // namespace engine
