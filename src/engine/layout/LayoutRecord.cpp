// Reads layout JSON into node records; every field is type-checked and faults name the node.
#include "engine/layout/LayoutRecord.h"

#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace engine::layout {

namespace {

using Json = nlohmann::json;

// Design units and degrees never come near this; anything larger is a damaged file.
constexpr double kMaxMagnitude = 1e7;

// The JSON library stores a literal without a minus sign as unsigned and one with a minus sign as
// signed, so the two need separate comparisons: 255 takes the first branch, -3 the second. The
// unsigned branch compares with hi alone, so lo has to be zero or negative, as it is in the calls
// here. A literal such as 3.0 is stored as floating point and is refused although its value is
// whole.
bool wholeIn(const Json& v, long long lo, long long hi) {
    if (v.is_number_unsigned()) {
        return hi >= 0 && v.get<unsigned long long>() <= static_cast<unsigned long long>(hi);
    }
    return v.is_number_integer() && v.get<long long>() >= lo && v.get<long long>() <= hi;
}

// Callers test is_number() first, because get<double>() throws on other types. The limit itself
// passes: 10000000 is accepted, 10000001 is not. Within that range the later narrowing to float
// cannot overflow.
bool sensible(const Json& v) {
    double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= kMaxMagnitude;
}

// Collects the first fault; later checks do nothing once one is recorded.
class Reader {
  public:
    // Keeps a view of the file name and a reference to the caller's error string, so both must
    // outlive the reader. The string is not written until the first fault.
    Reader(std::string_view file, std::string& error) : file_(file), error_(error) {}

    bool failed() const { return failed_; }

    // Recording a fault stops nothing by itself. The caller still has to return, and whoever uses
    // a result has to test failed() first.
    void fail(const std::string& path, const std::string& what) {
        if (!failed_) {
            failed_ = true;
            error_ = std::string(file_) + ": " + path + ": " + what;
        }
    }

    // An absent key leaves `out` empty and is no fault; a key with the wrong shape is one, and
    // then `out` stays empty too. minCount lets a trailing element be left out: numbers<4> with
    // minCount 3 takes three or four elements, while the default takes exactly N.
    template <std::size_t N, class T>
    void numbers(const Json& node, const char* key, const std::string& path,
                 std::optional<std::array<T, N>>& out, std::size_t minCount = N) {
        auto it = node.find(key);
        if (it == node.end()) {
            return;
        }
        if (!it->is_array() || it->size() < minCount || it->size() > N) {
            fail(path, std::string("\"") + key + "\" must be an array of " +
                           (minCount == N ? std::to_string(N)
                                          : std::to_string(minCount) + " or " + std::to_string(N)) +
                           " numbers");
            return;
        }
        // Elements the file leaves out keep the value set here: 0 for floats, 255 for ints. A
        // textColor of [10, 20, 30] therefore becomes 10, 20, 30, 255, which is opaque.
        std::array<T, N> values{};
        if constexpr (std::is_same_v<T, int>) {
            values.fill(255);
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& v = (*it)[i];
            if (!v.is_number()) {
                fail(path, std::string("\"") + key + "\" must hold numbers only");
                return;
            }
            if constexpr (std::is_same_v<T, int>) {
                if (!wholeIn(v, 0, 255)) {
                    fail(path, std::string("\"") + key + "\" values must be whole numbers 0-255");
                    return;
                }
                values[i] = static_cast<int>(v.get<long long>());
            } else {
                if (!sensible(v)) {
                    fail(path, std::string("\"") + key + "\" holds a number out of range");
                    return;
                }
                values[i] = static_cast<T>(v.get<double>());
            }
        }
        // Assigned after the whole array has passed, so a bad third element cannot leave a
        // half-filled value behind.
        out = values;
    }

    void number(const Json& node, const char* key, const std::string& path,
                std::optional<float>& out) {
        auto it = node.find(key);
        if (it == node.end()) {
            return;
        }
        if (!it->is_number()) {
            fail(path, std::string("\"") + key + "\" must be a number");
            return;
        }
        if (!sensible(*it)) {
            fail(path, std::string("\"") + key + "\" is out of range");
            return;
        }
        out = static_cast<float>(it->get<double>());
    }

    // The bounds must fit an int, since the accepted value is narrowed to one at the end.
    void integer(const Json& node, const char* key, const std::string& path,
                 std::optional<int>& out, long long lo, long long hi) {
        auto it = node.find(key);
        if (it == node.end()) {
            return;
        }
        if (!wholeIn(*it, lo, hi)) {
            fail(path, std::string("\"") + key + "\" must be a whole number from " +
                           std::to_string(lo) + " to " + std::to_string(hi));
            return;
        }
        out = static_cast<int>(it->get<long long>());
    }

    void boolean(const Json& node, const char* key, const std::string& path,
                 std::optional<bool>& out) {
        auto it = node.find(key);
        if (it == node.end()) {
            return;
        }
        if (!it->is_boolean()) {
            fail(path, std::string("\"") + key + "\" must be true or false");
            return;
        }
        out = it->get<bool>();
    }

    void text(const Json& node, const char* key, const std::string& path,
              std::optional<std::string>& out) {
        auto it = node.find(key);
        if (it == node.end()) {
            return;
        }
        if (!it->is_string()) {
            fail(path, std::string("\"") + key + "\" must be a string");
            return;
        }
        out = it->get<std::string>();
    }

    // Matches the word exactly, including case, against the names given. The list of allowed names
    // grows while the options are scanned, so it is complete just when nothing matched and the
    // message needs it: "middle" for hAlign gives `"hAlign" is "middle"; expected one of left,
    // center, right`.
    template <class E>
    void choice(const Json& node, const char* key, const std::string& path, std::optional<E>& out,
                std::initializer_list<std::pair<const char*, E>> options) {
        std::optional<std::string> word;
        text(node, key, path, word);
        // Empty either because the key is absent or because text() has already recorded a wrong
        // type; neither needs a second message.
        if (!word) {
            return;
        }
        std::string allowed;
        for (const auto& [name, value] : options) {
            if (*word == name) {
                out = value;
                return;
            }
            allowed += allowed.empty() ? "" : ", ";
            allowed += name;
        }
        fail(path, std::string("\"") + key + "\" is \"" + *word + "\"; expected one of " + allowed);
    }

    void picture(const Json& node, const char* key, const std::string& path,
                 std::optional<Picture>& out) {
        auto it = node.find(key);
        if (it == node.end()) {
            return;
        }
        if (!it->is_object()) {
            fail(path, std::string("\"") + key + "\" must be {\"frame\": …} or {\"file\": …}");
            return;
        }
        auto frame = it->find("frame");
        auto file = it->find("file");
        bool hasFrame = frame != it->end();
        bool hasFile = file != it->end();
        const Json* value = hasFrame ? &*frame : hasFile ? &*file : nullptr;
        // The two flags are equal when both keys are present or when neither is, and both cases
        // are refused. That test must stay first: with neither key `value` is null, and the short
        // circuit keeps it from being dereferenced.
        if (hasFrame == hasFile || !value->is_string() || value->get<std::string>().empty()) {
            fail(path, std::string("\"") + key +
                           "\" must name exactly one non-empty \"frame\" or \"file\"");
            return;
        }
        out = Picture{hasFrame ? Picture::Source::Frame : Picture::Source::File,
                      value->get<std::string>()};
    }

    void callback(const Json& node, const std::string& path, std::optional<CallbackRef>& out) {
        auto it = node.find("callback");
        if (it == node.end()) {
            return;
        }
        if (!it->is_object()) {
            fail(path, "\"callback\" must be {\"name\": …, \"kind\": …}");
            return;
        }
        std::optional<std::string> name;
        std::optional<CallbackKind> kind;
        text(*it, "name", path, name);
        choice(*it, "kind", path, kind,
               {{"Click", CallbackKind::Click},
                {"Touch", CallbackKind::Touch},
                {"Event", CallbackKind::Event}});
        // A name of the wrong type or an unknown kind leaves its optional empty, just as an absent
        // key would. Without this stop an unknown kind would go on to be stored as Click.
        if (failed_) {
            return;
        }
        if (!name || name->empty()) {
            fail(path, "\"callback\" needs a \"name\"");
            return;
        }
        out = CallbackRef{*name, kind.value_or(CallbackKind::Click)};
    }

    // Reads one node and, by recursion, its children. After a fault it returns a partly filled
    // record, which parseLayoutOrThrow() drops because failed() is set. The field checks run on
    // after a fault in one of them, as the first message is the one that is kept.
    NodeRecord node(const Json& j, const std::string& path, int depth) {
        NodeRecord r;
        r.path = path;
        if (!j.is_object()) {
            fail(path, "a node must be a JSON object");
            return r;
        }
        // Bounds the recursion. The root has depth 0, so depth 64 is still read and depth 65 is
        // refused, which makes 65 levels in all.
        if (depth > kMaxDepth) {
            fail(path, "nodes nested deeper than " + std::to_string(kMaxDepth));
            return r;
        }
        std::optional<std::string> className;
        text(j, "class", path, className);
        if (failed_) {
            return r;
        }
        if (!className || className->empty()) {
            fail(path, "missing \"class\"");
            return r;
        }
        r.className = *className;
        std::optional<std::string> name;
        text(j, "name", path, name);
        r.name = name.value_or("");

        // The bounds of a 32-bit integer keep the narrowing in integer() free of loss.
        integer(j, "tag", path, r.tag, INT32_MIN, INT32_MAX);
        numbers<2>(j, "position", path, r.position);
        numbers<2>(j, "size", path, r.size);
        numbers<2>(j, "anchor", path, r.anchor);
        numbers<2>(j, "scale", path, r.scale);
        number(j, "rotation", path, r.rotation);
        integer(j, "z", path, r.z, INT32_MIN, INT32_MAX);
        boolean(j, "visible", path, r.visible);
        numbers<3>(j, "color", path, r.color);
        integer(j, "opacity", path, r.opacity, 0, 255);
        picture(j, "picture", path, r.picture);
        picture(j, "pressed", path, r.pressed);
        picture(j, "disabled", path, r.disabled);
        numbers<4>(j, "insets", path, r.insets);
        text(j, "text", path, r.text);
        text(j, "font", path, r.font);
        number(j, "fontSize", path, r.fontSize);
        numbers<4>(j, "textColor", path, r.textColor, 3);
        choice(j, "hAlign", path, r.hAlign,
               {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}});
        choice(j, "vAlign", path, r.vAlign,
               {{"top", VAlign::Top}, {"center", VAlign::Center}, {"bottom", VAlign::Bottom}});
        callback(j, path, r.callback);
        choice(j, "layoutType", path, r.layoutType,
               {{"absolute", LayoutType::Absolute},
                {"vertical", LayoutType::Vertical},
                {"horizontal", LayoutType::Horizontal}});
        numbers<4>(j, "margin", path, r.margin);
        number(j, "itemMargin", path, r.itemMargin);
        // Tested here rather than in number(), which knows only the general range and also serves
        // rotation and itemMargin, where zero and negative values are allowed.
        if (r.fontSize && *r.fontSize <= 0) {
            fail(path, "\"fontSize\" must be above 0");
        }
        if (r.font && r.font->empty()) {
            fail(path, "\"font\" must not be empty");
        }
        // Stops before the children, so a fault in a parent is reported without descending into
        // its subtree.
        if (failed_) {
            return r;
        }

        auto kids = j.find("children");
        if (kids != j.end()) {
            if (!kids->is_array()) {
                fail(path, "\"children\" must be an array");
                return r;
            }
            for (std::size_t i = 0; i < kids->size() && !failed_; ++i) {
                const Json& child = (*kids)[i];
                // The path segment is the child's position, counted from 0, unless the child has a
                // non-empty string name. The second child of "root" is "root/#1", or "root/box"
                // when it is named box. A name of the wrong type is passed over here; node()
                // reports it.
                std::string segment = "#" + std::to_string(i);
                if (child.is_object()) {
                    auto n = child.find("name");
                    if (n != child.end() && n->is_string() && !n->get<std::string>().empty()) {
                        segment = n->get<std::string>();
                    }
                }
                r.children.push_back(node(child, path + "/" + segment, depth + 1));
            }
        }
        return r;
    }

  private:
    static constexpr int kMaxDepth = 64;

    std::string_view file_;
    std::string& error_;
    bool failed_ = false;
};

}  // namespace

// Two cases: a name ending in ".json" keeps its ending and gets the folder in front if it does not
// begin with "layouts"; another name loses its extension and gets both folder and ending.
// "menu/Shop.json" becomes "layouts/menu/Shop.json", and "Shop.csb" becomes "layouts/Shop.json".
std::string layoutPathFor(std::string_view identifier) {
    std::string_view stem = identifier;
    // The length test comes first because size() - 5 would wrap round for a shorter name and
    // substr() would then throw.
    if (stem.size() >= 5 && stem.substr(stem.size() - 5) == ".json") {
        return stem.substr(0, 7) == "layouts" ? std::string(stem) : "layouts/" + std::string(stem);
    }
    auto dot = stem.rfind('.');
    // A dot counts as the start of an extension just when no slash follows it. In "v1.2/Shop" the
    // last dot belongs to the folder, so the name becomes "layouts/v1.2/Shop.json".
    if (dot != std::string_view::npos && stem.find('/', dot) == std::string_view::npos) {
        stem = stem.substr(0, dot);
    }
    return "layouts/" + std::string(stem) + ".json";
}

namespace {

// Where the parser is, in the loader's node names, so a fault found while parsing (a number
// beyond double's range) still names its node.
class JsonPlace {
  public:
    // Called by the parser for each event, it keeps one frame per object or array still open,
    // innermost last. When the parser throws, the frames stay as they were at that moment, and
    // where() reads them. An element is counted in its parent before its own frame is pushed,
    // since afterwards back() would be the new frame.
    bool on(Json::parse_event_t event, Json& parsed) {
        using E = Json::parse_event_t;
        switch (event) {
            case E::object_start:
                element();
                frames_.push_back({true, {}, -1, {}});
                break;
            case E::array_start:
                element();
                frames_.push_back({false, {}, -1, {}});
                break;
            case E::object_end:
            case E::array_end:
                if (!frames_.empty()) {
                    frames_.pop_back();
                }
                break;
            case E::key:
                if (!frames_.empty() && parsed.is_string()) {
                    frames_.back().key = parsed.get<std::string>();
                }
                break;
            case E::value:
                element();
                if (!frames_.empty() && frames_.back().object && frames_.back().key == "name" &&
                    parsed.is_string()) {
                    frames_.back().name = parsed.get<std::string>();
                }
                break;
        }
        // True tells the parser to keep the value; false would drop it from the document.
        return true;
    }

    // "root/box" and the key being read.
    std::string where() const {
        // Picks the frames that are layout nodes: the object under the top-level "root" key, and
        // objects inside an array under a "children" key. With a bad number in the size of the
        // second child of a root named board, the frames are file, board, children array, child,
        // size array, and the answer is `board/#1: "size"`.
        std::string path;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const bool root = i == 1 && frames_[0].key == "root" && frames_[1].object;
            const bool child = i >= 2 && frames_[i].object && !frames_[i - 1].object &&
                               frames_[i - 2].object && frames_[i - 2].key == "children";
            if (!root && !child) {
                continue;
            }
            std::string label = frames_[i].name;
            // A name is known here just when it stood before the fault in the text; otherwise the
            // label falls back to "root" or the position.
            if (label.empty()) {
                label = root ? "root" : "#" + std::to_string(frames_[i - 1].index);
            }
            path += (path.empty() ? "" : "/") + label;
        }
        if (path.empty()) {
            path = frames_.size() == 1 && frames_[0].key == "root" ? "root" : "(file)";
        }
        // The innermost object holds the key being read. Arrays have no key, so a number inside
        // "position" is reported under "position".
        for (auto f = frames_.rbegin(); f != frames_.rend(); ++f) {
            if (f->object) {
                if (!f->key.empty()) {
                    path += ": \"" + f->key + "\"";
                }
                break;
            }
        }
        return path;
    }

  private:
    // For an array `index` is the position of the latest element: it starts at -1, and the first
    // element makes it 0. For an object `key` is the latest key seen and `name` the string found
    // under "name".
    struct Frame {
        bool object;
        std::string key;
        int index;
        std::string name;
    };
    void element() {
        if (!frames_.empty() && !frames_.back().object) {
            ++frames_.back().index;
        }
    }
    std::vector<Frame> frames_;
};

std::optional<LayoutFile> parseLayoutOrThrow(std::string_view text, std::string_view fileName,
                                             std::string& error) {
    Json doc;
    // Declared outside the try block so that the handler can still ask it where the parser
    // stopped.
    JsonPlace place;
    try {
        doc = Json::parse(text, [&place](int, Json::parse_event_t event, Json& parsed) {
            return place.on(event, parsed);
        });
    } catch (const Json::out_of_range& e) {
        error = std::string(fileName) + ": " + place.where() + ": holds a number out of range (" +
                e.what() + ")";
        return std::nullopt;
    } catch (const Json::parse_error& e) {
        error = std::string(fileName) + ": malformed JSON: " + e.what();
        return std::nullopt;
    }
    Reader reader(fileName, error);
    if (!doc.is_object()) {
        reader.fail("(file)", "the file must hold one JSON object");
        return std::nullopt;
    }
    LayoutFile out;
    std::optional<std::string> layout;
    reader.text(doc, "layout", "(file)", layout);
    out.layout = layout.value_or("");
    reader.numbers<2>(doc, "designSize", "(file)", out.designSize);
    auto root = doc.find("root");
    if (!reader.failed() && root == doc.end()) {
        reader.fail("(file)", "missing \"root\"");
    }
    // This return must come before `root` is dereferenced below, as it may be the end iterator.
    if (reader.failed()) {
        return std::nullopt;
    }
    std::string rootPath = "root";
    // The root takes its own name as the start of every path, as a child does for its segment, and
    // "root" when it has none.
    if (root->is_object()) {
        auto n = root->find("name");
        if (n != root->end() && n->is_string() && !n->get<std::string>().empty()) {
            rootPath = n->get<std::string>();
        }
    }
    out.root = reader.node(*root, rootPath, 0);
    if (reader.failed()) {
        return std::nullopt;
    }
    return out;
}

}  // namespace

// `error` is not written on success, so the returned optional, not the text, tells whether the
// file was read.
std::optional<LayoutFile> parseLayout(std::string_view text, std::string_view fileName,
                                      std::string& error) {
    // Every fault the JSON library can raise stops here, as a message naming file and node.
    try {
        return parseLayoutOrThrow(text, fileName, error);
    } catch (const Json::exception& e) {
        error = std::string(fileName) + ": " + e.what();
        return std::nullopt;
    }
}

}  // namespace engine::layout
