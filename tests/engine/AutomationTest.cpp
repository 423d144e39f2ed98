// The automation protocol: commands against a headless scene in process, and the whole loop
// through a real process reading standard input.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "EngineTestSupport.h"
#include "engine/Application.h"
#include "engine/Automation.h"
#include "engine/Button.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "engine/base/SettingsStore.h"

using namespace engine;
using nlohmann::json;

namespace {

class AutomationTest : public enginetest::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Scene* s = showEmpty();
        Node* panel = s->addChild(Node::create(), 0, "panel");
        panel->setPosition(100, 100);
        auto b = Button::create();
        b->ignoreContentAdaptWithSize(false);
        b->setContentSize({80, 40});
        b->setPosition(40, 20);
        b->setTitleText("Go");
        b->addClickEventListener([this](Node*) { ++clicks_; });
        panel->addChild(std::move(b), 0, "btnGo");
        Node* hidden = s->addChild(Node::create(), 0, "hidden");
        hidden->setVisible(false);
        hidden->addChild(Button::create(), 0, "btnGo");  // same name, under a hidden parent
        s->addChild(
            Label::createWithTTF("hello", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12), 0,
            "lblHello");
        store_.setIntegerForKey("KEY_HINTS", 5);
        store_.setStringForKey("KEY_NAME", "ada");
        store_.setBoolForKey("KEY_PRO_MODE", true);
        store_.setDataForKey("KEY_BLOB", {1, 2});
        director_->setSettingsStore(&store_);
        automation_ = std::make_unique<Automation>(*director_);
    }
    json run(const std::string& line) {
        auto r = automation_->execute(line);
        EXPECT_TRUE(r.has_value()) << line;
        return r ? json::parse(*r) : json();
    }

    int clicks_ = 0;
    MemorySettingsStore store_;
    std::unique_ptr<Automation> automation_;
};

TEST_F(AutomationTest, TapByNameOrPathReachesTheButtonsHandler) {
    json r = run("tap btnGo");
    EXPECT_EQ(r["ok"], true);
    EXPECT_EQ(r["claimed"], true);
    EXPECT_EQ(r["by"], "btnGo");
    EXPECT_EQ(r["x"], 100 + 40);  // centre of the button in scene space
    EXPECT_EQ(r["y"], 100 + 20);
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(run("tap panel/btnGo")["ok"], true);
    EXPECT_EQ(clicks_, 2);
    // Something drawn over the button takes the tap; the answer says who.
    auto cover = Button::create();
    cover->ignoreContentAdaptWithSize(false);
    cover->setContentSize({480, 800});
    cover->setPosition(240, 400);
    director_->getRunningScene()->addChild(std::move(cover), 5, "dialogMask");
    json covered = run("tap btnGo");
    EXPECT_EQ(covered["by"], "dialogMask");
    EXPECT_EQ(clicks_, 2);
    director_->getRunningScene()->removeChildByName("dialogMask");
    // The path names the hidden one: refused, the game goes on.
    json hidden = run("tap hidden/btnGo");
    EXPECT_EQ(hidden["ok"], false);
    EXPECT_NE(hidden["error"].get<std::string>().find("not visible"), std::string::npos);
    EXPECT_EQ(clicks_, 2);
}

TEST_F(AutomationTest, BadCommandsAnswerAnErrorAndChangeNothing) {
    const char* cases[] = {
        "dance",
        "tap",
        "tap nobody",
        "tap a b",
        "touch 1",
        "touch x y",
        "advance",
        "advance -1",
        "advance soon",
        "tree a b",
        "tree nobody",
        "find",
        "key",
        "screenshot",
        "back now",
        "drag 1 2 3",
        // odd numbers and case: refused, not guessed
        "advance nan",
        "advance inf",
        "touch 1e999 1",
        "advance 1e9",
        "TAP btnGo",
        // plain decimal only
        "advance 0x10",
        "advance 1e1",
        "advance +1",
        "advance 1.",
        "touch 0x10 5",
    };
    double before = director_->getClock().now();
    for (const char* c : cases) {
        json r = run(c);
        EXPECT_EQ(r["ok"], false) << c;
        EXPECT_TRUE(r["error"].is_string()) << c;
    }
    EXPECT_EQ(director_->getClock().now(), before);
    EXPECT_EQ(clicks_, 0);
    // Blank lines and comments get no answer at all.
    EXPECT_FALSE(automation_->execute("   ").has_value());
    EXPECT_FALSE(automation_->execute("# note").has_value());
}

// Extra or missing words are refused the same way by every command, with its usage.
TEST_F(AutomationTest, WrongWordCountsAreRefusedAlikeForEveryCommand) {
    const std::pair<const char*, const char*> cases[] = {
        {"quit now", "usage: quit"},
        {"back now", "usage: back"},
        {"stats all", "usage: stats"},
        {"tap a b", "usage: tap <name or path>"},
        {"find", "usage: find <name or path>"},
        {"key a b", "usage: key <name>"},
        {"advance 1 2", "usage: advance <seconds>"},
        {"touch 1 2 3", "usage: touch <x> <y>"},
        {"drag 1 2 3 4 5", "usage: drag <x1> <y1> <x2> <y2>"},
        {"tree a b", "usage: tree [name or path]"},
        {"screenshot", "usage: screenshot <file.png>"},
    };
    for (const auto& [line, error] : cases) {
        json r = run(line);
        EXPECT_EQ(r["ok"], false) << line;
        EXPECT_EQ(r["error"], error) << line;
    }
    EXPECT_FALSE(automation_->quitRequested());
    EXPECT_EQ(run("advance 0.25")["ok"], true);
}

// A huge line gets a short answer: the unknown command is echoed as a short prefix.
TEST_F(AutomationTest, AnUnknownCommandIsEchoedAsAShortPrefix) {
    std::string huge(4 << 20, 'x');
    auto r = automation_->execute(huge + " and more words");
    ASSERT_TRUE(r.has_value());
    EXPECT_LT(r->size(), 120u) << r->substr(0, 200);
    EXPECT_EQ(json::parse(*r)["error"], "unknown command \"" + std::string(32, 'x') + "…\"");
    // So does a known command followed by a flood of words.
    auto t = automation_->execute("tap " + std::string(1 << 20, ' ') + huge.substr(0, 1000) + " b");
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(json::parse(*t)["error"], "usage: tap <name or path>");
    // And a name that finds nothing.
    auto n = automation_->execute("find " + huge);
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(json::parse(*n)["error"], "no node \"" + std::string(32, 'x') + "…\"");
}

// Dialogs sit in an unnamed holder node: paths through it, from the scene or from any node
// named like the path's start, still find their buttons.
TEST_F(AutomationTest, PathsPassThroughUnnamedHolders) {
    Scene* scene = director_->getRunningScene();
    Node* holder = scene->addChild(Node::create(), 10);  // no name
    Node* layer = holder->addChild(Node::create(), 0, "GameOverLayer");
    Node* panel = layer->addChild(Node::create(), 0, "gameOverNode");
    Node* home = panel->addChild(Button::create(), 0, "btnHome");
    Node* more = panel->addChild(Button::create(), 0, "btnPlayMore");
    EXPECT_EQ(Automation::locate(scene, "GameOverLayer/gameOverNode/btnPlayMore"), more);
    EXPECT_EQ(Automation::locate(scene, "gameOverNode/btnHome"), home);
    EXPECT_EQ(Automation::locate(scene, "gameOverNode/btnNope"), nullptr);
    EXPECT_EQ(run("find gameOverNode/btnHome")["ok"], true);
}

TEST_F(AutomationTest, TreeAndFindDescribeNodes) {
    json t = run("tree");
    ASSERT_EQ(t["ok"], true);
    EXPECT_EQ(t["tree"]["type"], "Scene");
    const json& kids = t["tree"]["children"];
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[0]["name"], "panel");
    EXPECT_EQ(kids[0]["children"][0]["name"], "btnGo");
    EXPECT_EQ(kids[0]["children"][0]["text"], "Go");
    EXPECT_EQ(kids[1]["visible"], false);
    EXPECT_EQ(kids[2]["text"], "hello");

    json f = run("find lblHello");
    EXPECT_EQ(f["node"]["type"], "Label");
    EXPECT_EQ(f["node"]["visibleInTree"], true);
    json sub = run("tree panel");
    EXPECT_EQ(sub["tree"]["name"], "panel");
}

TEST_F(AutomationTest, KeyAnswersTheStoredValueWithItsType) {
    struct Case {
        const char* key;
        const char* type;
        json value;
    };
    const Case cases[] = {
        {"KEY_HINTS", "int", 5},
        {"KEY_NAME", "string", "ada"},
        {"KEY_PRO_MODE", "int", 1},  // the store reads flags and ints as each other
        {"KEY_BLOB", "data", json::array({1, 2})},
        {"KEY_MISSING", "none", nullptr},
    };
    for (const auto& c : cases) {
        json r = run(std::string("key ") + c.key);
        EXPECT_EQ(r["ok"], true) << c.key;
        EXPECT_EQ(r["type"], c.type) << c.key;
        EXPECT_EQ(r["value"], c.value) << c.key;
    }
    director_->setSettingsStore(nullptr);
    EXPECT_EQ(run("key KEY_HINTS")["ok"], false);
}

TEST_F(AutomationTest, AdvanceBackScreenshotAndQuit) {
    double t0 = director_->getClock().now();
    EXPECT_EQ(run("advance 1.5")["ok"], true);
    EXPECT_NEAR(director_->getClock().now() - t0, 1.5, 1e-9);

    int backs = 0;
    auto l = EventListenerKeyboard::create();
    l->onKeyReleased = [&](KeyCode k, Event*) { backs += k == KeyCode::KEY_BACK; };
    director_->getInputDispatcher()->addEventListenerWithSceneGraphPriority(
        l, director_->getRunningScene());
    EXPECT_EQ(run("back")["heard"], true);
    EXPECT_EQ(backs, 1);

    std::string file = (dir_ / "shot.png").string();
    EXPECT_EQ(run("screenshot " + file)["ok"], true);
    SDL_Surface* png = IMG_Load(file.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 480);
    EXPECT_EQ(png->h, 800);
    SDL_FreeSurface(png);
    EXPECT_EQ(run("screenshot /no/such/folder/x.png")["ok"], false);

    EXPECT_EQ(run("quit")["ok"], true);
    EXPECT_TRUE(automation_->quitRequested());
}

// The real loop: a program on the engine's Application reads the commands from standard
// input and answers one JSON line each.
TEST(AutomationProcess, OneAnswerPerCommandThroughTheRunLoop) {
    auto dir =
        std::filesystem::temp_directory_path() / ("engine-auto-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string shot = (dir / "demo.png").string();
    {
        std::ofstream in(dir / "commands.txt");
        in << "tree\n"
           << "tap btnHello\n"
           << "\n"
           << "advance 0.5\n"
           << "tap panel/btnHello\n"
           << "key clicks\n"
           << "key greeting\n"
           << "bogus\n"
           << "screenshot " << shot << "\n"
           << "quit\n"
           << "tap btnHello\n";  // after quit: never read
    }
    std::string cmd = std::string(ENGINE_DEMO_PATH) + " --headless --automation < " +
                      (dir / "commands.txt").string() + " > " + (dir / "out.txt").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream out(dir / "out.txt");
    std::vector<json> replies;
    for (std::string line; std::getline(out, line);) {
        replies.push_back(json::parse(line));
    }
    ASSERT_EQ(replies.size(), 9u);
    EXPECT_EQ(replies[0]["tree"]["name"], "demo");
    EXPECT_EQ(replies[1]["claimed"], true);
    EXPECT_DOUBLE_EQ(replies[2]["time"].get<double>(), 0.5);
    EXPECT_EQ(replies[4]["value"], 2);
    EXPECT_EQ(replies[5]["value"], "hello");
    EXPECT_EQ(replies[6]["ok"], false);
    EXPECT_EQ(replies[7]["ok"], true);
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(replies[8]["ok"], true);
    std::filesystem::remove_all(dir);
}

// In a window, commands sent together with an advance are carried out as soon as the
// advance answers, even on a screen with no timer (nothing else would wake the loop). A
// stalled loop never ends, so `timeout` turns the stall into a failed run.
TEST(AutomationProcess, CommandsBehindAnAdvanceRunInAWindowWithoutAWakeUp) {
    auto dir =
        std::filesystem::temp_directory_path() / ("engine-window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream in(dir / "commands.txt");
        in << "advance 0.1\n"
           << "find lblClock\n"
           << "advance 0.05\n"
           << "tap panel/btnHello\n"
           << "key clicks\n"
           << "quit\n";
    }
    std::string cmd = "ENGINE_DEMO_STILL=1 timeout 30 " + std::string(ENGINE_DEMO_PATH) +
                      " --automation < " + (dir / "commands.txt").string() + " > " +
                      (dir / "out.txt").string() + " 2>/dev/null";
    int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    ASSERT_EQ(WEXITSTATUS(rc), 0) << "the window run did not finish (124: stalled)";
    std::ifstream out(dir / "out.txt");
    std::vector<json> replies;
    for (std::string line; std::getline(out, line);) {
        replies.push_back(json::parse(line));
    }
    ASSERT_EQ(replies.size(), 6u);
    EXPECT_GE(replies[0]["time"].get<double>(), 0.1);
    EXPECT_EQ(replies[1]["node"]["name"], "lblClock");
    EXPECT_GE(replies[2]["time"].get<double>(), replies[0]["time"].get<double>() + 0.05);
    EXPECT_EQ(replies[3]["claimed"], true);
    EXPECT_EQ(replies[4]["value"], 1);
    EXPECT_EQ(replies[5]["ok"], true);
    std::filesystem::remove_all(dir);
}

// A real X display (Xvfb): the window drawn by SDL's software renderer without any GL
// library, and the hide-and-show of a new window is no trip to the background.
TEST(WindowRun, UnderXvfbTheWindowStartsInTheForegroundWithTheSoftwareRenderer) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    auto dir =
        std::filesystem::temp_directory_path() / ("engine-xvfb-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream in(dir / "commands.txt");
        in << "advance 0.3\nstats\nquit\n";
    }
    // SDL's X11 driver keeps D-Bus and X library allocations past SDL_Quit (a bare SDL
    // program shows the same), so leak checking is off for this child only.
    std::string cmd =
        "env -u SDL_VIDEODRIVER -u SDL_RENDER_DRIVER ASAN_OPTIONS=detect_leaks=0 "
        "xvfb-run -a timeout 30 " +
        std::string(ENGINE_DEMO_PATH) + " --automation < " + (dir / "commands.txt").string() +
        " > " + (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
    int rc = std::system(cmd.c_str());
    std::ifstream errIn(dir / "err.txt");
    std::string err((std::istreambuf_iterator<char>(errIn)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(rc));
    ASSERT_EQ(WEXITSTATUS(rc), 0) << err;
    std::ifstream out(dir / "out.txt");
    std::vector<json> replies;
    for (std::string line; std::getline(out, line);) {
        replies.push_back(json::parse(line));
    }
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[1]["renderer"], "software");
    EXPECT_EQ(err.find("demo: background"), std::string::npos) << err;
    EXPECT_EQ(err.find("demo: foreground"), std::string::npos) << err;
    EXPECT_EQ(err.find("demo: GL loaded"), std::string::npos) << "the window surface took GL";
    std::filesystem::remove_all(dir);
}

TEST(AutomationProcess, BadArgumentsAreRefusedWithUsage) {
    std::string cmd = std::string(ENGINE_DEMO_PATH) + " --bogus 2>/dev/null";
    int rc = std::system(cmd.c_str());
    EXPECT_NE(rc, 0);
}

}  // namespace

namespace {

TEST(AppOptions, CommandLinesAreReadOrRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        bool headless, automation;
        std::string dataDir;
    };
    const Case cases[] = {
        {{}, true, false, false, ""},
        {{"--headless", "--automation"}, true, true, true, ""},
        {{"--data-dir", "/tmp/x", "--headless"}, true, true, false, "/tmp/x"},
        {{"--data-dir=/tmp/y"}, true, false, false, "/tmp/y"},
        {{"--data-dir"}, false, false, false, ""},
        {{"--data-dir="}, false, false, false, ""},
        {{"--fast"}, false, false, false, ""},
    };
    for (const auto& c : cases) {
        std::string error;
        auto o = engine::parseAppOptions(c.args, &error);
        ASSERT_EQ(o.has_value(), c.ok) << testing::PrintToString(c.args);
        if (!o) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(o->headless, c.headless);
        EXPECT_EQ(o->automation, c.automation);
        EXPECT_EQ(o->dataDir, c.dataDir);
    }
}

}  // namespace
