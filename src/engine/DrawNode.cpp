// Solid colour layers and simple shapes.
#include "engine/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/Renderer.h"

namespace engine {

// Solid quads are laid out in a node's own coordinates and reach the renderer as four transformed
// corners each. The layer derives its single quad from its content size when drawn, while the
// shape node keeps a list, drawn in the order added, and marks itself dirty when the list changes.
std::unique_ptr<LayerColor> LayerColor::create(const Color4B& color) {
    return create(color, 480, 800);
}

std::unique_ptr<LayerColor> LayerColor::create(const Color4B& color, float width, float height) {
    auto l = std::make_unique<LayerColor>();
    l->setColor(Color3B(color.r, color.g, color.b));
    l->setOpacity(color.a);
    l->setContentSize(Size(width, height));
    return l;
}

// The layer's colour is its fill, not a tint for what is put on it.
LayerColor::LayerColor() {
    setCascadeColorEnabled(false);
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& t, Color4B color) {
    const Size& s = getContentSize();
    Vec2 c[4] = {t.apply({0, 0}), t.apply({s.width, 0}), t.apply({s.width, s.height}),
                 t.apply({0, s.height})};
    renderer.drawSolidQuad(c, color);
}

std::unique_ptr<DrawNode> DrawNode::create() {
    return std::make_unique<DrawNode>();
}

void DrawNode::drawSolidRect(Vec2 o, Vec2 d, const Color4B& color) {
    Vec2 lo(std::min(o.x, d.x), std::min(o.y, d.y));
    Vec2 hi(std::max(o.x, d.x), std::max(o.y, d.y));
    quads_.push_back({{lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}, color});
    markDirty();
}

// The four strips lie inside the rectangle: for (0,0) to (10,10) with w = 1 the bottom one fills y
// 0 to 1, the top one y 9 to 10. Each corner square belongs to two strips.
void DrawNode::drawRect(Vec2 o, Vec2 d, const Color4B& color, float w) {
    Vec2 lo(std::min(o.x, d.x), std::min(o.y, d.y));
    Vec2 hi(std::max(o.x, d.x), std::max(o.y, d.y));
    drawSolidRect(lo, {hi.x, lo.y + w}, color);
    drawSolidRect({lo.x, hi.y - w}, hi, color);
    drawSolidRect(lo, {lo.x + w, hi.y}, color);
    drawSolidRect({hi.x - w, lo.y}, hi, color);
}

void DrawNode::drawLine(Vec2 from, Vec2 to, const Color4B& color, float w) {
    Vec2 dir = to - from;
    float len = dir.length();
    // Equal end points have no direction and would divide by zero below, so nothing is added.
    if (len <= 0) {
        return;
    }
    // Half the width, at right angles to the line: (0,0) to (10,0) with w = 2 gives n = (0,1), a
    // quad from y -1 to 1.
    Vec2 n(-dir.y / len * w / 2, dir.x / len * w / 2);
    quads_.push_back({{from - n, to - n, to + n, from + n}, color});
    markDirty();
}

void DrawNode::clear() {
    quads_.clear();
    markDirty();
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& t, Color4B color) {
    for (const auto& q : quads_) {
        Vec2 c[4] = {t.apply(q.corners[0]), t.apply(q.corners[1]), t.apply(q.corners[2]),
                     t.apply(q.corners[3])};
        // Multiplies channels as fractions of 255, rounded to nearest: 255 leaves the other value
        // unchanged, 128 by 128 gives 16511 / 255 = 64.
        auto m = [](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
        };
        renderer.drawSolidQuad(c, Color4B(m(q.color.r, color.r), m(q.color.g, color.g),
                                          m(q.color.b, color.b), m(q.color.a, color.a)));
    }
}

}  // namespace engine
