// Layout files read into plain node records, checked field by field before any node is made.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::layout {

// The identifier the game asks for ("GameplayScene.csb") → the file on the search paths
// ("layouts/GameplayScene.json"). A name that already ends in ".json" is kept as it is.
std::string layoutPathFor(std::string_view identifier);

struct Picture {
    enum class Source { Frame, File };
    Source source = Source::Frame;
    std::string name;
};

enum class CallbackKind { Click, Touch, Event };

struct CallbackRef {
    std::string name;
    CallbackKind kind = CallbackKind::Click;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };
enum class LayoutType { Absolute, Vertical, Horizontal };

// One node of a layout file. Absent optional fields keep the node's own defaults.
struct NodeRecord {
    std::string className;
    std::string name;
    std::optional<int> tag;
    std::optional<std::array<float, 2>> position;
    std::optional<std::array<float, 2>> size;
    std::optional<std::array<float, 2>> anchor;
    std::optional<std::array<float, 2>> scale;
    std::optional<float> rotation;
    std::optional<int> z;
    std::optional<bool> visible;
    std::optional<std::array<int, 3>> color;
    std::optional<int> opacity;
    std::optional<Picture> picture;
    std::optional<Picture> pressed;
    std::optional<Picture> disabled;
    std::optional<std::array<float, 4>> insets;
    std::optional<std::string> text;
    std::optional<std::string> font;
    std::optional<float> fontSize;
    std::optional<std::array<int, 4>> textColor;  // alpha 255 when the file gives three
    std::optional<HAlign> hAlign;
    std::optional<VAlign> vAlign;
    std::optional<CallbackRef> callback;
    std::optional<LayoutType> layoutType;
    std::optional<std::array<float, 4>> margin;  // l, t, r, b
    std::optional<float> itemMargin;
    std::vector<NodeRecord> children;

    // Where the record sits in its file, for messages: "root/board/btnPlay".
    std::string path;
};

struct LayoutFile {
    std::string layout;  // the identifier written in the file
    std::optional<std::array<float, 2>> designSize;
    NodeRecord root;
};

// Parses the text of a layout file. On a malformed file answers nullopt and sets `error`
// to a message naming `fileName` and the node path of the first fault.
std::optional<LayoutFile> parseLayout(std::string_view text, std::string_view fileName,
                                      std::string& error);

}  // namespace engine::layout
