// Layout containers: absolute placement, or children stacked top to bottom (vertical) or
// left to right (horizontal) after their margins; optional background and clipping.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/Widget.h"

namespace engine {

class Layout : public Widget {
  public:
    enum class Type { ABSOLUTE = 0, VERTICAL = 1, HORIZONTAL = 2 };
    enum class BackGroundColorType { NONE, SOLID };

    static std::unique_ptr<Layout> create();
    Layout();
    const char* getTypeName() const override { return "Layout"; }

    void setLayoutType(Type type);
    Type getLayoutType() const { return type_; }

    // Vertical: each child's top edge sits its top margin below the previous child's bottom
    // (plus that child's bottom margin), its left edge its left margin from the layout's
    // left. Horizontal likewise from the left, with the top margin from the layout's top.
    // Children are placed before the next frame is drawn, or at once by doLayout().
    void doLayout();
    void requestDoLayout();
    bool isLayoutDirty() const { return layoutDirty_; }

    void setBackGroundColorType(BackGroundColorType t);
    void setBackGroundColor(const Color3B& color);
    void setBackGroundColorOpacity(std::uint8_t opacity);
    // An image stretched to the layout's size.
    void setBackGroundImage(std::string_view image, TextureResType type = TextureResType::LOCAL);
    const std::string& getBackGroundImageName() const { return bgImageName_; }

    void setClippingEnabled(bool on);
    bool isClippingEnabled() const { return clipping_; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform, Color3B parentColor,
               std::uint8_t parentOpacity) override;

    bool clipsChildren() const override { return clipping_; }

  protected:
    // Places the children (vertical / horizontal stacking); list views place their items.
    virtual void placeChildren();
    void draw(Renderer& renderer, const AffineTransform& transform, Color4B color) override;
    void onContentSizeChanged() override;
    void onChildrenChanged() override { requestDoLayout(); }

  private:
    Type type_ = Type::ABSOLUTE;
    bool layoutDirty_ = false;
    BackGroundColorType bgType_ = BackGroundColorType::NONE;
    Color3B bgColor_;
    std::uint8_t bgOpacity_ = 255;
    std::string bgImageName_;
    Node* bgImage_ = nullptr;  // protected child
    bool clipping_ = false;
};

}  // namespace engine
