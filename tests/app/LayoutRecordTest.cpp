// Layout files read into node records: field types, defaults, and faults naming the node.
#include "engine/layout/LayoutRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace engine::layout;

// A ".csb" ending is swapped for ".json", a ".json" ending is kept, and the folder is added only
// when it is not already there. Just the last extension counts: "Rank.Info.csb" keeps its inner
// dot and becomes "layouts/Rank.Info.json".
TEST(LayoutPath, IdentifierMapsToTheJsonFile) {
    struct Case {
        const char* id;
        const char* path;
    } cases[] = {
        {"GameplayScene.csb", "layouts/GameplayScene.json"},
        {"EntryScene", "layouts/EntryScene.json"},
        {"EntryScene.json", "layouts/EntryScene.json"},
        {"layouts/EntryScene.json", "layouts/EntryScene.json"},
        {"Rank.Info.csb", "layouts/Rank.Info.json"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layoutPathFor(c.id), c.path) << c.id;
    }
}

// The "unknown" key in the button is there on purpose: a key the parser does not know must be
// passed over without failing the file.
TEST(LayoutParse, ReadsEveryFieldOfANode) {
    std::string error;
    auto file = parseLayout(R"({
      "layout": "Demo.csb", "designSize": [480, 800],
      "root": {"class": "DemoReader", "name": "demo", "children": [
        {"class": "Button", "name": "btnPlay", "tag": 7, "position": [240, 400], "size": [100, 50],
         "anchor": [0, 1], "scale": [2, 0.5], "rotation": 90, "z": -3, "visible": false,
         "color": [1, 2, 3], "opacity": 128, "picture": {"frame": "btnPlay.png"},
         "pressed": {"file": "p.png"}, "disabled": {"frame": "d.png"}, "insets": [1, 2, 3, 4],
         "text": "Play", "font": "Noteworthy-Bold.ttf", "fontSize": 24, "textColor": [9, 8, 7],
         "hAlign": "right", "vAlign": "top", "callback": {"name": "onClick", "kind": "Click"},
         "layoutType": "vertical", "margin": [5, 6, 7, 8], "itemMargin": 4, "unknown": {"x": 1}},
        {"class": "Node"}
      ]}})",
                            "layouts/Demo.json", error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->layout, "Demo.csb");
    EXPECT_EQ(file->root.className, "DemoReader");
    // Fatal on purpose, because the lines below index both children.
    ASSERT_EQ(file->root.children.size(), 2u);
    const NodeRecord& b = file->root.children[0];
    EXPECT_EQ(b.path, "demo/btnPlay");
    // The second child has no name, so its path uses its index. Counting starts at zero and
    // includes named siblings, hence "#1" after btnPlay.
    EXPECT_EQ(file->root.children[1].path, "demo/#1");
    EXPECT_EQ(b.tag, 7);
    EXPECT_EQ(b.position, (std::array<float, 2>{240, 400}));
    EXPECT_EQ(b.anchor, (std::array<float, 2>{0, 1}));
    EXPECT_EQ(b.scale, (std::array<float, 2>{2, 0.5f}));
    EXPECT_EQ(b.z, -3);
    // An absent value would not equal false, so this passes only if the key was really read.
    EXPECT_EQ(b.visible, false);
    EXPECT_EQ(b.color, (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(b.opacity, 128);
    // Guards the dereferences below. The button mixes both sources, a frame for "picture" and a
    // file for "pressed", so each must keep its own.
    ASSERT_TRUE(b.picture && b.pressed && b.disabled);
    EXPECT_EQ(b.picture->source, Picture::Source::Frame);
    EXPECT_EQ(b.pressed->source, Picture::Source::File);
    EXPECT_EQ(b.pressed->name, "p.png");
    // The layout gives three numbers, [9, 8, 7], and the parser adds a full alpha of 255. The
    // loader test covers the form with four.
    EXPECT_EQ(b.textColor, (std::array<int, 4>{9, 8, 7, 255}));
    EXPECT_EQ(b.hAlign, HAlign::Right);
    EXPECT_EQ(b.vAlign, VAlign::Top);
    ASSERT_TRUE(b.callback);
    EXPECT_EQ(b.callback->name, "onClick");
    EXPECT_EQ(b.layoutType, LayoutType::Vertical);
    EXPECT_EQ(b.margin, (std::array<float, 4>{5, 6, 7, 8}));
    EXPECT_EQ(b.itemMargin, 4);
    // Absent fields stay absent so the node keeps its own defaults.
    const NodeRecord& n = file->root.children[1];
    // Checks presence, not values: any default filled in by the parser would make this fail.
    EXPECT_FALSE(n.position || n.anchor || n.visible || n.picture || n.callback);
}

// Numbers are refused in stages. 300 is too large for an opacity, 3.5 is not whole, and 1e300 fits
// a double but not the float a position holds. 1e400 does not even fit a double, yet the message
// must still name the node and the field. 18446744073709551615 is the largest unsigned 64-bit
// value, so reading it into a signed type without a check would wrap to -1.
TEST(LayoutParse, FaultsNameTheFileAndTheNode) {
    struct Case {
        const char* text;
        const char* expected;  // part of the message
    } cases[] = {
        {R"({"root": {"class": "Node", "children": [{"class": "Node", "name": "a",)",
         "layouts/T.json: malformed JSON"},
        {R"([1, 2])", "layouts/T.json: (file): the file must hold one JSON object"},
        {R"({"layout": "T.csb"})", "(file): missing \"root\""},
        {R"({"root": {"name": "r"}})", "r: missing \"class\""},
        {R"({"root": {"class": "Node", "name": "r", "children": [{"class": "Sprite", "name": "s",
             "position": [1]}]}})",
         "layouts/T.json: r/s: \"position\" must be an array of 2 numbers"},
        {R"({"root": {"class": "Node", "children": [{"class": "Node"}, {"class": "Label",
             "fontSize": "big"}]}})",
         "root/#1: \"fontSize\" must be a number"},
        {R"({"root": {"class": "Node", "opacity": 300}})", "root: \"opacity\" must be a whole"},
        {R"({"root": {"class": "Node", "color": [1, 2, 3.5]}})", "\"color\" values must be whole"},
        {R"({"root": {"class": "Node", "visible": 1}})", "\"visible\" must be true or false"},
        {R"({"root": {"class": "Sprite", "picture": {"frame": "a.png", "file": "b.png"}}})",
         "exactly one non-empty"},
        {R"({"root": {"class": "Sprite", "picture": "a.png"}})", "\"picture\" must be"},
        {R"({"root": {"class": "Label", "hAlign": "middle"}})",
         "\"hAlign\" is \"middle\"; expected one of left, center, right"},
        {R"({"root": {"class": "Button", "callback": {"name": "onClick", "kind": "Tap"}}})",
         "\"kind\" is \"Tap\""},
        {R"({"root": {"class": "Button", "callback": {"kind": "Click"}}})",
         "\"callback\" needs a \"name\""},
        {R"({"root": {"class": "Node", "children": {"class": "Node"}}})",
         "\"children\" must be an array"},
        {R"({"root": {"class": "Node", "children": [3]}})",
         "root/#0: a node must be a JSON object"},
        {R"({"root": {"class": "Label", "font": ""}})", "\"font\" must not be empty"},
        {R"({"root": {"class": "Node", "position": [1e300, 0]}})", "out of range"},
        {R"({"root": {"class": "Node", "rotation": -1e40}})", "\"rotation\" is out of range"},
        // Beyond double's range: the JSON library itself refuses these while parsing.
        {R"({"root": 1e400})", "layouts/T.json: root: \"root\": holds a number out of range"},
        {R"({"root": {"class": "Node", "name": "r", "children": [{"class": "Node"},
             {"class": "Sprite", "name": "s", "position": [1, -1e999]}]}})",
         "layouts/T.json: r/s: \"position\": holds a number out of range"},
        {R"({"root": {"class": "Node", "tag": 18446744073709551615}})", "\"tag\" must be a whole"},
        {R"({"root": {"class": "Node", "opacity": 18446744073709551615}})", "\"opacity\" must be"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the previous one cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(parseLayout(c.text, "layouts/T.json", error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "message: " << error << "\nexpected: " << c.expected;
    }
}

// Each level adds one object and one array, and the closing loop ends exactly as many. The text is
// therefore well-formed JSON, and depth is the only ground for refusing it. Without a limit, input
// could drive a recursive reader as deep as it liked.
TEST(LayoutParse, DeepNestingIsRefusedNotOverflowed) {
    std::string text = R"({"root": )";
    for (int i = 0; i < 200; ++i) {
        text += R"({"class": "Node", "children": [)";
    }
    for (int i = 0; i < 200; ++i) {
        text += "]}";
    }
    // Closes the outer object that holds "root".
    text += "}";
    std::string error;
    EXPECT_FALSE(parseLayout(text, "layouts/Deep.json", error));
    // Tells the depth limit apart from a plain syntax error, which would also make the parse fail.
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
}

}  // namespace

namespace {

// Every cut and every changed byte of a real layout is either read or refused with a
// message naming the file; nothing crashes (the sanitizers watch the reads).
TEST(LayoutParse, DamagedFilesAreRefusedWithAMessage) {
    // Kept small because the loops below parse it once per cut and six times per byte. The "é"
    // takes two bytes in UTF-8, so one of the cuts falls inside a character.
    const std::string good = R"({"layout": "D.csb", "root": {"class": "DemoReader", "name": "d",
      "children": [{"class": "Button", "name": "b", "position": [1, 2], "picture": {"frame": "x.png"},
      "callback": {"name": "onClick", "kind": "Click"}, "textColor": [1, 2, 3],
      "children": [{"class": "Label", "text": "é", "hAlign": "left"}]}]}})";
    std::string error;
    // The undamaged text has to parse first; otherwise the refusals below would say nothing about
    // the damage.
    ASSERT_TRUE(engine::layout::parseLayout(good, "layouts/D.json", error)) << error;
    // Accepting a damaged text is fine, since some changes leave a valid file: [1, 2] with its
    // first digit replaced becomes [9, 2]. Only a refusal is held to a rule, that its message
    // begins with the file.
    auto check = [](const std::string& text) {
        std::string message;
        if (!engine::layout::parseLayout(text, "layouts/D.json", message)) {
            // With a start position of 0, `rfind` can match only at the very beginning, which
            // makes this a prefix test.
            EXPECT_EQ(message.rfind("layouts/D.json: ", 0), 0u) << message;
        }
    };
    // Starts at length 0, so the empty text is tried as well, and stops one byte short of the
    // whole, which was parsed above.
    for (std::size_t n = 0; n < good.size(); ++n) {
        check(good.substr(0, n));
    }
    for (std::size_t i = 0; i < good.size(); ++i) {
        // The set breaks different things: a quote ends or opens a string, the brackets upset the
        // nesting, and 0xff never occurs in valid UTF-8. The digit often leaves the JSON
        // well-formed, so it reaches the checks on values and names.
        for (char c : {'\0', '"', '{', ']', '9', '\xff'}) {
            // Copied anew each time so that damage does not add up; at most one byte differs from
            // the good text.
            std::string damaged = good;
            damaged[i] = c;
            check(damaged);
        }
    }
}

}  // namespace

namespace {

// The layouts the game ships are well-formed (readers, pictures and fonts are checked when
// their screens load them).
TEST(LayoutParse, EveryShippedLayoutReads) {
    namespace fs = std::filesystem;
    // Built from the source root, so the shipped files are read in place. If the folder is
    // missing, the iterator throws and the test fails.
    fs::path dir = fs::path(SUDOKU_SOURCE_ROOT) / "res" / "layouts";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        ++files;
        // Binary mode keeps the bytes as they are on disk, with no line-ending conversion on
        // platforms that do it.
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        auto layout =
            engine::layout::parseLayout(text, "layouts/" + entry.path().filename().string(), error);
        // Not fatal, so a single run reports every bad layout. The `if` below then protects the
        // dereference.
        EXPECT_TRUE(layout) << error;
        if (layout) {
            // Ties the two names together: a layout that calls itself "Rank.Info.csb" has to be
            // stored as layouts/Rank.Info.json. A file copied without changing its "layout" value
            // is caught here.
            EXPECT_EQ(engine::layout::layoutPathFor(layout->layout),
                      "layouts/" + entry.path().filename().string())
                << "the identifier in the file names the file";
        }
    }
    // An empty folder would skip every check above and pass, so at least one layout must have been
    // seen.
    EXPECT_GT(files, 0);
}

}  // namespace
