// Automation commands over the running game: parsing, node look-up, replies as JSON.
#include "engine/Automation.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/ImageView.h"
#include "engine/InputDispatcher.h"
#include "engine/KeyFocus.h"
#include "engine/Label.h"
#include "engine/Layout.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/base/SettingsStore.h"

namespace engine {

using nlohmann::json;

namespace {

json fail(std::string message) {
    return {{"ok", false}, {"error", std::move(message)}};
}

double round3(float v) {
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

std::vector<std::string> splitWords(std::string_view s) {
    std::vector<std::string> out;
    std::istringstream in{std::string(s)};
    std::string w;
    while (in >> w) {
        out.push_back(w);
    }
    return out;
}

std::optional<double> number(const std::string& s) {
    try {
        std::size_t used = 0;
        double v = std::stod(s, &used);
        if (used != s.size() || !std::isfinite(v)) {
            return std::nullopt;
        }
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

Node* firstVisibleByName(Node* n, std::string_view name) {
    for (Node* c : n->getChildren()) {
        if (!c->isVisible() || !c->isRunning()) {
            continue;
        }
        if (c->getName() == name) {
            return c;
        }
        if (Node* found = firstVisibleByName(c, name)) {
            return found;
        }
    }
    return nullptr;
}

// Names the node whose listener took the touch ("by"), which tells a test whether the tap
// reached what it aimed at or something drawn over it.
void addClaimer(json& reply, Director& d) {
    if (Node* n = d.getInputDispatcher()->lastClaimingNode()) {
        reply["by"] = n->getName().empty() ? std::string(n->getTypeName()) : n->getName();
    }
}

Vec2 centreOf(const Node& n) {
    const Size& s = n.getContentSize();
    return n.convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

}  // namespace

Node* Automation::locate(Node* scene, std::string_view nameOrPath) {
    if (!scene || nameOrPath.empty()) {
        return nullptr;
    }
    if (nameOrPath.find('/') != std::string_view::npos) {
        return scene->findChild(nameOrPath);
    }
    return firstVisibleByName(scene, nameOrPath);
}

json Automation::describe(const Node& node, bool withChildren) {
    json j;
    j["name"] = node.getName();
    j["type"] = node.getTypeName();
    j["visible"] = node.isVisible();
    j["position"] = {round3(node.getPositionX()), round3(node.getPositionY())};
    j["size"] = {round3(node.getContentSize().width), round3(node.getContentSize().height)};
    Vec2 c = centreOf(node);
    j["world"] = {round3(c.x), round3(c.y)};
    if (node.getScaleX() != 1 || node.getScaleY() != 1) {
        j["scale"] = {round3(node.getScaleX()), round3(node.getScaleY())};
    }
    if (node.getRotation() != 0) {
        j["rotation"] = round3(node.getRotation());
    }
    if (node.getOpacity() != 255) {
        j["opacity"] = node.getOpacity();
    }
    if (node.getLocalZOrder() != 0) {
        j["z"] = node.getLocalZOrder();
    }
    if (node.getTag() != -1) {
        j["tag"] = node.getTag();
    }
    if (const auto* s = dynamic_cast<const Sprite*>(&node)) {
        j["frame"] = s->getPictureName();
    } else if (const auto* s9 = dynamic_cast<const Scale9Sprite*>(&node)) {
        j["frame"] = s9->getPictureName();
    } else if (const auto* iv = dynamic_cast<const ImageView*>(&node)) {
        j["frame"] = iv->getPictureName();
    } else if (const auto* l = dynamic_cast<const Label*>(&node)) {
        j["text"] = l->getString();
    }
    if (const auto* b = dynamic_cast<const Button*>(&node)) {
        j["frame"] = b->getCurrentPictureName();
        std::string title = b->getTitleText();
        if (!title.empty()) {
            j["text"] = title;
        }
    }
    if (const auto* w = dynamic_cast<const Widget*>(&node)) {
        j["enabled"] = w->isEnabled();
    }
    if (withChildren) {
        json kids = json::array();
        for (Node* k : node.getChildren()) {
            kids.push_back(describe(*k, true));
        }
        j["children"] = std::move(kids);
    }
    return j;
}

std::optional<std::string> Automation::execute(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    if (line.empty() || line.front() == '#') {
        return std::nullopt;  // blank lines and comments get no answer
    }
    json reply;
    try {
        reply = run(line);
    } catch (const std::exception& e) {
        reply = fail(std::string("command failed: ") + e.what());
    }
    if (reply.is_null()) {
        return std::nullopt;  // answered later by pollPending
    }
    // Stored texts may hold bytes that are not UTF-8; they are replaced, not fatal.
    return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

double Automation::pendingWait() const {
    if (pendingUntil_ < 0) {
        return std::numeric_limits<double>::infinity();
    }
    return std::max(0.0, pendingUntil_ - director_.getClock().now());
}

std::optional<std::string> Automation::pollPending() {
    if (pendingUntil_ < 0 || director_.getClock().now() < pendingUntil_) {
        return std::nullopt;
    }
    pendingUntil_ = -1;
    return json{{"ok", true}, {"time", director_.getClock().now()}}.dump();
}

json Automation::run(std::string_view line) {
    auto space = line.find(' ');
    std::string cmd(line.substr(0, space));
    std::string rest =
        space == std::string_view::npos ? std::string() : std::string(line.substr(space + 1));
    while (!rest.empty() && rest.front() == ' ') {
        rest.erase(rest.begin());
    }
    std::vector<std::string> args = splitWords(rest);
    Scene* scene = director_.getContentScene();

    if (cmd == "quit") {
        quit_ = true;
        director_.end();
        return {{"ok", true}};
    }
    if (cmd == "tap" || cmd == "find") {
        if (args.size() != 1) {
            return fail(cmd + " needs one node name or path");
        }
        director_.flushLayouts();
        Node* node = locate(scene, args[0]);
        if (!node) {
            return fail("no node \"" + args[0] + "\"");
        }
        if (cmd == "find") {
            json j = describe(*node, false);
            j["visibleInTree"] = node->isVisibleInTree();
            j["running"] = node->isRunning();
            return {{"ok", true}, {"node", j}};
        }
        if (!node->isVisibleInTree() || !node->isRunning()) {
            return fail("node \"" + args[0] + "\" is not visible");
        }
        if (director_.isTransitionRunning()) {
            return fail("a scene transition is running; advance first");
        }
        Vec2 p = centreOf(*node);
        bool claimed = director_.handleTouchBegan(0, p);
        json reply{{"ok", true}, {"x", round3(p.x)}, {"y", round3(p.y)}, {"claimed", claimed}};
        addClaimer(reply, director_);
        director_.handleTouchEnded(0, p);
        return reply;
    }
    if (cmd == "touch") {
        if (args.size() != 2) {
            return fail("touch needs x and y");
        }
        auto x = number(args[0]);
        auto y = number(args[1]);
        if (!x || !y) {
            return fail("touch needs numbers");
        }
        if (director_.isTransitionRunning()) {
            return fail("a scene transition is running; advance first");
        }
        Vec2 p(static_cast<float>(*x), static_cast<float>(*y));
        bool claimed = director_.handleTouchBegan(0, p);
        json reply{{"ok", true}, {"claimed", claimed}};
        addClaimer(reply, director_);
        director_.handleTouchEnded(0, p);
        return reply;
    }
    if (cmd == "drag") {
        if (args.size() != 4) {
            return fail("drag needs x1 y1 x2 y2");
        }
        double v[4];
        for (int i = 0; i < 4; ++i) {
            auto n = number(args[static_cast<std::size_t>(i)]);
            if (!n) {
                return fail("drag needs numbers");
            }
            v[i] = *n;
        }
        if (director_.isTransitionRunning()) {
            return fail("a scene transition is running; advance first");
        }
        Vec2 a(static_cast<float>(v[0]), static_cast<float>(v[1]));
        Vec2 b(static_cast<float>(v[2]), static_cast<float>(v[3]));
        bool claimed = director_.handleTouchBegan(0, a);
        const int steps = 10;
        for (int i = 1; i <= steps; ++i) {
            director_.handleTouchMoved(0, a + (b - a) * (static_cast<float>(i) / steps));
        }
        director_.handleTouchEnded(0, b);
        return {{"ok", true}, {"claimed", claimed}};
    }
    if (cmd == "back") {
        if (!args.empty()) {
            return fail("back takes no arguments");
        }
        bool heard = director_.handleKey(KeyCode::KEY_BACK, true);
        heard = director_.handleKey(KeyCode::KEY_BACK, false) || heard;
        return {{"ok", true}, {"heard", heard}};
    }
    if (cmd == "press") {
        // A key as the keyboard sends it: pressed, then released.
        std::optional<KeyStroke> k = args.size() == 1 ? parseKeyName(args[0]) : std::nullopt;
        if (!k) {
            return fail("press needs one key name (e.g. 5, left, enter, ctrl+z)");
        }
        bool heard = director_.handleKey(k->key, true, k->modifiers);
        heard = director_.handleKey(k->key, false, k->modifiers) || heard;
        return {{"ok", true}, {"heard", heard}};
    }
    if (cmd == "focus") {
        // The button the keyboard focus is on (menus and dialogs).
        Node* f = director_.getKeyFocus() ? director_.getKeyFocus()->focused() : nullptr;
        return {{"ok", true}, {"node", f ? json(f->getName()) : json(nullptr)}};
    }
    if (cmd == "wheel") {
        // The wheel turned dy notches (> 0 away from the player) with the pointer at x y,
        // the middle of the screen when not given.
        std::optional<double> dy = args.empty() ? std::nullopt : number(args[0]);
        std::optional<double> x = args.size() == 3 ? number(args[1]) : 240.0;
        std::optional<double> y = args.size() == 3 ? number(args[2]) : 400.0;
        if (!dy || !x || !y || (args.size() != 1 && args.size() != 3)) {
            return fail("wheel needs notches, and optionally x and y");
        }
        Vec2 at(static_cast<float>(*x), static_cast<float>(*y));
        return {{"ok", true}, {"heard", director_.handleMouseScroll(at, static_cast<float>(*dy))}};
    }
    if (cmd == "rightclick") {
        std::optional<double> x = args.size() == 2 ? number(args[0]) : std::nullopt;
        std::optional<double> y = args.size() == 2 ? number(args[1]) : std::nullopt;
        if (!x || !y) {
            return fail("rightclick needs x and y");
        }
        Vec2 at(static_cast<float>(*x), static_cast<float>(*y));
        return {{"ok", true}, {"heard", director_.handleSecondaryClick(at)}};
    }
    if (cmd == "advance") {
        std::optional<double> s = args.size() == 1 ? number(args[0]) : std::nullopt;
        if (!s || *s < 0 || *s > 86400) {
            return fail("advance needs seconds (0 to 86400)");
        }
        if (director_.getClock().isVirtual()) {
            director_.advance(*s);
            return {{"ok", true}, {"time", director_.getClock().now()}};
        }
        pendingUntil_ = director_.getClock().now() + *s;
        return nullptr;
    }
    if (cmd == "tree") {
        if (args.size() > 1) {
            return fail("tree takes at most one path");
        }
        if (!scene) {
            return fail("no scene is running");
        }
        director_.flushLayouts();
        Node* node = args.empty() ? scene : locate(scene, args[0]);
        if (!node) {
            return fail("no node \"" + args[0] + "\"");
        }
        return {{"ok", true}, {"tree", describe(*node, true)}};
    }
    if (cmd == "screenshot") {
        if (rest.empty()) {
            return fail("screenshot needs a file name");
        }
        std::string error;
        if (!director_.saveScreenshot(rest, &error)) {
            return fail(error);
        }
        return {{"ok", true}, {"file", rest}};
    }
    if (cmd == "key") {
        if (args.size() != 1) {
            return fail("key needs one key name");
        }
        const SettingsStore* store = director_.getSettingsStore();
        if (!store) {
            return fail("no settings store");
        }
        const std::string& k = args[0];
        json j{{"ok", true}, {"key", k}};
        // A value has one type; a getter of another type answers its default, so two
        // different defaults tell whether the value is of the getter's type. Flags and
        // ints read as each other in the store, so a flag answers as an int 0 or 1.
        if (!store->hasKey(k)) {
            j["type"] = "none";
            j["value"] = nullptr;
        } else if (int a = store->getIntegerForKey(k, std::numeric_limits<int>::min());
                   a == store->getIntegerForKey(k, std::numeric_limits<int>::max())) {
            j["type"] = "int";
            j["value"] = a;
        } else if (bool b = store->getBoolForKey(k, false); b == store->getBoolForKey(k, true)) {
            j["type"] = "bool";
            j["value"] = b;
        } else if (std::string s = store->getStringForKey(k, "\x01a");
                   s == store->getStringForKey(k, "\x01b")) {
            j["type"] = "string";
            j["value"] = s;
        } else if (auto data = store->getDataForKey(k)) {
            j["type"] = "data";
            j["value"] = *data;
        } else {
            j["type"] = "unknown";
            j["value"] = nullptr;
        }
        return j;
    }
    if (cmd == "stats") {
        return {{"ok", true},
                {"framesDrawn", director_.getFramesDrawn()},
                {"framesTicked", director_.getFramesTicked()},
                {"actions", director_.getActionManager()->size()},
                {"schedules", director_.getScheduler()->size()},
                {"animating", director_.isAnimating()},
                {"time", director_.getClock().now()},
                {"renderer", director_.getRendererName()}};
    }
    return fail("unknown command \"" + cmd + "\"");
}

}  // namespace engine
