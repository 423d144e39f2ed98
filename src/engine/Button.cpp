// Button widget: state pictures, title, press zoom.
#include "engine/Button.h"

namespace engine {

std::unique_ptr<Button> Button::create() {
    return std::make_unique<Button>();
}

std::unique_ptr<Button> Button::create(std::string_view normal, std::string_view pressed,
                                       std::string_view disabled, TextureResType type) {
    auto b = create();
    b->loadTextures(normal, pressed, disabled, type);
    return b;
}

Button::Button() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setTouchEnabled(true);
}

void Button::loadTextures(std::string_view normal, std::string_view pressed,
                          std::string_view disabled, TextureResType type) {
    // The normal picture goes first: it can set the button's size, and refresh() falls back on it
    // for states without a picture.
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

bool Button::loadState(int state, std::string_view name, TextureResType type) {
    names_[state] = std::string(name);
    // An empty name clears the state's picture and counts as success; a name that finds no picture
    // also leaves the frame null, but makes the return value false.
    frames_[state] = name.empty() ? nullptr : findPicture(name, type == TextureResType::PLIST);
    if (state == NORMAL && frames_[NORMAL] && adapt_) {
        // The base version is called because this class's own setContentSize() would refresh once
        // more; refresh() follows below anyway.
        Node::setContentSize(frames_[NORMAL]->getOriginalSize());
    }
    // -1 means the picture on screen is out of date. It makes refresh() build a new one even when
    // the state has not changed, as it would otherwise see nothing to do.
    shown_ = -1;
    refresh();
    return name.empty() || frames_[state] != nullptr;
}

bool Button::loadTextureNormal(std::string_view n, TextureResType t) {
    return loadState(NORMAL, n, t);
}
bool Button::loadTexturePressed(std::string_view n, TextureResType t) {
    return loadState(PRESSED, n, t);
}
bool Button::loadTextureDisabled(std::string_view n, TextureResType t) {
    return loadState(DISABLED, n, t);
}

const std::string& Button::getCurrentPictureName() const {
    static const std::string none;
    if (shown_ < 0 || shown_ > 2) {
        return none;
    }
    // A name whose picture was not found is not reported, only what is really shown.
    return frames_[shown_] ? names_[shown_] : none;
}

Label* Button::title() {
    // The label is made on first use, so a button without a title carries no extra node. Setters
    // and getTitleRenderer() come through here; the plain getters do not, and answer the same
    // defaults (such as size 12) instead.
    if (!title_) {
        auto l = Label::createWithTTF("", "Arial.ttf", 12);
        l->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
        title_ = static_cast<Label*>(addProtectedChild(std::move(l), 1));
        const Size& s = getContentSize();
        title_->setPosition(s.width / 2, s.height / 2);
    }
    return title_;
}

void Button::setTitleText(std::string_view text) {
    title()->setString(text);
}
std::string Button::getTitleText() const {
    return title_ ? title_->getString() : std::string();
}
void Button::setTitleFontName(std::string_view font) {
    title()->setFontFile(font);
}
void Button::setTitleFontSize(float size) {
    title()->setFontSize(size);
}
float Button::getTitleFontSize() const {
    return title_ ? title_->getFontSize() : 12;
}
void Button::setTitleColor(const Color3B& c) {
    title()->setTextColor(Color4B(c));
}
Color3B Button::getTitleColor() const {
    if (!title_) {
        return Color3B::WHITE;
    }
    const Color4B& c = title_->getTextColor();
    return {c.r, c.g, c.b};
}
void Button::setTitleAlignment(TextHAlignment h, TextVAlignment v) {
    title()->setAlignment(h, v);
}
Label* Button::getTitleRenderer() {
    return title();
}

void Button::setScale9Enabled(bool on) {
    scale9_ = on;
    if (on) {
        // A stretched picture takes the button's size, so the size no longer follows the picture.
        // Switching scale9 off does not bring that back; ignoreContentAdaptWithSize(true) does.
        adapt_ = false;
    }
    shown_ = -1;
    refresh();
}

void Button::setCapInsets(const Margin& insets) {
    insets_ = insets;
    // Until this is set, refresh() leaves a new Scale9Sprite with its own insets.
    customInsets_ = true;
    shown_ = -1;
    refresh();
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
    adapt_ = ignore;
    if (adapt_ && frames_[NORMAL]) {
        Node::setContentSize(frames_[NORMAL]->getOriginalSize());
    }
    shown_ = -1;
    refresh();
}

void Button::setContentSize(const Size& size) {
    Node::setContentSize(size);
    shown_ = -1;
    refresh();
}

void Button::onPressStateChanged() {
    // shown_ is left alone here, so refresh() can swap the frame in the existing picture node
    // instead of building a new one.
    refresh();
}
void Button::onEnabledChanged() {
    refresh();
}

void Button::refresh() {
    // Disabled or not bright wins over pressed. A state without a frame shows the normal one; if
    // that is missing too, no picture is shown.
    int want = !isBright() || !isEnabled() ? DISABLED : isHighlighted() ? PRESSED : NORMAL;
    if (!frames_[want]) {
        want = NORMAL;
    }
    const Size& s = getContentSize();
    if (want != shown_ && shown_ >= 0 && picture_ && frames_[want]) {
        // A state change (pressed, released, enabled): the picture node takes the state's
        // frame. A new node for each press cost its creation, entering and destruction, and
        // made the input routing rank the tree again.
        shown_ = want;
        if (auto* nine = dynamic_cast<Scale9Sprite*>(picture_)) {
            nine->setSpriteFrame(frames_[want]);
            // Set after the frame, so that the button's size has the last word over the picture's.
            nine->setContentSize(s);
        } else if (auto* plain = dynamic_cast<Sprite*>(picture_)) {
            plain->setSpriteFrame(frames_[want]);
        }
    } else if (want != shown_) {
        // Reached on the first picture, after a reset to -1, or when there is no node or frame to
        // swap. The old node is removed before the new one is added, and picture_ is cleared so it
        // does not point at a removed child.
        shown_ = want;
        if (picture_) {
            removeProtectedChild(picture_);
            picture_ = nullptr;
        }
        if (frames_[want]) {
            if (scale9_) {
                auto p = Scale9Sprite::createWithSpriteFrame(frames_[want]);
                if (customInsets_) {
                    p->setCapInsets(insets_);
                }
                p->setContentSize(s);
                picture_ = addProtectedChild(std::move(p), 0);
            } else {
                picture_ = addProtectedChild(Sprite::createWithSpriteFrame(frames_[want]), 0);
            }
        }
    }
    float zoom = zoomOnPress_ && isHighlighted() ? 1 + zoomScale_ : 1;
    if (picture_) {
        picture_->setPosition(s.width / 2, s.height / 2);
        const Size& o = picture_->getContentSize();
        // A plain sprite is stretched by scale: a picture 60 wide in a button 120 wide gives 2,
        // and with a zoom of 1.1 it ends at 2.2. A nine-patch already has the button's size, so
        // only the zoom applies. An empty picture keeps 1 and avoids a division by zero.
        float fx = scale9_ || o.width <= 0 ? 1 : s.width / o.width;
        float fy = scale9_ || o.height <= 0 ? 1 : s.height / o.height;
        picture_->setScale(fx * zoom, fy * zoom);
    }
    if (title_) {
        title_->setPosition(s.width / 2, s.height / 2);
        // The title takes the zoom but not the stretch, so its letters keep their shape.
        title_->setScale(zoom);
    }
}

}  // namespace engine
