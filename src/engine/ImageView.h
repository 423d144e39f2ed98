// A widget showing one picture (file or sprite frame), optionally nine-sliced to its size.
#pragma once

#include <memory>
#include <string_view>

#include "engine/Sprite.h"
#include "engine/Widget.h"

namespace engine {

class ImageView : public Widget {
  public:
    static std::unique_ptr<ImageView> create();
    static std::unique_ptr<ImageView> create(std::string_view image,
                                             TextureResType type = TextureResType::LOCAL);
    ImageView();
    const char* getTypeName() const override { return "ImageView"; }

    bool loadTexture(std::string_view image, TextureResType type = TextureResType::LOCAL);
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Margin& insets);
    // false: the content size is set by hand and the picture stretched to it.
    void ignoreContentAdaptWithSize(bool ignore);
    const std::string& getPictureName() const { return pictureName_; }
    void setContentSize(const Size& size) override;

  private:
    void rebuild();
    void fitRenderer();
    std::string pictureName_;
    TextureResType resType_ = TextureResType::LOCAL;
    bool scale9_ = false;
    bool adapt_ = true;
    bool customInsets_ = false;
    Margin insets_;
    Node* renderer_ = nullptr;  // protected child
};

}  // namespace engine
