// Text labels drawn from TTF fonts through SDL_ttf: colour, alignment, fixed dimensions with
// line breaks and word wrap, optional outline and shadow. Rasterised once per change.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
    TTFConfig() = default;
    TTFConfig(std::string file, float size) : fontFilePath(std::move(file)), fontSize(size) {}
};

// Without dimensions the content size is the text's own size; with dimensions the text is
// wrapped at the width (0 = no wrap), placed by the alignments inside the box. Sizes are in
// design units; the text is rasterised at the output's pixel density.
class Label : public Node {
  public:
    static std::unique_ptr<Label> createWithTTF(std::string_view text, std::string_view fontFile,
                                                float fontSize, Size dimensions = Size::ZERO,
                                                TextHAlignment h = TextHAlignment::LEFT,
                                                TextVAlignment v = TextVAlignment::TOP);
    static std::unique_ptr<Label> createWithTTF(const TTFConfig& config, std::string_view text,
                                                TextHAlignment h = TextHAlignment::LEFT,
                                                int maxLineWidth = 0);
    static std::unique_ptr<Label> create();

    Label();
    ~Label() override;
    const char* getTypeName() const override { return "Label"; }

    void setString(std::string_view text);
    const std::string& getString() const { return text_; }
    void setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return config_; }
    void setFontFile(std::string_view file);
    void setFontSize(float size);
    float getFontSize() const { return config_.fontSize; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setMaxLineWidth(float width);
    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    void enableOutline(const Color4B& color, int size = 1);
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), Vec2 offset = Vec2(2, -2));
    void disableEffects();

    // Content size now (rasterises if needed).
    void setContentSize(const Size& size) override;
    const Size& getContentSizeNow();
    // Where the rasterised text is drawn, in the label's own units (its box is the content
    // size): what a check that texts fit their boxes measures. Empty when nothing is drawn.
    Rect getTextRect() const;
    // The part of that rectangle the glyphs actually cover (line gaps and side bearings left
    // out), in the same units.
    Rect getInkRect() const;
    // Rasterisations so far (a check that unchanged text is not redrawn).
    int getRasterCount() const { return rasterCount_; }

  protected:
    void draw(Renderer& renderer, const AffineTransform& transform, Color4B color) override;

  private:
    void invalidate();
    void rasterise(float pixelScale);

    std::string text_;
    TTFConfig config_;
    Color4B textColor_ = Color4B::WHITE;
    Size dimensions_;
    float maxLineWidth_ = 0;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    bool outline_ = false;
    Color4B outlineColor_;
    int outlineSize_ = 0;
    bool shadow_ = false;
    Color4B shadowColor_;
    Vec2 shadowOffset_;

    bool dirty_ = true;
    float rasterScale_ = 0;
    std::shared_ptr<Texture2D> texture_;
    Size textSize_;  // design units of the rasterised text
    Rect ink_;       // covered part of the rasterised text, y down from its top, design units
    int rasterCount_ = 0;
};

}  // namespace engine
