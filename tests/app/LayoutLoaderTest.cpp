// The layout loader over the engine: built nodes, readers, callbacks, and faults that name
// the file and the node instead of crashing.
#include "engine/layout/LayoutLoader.h"

#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ListView.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/files/FileUtils.h"

namespace {

using engine::Node;

// Layouts from memory first, then the game's own resources (fonts, sheets).
class TestFiles final : public engine::FileSource {
  public:
    // Holds the layout text that `load` stores for each test. It is consulted before `game` in all
    // three overrides, so a name present in both resolves to the in-memory copy.
    engine::MemoryFileSource memory;
    // Rooted at the source tree's `res` and `data` folders, so the tests use the real sheets and
    // fonts whatever directory they are started from.
    engine::FileUtils game{{std::filesystem::path(SUDOKU_SOURCE_ROOT) / "res",
                            std::filesystem::path(SUDOKU_SOURCE_ROOT) / "data"}};
    // The test is on the optional, not on the text: an empty file in memory still counts as found
    // and does not fall through to the game's files.
    std::optional<std::string> getStringFromFile(std::string_view n) const override {
        auto t = memory.getStringFromFile(n);
        return t ? t : game.getStringFromFile(n);
    }
    bool isFileExist(std::string_view n) const override {
        return memory.isFileExist(n) || game.isFileExist(n);
    }
    // An empty path is the "not here" answer, so only then are the game's folders asked. Keep the
    // order the same as in `getStringFromFile`, or the path and the contents could come from
    // different sources.
    std::string fullPathForFilename(std::string_view n) const override {
        auto p = memory.fullPathForFilename(n);
        return p.empty() ? game.fullPathForFilename(n) : p;
    }
};

// A screen class whose reader the tests register; it answers the three look-ups.
struct DemoScreen : Node, engine::LayoutCallbackHandler {
    // One entry per callback call, made of the kind and the sending node's name, such as "click
    // btnA". Tests clear it between taps so that each check sees only its own events.
    std::vector<std::string> log;
    // The comparison is exact and case-sensitive, and any other name gets an empty callback. The
    // three look-ups each know a different name, so a logged entry also shows which look-up the
    // layout's "kind" was sent to.
    TouchCallback onLocateTouchCallback(const std::string& n) override {
        if (n != "onTouch") {
            return {};
        }
        // The event type is ignored, so every touch event delivered adds an identical entry, and
        // one tap may log more than one. The lambda captures the screen itself, which therefore
        // has to outlive the buttons holding it; here they are its descendants.
        return [this](Node* s, engine::Widget::TouchEventType) {
            log.push_back("touch " + s->getName());
        };
    }
    ClickCallback onLocateClickCallback(const std::string& n) override {
        if (n != "onClick") {
            return {};
        }
        return [this](Node* s) { log.push_back("click " + s->getName()); };
    }
    EventCallback onLocateEventCallback(const std::string& n) override {
        if (n != "onEvent") {
            return {};
        }
        return [this](Node* s, int) { log.push_back("event " + s->getName()); };
    }
};

// Makes the bare screen object and nothing else. The record is ignored because the loader fills in
// the name, size and children afterwards, which the first test checks on the root.
struct DemoReader : engine::NodeReader {
    // Counts calls to `createNode`, which shows that a layout reached this reader exactly once.
    int made = 0;
    std::unique_ptr<Node> createNode(const engine::layout::NodeRecord&) override {
        ++made;
        return std::make_unique<DemoScreen>();
    }
};

// Gives each test its own director, loader and reader, so a reader removed in one test is still
// registered in the next.
struct LoaderFixture : ::testing::Test {
    // Declared before `files`, so plain member destruction would destroy it last, after the file
    // source it points to. `TearDown` resets it early for that reason.
    std::unique_ptr<engine::Director> director;
    TestFiles files;
    engine::LayoutLoader loader;
    DemoReader reader;

    // The order matters: the file source has to be in place before the sprite sheet is loaded
    // through it. A failed ASSERT here ends the set-up, and googletest then skips the test body
    // but still runs `TearDown`.
    void SetUp() override {
        engine::DirectorOptions o;
        o.headless = true;
        director = std::make_unique<engine::Director>(o);
        ASSERT_TRUE(director->isValid());
        // The director and both of its caches are each handed the same source by raw pointer. The
        // fixture keeps ownership, so `files` must stay alive as long as the director does.
        director->setFileSource(&files);
        director->getSpriteFrameCache()->setFileSource(&files);
        director->getTextureCache()->setFileSource(&files);
        // Nothing is in memory yet, so the sheet comes from the game's own files. Layouts name its
        // frames directly, and a frame that is not loaded is a fault, as the "missing frame" case
        // shows.
        ASSERT_TRUE(director->getSpriteFrameCache()->addSpriteFramesWithFile("Sudoku_Tiles.plist"));
        loader.setFileSource(&files);
        loader.setSpriteFrameCache(director->getSpriteFrameCache());
        loader.setDefaultFont("Noteworthy-Bold.ttf");
        // The string is what a layout's "class" must equal to reach this reader. The factory
        // returns the address of a fixture member, so the object is shared between loads and
        // `made` can be read from the test.
        loader.registReaderObject("DemoReader", [this] { return &reader; });
    }
    // Ends the director, and any scene it still runs, while `files` is alive.
    void TearDown() override { director.reset(); }

    // Stores the text under the path that "Demo.csb" maps to, then loads it by identifier, so the
    // mapping is exercised too. Every call reuses that one name, so repeated loads rely on the new
    // text replacing the old.
    std::unique_ptr<Node> load(const std::string& json) {
        files.memory.add("layouts/Demo.json", json);
        return loader.createNode("Demo.csb");
    }
};

// One layout covers a reader's class, the built-in classes and two levels of nesting. Values
// differ between fields, for example scale 2 and 3, so swapped axes would show.
TEST_F(LoaderFixture, BuildsTheTreeWithItsProperties) {
    auto root = load(R"({"layout": "Demo.csb", "root": {"class": "DemoReader", "name": "demo",
      "size": [480, 800], "children": [
        {"class": "Sprite", "name": "cell", "position": [10, 20], "picture": {"frame": "spr-block.png"},
         "scale": [2, 3], "rotation": 45, "z": 4, "visible": false, "color": [10, 20, 30],
         "opacity": 100, "tag": 9},
        {"class": "Node", "name": "group", "children": [
          {"class": "Label", "name": "lbl", "text": "Hello", "font": "Noteworthy-Bold.ttf",
           "fontSize": 30, "textColor": [1, 2, 3, 4], "size": [200, 40], "hAlign": "center"},
          {"class": "Button", "name": "btnOk", "picture": {"frame": "spr-block.png"},
           "text": "OK", "callback": {"name": "onClick", "kind": "Click"}}
        ]},
        {"class": "ListView", "name": "list", "size": [100, 300], "itemMargin": 6,
         "children": [{"class": "Node", "name": "row1"}, {"class": "Node", "name": "row2"}]}
      ]}})");
    ASSERT_NE(root, nullptr) << loader.getLastError();
    EXPECT_EQ(reader.made, 1);
    EXPECT_NE(dynamic_cast<DemoScreen*>(root.get()), nullptr);
    EXPECT_EQ(root->getName(), "demo");
    EXPECT_EQ(root->getContentSize(), engine::Size(480, 800));

    auto* cell = root->getChildByName<engine::Sprite>("cell");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getPictureName(), "spr-block.png");
    EXPECT_EQ(cell->getPosition(), engine::Vec2(10, 20));
    // The layout gives no anchor, so this is the sprite's own default of the middle. The plain
    // node "group" below keeps (0, 0) instead; the loader must not impose one default on both.
    EXPECT_EQ(cell->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(cell->getScaleX(), 2);
    EXPECT_EQ(cell->getScaleY(), 3);
    EXPECT_EQ(cell->getRotation(), 45);
    EXPECT_EQ(cell->getLocalZOrder(), 4);
    EXPECT_FALSE(cell->isVisible());
    EXPECT_EQ(cell->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(cell->getOpacity(), 100);
    EXPECT_EQ(cell->getTag(), 9);

    Node* group = root->getChildByName("group");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getAnchorPoint(), engine::Vec2(0, 0));
    // Walks down by name, one path step per level, so this also proves the label was attached
    // under "group" and not under the root.
    auto* label = root->findChild<engine::Label>("group/lbl");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Hello");
    EXPECT_EQ(label->getFontSize(), 30);
    EXPECT_EQ(label->getTextColor(), engine::Color4B(1, 2, 3, 4));
    EXPECT_EQ(label->getDimensions(), engine::Size(200, 40));
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    auto* ok = root->findChild<engine::Button>("group/btnOk");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getTitleText(), "OK");

    auto* list = root->getChildByName<engine::ListView>("list");
    ASSERT_NE(list, nullptr);
    // The children must arrive as list items, not merely as child nodes, for the count to be 2.
    EXPECT_EQ(list->getItemCount(), 2u);
    EXPECT_EQ(list->getItemsMargin(), 6);
}

// The buttons are 80 units wide and high and stand at least 200 apart, so a tap at one button's
// position cannot reach another.
TEST_F(LoaderFixture, CallbacksBindThroughTheScreensLookups) {
    auto root = load(R"({"root": {"class": "DemoReader", "name": "demo", "size": [480, 800],
      "children": [
        {"class": "Button", "name": "btnA", "position": [100, 100], "size": [80, 80],
         "picture": {"frame": "spr-block.png"}, "callback": {"name": "onClick", "kind": "Click"}},
        {"class": "Button", "name": "btnB", "position": [300, 100], "size": [80, 80],
         "picture": {"frame": "spr-block.png"}, "callback": {"name": "onclick", "kind": "Click"}},
        {"class": "Button", "name": "btnC", "position": [100, 500], "size": [80, 80],
         "picture": {"frame": "spr-block.png"}, "callback": {"name": "onTouch", "kind": "Touch"}},
        {"class": "Button", "name": "btnD", "position": [300, 500], "size": [80, 80],
         "picture": {"frame": "spr-block.png"}, "callback": {"name": "onEvent", "kind": "Event"}}
      ]}})");
    ASSERT_NE(root, nullptr) << loader.getLastError();
    // Taken before the root is moved away. Moving the unique_ptr hands over ownership without
    // moving the object, so the pointer stays good while the scene lives.
    auto* screen = dynamic_cast<DemoScreen*>(root.get());
    auto scene = engine::Scene::create();
    scene->addChild(std::move(root));
    director->runWithScene(std::move(scene));
    // Runs one frame of a sixtieth of a second with the scene in place before touches are sent.
    director->advance(1.0 / 60);

    // Begins and ends at the same point with no movement between. Each call passes its own touch
    // id, so no tap can be taken for the continuation of an earlier one.
    auto tap = [&](int id, engine::Vec2 p) {
        director->handleTouchBegan(id, p);
        director->handleTouchEnded(id, p);
    };
    tap(1, {100, 100});
    tap(2, {300, 100});  // "onclick" is not a name the screen answers: no handler
    // Compares the whole log, so it proves both that btnA clicked exactly once and that btnB added
    // nothing.
    EXPECT_EQ(screen->log, (std::vector<std::string>{"click btnA"}));
    screen->log.clear();
    tap(3, {100, 500});
    // Stops the test before `front()` is called on an empty vector, which would be undefined. Only
    // the first entry is compared, since one tap may log several touch events.
    ASSERT_FALSE(screen->log.empty());
    EXPECT_EQ(screen->log.front(), "touch btnC");
    screen->log.clear();
    tap(4, {300, 500});
    ASSERT_FALSE(screen->log.empty());
    EXPECT_EQ(screen->log.front(), "event btnD");
}

// Paths in the messages join node names with slashes. A child without a name appears as its index,
// and a root without one as "root", which gives "root/#0". Parser faults and faults found while
// building are both reported through the same `getLastError`.
TEST_F(LoaderFixture, FaultsNameTheFileAndTheNodeAndBuildNothing) {
    struct Case {
        const char* what;
        std::string json;
        std::string expected;
    } cases[] = {
        {"malformed", R"({"root": {"class": "Node",)", "layouts/Demo.json: malformed JSON"},
        {"number beyond range", R"({"root": 1e400})",
         "layouts/Demo.json: root: \"root\": holds a number out of range"},
        {"unknown class",
         R"({"root": {"class": "DemoReader", "name": "demo", "children": [
             {"class": "Node", "name": "box", "children": [{"class": "FancyReader", "name": "x"}]}]}})",
         "layouts/Demo.json: demo/box/x: no reader registered for class \"FancyReader\""},
        {"missing frame",
         R"({"root": {"class": "Node", "name": "r", "children": [
             {"class": "Sprite", "name": "s", "picture": {"frame": "nope.png"}}]}})",
         "layouts/Demo.json: r/s: sprite frame \"nope.png\" is not loaded"},
        {"missing file",
         R"({"root": {"class": "Node", "children": [
             {"class": "ImageView", "picture": {"file": "missing/pic.png"}}]}})",
         "layouts/Demo.json: root/#0: picture file \"missing/pic.png\" not found"},
        {"missing font",
         R"({"root": {"class": "Node", "name": "r", "children": [
             {"class": "Label", "name": "t", "text": "x", "font": "Comic.ttf"}]}})",
         "layouts/Demo.json: r/t: font \"Comic.ttf\" not found in fonts/"},
        {"wrong type",
         R"({"root": {"class": "Node", "name": "r", "children": [
             {"class": "Node", "name": "n", "position": "here"}]}})",
         "layouts/Demo.json: r/n: \"position\" must be an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reader.made = 0;
        EXPECT_EQ(load(c.json), nullptr);
        // Looks for a part of the message, so wording may follow the expected text: "must be an
        // array" also matches a message that goes on to give the length.
        EXPECT_NE(loader.getLastError().find(c.expected), std::string::npos)
            << "message: " << loader.getLastError();
    }
    // Bypasses `load`, which would store a text first. The message names the mapped json path, not
    // the identifier that was passed in.
    EXPECT_EQ(loader.createNode("Absent.csb"), nullptr);
    EXPECT_NE(loader.getLastError().find("layouts/Absent.json: not found"), std::string::npos)
        << loader.getLastError();
}

TEST_F(LoaderFixture, ReaderRegistrationIsByName) {
    EXPECT_TRUE(loader.hasReader("DemoReader"));
    // Removes only the name from the loader; the reader object belongs to the fixture and stays.
    // The same class then fails like any unknown one.
    loader.removeReader("DemoReader");
    EXPECT_EQ(load(R"({"root": {"class": "DemoReader"}})"), nullptr);
    EXPECT_NE(loader.getLastError().find("no reader registered"), std::string::npos);
}

}  // namespace
