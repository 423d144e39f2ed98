// The plist dictionary reader and its value type.
#include "engine/files/Plist.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::PlistValue;
using engine::readPlistDictionary;
using engine::ValueMap;
using engine::ValueVector;
using Type = PlistValue::Type;

// Checks readPlistDictionary and the conversions of PlistValue. This helper wraps entries in a
// header and one top-level dictionary, so that a case states only what it is about. Two kinds of
// trouble are told apart: a broken document gives an empty map and a message with the position,
// while a single bad entry is dropped with a note on stderr and the others survive. The last test
// covers what a value answers when asked for another type.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>" +
           body + "</dict></plist>\n";
}

TEST(Plist, ReadsEveryValueKind) {
    struct Case {
        const char* element;
        PlistValue expected;
    };
    // The bytes C3 A0 are "à" in UTF-8 and must come through unchanged. Both spellings of an empty
    // string give "", and a date is kept as its text.
    const Case cases[] = {
        {"<string>Bonjour \xC3\xA0 tous</string>", PlistValue("Bonjour \xC3\xA0 tous")},
        {"<string></string>", PlistValue("")},
        {"<string/>", PlistValue("")},
        {"<string>a &amp; &lt;b&gt;</string>", PlistValue("a & <b>")},
        {"<integer>42</integer>", PlistValue(42)},
        {"<integer>-7</integer>", PlistValue(-7)},
        {"<integer>4000000000</integer>",
         PlistValue(4000000000.0)},  // beyond int: kept as a number
        {"<real>0.5</real>", PlistValue(0.5)},
        {"<real>-1e3</real>", PlistValue(-1000.0)},
        {"<true/>", PlistValue(true)},
        {"<false/>", PlistValue(false)},
        {"<date>2026-12-23T00:00:00Z</date>", PlistValue("2026-12-23T00:00:00Z")},
        {"<array/>", PlistValue(ValueVector{})},
        {"<dict/>", PlistValue(ValueMap{})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        std::string error;
        ValueMap map =
            readPlistDictionary(plist(std::string("<key>k</key>") + c.element), "t", &error);
        EXPECT_EQ(error, "");
        // Asserted first because at() throws on a missing key, which would hide which element
        // failed.
        ASSERT_EQ(map.count("k"), 1u);
        EXPECT_EQ(map.at("k"), c.expected);
    }
}

// The shape of a sprite-sheet atlas: dictionaries in dictionaries, arrays of mixed values.
TEST(Plist, ReadsNestedContainers) {
    ValueMap map = readPlistDictionary(plist(R"(
        <key>frames</key>
        <dict>
            <key>btnOk.png</key>
            <dict>
                <key>frame</key><string>{{2,4},{64,32}}</string>
                <key>rotated</key><false/>
            </dict>
            <key>cell.png</key>
            <dict><key>frame</key><string>{{70,4},{48,48}}</string></dict>
        </dict>
        <key>list</key>
        <array><integer>1</integer><string>two</string><array><real>3.5</real></array></array>
        <key>metadata</key>
        <dict><key>format</key><integer>2</integer><key>textureFileName</key><string>ui.png</string></dict>)"));
    const ValueMap& frames = map["frames"].asValueMap();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames.at("btnOk.png").asValueMap().at("frame").asString(), "{{2,4},{64,32}}");
    EXPECT_EQ(frames.at("btnOk.png").asValueMap().at("rotated"), PlistValue(false));
    const ValueVector& list = map["list"].asValueVector();
    // The size is asserted before the elements are read, as list[2] would be out of range in a
    // shorter list.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], PlistValue(1));
    EXPECT_EQ(list[1], PlistValue("two"));
    EXPECT_EQ(list[2].asValueVector().at(0).asDouble(), 3.5);
    EXPECT_EQ(map["metadata"].asValueMap().at("textureFileName").asString(), "ui.png");

    // Copies are deep: changing the copy leaves the original alone.
    PlistValue copy = map["metadata"];
    // The dictionary is changed in a map of its own and then put back into copy as a new value, so
    // copy says 3 while the original must still say 2.
    ValueMap changed = copy.asValueMap();
    changed["format"] = PlistValue(3);
    copy = PlistValue(changed);
    EXPECT_EQ(map["metadata"].asValueMap().at("format"), PlistValue(2));
}

TEST(Plist, MalformedDocumentGivesEmptyMapAndSaysWhere) {
    struct Case {
        const char* name;
        std::string text;
        const char* where;  // expected in the message
    };
    const Case cases[] = {
        {"unclosed element", "<plist><dict><key>a</key><string>x</dict></plist>", "line 1"},
        {"error on line 3", "<plist>\n<dict>\n<key>a</key><string>x</strin>\n</dict></plist>",
         "line 3"},
        {"not XML at all", "\x01\x02garbage", "byte"},
        {"empty text", "", "byte 0"},
        {"array at the top", "<plist><array><string>x</string></array></plist>",
         "no top-level <dict>"},
        {"cut short", plist("<key>a</key><string>x</string>").substr(0, 150), "byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        testing::internal::CaptureStderr();
        // The name serves only for messages; the text is passed in and no file is read.
        ValueMap map = readPlistDictionary(c.text, "french.plist", &error);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(map.empty());
        EXPECT_NE(error.find("french.plist"), std::string::npos) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        // The message handed to the caller must also appear on stderr, word for word.
        EXPECT_NE(err.find(error), std::string::npos) << err;
    }
}

TEST(Plist, UnreadableEntriesAreSkippedAndTheRestKept) {
    testing::internal::CaptureStderr();
    // Each bad entry has good ones around it, to show that the reader finds its place again: a key
    // followed by another key, a value without a key, a word as integer and an unknown element.
    // For a repeated key the last value wins.
    ValueMap map =
        readPlistDictionary(plist("<key>good1</key><string>a</string>"
                                  "<key>noValue</key>"
                                  "<key>good2</key><integer>2</integer>"
                                  "<string>value without key</string>"
                                  "<key>badInt</key><integer>twelve</integer>"
                                  "<key>unknown</key><colour>red</colour>"
                                  "<key>dup</key><string>first</string>"
                                  "<key>dup</key><string>last</string>"
                                  "<key>good3</key><true/>"));
    std::string err = testing::internal::GetCapturedStderr();
    // The whole map is compared, so a skipped entry may not remain as an empty value either.
    EXPECT_EQ(map, (ValueMap{{"good1", PlistValue("a")},
                             {"good2", PlistValue(2)},
                             {"dup", PlistValue("last")},
                             {"good3", PlistValue(true)}}));
    EXPECT_NE(err.find("noValue"), std::string::npos) << err;
    EXPECT_NE(err.find("badInt"), std::string::npos) << err;
    EXPECT_NE(err.find("colour"), std::string::npos) << err;
}

TEST(Plist, HostileNestingDoesNotExhaustTheStack) {
    // 5000 arrays inside each other, well-formed, so only the depth is unusual. A reader that
    // recursed without limit could run out of stack here.
    std::string deep;
    for (int i = 0; i < 5000; ++i) {
        deep += "<array>";
    }
    for (int i = 0; i < 5000; ++i) {
        deep += "</array>";
    }
    testing::internal::CaptureStderr();
    ValueMap map = readPlistDictionary(plist("<key>deep</key>" + deep + "<key>ok</key><true/>"));
    testing::internal::GetCapturedStderr();
    // The entry after the deep one must still be read. What becomes of "deep" itself is left open.
    EXPECT_EQ(map.at("ok"), PlistValue(true));
}

TEST(PlistValue, ConversionsAnswerWhatAnAuthorMeant) {
    // One value and the four answers expected from it; none of the conversions may change the
    // value or fail.
    struct Case {
        PlistValue value;
        bool asBool;
        int asInt;
        double asDouble;
        std::string asString;
    };
    // 2.75 is cut to 2, not rounded, and 1e20 is held at the largest int, 2147483647. Text is read
    // as a number if it is one, blanks around it allowed, while asString returns it with the
    // blanks. "yes" is true although its number is 0, whereas "abc" is false. An array answers
    // false, 0 and "".
    const Case cases[] = {
        {PlistValue(), false, 0, 0.0, ""},
        {PlistValue(true), true, 1, 1.0, "true"},
        {PlistValue(0), false, 0, 0.0, "0"},
        {PlistValue(-12), true, -12, -12.0, "-12"},
        {PlistValue(2.75), true, 2, 2.75, "2.75"},
        {PlistValue(1e20), true, 2147483647, 1e20, "1e+20"},
        {PlistValue("17"), true, 17, 17.0, "17"},
        {PlistValue(" 3.5 "), true, 3, 3.5, " 3.5 "},
        {PlistValue("yes"), true, 0, 0.0, "yes"},
        {PlistValue("abc"), false, 0, 0.0, "abc"},
        {PlistValue(ValueVector{PlistValue(1)}), false, 0, 0.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
    // Asking for a container of the wrong kind gives an empty one, so callers can loop over the
    // result without checking the type first.
    EXPECT_TRUE(PlistValue("x").asValueMap().empty());
    EXPECT_TRUE(PlistValue(3).asValueVector().empty());
}

}  // namespace
