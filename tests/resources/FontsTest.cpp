// The shipped fonts: every name the game asks for resolves to a font that loads, has every
// character of the six languages, and draws digits with one width.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "LanguageFiles.h"
#include "platform/localization/FontAliases.h"

namespace {

// The font names used by the screens and layouts.
const char* const kRequestedFonts[] = {"Noteworthy-Bold.ttf", "Montserrat-Bold.ttf", "Arial.ttf"};

class FontsTest : public ::testing::TestWithParam<const char*> {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }

    void SetUp() override {
        const engine::FileUtils files = restest::gameFiles();
        const platform::FontAliases aliases = platform::FontAliases::load(files);
        ASSERT_EQ(aliases.aliases().count(GetParam()), 1u) << "no alias for " << GetParam();
        const std::string resource = aliases.resolve(GetParam(), files);
        ASSERT_FALSE(resource.empty());
        path = files.fullPathForFilename(resource);
        font = TTF_OpenFont(path.c_str(), 24);
        ASSERT_NE(font, nullptr) << path << ": " << TTF_GetError();
    }
    void TearDown() override {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }

    std::string path;
    TTF_Font* font = nullptr;
};

TEST_P(FontsTest, HasEveryCharacterOfEveryLanguageFile) {
    const engine::FileUtils files = restest::gameFiles();
    std::set<char32_t> used;
    for (const char* file : restest::kLanguageFiles) {
        for (const auto& [key, value] : files.getValueMapFromFile(file)) {
            for (char32_t c : restest::decodeUtf8(value.asString())) {
                used.insert(c);
            }
        }
    }
    // The language screen's own titles are not in the files.
    for (char32_t c : restest::decodeUtf8("English Français Deutsch Español Italiano Português")) {
        used.insert(c);
    }
    ASSERT_GT(used.size(), 60u);
    for (char32_t c : used) {
        if (c < 0x20) {
            continue;  // line breaks are layout, not glyphs
        }
        EXPECT_NE(TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)), 0)
            << path << " lacks U+" << std::hex << static_cast<unsigned>(c);
    }
}

TEST_P(FontsTest, DigitsHaveOneWidth) {
    int first = -1;
    for (char32_t d = U'0'; d <= U'9'; ++d) {
        int advance = 0;
        ASSERT_EQ(TTF_GlyphMetrics32(font, static_cast<Uint32>(d), nullptr, nullptr, nullptr,
                                     nullptr, &advance),
                  0);
        if (first < 0) {
            first = advance;
        }
        EXPECT_EQ(advance, first) << "digit " << static_cast<char>(d) << " in " << path;
    }
}

INSTANTIATE_TEST_SUITE_P(RequestedNames, FontsTest, ::testing::ValuesIn(kRequestedFonts));

TEST(FontFiles, RequestedNamesAreAlsoPresentAsFiles) {
    // For code that opens "fonts/<requested name>" without the alias table.
    const engine::FileUtils files = restest::gameFiles();
    for (const char* name : kRequestedFonts) {
        EXPECT_TRUE(files.isFileExist(std::string("fonts/") + name)) << name;
    }
    EXPECT_TRUE(files.isFileExist("fonts/LICENSE-OpenSans-Apache-2.0.txt"));
}

}  // namespace
