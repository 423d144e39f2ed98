// Property-list (XML plist) values and the dictionary reader used for sprite sheets and
// language files.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class PlistValue;
using ValueVector = std::vector<PlistValue>;
using ValueMap = std::map<std::string, PlistValue, std::less<>>;

// One plist value: null, bool, int, double, string, array or dictionary. Copies are deep.
// The as* readers convert where a plist author would expect it (a number written as a
// string, an int read as a double) and answer 0 / false / "" / an empty container
// otherwise, so a wrong type in a data file never crashes a reader.
class PlistValue {
  public:
    enum class Type { Null, Bool, Integer, Double, String, Vector, Map };

    PlistValue() = default;
    PlistValue(bool v) : data_(v) {}
    PlistValue(int v) : data_(v) {}
    PlistValue(double v) : data_(v) {}
    PlistValue(std::string v) : data_(std::move(v)) {}
    PlistValue(std::string_view v) : data_(std::string(v)) {}
    PlistValue(const char* v) : data_(std::string(v ? v : "")) {}
    PlistValue(ValueVector v);
    PlistValue(ValueMap v);

    PlistValue(const PlistValue& other);
    PlistValue(PlistValue&&) noexcept = default;
    PlistValue& operator=(const PlistValue& other);
    PlistValue& operator=(PlistValue&&) noexcept = default;
    ~PlistValue();

    Type getType() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return getType() == Type::Null; }

    bool asBool() const;  // "true"/"yes"/non-zero are true
    int asInt() const;    // doubles are truncated, unparsable strings give 0
    double asDouble() const;
    std::string asString() const;  // numbers and bools as text; containers give ""
    // The container, or an empty one when the value is of another type.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;

    bool operator==(const PlistValue& other) const;

  private:
    // Containers are boxed because PlistValue is incomplete inside its own definition.
    using VectorBox = std::unique_ptr<ValueVector>;
    using MapBox = std::unique_ptr<ValueMap>;
    std::variant<std::monostate, bool, int, double, std::string, VectorBox, MapBox> data_;
};

// Reads the top-level dictionary of a plist document (the root <dict>, inside <plist> or
// alone). Malformed XML, or a document without a dictionary, is reported on stderr with
// `sourceName` and the position (byte offset, line and column) and gives an empty map;
// `error`, when given, receives the same message ("" on success). Inside a well-formed
// document an entry that cannot be read (a key with no value, an unknown element) is
// reported and skipped, and the rest is kept. A repeated key keeps its last value.
// <date> and <data> are kept as their text (the game stores neither kind).
ValueMap readPlistDictionary(std::string_view text, std::string_view sourceName = "plist",
                             std::string* error = nullptr);

}  // namespace engine
