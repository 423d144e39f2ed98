// UiUtil: the small widget factories of the code-built screens.
#include "modules/UiUtil.h"

namespace modules {

namespace {
// Only TEXTURE_FRAME picks the sprite-frame cache; any other number is treated as an image file.
engine::TextureResType resType(int textureSource) {
    return textureSource == TEXTURE_FRAME ? engine::TextureResType::PLIST
                                          : engine::TextureResType::LOCAL;
}
}  // namespace

std::string UiUtil::fontPath(std::string_view font) {
    // The font cache finds a name the game uses ("Noteworthy-Bold.ttf") under fonts/.
    return std::string(font);
}

// Like the other add helpers, it returns a borrowed pointer: attach moves the widget into the
// parent. With a null parent the widget is destroyed and the result is null, so callers that may
// pass null must check it.
engine::Label* UiUtil::addText(engine::Node* parent, std::string_view text, engine::Vec2 position,
                               float fontSize, std::string_view font, engine::Color4B color,
                               engine::TextHAlignment hAlign) {
    auto label =
        engine::Label::createWithTTF(text, fontPath(font), fontSize, engine::Size::ZERO, hAlign);
    label->setTextColor(color);
    label->setPosition(position);
    return attach(parent, std::move(label));
}

// The position is half the given size, so a 200 by 100 background sits at (100, 50), the middle of
// a box of that size whose corner is the parent's origin. The parent's own size is not consulted.
engine::Scale9Sprite* UiUtil::addBgNode(engine::Node* parent, std::string_view image,
                                        engine::Size size) {
    auto bg = engine::Scale9Sprite::create(image);
    bg->setContentSize(size);
    bg->setPosition(size.width / 2, size.height / 2);
    return attach(parent, std::move(bg));
}

// textFactor is a fraction of the banner's size, not a point: with a 300 by 80 frame, (0.5, 0.25)
// puts the caption at (150, 20).
engine::Sprite* UiUtil::addBanner(engine::Node* parent, std::string_view frame,
                                  engine::Vec2 position, std::string_view text,
                                  engine::Vec2 textFactor, float fontSize, std::string_view font,
                                  engine::Color4B color) {
    auto banner = engine::Sprite::createWithSpriteFrameName(frame);
    banner->setPosition(position);
    // The size comes from the loaded frame, so it can only be read once the sprite exists.
    engine::Size s = banner->getContentSize();
    auto label = engine::Label::createWithTTF(text, fontPath(font), fontSize);
    label->setTextColor(color);
    label->setAlignment(engine::TextHAlignment::LEFT);
    label->setPosition(textFactor.x * s.width, textFactor.y * s.height);
    // The caption must go in before the banner is moved into its parent, because the local pointer
    // is empty after that.
    banner->addChild(std::move(label));
    return attach(parent, std::move(banner));
}

engine::ImageView* UiUtil::addImageView(engine::Node* parent, std::string_view image,
                                        engine::Vec2 position, int textureSource) {
    auto view = engine::ImageView::create(image, resType(textureSource));
    view->setPosition(position);
    return attach(parent, std::move(view));
}

CommonLayout* UiUtil::addCommonLayout(engine::Node* parent, engine::Size size,
                                      engine::Layout::Type type) {
    auto layout = CommonLayout::create();
    layout->setLayoutType(type);
    layout->setContentSize(size);
    return attach(parent, std::move(layout));
}

}  // namespace modules
