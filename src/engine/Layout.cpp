// Layout containers: linear placement after margins, background, clipping.
#include "engine/Layout.h"

#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/ImageView.h"
#include "engine/Renderer.h"

namespace engine {

// Stacks child nodes along one axis, and can paint a background and clip what is drawn inside.
// Changes to type, size or children go through requestDoLayout, which raises a dirty flag and
// queues the layout with the Director. doLayout then lowers the flag and places the children.
// Drawing starts in visit, which first runs a placement still pending, so children are drawn at
// current positions.
std::unique_ptr<Layout> Layout::create() {
    return std::make_unique<Layout>();
}

Layout::Layout() {
    requestDoLayout();
}

void Layout::setLayoutType(Type type) {
    type_ = type;
    requestDoLayout();
}

void Layout::requestDoLayout() {
    markDirty();
    // While the flag is up the layout is already queued, so several changes before a placement
    // make one request.
    if (layoutDirty_) {
        return;
    }
    layoutDirty_ = true;
    // Placed before the next frame, touch or automation command looks at positions.
    if (Director* d = Director::getInstance()) {
        d->requestLayout(this);
    }
}

void Layout::onContentSizeChanged() {
    requestDoLayout();
    if (bgImage_) {
        bgImage_->setContentSize(getContentSize());
        bgImage_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    }
}

void Layout::doLayout() {
    layoutDirty_ = false;
    placeChildren();
    // Resizing this layout during placement raises the flag again through onContentSizeChanged;
    // clearing it here keeps visit from repeating the placement.
    layoutDirty_ = false;
}

void Layout::placeChildren() {
    if (type_ == Type::ABSOLUTE) {
        return;
    }
    const Size& box = getContentSize();
    // Y points up, so a vertical stack starts at the box height and moves down. With height 100, a
    // child 20 high anchored at 0.5 and margins of 5 above and 3 below, top is 95, the child's y
    // is 85 and the cursor becomes 72.
    float cursor = type_ == Type::VERTICAL ? box.height : 0;
    for (Node* c : getChildren()) {
        const Margin& m = c->getLayoutMargin();
        // The child's scaled extent and where its anchor sits inside it.
        float w = c->getContentSize().width * c->getScaleX();
        float h = c->getContentSize().height * c->getScaleY();
        float ax = c->getAnchorPoint().x * w;
        float ay = c->getAnchorPoint().y * h;
        if (type_ == Type::VERTICAL) {
            float top = cursor - m.top;
            c->setPosition(m.left + ax, top - h + ay);
            cursor = top - h - m.bottom;
        } else {
            float left = cursor + m.left;
            c->setPosition(left + ax, box.height - m.top - h + ay);
            cursor = left + w + m.right;
        }
    }
}

void Layout::setBackGroundColorType(BackGroundColorType t) {
    bgType_ = t;
    markDirty();
}

void Layout::setBackGroundColor(const Color3B& color) {
    bgColor_ = color;
    // Setting a colour is enough to show the background; an explicit NONE must come after it to
    // hide the fill.
    if (bgType_ == BackGroundColorType::NONE) {
        bgType_ = BackGroundColorType::SOLID;
    }
    markDirty();
}

void Layout::setBackGroundColorOpacity(std::uint8_t opacity) {
    bgOpacity_ = opacity;
    markDirty();
}

void Layout::setBackGroundImage(std::string_view image, TextureResType type) {
    bgImageName_ = std::string(image);
    if (bgImage_) {
        removeProtectedChild(bgImage_);
        // Cleared before the early return for an empty name, since onContentSizeChanged would
        // otherwise use the removed child.
        bgImage_ = nullptr;
    }
    if (image.empty()) {
        return;
    }
    auto v = ImageView::create(image, type);
    v->ignoreContentAdaptWithSize(false);
    v->setContentSize(getContentSize());
    v->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    bgImage_ = addProtectedChild(std::move(v), -1);
}

void Layout::setClippingEnabled(bool on) {
    clipping_ = on;
    markDirty();
}

void Layout::draw(Renderer& renderer, const AffineTransform& t, Color4B color) {
    if (bgType_ != BackGroundColorType::SOLID) {
        return;
    }
    const Size& s = getContentSize();
    Vec2 c[4] = {t.apply({0, 0}), t.apply({s.width, 0}), t.apply({s.width, s.height}),
                 t.apply({0, s.height})};
    // Multiplies two 0 to 255 channels, rounding to nearest: 128 and 127 give 16383 / 255 = 64,
    // and 255 leaves the other value unchanged.
    auto m = [](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
    };
    renderer.drawSolidQuad(c, Color4B(m(bgColor_.r, color.r), m(bgColor_.g, color.g),
                                      m(bgColor_.b, color.b), m(bgOpacity_, color.a)));
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentTransform, Color3B parentColor,
                   std::uint8_t parentOpacity) {
    if (layoutDirty_) {
        doLayout();
    }
    if (!clipping_ || !isVisible()) {
        Node::visit(renderer, parentTransform, parentColor, parentOpacity);
        return;
    }
    AffineTransform world = parentTransform * getNodeToParentTransform();
    const Size& s = getContentSize();
    Vec2 a = world.apply({0, 0});
    Vec2 b = world.apply({s.width, s.height});
    // A negative scale swaps the corners, so the minimum and absolute difference keep the clip's
    // origin and size valid.
    Rect clip(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    renderer.pushClip(clip);
    Node::visit(renderer, parentTransform, parentColor, parentOpacity);
    renderer.popClip();
}

}  // namespace engine
