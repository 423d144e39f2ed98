// Font alias table: requested names to shipped files, and what happens to unknown names.
#include <gtest/gtest.h>

#include "engine/base/FileSource.h"
#include "platform/localization/FontAliases.h"

namespace {

constexpr const char* kTable = R"({
  "default": "fonts/Body.ttf",
  "aliases": {"Noteworthy-Bold.ttf": "fonts/Body.ttf", "Montserrat-Bold.ttf": "fonts/Title.ttf",
              "Gone.ttf": "fonts/Missing.ttf", "Broken.ttf": 7}
})";

class FontAliasesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        files.add("fonts/Body.ttf", "b");
        files.add("fonts/Title.ttf", "t");
        files.add("fonts/Extra.ttf", "e");
        files.add("fonts/fonts.json", kTable);
    }
    engine::MemoryFileSource files;
};

TEST_F(FontAliasesTest, ResolvesRequestedNames) {
    const platform::FontAliases aliases = platform::FontAliases::load(files);
    struct Case {
        const char* requested;
        const char* path;
    };
    const Case cases[] = {
        {"Noteworthy-Bold.ttf", "fonts/Body.ttf"},
        {"Montserrat-Bold.ttf", "fonts/Title.ttf"},
        {"Extra.ttf", "fonts/Extra.ttf"},        // a shipped file by its own name
        {"fonts/Title.ttf", "fonts/Title.ttf"},  // already a resource path
        {"Arial.ttf", "fonts/Body.ttf"},         // unknown: the default
        {"Gone.ttf", "fonts/Body.ttf"},          // alias to a missing file: the default
        {"Broken.ttf", "fonts/Body.ttf"},        // alias that is not a text: ignored
        {"", "fonts/Body.ttf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(aliases.resolve(c.requested, files), c.path) << c.requested;
    }
}

TEST_F(FontAliasesTest, WithoutAUsableTableNamesAreUsedAsTheyAre) {
    struct Case {
        const char* name;
        const char* table;  // nullptr: no table file
    };
    const Case cases[] = {
        {"absent", nullptr}, {"malformed", "{\"aliases\": "}, {"not an object", "[1, 2]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::MemoryFileSource plain;
        plain.add("fonts/Body.ttf", "b");
        if (c.table != nullptr) {
            plain.add("fonts/fonts.json", c.table);
        }
        const platform::FontAliases aliases = platform::FontAliases::load(plain);
        EXPECT_EQ(aliases.resolve("Body.ttf", plain), "fonts/Body.ttf");
        EXPECT_EQ(aliases.resolve("Noteworthy-Bold.ttf", plain), "");
    }
}

}  // namespace
