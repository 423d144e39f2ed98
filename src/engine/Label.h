// Text labels drawn from TTF fonts through SDL_ttf: colour, alignment, fixed dimensions with
// line breaks and word wrap, optional outline and shadow. Rasterised once per change.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    // Text made only of these (ASCII) characters, on one line, without outline or shadow, is
    // put together from pictures of its characters, each rasterised once, instead of being
    // laid out and rasterised whole on each change: what a clock changing each second asks.
    // It looks the same either way; other text is rasterised whole as before. Answers the
    // characters; empty (the default) turns it off.
    void setGlyphSet(std::string_view chars);
    const std::string& getGlyphSet() const { return glyphSet_; }
    // Of the rasterisations, those put together from the glyph set's pictures.
    int getComposedCount() const { return composedCount_; }

  protected:
    void draw(Renderer& renderer, const AffineTransform& transform, Color4B color) override;

  private:
    void invalidate();
    void rasterise(float pixelScale);
    // The text put together from the glyph set's pictures; null when it cannot be (a
    // character outside the set, a line that would wrap, a font whose glyphs do not allow
    // it), and the text is then rasterised whole.
    SDL_Surface* composeGlyphs(TTF_Font* font, int pixelSize, SDL_Color color, int wrap,
                               SDL_Rect& ink);
    // Made for this font file, size, colour, wrapping width and alignment.
    bool sameGlyphLook(int pixelSize, SDL_Color color, int wrap) const;
    bool prepareGlyphs(TTF_Font* font, int pixelSize, SDL_Color color, int wrap);
    // Characters all of the set, the pictures made.
    SDL_Surface* composeRun(std::string_view text, SDL_Color color, int wrap, SDL_Rect& ink);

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
    int composedCount_ = 0;

    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    struct Glyph {
        std::unique_ptr<SDL_Surface, SurfaceFree> picture;  // as the character alone renders
        int advance = 0;                                    // pixels to the next character
        SDL_Rect ink{0, 0, 0, 0};                           // covered pixels of the picture
    };
    std::string glyphSet_;
    // The set's pictures, in its order, for the font, size, colour, wrapping width and
    // alignment they were made and checked with;
    // empty with glyphsUsable_ false when the font cannot be drawn this way.
    std::vector<Glyph> glyphs_;
    std::string glyphFont_;
    int glyphPixels_ = 0;
    SDL_Color glyphColor_{0, 0, 0, 0};
    int glyphWrap_ = 0;
    TextHAlignment glyphAlign_ = TextHAlignment::LEFT;
    bool glyphsMade_ = false;
    bool glyphsUsable_ = false;
    std::vector<int> runPositions_;  // kept between changes: no allocation each second
};

}  // namespace engine
