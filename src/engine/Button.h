// Buttons: normal, pressed and disabled pictures (files or sprite frames), a title, press
// zoom, and a click reported when a touch that began on the button ends on it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Widget.h"

namespace engine {

class Button : public Widget {
  public:
    static std::unique_ptr<Button> create();
    static std::unique_ptr<Button> create(std::string_view normal, std::string_view pressed = {},
                                          std::string_view disabled = {},
                                          TextureResType type = TextureResType::LOCAL);
    Button();
    const char* getTypeName() const override { return "Button"; }

    // An empty name keeps no picture for that state; a missing pressed or disabled picture
    // falls back to the normal one.
    void loadTextures(std::string_view normal, std::string_view pressed, std::string_view disabled,
                      TextureResType type = TextureResType::LOCAL);
    bool loadTextureNormal(std::string_view name, TextureResType type = TextureResType::LOCAL);
    bool loadTexturePressed(std::string_view name, TextureResType type = TextureResType::LOCAL);
    bool loadTextureDisabled(std::string_view name, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalPictureName() const { return names_[0]; }
    const std::string& getPressedPictureName() const { return names_[1]; }
    const std::string& getDisabledPictureName() const { return names_[2]; }
    // The picture drawn now ("" when none).
    const std::string& getCurrentPictureName() const;

    void setTitleText(std::string_view text);
    std::string getTitleText() const;
    void setTitleFontName(std::string_view font);
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleAlignment(TextHAlignment h, TextVAlignment v = TextVAlignment::CENTER);
    Label* getTitleRenderer();
    // The title label when there is one (none is made here).
    const Label* findTitleRenderer() const { return title_; }

    // While held the button is drawn scaled by 1 + zoomScale (e.g. -0.05 shrinks by 5 %).
    void setPressedActionEnabled(bool on) { zoomOnPress_ = on; }
    bool isPressedActionEnabled() const { return zoomOnPress_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    void setScale9Enabled(bool on);
    void setCapInsets(const Margin& insets);
    // false: the content size is set by hand and the pictures stretched to it.
    void ignoreContentAdaptWithSize(bool ignore);
    void setContentSize(const Size& size) override;

  protected:
    void onPressStateChanged() override;
    void onEnabledChanged() override;

  private:
    enum State { NORMAL = 0, PRESSED = 1, DISABLED = 2 };
    bool loadState(int state, std::string_view name, TextureResType type);
    void refresh();
    Label* title();

    std::string names_[3];
    std::shared_ptr<SpriteFrame> frames_[3];
    Node* picture_ = nullptr;  // protected child: Sprite or Scale9Sprite
    Label* title_ = nullptr;   // protected child, made on first use
    bool scale9_ = false;
    bool adapt_ = true;
    bool customInsets_ = false;
    Margin insets_;
    bool zoomOnPress_ = false;
    float zoomScale_ = 0.1f;
    int shown_ = -1;
};

}  // namespace engine
