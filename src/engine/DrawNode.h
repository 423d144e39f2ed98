// Solid colour shapes: LayerColor (a filled rectangle of its content size, for backgrounds
// and overlays) and DrawNode (rectangles and lines).
#pragma once

#include <memory>
#include <vector>

#include "engine/Node.h"

namespace engine {

class LayerColor : public Node {
  public:
    // Default size: the design area.
    static std::unique_ptr<LayerColor> create(const Color4B& color);
    static std::unique_ptr<LayerColor> create(const Color4B& color, float width, float height);
    LayerColor();
    const char* getTypeName() const override { return "LayerColor"; }

  protected:
    void draw(Renderer& renderer, const AffineTransform& transform, Color4B color) override;
};

class DrawNode : public Node {
  public:
    static std::unique_ptr<DrawNode> create();
    const char* getTypeName() const override { return "DrawNode"; }

    void drawSolidRect(Vec2 origin, Vec2 destination, const Color4B& color);
    // Outline of width `lineWidth`.
    void drawRect(Vec2 origin, Vec2 destination, const Color4B& color, float lineWidth = 1);
    void drawLine(Vec2 from, Vec2 to, const Color4B& color, float lineWidth = 1);
    void clear();

  protected:
    void draw(Renderer& renderer, const AffineTransform& transform, Color4B color) override;

  private:
    struct Quad {
        Vec2 corners[4];
        Color4B color;
    };
    std::vector<Quad> quads_;
};

}  // namespace engine
