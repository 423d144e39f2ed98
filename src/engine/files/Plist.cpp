// Plist values and the pugixml-based dictionary reader.
#include "engine/files/Plist.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <pugixml.hpp>

namespace engine {

// Holds plist values and builds them from XML text. readPlistDictionary lets pugixml parse the
// text, then a Reader walks the tree, with value and dict calling each other for nested
// containers. An entry that cannot be read is reported on stderr and left out, while malformed XML
// or a missing top-level dictionary gives an empty map. Arrays and dictionaries sit behind owning
// pointers inside the value, so copying a value copies everything below it. The as... getters
// never fail: a type that does not fit gives false, zero, an empty string or an empty container.
PlistValue::PlistValue(ValueVector v) : data_(std::make_unique<ValueVector>(std::move(v))) {}
PlistValue::PlistValue(ValueMap v) : data_(std::make_unique<ValueMap>(std::move(v))) {}
PlistValue::~PlistValue() = default;

PlistValue::PlistValue(const PlistValue& other) {
    *this = other;
}

PlistValue& PlistValue::operator=(const PlistValue& other) {
    if (this == &other) {
        return *this;
    }
    std::visit(
        [this](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The boxes are unique pointers and cannot be copied, so their contents are copied
            // into new ones. The if constexpr is needed because the plain assignment below would
            // not compile for them.
            if constexpr (std::is_same_v<T, VectorBox>) {
                data_ = std::make_unique<ValueVector>(*v);
            } else if constexpr (std::is_same_v<T, MapBox>) {
                data_ = std::make_unique<ValueMap>(*v);
            } else {
                data_ = v;
            }
        },
        other.data_);
    return *this;
}

namespace {

std::string_view trim(std::string_view s) {
    // std::isspace is undefined for negative values, which a plain char can hold for bytes above
    // 127; hence the cast.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Accepts a whole number only: " +42 " gives 42, while "42px", an empty text or a number too big
// for long long gives nullopt. std::from_chars takes neither blanks nor a leading plus, so both
// are removed first.
std::optional<long long> parseInteger(std::string_view s) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
    }
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return v;
}

std::optional<double> parseReal(std::string_view s) {
    // std::strtod needs a terminated string, which a view does not promise, so the text is copied.
    std::string text(trim(s));
    if (text.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // The whole text must be used up, and the result must be finite: "1.5x", "nan" and "1e999" are
    // all refused.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

// Converting a double outside the int range is undefined, so the value is limited first: 3e9
// becomes 2147483647. The fraction is dropped toward zero, so -2.9 gives -2.
int clampToInt(double d) {
    if (std::isnan(d)) {
        return 0;
    }
    d = std::clamp(d, static_cast<double>(std::numeric_limits<int>::min()),
                   static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<int>(d);
}

// The container getters return references, so they need empty objects that outlive the call when
// the value has another type.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

}  // namespace

bool PlistValue::asBool() const {
    switch (getType()) {
        case Type::Bool:
            return std::get<bool>(data_);
        case Type::Integer:
            return std::get<int>(data_) != 0;
        case Type::Double:
            return std::get<double>(data_) != 0.0;
        case Type::String: {
            std::string s(trim(std::get<std::string>(data_)));
            std::transform(s.begin(), s.end(), s.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (s == "true" || s == "yes") {
                return true;
            }
            // Any other text is true only if it reads as a non-zero number: "0.5" is true, while
            // "0", "no" and "false" are false.
            auto d = parseReal(s);
            return d && *d != 0.0;
        }
        default:
            return false;
    }
}

int PlistValue::asInt() const {
    switch (getType()) {
        case Type::Bool:
            return std::get<bool>(data_) ? 1 : 0;
        case Type::Integer:
            return std::get<int>(data_);
        case Type::Double:
            return clampToInt(std::get<double>(data_));
        case Type::String: {
            const std::string& s = std::get<std::string>(data_);
            // Whole numbers are tried first, then reals, so "3.7" gives 3. A text too long for
            // long long fails here, reads as a real and ends at the int limit.
            if (auto i = parseInteger(s)) {
                return clampToInt(static_cast<double>(*i));
            }
            if (auto d = parseReal(s)) {
                return clampToInt(*d);
            }
            return 0;
        }
        default:
            return 0;
    }
}

double PlistValue::asDouble() const {
    switch (getType()) {
        case Type::Bool:
            return std::get<bool>(data_) ? 1.0 : 0.0;
        case Type::Integer:
            return std::get<int>(data_);
        case Type::Double:
            return std::get<double>(data_);
        case Type::String:
            return parseReal(std::get<std::string>(data_)).value_or(0.0);
        default:
            return 0.0;
    }
}

std::string PlistValue::asString() const {
    switch (getType()) {
        case Type::Bool:
            return std::get<bool>(data_) ? "true" : "false";
        case Type::Integer:
            return std::to_string(std::get<int>(data_));
        case Type::Double: {
            // The shortest text that reads back as the same number (std::to_chars for
            // doubles is missing from some standard libraries the game builds with).
            double v = std::get<double>(data_);
            std::string best;
            // The loop does not stop at the first text that reads back, because more digits can
            // give a shorter one: 100 is "1e+02" with one or two digits but "100" with three. The
            // test for 17 digits makes sure some text is kept even for a NaN, which equals
            // nothing.
            for (int digits = 1; digits <= 17; ++digits) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.*g", digits, v);
                std::string text(buf);
                if ((std::strtod(buf, nullptr) == v || digits == 17) &&
                    (best.empty() || text.size() < best.size())) {
                    best = std::move(text);
                }
            }
            return best;
        }
        case Type::String:
            return std::get<std::string>(data_);
        default:
            return {};
    }
}

const ValueVector& PlistValue::asValueVector() const {
    if (const VectorBox* v = std::get_if<VectorBox>(&data_)) {
        return **v;
    }
    return kEmptyVector;
}

const ValueMap& PlistValue::asValueMap() const {
    if (const MapBox* m = std::get_if<MapBox>(&data_)) {
        return **m;
    }
    return kEmptyMap;
}

bool PlistValue::operator==(const PlistValue& other) const {
    // Types must match before values are compared, so the integer 1 and the real 1.0 are
    // different, although asDouble gives the same for both.
    if (getType() != other.getType()) {
        return false;
    }
    switch (getType()) {
        case Type::Null:
            return true;
        case Type::Bool:
            return std::get<bool>(data_) == std::get<bool>(other.data_);
        case Type::Integer:
            return std::get<int>(data_) == std::get<int>(other.data_);
        case Type::Double:
            return std::get<double>(data_) == std::get<double>(other.data_);
        case Type::String:
            return std::get<std::string>(data_) == std::get<std::string>(other.data_);
        case Type::Vector:
            return asValueVector() == other.asValueVector();
        case Type::Map:
            return asValueMap() == other.asValueMap();
    }
    return false;
}

// ---- Reader ----

namespace {

struct Position {
    std::ptrdiff_t offset;
    int line;
    int column;
};

Position positionOf(std::string_view text, std::ptrdiff_t offset) {
    // pugixml gives -1 when it has no offset for a node; that is reported as the start of the
    // text.
    offset = std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size()));
    Position p{offset, 1, 1};
    for (std::ptrdiff_t i = 0; i < offset; ++i) {
        if (text[static_cast<std::size_t>(i)] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

// Converts pugixml elements to values and words the messages about them. It keeps only views of
// the text and the source name, so both must outlive it.
class Reader {
  public:
    Reader(std::string_view text, std::string_view source) : text_(text), source_(source) {}

    std::string where(const pugi::xml_node& node) const { return where(node.offset_debug()); }
    std::string where(std::ptrdiff_t offset) const {
        Position p = positionOf(text_, offset);
        return std::string(source_) + ": at byte " + std::to_string(p.offset) + " (line " +
               std::to_string(p.line) + ", column " + std::to_string(p.column) + ")";
    }
    void warn(const pugi::xml_node& node, const std::string& what) const {
        std::cerr << "plist " << where(node) << ": " << what << '\n';
    }

    // nullopt when the element is not a plist value; the caller reports and skips it.
    std::optional<PlistValue> value(const pugi::xml_node& node, int depth) const {
        std::string_view name = node.name();
        // The top dictionary has depth 0 and each container adds one, so a value at depth 64 is
        // still read and one at 65 is refused.
        if (depth > kMaxDepth) {
            warn(node, "nesting deeper than " + std::to_string(kMaxDepth) + " levels");
            return std::nullopt;
        }
        // Dates and data are kept as the text in the file; the base64 of a data element is not
        // decoded.
        if (name == "string" || name == "date" || name == "data") {
            return PlistValue(std::string(node.child_value()));
        }
        if (name == "true") {
            return PlistValue(true);
        }
        if (name == "false") {
            return PlistValue(false);
        }
        if (name == "integer") {
            auto i = parseInteger(node.child_value());
            if (!i) {
                warn(node, "not an integer: \"" + std::string(node.child_value()) + "\"");
                return std::nullopt;
            }
            // A number that does not fit an int is kept as a double rather than cut: 3000000000
            // stays exact for asDouble, while asInt gives 2147483647.
            if (*i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max()) {
                return PlistValue(static_cast<double>(*i));
            }
            return PlistValue(static_cast<int>(*i));
        }
        if (name == "real") {
            auto d = parseReal(node.child_value());
            if (!d) {
                warn(node, "not a number: \"" + std::string(node.child_value()) + "\"");
                return std::nullopt;
            }
            return PlistValue(*d);
        }
        if (name == "array") {
            ValueVector items;
            for (pugi::xml_node child : node.children()) {
                // Text between the elements is also a child node and is not an item.
                if (child.type() != pugi::node_element) {
                    continue;
                }
                // A skipped item leaves no gap, so the items after it move down one index.
                if (auto v = value(child, depth + 1)) {
                    items.push_back(std::move(*v));
                } else {
                    warn(child, "array item <" + std::string(child.name()) + "> skipped");
                }
            }
            return PlistValue(std::move(items));
        }
        if (name == "dict") {
            // The depth is passed unchanged because dict adds one itself for its values.
            return PlistValue(dict(node, depth));
        }
        return std::nullopt;
    }

    // Walks the children as key and value pairs, and gets back in step after a mistake instead of
    // giving up on the dictionary.
    ValueMap dict(const pugi::xml_node& node, int depth) const {
        ValueMap map;
        pugi::xml_node child = nextElement(node.first_child());
        while (child) {
            if (std::string_view(child.name()) != "key") {
                warn(child, "expected <key>, found <" + std::string(child.name()) + ">; skipped");
                child = nextElement(child.next_sibling());
                continue;
            }
            std::string key = child.child_value();
            pugi::xml_node val = nextElement(child.next_sibling());
            if (!val || std::string_view(val.name()) == "key") {
                warn(child, "key \"" + key + "\" has no value; skipped");
                // The element found may be the next key, so the walk resumes at it, not after it:
                // in key a, key b, true, only a is dropped and b becomes true. With no element
                // left the node is null and the loop ends.
                child = val;
                continue;
            }
            if (auto v = value(val, depth + 1)) {
                // When a key occurs twice, its last readable value stays.
                map.insert_or_assign(std::move(key), std::move(*v));
            } else {
                warn(val, "value <" + std::string(val.name()) + "> of key \"" + key +
                              "\" cannot be read; skipped");
            }
            child = nextElement(val.next_sibling());
        }
        return map;
    }

    static pugi::xml_node nextElement(pugi::xml_node n) {
        while (n && n.type() != pugi::node_element) {
            n = n.next_sibling();
        }
        return n;
    }

  private:
    static constexpr int kMaxDepth = 64;  // keeps a hostile file from exhausting the stack
    std::string_view text_;
    std::string_view source_;
};

}  // namespace

// The error text is set only when the whole document fails. Skipped entries go to stderr alone, so
// an empty error beside an empty map means that the dictionary was read but gave no entries.
ValueMap readPlistDictionary(std::string_view text, std::string_view sourceName,
                             std::string* error) {
    if (error) {
        error->clear();
    }
    Reader reader(text, sourceName);
    auto fail = [&](const std::string& message) {
        std::cerr << "plist " << message << '\n';
        if (error) {
            *error = message;
        }
        return ValueMap{};
    };

    pugi::xml_document doc;
    // No DOCTYPE expansion beyond pugixml's own (it never fetches external entities).
    pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        return fail(reader.where(result.offset) + ": malformed XML: " + result.description());
    }
    pugi::xml_node root = Reader::nextElement(doc.first_child());
    // The plist wrapper is optional: a document whose root is the dictionary itself is read the
    // same way.
    if (root && std::string_view(root.name()) == "plist") {
        root = Reader::nextElement(root.first_child());
    }
    if (!root || std::string_view(root.name()) != "dict") {
        // Without a root element there is no node to point at, so the message gives the start of
        // the text.
        return fail((root ? reader.where(root) : reader.where(0)) +
                    ": the document holds no top-level <dict>");
    }
    return reader.dict(root, 0);
}

}  // namespace engine
