// Image view widget.
#include "engine/ImageView.h"

namespace engine {

// Shows one picture through a protected child, either a plain sprite or a nine-slice one. Changing
// the picture or the mode throws that child away and builds a new one, while a change of size only
// fits the existing child to the view.
std::unique_ptr<ImageView> ImageView::create() {
    return std::make_unique<ImageView>();
}

std::unique_ptr<ImageView> ImageView::create(std::string_view image, TextureResType type) {
    auto v = create();
    v->loadTexture(image, type);
    return v;
}

ImageView::ImageView() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

bool ImageView::loadTexture(std::string_view image, TextureResType type) {
    pictureName_ = std::string(image);
    resType_ = type;
    rebuild();
    // False means the picture was not found; the previous one is already gone by then.
    return renderer_ != nullptr;
}

void ImageView::setScale9Enabled(bool on) {
    if (on == scale9_) {
        return;
    }
    scale9_ = on;
    // A nine-slice view keeps the size it is given instead of taking the picture's. Switching the
    // mode off again does not turn adapting back on.
    if (on) {
        adapt_ = false;
    }
    rebuild();
}

void ImageView::setCapInsets(const Margin& insets) {
    insets_ = insets;
    // Remembered so that rebuild() can give the insets to each new nine-slice sprite, even if none
    // exists yet.
    customInsets_ = true;
    if (auto* s9 = dynamic_cast<Scale9Sprite*>(renderer_)) {
        s9->setCapInsets(insets);
    }
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    adapt_ = ignore;
    rebuild();
}

void ImageView::setContentSize(const Size& size) {
    Node::setContentSize(size);
    fitRenderer();
}

void ImageView::rebuild() {
    if (renderer_) {
        removeProtectedChild(renderer_);
        renderer_ = nullptr;
    }
    auto frame = findPicture(pictureName_, resType_ == TextureResType::PLIST);
    if (!frame) {
        return;
    }
    if (adapt_) {
        // The base version is called because there is no child to fit yet; the fit follows once it
        // is added.
        Node::setContentSize(frame->getOriginalSize());
    }
    if (scale9_) {
        auto s = Scale9Sprite::createWithSpriteFrame(frame);
        if (customInsets_) {
            s->setCapInsets(insets_);
        }
        renderer_ = addProtectedChild(std::move(s));
    } else {
        renderer_ = addProtectedChild(Sprite::createWithSpriteFrame(frame));
    }
    fitRenderer();
}

void ImageView::fitRenderer() {
    if (!renderer_) {
        return;
    }
    const Size& s = getContentSize();
    renderer_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    renderer_->setPosition(s.width / 2, s.height / 2);
    if (auto* s9 = dynamic_cast<Scale9Sprite*>(renderer_)) {
        // The nine-slice sprite stretches itself, so it gets the size and no scale. A plain sprite
        // is scaled per axis: a 100x50 picture in a 200x50 view gets 2 and 1.
        s9->setContentSize(s);
        s9->setScale(1);
    } else {
        const Size& o = renderer_->getContentSize();
        renderer_->setScale(o.width > 0 ? s.width / o.width : 1,
                            o.height > 0 ? s.height / o.height : 1);
    }
}

}  // namespace engine
