// The layout loader: builds node trees from layout files, with registered readers for the
// screens' own root classes and callbacks bound by name through the screen's look-ups.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/Widget.h"
#include "engine/layout/LayoutRecord.h"

namespace engine {

class FileSource;
class SpriteFrameCache;

// The three look-ups a layout-loaded screen answers. An empty handler leaves the widget
// without a callback.
class LayoutCallbackHandler {
  public:
    using TouchCallback = Widget::TouchCallback;
    using ClickCallback = Widget::ClickCallback;
    using EventCallback = std::function<void(Node* sender, int eventKind)>;

    virtual ~LayoutCallbackHandler() = default;
    virtual TouchCallback onLocateTouchCallback(const std::string& callbackName) = 0;
    virtual ClickCallback onLocateClickCallback(const std::string& callbackName) = 0;
    virtual EventCallback onLocateEventCallback(const std::string& callbackName) = 0;
};

// Makes the node of a custom root class. The loader then applies the record's properties
// (name, position, size, …) and builds its children.
class NodeReader {
  public:
    virtual ~NodeReader() = default;
    virtual std::unique_ptr<Node> createNode(const layout::NodeRecord& options) = 0;
};

// The reader to use for a class name; it stays owned by whoever made it (readers are
// process-wide single instances).
using ReaderFactory = std::function<NodeReader*()>;

class LayoutLoader {
  public:
    // The running game's loader (see engine::Services): readers registered by one game are
    // not seen by another.
    static LayoutLoader& getInstance();

    LayoutLoader() = default;
    LayoutLoader(const LayoutLoader&) = delete;
    LayoutLoader& operator=(const LayoutLoader&) = delete;

    void registReaderObject(std::string_view className, ReaderFactory factory);
    void removeReader(std::string_view className);
    bool hasReader(std::string_view className) const;

    // Where files and frames come from; by default the running director's.
    void setFileSource(const FileSource* files) { files_ = files; }
    void setSpriteFrameCache(const SpriteFrameCache* frames) { frames_ = frames; }
    // The font of labels and titles that name none, named as the game names fonts.
    void setDefaultFont(std::string font) { defaultFont_ = std::move(font); }
    const std::string& getDefaultFont() const { return defaultFont_; }

    // Loads "X.csb" as layouts/X.json from the search paths. Null on any fault (the file is
    // missing or malformed, a class has no reader, a picture or font is missing); the fault
    // is printed on stderr and kept in getLastError(), naming the file and the node.
    std::unique_ptr<Node> createNode(std::string_view identifier);
    // The same from text already read.
    std::unique_ptr<Node> createNodeFromText(std::string_view text, std::string_view fileName);
    const std::string& getLastError() const { return lastError_; }

    // The standard application of a record's properties to a node (readers' nodes, too).
    void applyNodeProperties(Node& node, const layout::NodeRecord& record) const;

  private:
    struct Build;
    std::unique_ptr<Node> build(Build& b, const layout::NodeRecord& r,
                                LayoutCallbackHandler* handler);
    std::unique_ptr<Node> makeNode(Build& b, const layout::NodeRecord& r,
                                   LayoutCallbackHandler*& handler);
    bool checkPicture(Build& b, const layout::NodeRecord& r, const layout::Picture& p);
    bool checkFont(Build& b, const layout::NodeRecord& r);
    std::string fontPath(const layout::NodeRecord& r) const;
    void bindCallback(Build& b, Node& node, const layout::NodeRecord& r,
                      LayoutCallbackHandler* handler);
    const FileSource* files() const;
    const SpriteFrameCache* frames() const;
    std::unique_ptr<Node> fail(const std::string& message);

    std::map<std::string, ReaderFactory, std::less<>> readers_;
    const FileSource* files_ = nullptr;
    const SpriteFrameCache* frames_ = nullptr;
    std::string defaultFont_ = "Arial.ttf";
    std::string lastError_;
};

}  // namespace engine
