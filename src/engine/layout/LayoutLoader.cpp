// Builds engine nodes from layout records: built-in classes, registered readers, pictures and
// fonts checked up front, and named callbacks bound through the nearest screen's look-ups.
#include "engine/layout/LayoutLoader.h"

#include "engine/base/Services.h"

#include <iostream>

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/ImageView.h"
#include "engine/Label.h"
#include "engine/Layout.h"
#include "engine/ListView.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/base/FileSource.h"

namespace engine {

using layout::NodeRecord;
using layout::Picture;

// State of one load, passed by reference through the whole recursion. createNodeFromText parses
// the text into records and calls build on the root. For each record, build lets makeNode check
// its pictures and font and create the node, then applies properties, binds the callback and
// builds the children. A fault is written here with the file name and record path, and null
// travels back up through each level until createNodeFromText hands the message to fail.
struct LayoutLoader::Build {
    std::string file;
    std::string error;
    bool failed = false;
};

namespace {

// Makes the same two-way split as checkPicture: a frame comes from a loaded sheet, and any other
// source counts as a file of its own.
TextureResType resType(const Picture& p) {
    return p.source == Picture::Source::Frame ? TextureResType::PLIST : TextureResType::LOCAL;
}

// Nothing is clamped here: the cast keeps the low eight bits, so 256 would become 0 and -1 would
// become 255. Values must already lie in 0 to 255.
Color3B color3(const std::array<int, 3>& c) {
    return {static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
            static_cast<std::uint8_t>(c[2])};
}

Color4B color4(const std::array<int, 4>& c) {
    return {static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
            static_cast<std::uint8_t>(c[2]), static_cast<std::uint8_t>(c[3])};
}

// The fallback applies only when the record gives no alignment. A given value other than Left or
// Right becomes CENTER, whatever the fallback is.
TextHAlignment hAlign(const NodeRecord& r, TextHAlignment fallback) {
    if (!r.hAlign) {
        return fallback;
    }
    switch (*r.hAlign) {
        case layout::HAlign::Left:
            return TextHAlignment::LEFT;
        case layout::HAlign::Right:
            return TextHAlignment::RIGHT;
        default:
            return TextHAlignment::CENTER;
    }
}

TextVAlignment vAlign(const NodeRecord& r, TextVAlignment fallback) {
    if (!r.vAlign) {
        return fallback;
    }
    switch (*r.vAlign) {
        case layout::VAlign::Top:
            return TextVAlignment::TOP;
        case layout::VAlign::Bottom:
            return TextVAlignment::BOTTOM;
        default:
            return TextVAlignment::CENTER;
    }
}

// A record without a layout type gets ABSOLUTE, the same as an unrecognised value.
Layout::Type layoutType(const NodeRecord& r) {
    if (!r.layoutType) {
        return Layout::Type::ABSOLUTE;
    }
    switch (*r.layoutType) {
        case layout::LayoutType::Vertical:
            return Layout::Type::VERTICAL;
        case layout::LayoutType::Horizontal:
            return Layout::Type::HORIZONTAL;
        default:
            return Layout::Type::ABSOLUTE;
    }
}

// Classes the loader makes itself.
enum class Builtin {
    None,
    Node,
    Sprite,
    Scale9Sprite,
    Label,
    Button,
    ImageView,
    Layout,
    ListView,
    LayerColor
};

// The match is exact and case-sensitive, so "button" gives None. None is not an error in itself:
// makeNode then looks for a registered reader. Because this table is asked first, a reader
// registered under one of these names is never used by makeNode.
Builtin builtin(std::string_view c) {
    static const std::pair<std::string_view, Builtin> table[] = {
        {"Node", Builtin::Node},
        {"Sprite", Builtin::Sprite},
        {"Scale9Sprite", Builtin::Scale9Sprite},
        {"Label", Builtin::Label},
        {"Button", Builtin::Button},
        {"ImageView", Builtin::ImageView},
        {"Layout", Builtin::Layout},
        {"ListView", Builtin::ListView},
        {"LayerColor", Builtin::LayerColor},
    };
    for (const auto& [name, kind] : table) {
        if (name == c) {
            return kind;
        }
    }
    return Builtin::None;
}

}  // namespace

LayoutLoader& LayoutLoader::getInstance() {
    return Services::current().get<LayoutLoader>();
}

void LayoutLoader::registReaderObject(std::string_view className, ReaderFactory factory) {
    // Registering a class name again replaces its earlier factory.
    readers_.insert_or_assign(std::string(className), std::move(factory));
}

void LayoutLoader::removeReader(std::string_view className) {
    // The map compares with std::less<>, so find takes the string_view without building a string.
    // Erasing through the iterator keeps that benefit, and an unknown name is simply ignored.
    auto it = readers_.find(className);
    if (it != readers_.end()) {
        readers_.erase(it);
    }
}

bool LayoutLoader::hasReader(std::string_view className) const {
    // Tells only that the name is registered. An entry holding an empty factory also counts here,
    // though makeNode rejects it.
    return readers_.find(className) != readers_.end();
}

// A source set on the loader wins. Otherwise the director is asked on each call and nothing is
// cached, so a later change of its source is picked up. The result can be null, and callers test
// for that.
const FileSource* LayoutLoader::files() const {
    if (files_) {
        return files_;
    }
    Director* d = Director::getInstance();
    return d ? d->getFileSource() : nullptr;
}

const SpriteFrameCache* LayoutLoader::frames() const {
    return frames_ ? frames_ : SpriteFrameCache::getInstance();
}

// Returns null so that callers can write "return fail(...)". The stored message lacks the "layout:
// " prefix that is printed.
std::unique_ptr<Node> LayoutLoader::fail(const std::string& message) {
    lastError_ = message;
    std::cerr << "layout: " << message << "\n";
    return nullptr;
}

std::unique_ptr<Node> LayoutLoader::createNode(std::string_view identifier) {
    std::string path = layout::layoutPathFor(identifier);
    const FileSource* source = files();
    if (!source) {
        return fail(path + ": no resource files to read it from");
    }
    std::optional<std::string> text = source->getStringFromFile(path);
    if (!text) {
        return fail(path + ": not found on the search paths (asked for \"" +
                    std::string(identifier) + "\")");
    }
    return createNodeFromText(*text, path);
}

std::unique_ptr<Node> LayoutLoader::createNodeFromText(std::string_view text,
                                                       std::string_view fileName) {
    // Cleared at the start so that an earlier fault does not linger after a load that succeeds.
    lastError_.clear();
    std::string error;
    std::optional<layout::LayoutFile> file = layout::parseLayout(text, fileName, error);
    if (!file) {
        return fail(error);
    }
    Build b;
    b.file = std::string(fileName);
    // The root starts with no handler. Callbacks can be bound only from the first node that a
    // reader makes and that implements LayoutCallbackHandler, downwards.
    std::unique_ptr<Node> root = build(b, file->root, nullptr);
    if (b.failed || !root) {
        // The fallback text covers a null root that left no message behind.
        return fail(b.error.empty() ? b.file + ": could not be built" : b.error);
    }
    return root;
}

bool LayoutLoader::checkPicture(Build& b, const NodeRecord& r, const Picture& p) {
    if (p.source == Picture::Source::Frame) {
        const SpriteFrameCache* cache = frames();
        // The frame must already be in the cache, since nothing here loads a sheet. The check runs
        // before the node is made, so a missing frame ends the load with a message naming the
        // record.
        if (!cache || !cache->getSpriteFrameByName(p.name)) {
            b.error = b.file + ": " + r.path + ": sprite frame \"" + p.name +
                      "\" is not loaded (is its sheet loaded first?)";
            b.failed = true;
            return false;
        }
        return true;
    }
    const FileSource* source = files();
    if (!source || !source->isFileExist(p.name)) {
        b.error = b.file + ": " + r.path + ": picture file \"" + p.name + "\" not found";
        b.failed = true;
        return false;
    }
    return true;
}

bool LayoutLoader::checkFont(Build& b, const NodeRecord& r) {
    // A button needs a font only when it has a title. A record that names a font is checked
    // whatever its class, and a label that names none has the default font checked instead.
    bool drawsText = r.className == "Label" || (r.className == "Button" && r.text);
    if (!r.font && !drawsText) {
        return true;
    }
    // Fonts are named as the game names them and live in "fonts/" (or are given by path).
    std::string name = fontPath(r);
    const FileSource* source = files();
    // Either place will do: "Arial.ttf" passes if fonts/Arial.ttf or plain Arial.ttf exists. Only
    // the check adds the prefix; the label or button receives the name as written.
    if (!source || (!source->isFileExist("fonts/" + name) && !source->isFileExist(name))) {
        b.error = b.file + ": " + r.path + ": font \"" + name + "\" not found in fonts/";
        b.failed = true;
        return false;
    }
    return true;
}

std::string LayoutLoader::fontPath(const NodeRecord& r) const {
    return r.font ? *r.font : defaultFont_;
}

// Fields absent from the record are left alone, so the anchor, colour and other values set by
// makeNode or a reader survive unless the layout overrides them.
void LayoutLoader::applyNodeProperties(Node& node, const NodeRecord& r) const {
    if (!r.name.empty()) {
        node.setName(r.name);
    }
    if (r.tag) {
        node.setTag(*r.tag);
    }
    if (r.anchor) {
        node.setAnchorPoint({(*r.anchor)[0], (*r.anchor)[1]});
    }
    if (r.size) {
        Size s{(*r.size)[0], (*r.size)[1]};
        // For a label the size is the box its text is laid out in, so it goes to setDimensions
        // instead of the content size. Labels made by readers are caught by the cast too.
        if (auto* label = dynamic_cast<Label*>(&node)) {
            label->setDimensions(s.width, s.height);
        } else {
            node.setContentSize(s);
        }
    }
    if (r.position) {
        node.setPosition((*r.position)[0], (*r.position)[1]);
    }
    if (r.scale) {
        node.setScale((*r.scale)[0], (*r.scale)[1]);
    }
    if (r.rotation) {
        node.setRotation(*r.rotation);
    }
    if (r.z) {
        node.setLocalZOrder(*r.z);
    }
    if (r.visible) {
        node.setVisible(*r.visible);
    }
    if (r.color) {
        node.setColor(color3(*r.color));
    }
    if (r.opacity) {
        // As with colours, the cast wraps instead of clamping: 300 would become 44.
        node.setOpacity(static_cast<std::uint8_t>(*r.opacity));
    }
    if (r.margin) {
        node.setLayoutMargin({(*r.margin)[0], (*r.margin)[1], (*r.margin)[2], (*r.margin)[3]});
    }
}

// The handler is an in-out parameter. It changes only when a reader's node answers callbacks
// itself; built-in classes leave it as it came.
std::unique_ptr<Node> LayoutLoader::makeNode(Build& b, const NodeRecord& r,
                                             LayoutCallbackHandler*& handler) {
    // All three pictures are checked whatever the class, so even one the class does not use must
    // exist. The first star tests whether the optional holds a value, the second reaches the
    // picture.
    for (const auto* p : {&r.picture, &r.pressed, &r.disabled}) {
        if (*p && !checkPicture(b, r, **p)) {
            return nullptr;
        }
    }
    if (!checkFont(b, r)) {
        return nullptr;
    }
    const std::string font = fontPath(r);
    // Default anchors: the middle for sprites, labels, buttons and images, the bottom left corner
    // for plain nodes and containers. An anchor in the record replaces them later, in
    // applyNodeProperties.
    const Vec2 middle = Vec2::ANCHOR_MIDDLE;
    const Vec2 corner = Vec2::ANCHOR_BOTTOM_LEFT;

    switch (builtin(r.className)) {
        case Builtin::Node: {
            auto n = Node::create();
            n->setAnchorPoint(corner);
            return n;
        }
        case Builtin::Sprite: {
            std::unique_ptr<Sprite> s;
            // A sprite may go without a picture, unlike a Scale9Sprite, where that ends the load.
            if (!r.picture) {
                s = Sprite::create();
            } else if (r.picture->source == Picture::Source::Frame) {
                s = Sprite::createWithSpriteFrameName(r.picture->name);
            } else {
                s = Sprite::create(r.picture->name);
            }
            s->setAnchorPoint(middle);
            return s;
        }
        case Builtin::Scale9Sprite: {
            if (!r.picture) {
                b.error = b.file + ": " + r.path + ": a Scale9Sprite needs a \"picture\"";
                b.failed = true;
                return nullptr;
            }
            auto s = r.picture->source == Picture::Source::Frame
                         ? Scale9Sprite::createWithSpriteFrameName(r.picture->name)
                         : Scale9Sprite::create(r.picture->name);
            if (r.insets) {
                s->setCapInsets({(*r.insets)[0], (*r.insets)[1], (*r.insets)[2], (*r.insets)[3]});
            }
            s->setAnchorPoint(middle);
            return s;
        }
        case Builtin::Label: {
            // Starts with no fixed box. If the record has a size, applyNodeProperties sets it
            // afterwards through setDimensions.
            auto l = Label::createWithTTF(r.text.value_or(""), font, r.fontSize.value_or(20),
                                          Size::ZERO, hAlign(r, TextHAlignment::LEFT),
                                          vAlign(r, TextVAlignment::TOP));
            if (r.textColor) {
                l->setTextColor(color4(*r.textColor));
            }
            l->setAnchorPoint(middle);
            return l;
        }
        case Builtin::Button: {
            auto btn = Button::create();
            if (r.picture) {
                btn->loadTextureNormal(r.picture->name, resType(*r.picture));
            }
            if (r.pressed) {
                btn->loadTexturePressed(r.pressed->name, resType(*r.pressed));
            }
            if (r.disabled) {
                btn->loadTextureDisabled(r.disabled->name, resType(*r.disabled));
            }
            // Insets in the record are what turn nine-slice drawing on; there is no separate
            // switch.
            if (r.insets) {
                btn->setScale9Enabled(true);
                btn->setCapInsets({(*r.insets)[0], (*r.insets)[1], (*r.insets)[2], (*r.insets)[3]});
            }
            // Must come before applyNodeProperties, which sets the record's size once the widget
            // has been returned. Without a size the widget keeps its default behaviour.
            if (r.size) {
                btn->ignoreContentAdaptWithSize(false);
            }
            if (r.text) {
                btn->setTitleText(*r.text);
                btn->setTitleFontName(font);
                btn->setTitleFontSize(r.fontSize.value_or(20));
                if (r.textColor) {
                    // The title takes three components, so the record's alpha is dropped: 10, 20,
                    // 30, 128 becomes 10, 20, 30.
                    btn->setTitleColor(
                        color3({(*r.textColor)[0], (*r.textColor)[1], (*r.textColor)[2]}));
                }
            }
            btn->setTouchEnabled(true);
            btn->setAnchorPoint(middle);
            return btn;
        }
        case Builtin::ImageView: {
            auto iv = ImageView::create();
            if (r.picture) {
                iv->loadTexture(r.picture->name, resType(*r.picture));
            }
            if (r.insets) {
                iv->setScale9Enabled(true);
                iv->setCapInsets({(*r.insets)[0], (*r.insets)[1], (*r.insets)[2], (*r.insets)[3]});
            }
            if (r.size) {
                iv->ignoreContentAdaptWithSize(false);
            }
            iv->setAnchorPoint(middle);
            return iv;
        }
        case Builtin::Layout: {
            auto l = Layout::create();
            l->setLayoutType(layoutType(r));
            if (r.picture) {
                l->setBackGroundImage(r.picture->name, resType(*r.picture));
            }
            l->setAnchorPoint(corner);
            return l;
        }
        case Builtin::ListView: {
            auto l = ListView::create();
            if (r.itemMargin) {
                l->setItemsMargin(*r.itemMargin);
            }
            if (r.picture) {
                l->setBackGroundImage(r.picture->name, resType(*r.picture));
            }
            l->setAnchorPoint(corner);
            return l;
        }
        case Builtin::LayerColor: {
            // White and opaque to begin with; the record's colour and opacity are applied
            // afterwards.
            auto l = LayerColor::create(Color4B(255, 255, 255, 255));
            l->setAnchorPoint(corner);
            return l;
        }
        case Builtin::None:
            // Leaves the switch for the registered readers below.
            break;
    }

    auto it = readers_.find(r.className);
    // An empty std::function throws when called, so it is treated like a missing reader.
    if (it == readers_.end() || !it->second) {
        b.error =
            b.file + ": " + r.path + ": no reader registered for class \"" + r.className + "\"";
        b.failed = true;
        return nullptr;
    }
    // The reader is borrowed and must not be deleted here, while the node it makes belongs to the
    // caller. A null reader and a null node give the same error.
    NodeReader* reader = it->second();
    std::unique_ptr<Node> node = reader ? reader->createNode(r) : nullptr;
    if (!node) {
        b.error = b.file + ": " + r.path + ": reader \"" + r.className + "\" made no node";
        b.failed = true;
        return nullptr;
    }
    // A screen made by a reader answers the callbacks of the widgets inside it.
    if (auto* h = dynamic_cast<LayoutCallbackHandler*>(node.get())) {
        handler = h;
    }
    return node;
}

// Problems here are printed and the load goes on, unlike a missing picture or font: neither
// b.failed nor the last error is touched.
void LayoutLoader::bindCallback(Build& b, Node& node, const NodeRecord& r,
                                LayoutCallbackHandler* handler) {
    if (!r.callback) {
        return;
    }
    auto* widget = dynamic_cast<Widget*>(&node);
    if (!widget) {
        std::cerr << "layout: " << b.file << ": " << r.path << ": callback \"" << r.callback->name
                  << "\" on a " << r.className << ", which takes no touches; ignored\n";
        return;
    }
    if (!handler) {
        std::cerr << "layout: " << b.file << ": " << r.path << ": callback \"" << r.callback->name
                  << "\" outside any screen that answers callbacks; ignored\n";
        return;
    }
    switch (r.callback->kind) {
        case layout::CallbackKind::Click:
            // An empty function from the look-up is false here, so no listener is added and
            // nothing is printed.
            if (auto cb = handler->onLocateClickCallback(r.callback->name)) {
                widget->addClickEventListener(std::move(cb));
            }
            break;
        case layout::CallbackKind::Touch:
            if (auto cb = handler->onLocateTouchCallback(r.callback->name)) {
                widget->addTouchEventListener(std::move(cb));
            }
            break;
        case layout::CallbackKind::Event:
            if (auto cb = handler->onLocateEventCallback(r.callback->name)) {
                // Event callbacks travel over the touch listener, with the touch type passed on as
                // a plain int. The callback is moved into the lambda, which keeps it alive as long
                // as the listener.
                widget->addTouchEventListener(
                    [cb = std::move(cb)](Node* sender, Widget::TouchEventType type) {
                        cb(sender, static_cast<int>(type));
                    });
            }
            break;
    }
}

std::unique_ptr<Node> LayoutLoader::build(Build& b, const NodeRecord& r,
                                          LayoutCallbackHandler* handler) {
    // The handler parameter is this call's own copy, so a replacement made by makeNode reaches
    // this node and its descendants but not its siblings.
    std::unique_ptr<Node> node = makeNode(b, r, handler);
    if (!node) {
        return nullptr;
    }
    applyNodeProperties(*node, r);
    // Runs after makeNode, so a screen's own callback is looked up on the screen itself.
    bindCallback(b, *node, r, handler);
    // The cast also recognises list views made by a reader, so their children become list items as
    // well.
    auto* list = dynamic_cast<ListView*>(node.get());
    for (const NodeRecord& child : r.children) {
        std::unique_ptr<Node> made = build(b, child, handler);
        if (!made) {
            // Returning drops this node together with the children already attached, so a fault
            // deep in the tree leaves no partial result.
            return nullptr;
        }
        if (list) {
            list->pushBackCustomItem(std::move(made));
        } else {
            node->addChild(std::move(made));
        }
    }
    return node;
}

}  // namespace engine
