// Pictures: Sprite (an image file or a sprite frame, flippable, sub-rectangle) and
// Scale9Sprite (nine-slice: corners kept, edges and middle stretched to the content size).
#pragma once

#include <memory>
#include <string_view>

#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

// A sprite whose picture cannot be found stays empty (draws nothing) after a message on
// stderr, so a missing file never stops a screen.
class Sprite : public Node {
  public:
    static std::unique_ptr<Sprite> create();
    static std::unique_ptr<Sprite> create(std::string_view file);
    static std::unique_ptr<Sprite> createWithSpriteFrameName(std::string_view frameName);
    static std::unique_ptr<Sprite> createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    static std::unique_ptr<Sprite> createWithTexture(std::shared_ptr<Texture2D> texture);

    Sprite();
    const char* getTypeName() const override { return "Sprite"; }

    // Replace the picture; the content size follows it.
    bool setTexture(std::string_view file);
    void setTexture(std::shared_ptr<Texture2D> texture);
    bool setSpriteFrame(std::string_view frameName);
    void setSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    // The part of the texture shown, in texture pixels (origin top-left).
    void setTextureRect(const SDL_Rect& rectInPixels);
    const SDL_Rect& getTextureRect() const { return rect_; }
    const std::shared_ptr<Texture2D>& getTexture() const { return texture_; }
    // The frame name (or image file) last set, for tree dumps and tests.
    const std::string& getPictureName() const { return pictureName_; }
    const std::shared_ptr<SpriteFrame>& getSpriteFrame() const { return frame_; }

    void setFlippedX(bool f);
    void setFlippedY(bool f);
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

  protected:
    void draw(Renderer& renderer, const AffineTransform& transform, Color4B color) override;

  private:
    std::shared_ptr<Texture2D> texture_;
    std::shared_ptr<SpriteFrame> frame_;
    SDL_Rect rect_{0, 0, 0, 0};
    float pixelScale_ = 1;
    std::string pictureName_;
    bool flipX_ = false;
    bool flipY_ = false;
};

class Scale9Sprite : public Node {
  public:
    static std::unique_ptr<Scale9Sprite> create(std::string_view file);
    static std::unique_ptr<Scale9Sprite> createWithSpriteFrameName(std::string_view frameName);
    static std::unique_ptr<Scale9Sprite> createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame);

    Scale9Sprite();
    const char* getTypeName() const override { return "Scale9Sprite"; }

    bool setSpriteFrame(std::string_view frameName);
    void setSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    bool setTexture(std::string_view file);
    // Insets in design units (l, t, r, b); by default the frame's own, else a third of
    // each side.
    void setCapInsets(const Margin& insets);
    const Margin& getCapInsets() const { return insets_; }
    Size getOriginalSize() const;
    const std::string& getPictureName() const { return pictureName_; }

  protected:
    void draw(Renderer& renderer, const AffineTransform& transform, Color4B color) override;

  private:
    void defaultInsets();
    std::shared_ptr<SpriteFrame> frame_;
    Margin insets_;
    bool customInsets_ = false;
    std::string pictureName_;
};

}  // namespace engine
