// App start: the entry scene hands over to the main menu; the desktop host's toasts and
// next-frame answers over a headless director.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Screens.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/base/SettingsStore.h"
#include "engine/files/FileUtils.h"
#include "engine/layout/LayoutLoader.h"
#include "gui/entry/EntryScene.h"
#include "platform/desktop/DesktopOverlay.h"

namespace {

// Runs the app's start and the desktop host's toasts on a director without a window, using the
// real resource and data folders. Before each test the fixture creates the director, attaches the
// file source and an in-memory settings store, and registers the screens. A test then runs a scene
// and advances time by hand before it looks at the result, because handovers, fades and posted
// tasks need frames to pass. coveredButtons and addButton serve the toast tests, which compare a
// toast's box with the controls around it.
struct Headless : ::testing::Test {
    engine::FileUtils files{{std::filesystem::path(SUDOKU_SOURCE_ROOT) / "res",
                             std::filesystem::path(SUDOKU_SOURCE_ROOT) / "data"}};
    engine::MemorySettingsStore store;
    // The director is given plain pointers to the two members above, so it is declared after them
    // and goes before them.
    std::unique_ptr<engine::Director> director;
    void SetUp() override {
        engine::DirectorOptions o;
        o.headless = true;
        director = std::make_unique<engine::Director>(o);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // an invalid director.
        ASSERT_TRUE(director->isValid());
        director->setFileSource(&files);
        director->setSettingsStore(&store);  // the main menu keeps its state there
        // Registered before any scene runs, since the entry scene can only move on to a screen the
        // navigator knows.
        app::registerScreens(gui::Navigator::current());
    }
    void TearDown() override { director.reset(); }
};

TEST_F(Headless, EntrySceneIsLoadedFromItsLayoutAndGivesWayToTheMainMenu) {
    auto scene = gui::EntryScene::createScene();
    // The wrapping scene holds just the entry screen, which makes the [0] below valid.
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<gui::EntryScene*>(scene->getChildren()[0]), nullptr)
        << engine::LayoutLoader::getInstance().getLastError();
    // The cast above would also succeed for the screen built in code, so only an empty error shows
    // that the layout was really used.
    EXPECT_TRUE(engine::LayoutLoader::getInstance().getLastError().empty())
        << engine::LayoutLoader::getInstance().getLastError();
    EXPECT_NE(scene->findChild("EntryScene/bkg"), nullptr);

    // The scene is given away here, so later checks ask the director for the running one.
    director->runWithScene(std::move(scene));
    director->advance(3.0 / 60);
    engine::Scene* running = director->getRunningScene();
    ASSERT_NE(running, nullptr);
    // The entry screen must be gone, not just covered by the menu.
    EXPECT_EQ(running->getChildByName("EntryScene"), nullptr);
    EXPECT_NE(running->getChildByName("MainMenuScene"), nullptr);
}

TEST_F(Headless, WithoutItsLayoutTheEntrySceneIsBuiltInCodeAndStillLeadsOn) {
    // Every file but the entry layout.
    struct WithoutEntryLayout final : engine::FileSource {
        const engine::FileSource& files;
        explicit WithoutEntryLayout(const engine::FileSource& f) : files(f) {}
        // All three queries below go through this test, so they agree that the file is missing: no
        // content, not existing, and an empty path.
        bool hidden(std::string_view n) const { return n == "layouts/EntryScene.json"; }
        std::optional<std::string> getStringFromFile(std::string_view n) const override {
            return hidden(n) ? std::nullopt : files.getStringFromFile(n);
        }
        bool isFileExist(std::string_view n) const override {
            return !hidden(n) && files.isFileExist(n);
        }
        std::string fullPathForFilename(std::string_view n) const override {
            return hidden(n) ? std::string() : files.fullPathForFilename(n);
        }
    } partial(files);
    // Must come before createScene, which loads the layout right away, as the error check after it
    // shows.
    director->setFileSource(&partial);
    auto scene = gui::EntryScene::createScene();
    // Shows that the missing file is what led to the screen built in code, so the test cannot pass
    // by loading the layout after all.
    EXPECT_NE(engine::LayoutLoader::getInstance().getLastError().find(
                  "layouts/EntryScene.json: not found"),
              std::string::npos);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<gui::EntryScene*>(scene->getChildByName("EntryScene")), nullptr);
    director->runWithScene(std::move(scene));
    director->advance(3.0 / 60);
    EXPECT_NE(director->getRunningScene()->getChildByName("MainMenuScene"), nullptr);
    director->setFileSource(&files);  // `partial` goes before the director
}

TEST_F(Headless, ToastShowsOverTheSceneThenFadesAway) {
    director->runWithScene(engine::Scene::create());
    // The toast becomes a child of the running scene, so that scene is given a frame first.
    director->advance(1.0 / 60);
    engine::Node* toast = platform::desktop::showToast(*director, "Copied to the clipboard");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(director->getRunningScene()->getChildByName(platform::desktop::TOAST_NODE_NAME),
              toast);
    // A second toast replaces the first instead of piling up.
    platform::desktop::showToast(*director, "Again");
    director->advance(1.0 / 60);
    int toasts = 0;
    for (engine::Node* n : director->getRunningScene()->getChildren()) {
        // Each match adds 1. The children are counted because getChildByName would return a single
        // node even if toasts had piled up.
        toasts += n->getName() == platform::desktop::TOAST_NODE_NAME;
    }
    EXPECT_EQ(toasts, 1);
    // The extra 0.2 seconds carry the clock safely past the end of the fade. After that the toast
    // is looked up by name, since the earlier pointer may no longer be valid.
    director->advance(platform::desktop::TOAST_SHOW_SECONDS +
                      platform::desktop::TOAST_FADE_SECONDS + 0.2);
    EXPECT_EQ(director->getRunningScene()->getChildByName(platform::desktop::TOAST_NODE_NAME),
              nullptr);
}

// Buttons of the running scene that a toast box overlaps, by name.
std::vector<std::string> coveredButtons(engine::Node& root, const engine::Node& toast) {
    std::vector<std::string> covered;
    // The toast is a direct child of the scene, so its box can be compared with world coordinates
    // as long as the scene itself is not moved or scaled.
    engine::Rect t = toast.getBoundingBox();
    // A std::function, because the lambda has to call itself by name.
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
        // A hidden node ends its whole branch, so buttons inside a hidden row do not count.
        if (!n.isVisible()) {
            return;
        }
        auto* w = dynamic_cast<engine::Widget*>(&n);
        if (w && w != &toast && w->isTouchEnabled() && w->isEnabled()) {
            const engine::Size& s = n.getContentSize();
            // Two opposite corners are converted; the min and max below keep the test right even
            // if a negative scale swaps them.
            engine::Vec2 a = n.convertToWorldSpace({0, 0});
            engine::Vec2 b = n.convertToWorldSpace({s.width, s.height});
            // Boxes that only share an edge count as apart: a toast whose bottom is at 100 does
            // not cover a button whose top is at 100.
            bool apart = std::max(a.x, b.x) <= t.getMinX() || std::min(a.x, b.x) >= t.getMaxX() ||
                         std::max(a.y, b.y) <= t.getMinY() || std::min(a.y, b.y) >= t.getMaxY();
            // Touchable widgets of half the design area (192000) or more are left out, because a
            // toast could not keep clear of a layer that fills the screen.
            if (!apart && s.width * s.height < 480 * 800 / 2) {
                covered.push_back(n.getName());
            }
        }
        for (engine::Node* c : n.getChildren()) {
            walk(*c);
        }
    };
    walk(root);
    return covered;
}

// A button of `size` centred at `centre`, added to `parent`.
engine::Button* addButton(engine::Node& parent, const std::string& name, engine::Vec2 centre,
                          engine::Size size) {
    auto b = engine::Button::create();
    // Without this the button would take its size from its content, and the size set next would
    // not hold.
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize(size);
    b->setPosition(centre);
    // The parent now owns the button; the returned pointer is good only while the button stays in
    // the tree.
    return parent.addChild(std::move(b), 0, name);
}

// A toast sits as low as it can without covering a control: under the result layer's Home
// and Next buttons, above a bottom row, at the bottom when the row is hidden or disabled.
TEST_F(Headless, ToastsKeepClearOfTheScreensControls) {
    struct Case {
        const char* what;
        std::vector<std::pair<engine::Vec2, engine::Size>> buttons;
        bool hidden;
        float lowest, highest;  // where the toast's bottom edge may be
    };
    // Positions are centres. Home and Next begin at 120 and 117, which leaves room for a toast at
    // 12. The bottom row ends at 100, so the toast sits just above it. With a second row from 160
    // to 240, the 60 units between the rows are expected to be too few, and the toast goes above
    // 240.
    const Case cases[] = {
        {"home and next above the bottom",
         {{{100, 150}, {60, 60}}, {{290, 150}, {220, 66}}},
         false,
         12,
         12},
        {"a row at the very bottom", {{{240, 50}, {440, 100}}}, false, 100, 110},
        {"rows at the bottom and above it",
         {{{240, 50}, {440, 100}}, {{240, 200}, {300, 80}}},
         false,
         240,
         250},
        {"a hidden row", {{{240, 50}, {440, 100}}}, true, 12, 12},
    };
    for (const Case& c : cases) {
        // Each case gets a new scene, so buttons and toasts of the case before cannot affect it.
        director->replaceScene(engine::Scene::create());
        director->advance(1.0 / 60);
        engine::Scene* scene = director->getRunningScene();
        // The buttons share one parent, so hiding it hides them all while they stay visible and
        // enabled themselves.
        auto* row = scene->addChild(engine::Node::create(), 0, "row");
        row->setVisible(!c.hidden);
        int i = 0;
        for (auto [centre, size] : c.buttons) {
            addButton(*row, "btn" + std::to_string(i++), centre, size);
        }
        engine::Node* toast = platform::desktop::showToast(*director, "Copied to the clipboard");
        ASSERT_NE(toast, nullptr);
        EXPECT_TRUE(coveredButtons(*scene, *toast).empty()) << c.what;
        // The lower bound catches a toast placed too low, the upper one a toast lifted higher than
        // it needs to be.
        EXPECT_GE(toast->getPositionY(), c.lowest) << c.what;
        EXPECT_LE(toast->getPositionY(), c.highest) << c.what;
    }
}

// Toasts take no touches: with no free place left it lies over a button, and a tap on the
// toast still reaches the button.
TEST_F(Headless, ATapOnAToastReachesTheControlUnderIt) {
    director->runWithScene(engine::Scene::create());
    director->advance(1.0 / 60);
    engine::Scene* scene = director->getRunningScene();
    int clicks = 0;
    // Eight buttons 96 high, one every 100 units, fill the screen from 2 to 798. The gaps of 4 are
    // too narrow for a toast, so it has to cover something.
    for (int row = 0; row < 8; ++row) {
        engine::Button* b =
            addButton(*scene, "btn" + std::to_string(row), {240, 50.f + 100 * row}, {480, 96});
        b->addClickEventListener([&](engine::Node*) { ++clicks; });
    }
    engine::Node* toast = platform::desktop::showToast(*director, "Achievement unlocked!");
    ASSERT_NE(toast, nullptr);
    // If the toast covered no button, the tap below would prove nothing.
    ASSERT_FALSE(coveredButtons(*scene, *toast).empty());
    engine::Rect box = toast->getBoundingBox();
    engine::Vec2 centre(box.getMidX(), box.getMidY());
    // Press and release happen at the toast's centre, which makes it one complete click for the
    // button below.
    EXPECT_TRUE(director->handleTouchBegan(0, centre));
    director->handleTouchEnded(0, centre);
    EXPECT_EQ(clicks, 1);
}

// On the real main menu, a one-line toast and a tall leaderboard toast cover none of its
// buttons.
TEST_F(Headless, ToastsOnTheMainMenuCoverNoneOfItsButtons) {
    // The menu is reached through the entry scene, as in the app, so the toasts meet its real
    // buttons.
    director->runWithScene(gui::EntryScene::createScene());
    director->advance(3.0 / 60);
    engine::Scene* scene = director->getRunningScene();
    ASSERT_NE(scene->getChildByName("MainMenuScene"), nullptr);
    for (const char* text :
         {"Your free daily hints are here!",
          "Leaderboard\n1. Ada  900\n2. Bob  800\n3. Cy  700\n4. Di  600\n5. Ed  500"}) {
        engine::Node* toast = platform::desktop::showToast(*director, text);
        ASSERT_NE(toast, nullptr);
        // Applies pending layouts without moving time on, so the boxes compared next have their
        // final sizes.
        director->flushLayouts();
        // Compared with an empty list instead of calling empty(), so that a failure prints the
        // names of the covered buttons.
        EXPECT_EQ(coveredButtons(*scene, *toast), std::vector<std::string>{}) << text;
    }
}

TEST_F(Headless, PostedAnswersArriveAtTheNextFrameOnce) {
    director->runWithScene(engine::Scene::create());
    int runs = 0;
    platform::desktop::postToNextFrame(*director, [&] { ++runs; });
    // The task must not run inside the call that posts it.
    EXPECT_EQ(runs, 0);
    director->advance(1.0 / 60);
    EXPECT_EQ(runs, 1);
    // Five more frames show that the task left the queue after its single run.
    director->advance(5.0 / 60);
    EXPECT_EQ(runs, 1);
}

}  // namespace
