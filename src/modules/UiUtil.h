// Helpers that make a widget, set it up, add it to a parent and return it (code-built screens).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ImageView.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "views/CommonLayout.h"
#include "views/CustomButton.h"

namespace modules {

// Where a picture name is looked up: 0 an image file on the search paths, 1 a frame of the
// sprite-frame cache.
enum TextureSource { TEXTURE_FILE = 0, TEXTURE_FRAME = 1 };

class UiUtil {
  public:
    // The press zoom of every helper-made button: it shrinks by 5 % while held.
    static constexpr float BUTTON_ZOOM = -0.05f;

    template <class T>
    static views::CustomButton<T>* addButton(engine::Node* parent, std::string_view normal,
                                             std::string_view disabled, T* owner,
                                             typename views::CustomButton<T>::Callback callback,
                                             engine::Vec2 position, std::string_view title,
                                             float titleFontSize, std::string_view titleFont,
                                             engine::Color3B titleColor, int textureSource);
    // Like addButton, for a parent that owns the button some other way: the button is
    // handed back unattached.
    template <class T>
    static std::unique_ptr<views::CustomButton<T>> makeButton(
        std::string_view normal, std::string_view disabled, T* owner,
        typename views::CustomButton<T>::Callback callback, engine::Vec2 position,
        std::string_view title, float titleFontSize, std::string_view titleFont,
        engine::Color3B titleColor, int textureSource);

    static engine::Label* addText(engine::Node* parent, std::string_view text,
                                  engine::Vec2 position, float fontSize, std::string_view font,
                                  engine::Color4B color, engine::TextHAlignment hAlign);
    static engine::Scale9Sprite* addBgNode(engine::Node* parent, std::string_view image,
                                           engine::Size size);
    static engine::Sprite* addBanner(engine::Node* parent, std::string_view frame,
                                     engine::Vec2 position, std::string_view text,
                                     engine::Vec2 textFactor, float fontSize, std::string_view font,
                                     engine::Color4B color);
    static engine::ImageView* addImageView(engine::Node* parent, std::string_view image,
                                           engine::Vec2 position, int textureSource);
    static CommonLayout* addCommonLayout(engine::Node* parent, engine::Size size,
                                         engine::Layout::Type type);

    // The font resource for a font name as screens give it ("Noteworthy-Bold.ttf").
    static std::string fontPath(std::string_view font);

  private:
    template <class N>
    static N* attach(engine::Node* parent, std::unique_ptr<N> node) {
        if (!parent) {
            // Nothing would own it: the helpers are only useful with a parent, so a null one
            // is a caller's fault, reported rather than leaked.
            return nullptr;
        }
        return parent->addChild(std::move(node));
    }
};

template <class T>
std::unique_ptr<views::CustomButton<T>> UiUtil::makeButton(
    std::string_view normal, std::string_view disabled, T* owner,
    typename views::CustomButton<T>::Callback callback, engine::Vec2 position,
    std::string_view title, float titleFontSize, std::string_view titleFont,
    engine::Color3B titleColor, int textureSource) {
    auto button = views::CustomButton<T>::create();
    auto type = textureSource == TEXTURE_FRAME ? engine::TextureResType::PLIST
                                               : engine::TextureResType::LOCAL;
    button->setOwner(owner);
    button->setCallback(callback);
    if (!normal.empty()) {
        button->loadTextureNormal(normal, type);
    }
    if (!disabled.empty()) {
        button->loadTextureDisabled(disabled, type);
    }
    button->setPosition(position);
    button->setTitleText(title);
    button->setTitleFontName(fontPath(titleFont));
    button->setTitleFontSize(titleFontSize);
    button->setTitleColor(titleColor);
    button->setPressedActionEnabled(true);
    button->setZoomScale(BUTTON_ZOOM);
    return button;
}

template <class T>
views::CustomButton<T>* UiUtil::addButton(engine::Node* parent, std::string_view normal,
                                          std::string_view disabled, T* owner,
                                          typename views::CustomButton<T>::Callback callback,
                                          engine::Vec2 position, std::string_view title,
                                          float titleFontSize, std::string_view titleFont,
                                          engine::Color3B titleColor, int textureSource) {
    return attach(parent, makeButton(normal, disabled, owner, callback, position, title,
                                     titleFontSize, titleFont, titleColor, textureSource));
}

}  // namespace modules
