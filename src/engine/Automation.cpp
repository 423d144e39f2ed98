// Automation commands over the running game: parsing, node look-up, replies as JSON.
#include "engine/Automation.h"

#include <algorithm>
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

// A text from the command line, cut to a short prefix for an error message: a huge line must
// not come back as a huge answer.
std::string echo(std::string_view text) {
    // The cut counts bytes and may split a multi-byte character; execute() dumps with the replace
    // handler, so a broken tail cannot make the reply throw.
    constexpr std::size_t kEcho = 32;
    return std::string(text.substr(0, kEcho)) + (text.size() > kEcho ? "…" : "");
}

// Refusals are ordinary return values, not exceptions. The nested pairs, each starting with a
// string, make nlohmann build an object here, not an array.
json fail(std::string message) {
    return {{"ok", false}, {"error", std::move(message)}};
}

// Widening to double before scaling gives short JSON numbers: 0.1f is about 0.10000000149, which
// scales to 100.0000015, rounds to 100 and prints as 0.1.
double round3(float v) {
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

// std::stod is looser than the commands allow (leading blanks, hex, exponents), so decimal()
// checks the spelling before calling this.
std::optional<double> number(const std::string& s) {
    try {
        std::size_t used = 0;
        double v = std::stod(s, &used);
        // stod stops quietly at the first character it cannot use; `used` short of the full length
        // means there was trailing text.
        if (used != s.size() || !std::isfinite(v)) {
            return std::nullopt;
        }
        return v;
    } catch (...) {
        // stod throws for text without a number and for values out of range; both end as "no
        // number".
        return std::nullopt;
    }
}

// Depth-first, parent before its children, siblings in child order. `n` itself is not tested.
Node* firstVisibleByName(Node* n, std::string_view name) {
    for (Node* c : n->getChildren()) {
        // A hidden or stopped child rules out its whole subtree, so a visible-flagged node under a
        // hidden panel is not found by its bare name.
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
    // The reply has no "by" when no node claimed the touch. An unnamed node is given by its type
    // name, so the field is not left blank.
    if (Node* n = d.getInputDispatcher()->lastClaimingNode()) {
        reply["by"] = n->getName().empty() ? std::string(n->getTypeName()) : n->getName();
    }
}

// Taking the middle of the node's own box and then converting lets position, scale and rotation of
// the node and its parents count.
Vec2 centreOf(const Node& n) {
    const Size& s = n.getContentSize();
    return n.convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

// A rectangle of the node's own space as the scene-space box around it, [x, y, w, h].
json worldRect(const Node& n, const Rect& r) {
    // For a rotated node this is the upright box around the turned rectangle, so it can be larger
    // than the node itself.
    const Rect box = n.getNodeToWorldTransform().applyToRect(r);
    return {round3(box.origin.x), round3(box.origin.y), round3(box.size.width),
            round3(box.size.height)};
}

// Where a label's glyphs land in the scene, for checks that texts fit their boxes.
void addInk(json& j, const Label& l) {
    const Rect ink = l.getInkRect();
    // A label without visible ink gets neither field, so a reader must not expect "fontSize" on
    // every label.
    if (ink.size.width > 0 && ink.size.height > 0) {
        j["ink"] = worldRect(l, ink);
        j["fontSize"] = round3(l.getFontSize());
    }
}

}  // namespace

namespace {

// The parts are views into `path`, so they are good only as long as the caller's text lives. Empty
// parts are dropped: "/a//b/" gives "a" and "b".
std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty()) {
            parts.push_back(part);
        }
        // This was the last part. Without the break, npos + 1 would wrap to 0, nothing would be
        // removed and the loop would not end.
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return parts;
}

// The rest of a path below `from`; unnamed nodes in between (a dialog's holder) are passed
// through, as they cannot be named.
Node* followPath(Node* from, const std::vector<std::string_view>& parts, std::size_t at) {
    // `at` counts the parts matched so far; once all are matched, `from` is the node asked for.
    if (at == parts.size()) {
        return from;
    }
    // A failed branch does not end the search. With two siblings named "a" of which only the
    // second holds "b", "a/b" fails under the first and is found under the second. Visibility is
    // not looked at here, unlike in firstVisibleByName.
    for (Node* c : from->getChildren()) {
        Node* found = nullptr;
        if (c->getName() == parts[at]) {
            found = followPath(c, parts, at + 1);
        } else if (c->getName().empty()) {
            // `at` stays the same, since an unnamed node uses up no part of the path.
            found = followPath(c, parts, at);
        }
        if (found) {
            return found;
        }
    }
    return nullptr;
}

// A path that does not start at the scene starts at the first node named like its first part.
Node* followPathFromAnywhere(Node* from, const std::vector<std::string_view>& parts) {
    // `parts` must not be empty, as parts[0] is read unchecked; locate() sees to that. Each child
    // is tried as the start of the path before the search goes below it, so "panel/ok" is found
    // even when "panel" sits under other named nodes.
    for (Node* c : from->getChildren()) {
        if (c->getName() == parts[0]) {
            if (Node* found = followPath(c, parts, 1)) {
                return found;
            }
        }
        if (Node* found = followPathFromAnywhere(c, parts)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

// The two forms differ in more than spelling: a bare name finds only visible, running nodes, while
// a path can also lead to a hidden one. Callers that need a visible node must check for
// themselves, as `tap` does. The answer is null for no scene, an empty text or no match.
Node* Automation::locate(Node* scene, std::string_view nameOrPath) {
    if (!scene || nameOrPath.empty()) {
        return nullptr;
    }
    if (nameOrPath.find('/') == std::string_view::npos) {
        return firstVisibleByName(scene, nameOrPath);
    }
    std::vector<std::string_view> parts = splitPath(nameOrPath);
    // A text made of slashes alone leaves no parts, and followPath would then answer the scene
    // itself.
    if (parts.empty()) {
        return nullptr;
    }
    if (Node* n = followPath(scene, parts, 0)) {
        return n;
    }
    return followPathFromAnywhere(scene, parts);
}

// Fields at their usual value (scale 1, rotation 0, opacity 255, z 0, tag -1) are left out to keep
// trees short, so a missing field means that value.
json Automation::describe(const Node& node, bool withChildren) {
    json j;
    j["name"] = node.getName();
    j["type"] = node.getTypeName();
    j["visible"] = node.isVisible();
    // "position" is in the parent's space and is where the anchor sits; "world" below is the
    // node's centre in the scene, the same point `tap` touches.
    j["position"] = {round3(node.getPositionX()), round3(node.getPositionY())};
    j["size"] = {round3(node.getContentSize().width), round3(node.getContentSize().height)};
    Vec2 c = centreOf(node);
    j["world"] = {round3(c.x), round3(c.y)};
    if (node.getContentSize().width > 0 && node.getContentSize().height > 0) {
        j["bounds"] = worldRect(node, Rect(Vec2::ZERO, node.getContentSize()));
    }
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
        addInk(j, *l);
    }
    // Tested apart from the chain above, so that a button reports the picture of the state it
    // shows now, not just the one it was loaded with.
    if (const auto* b = dynamic_cast<const Button*>(&node)) {
        j["frame"] = b->getCurrentPictureName();
        std::string title = b->getTitleText();
        if (!title.empty()) {
            j["text"] = title;
            // Button::getTitleRenderer() creates a missing label; describing a node must leave the
            // tree as it is.
            if (const Label* t = b->findTitleRenderer()) {
                addInk(j, *t);
            }
        }
    }
    if (const auto* w = dynamic_cast<const Widget*>(&node)) {
        j["enabled"] = w->isEnabled();
    }
    if (withChildren) {
        json kids = json::array();
        for (Node* k : node.getChildren()) {
            // Children are described whether visible or not, so `tree` also shows hidden nodes,
            // with "visible" false.
            kids.push_back(describe(*k, true));
        }
        j["children"] = std::move(kids);
    }
    return j;
}

std::optional<std::string> Automation::execute(std::string_view line) {
    // Trailing blanks and the carriage return of a CRLF line go first; otherwise "quit\r" would be
    // looked up as an unknown command.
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
        // A handler that throws a std::exception costs only its own command: the sender still gets
        // a reply and the run goes on.
        reply = fail(std::string("command failed: ") + e.what());
    }
    // A null reply is the handlers' sign for "not yet"; `advance` on a real clock uses it.
    if (reply.is_null()) {
        return std::nullopt;  // answered later by pollPending
    }
    // Stored texts may hold bytes that are not UTF-8; they are replaced, not fatal.
    return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Infinity stands for nothing pending, so a caller can take the minimum of this and its other
// waits. A reply already due gives 0, not a negative wait.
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
    // Cleared before the reply is made, so each wait is answered once; any negative value means
    // nothing is pending.
    pendingUntil_ = -1;
    return json{{"ok", true}, {"time", director_.getClock().now()}}.dump();
}

void Automation::addCommand(std::string name, std::string usage, std::size_t minArgs,
                            std::size_t maxArgs, Handler handler) {
    // The constructor registers the standard commands first, so a later call with the same name,
    // such as "tap", replaces the standard one.
    commands_.insert_or_assign(std::move(name),
                               Command{std::move(usage), minArgs, maxArgs, std::move(handler)});
}

std::optional<double> Automation::decimal(std::string_view s) {
    // Plain decimal only: an optional minus, digits, an optional fraction. No hex, no
    // exponent, no "inf": a typo is refused, never read as some other number.
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') {
        ++i;
    }
    // The whole part and the fraction are counted apart, so each can be required: ".5" fails for
    // having no digits in front, "1." for having none behind. "-0.5" passes with one of each.
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        std::size_t fraction = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++fraction;
        }
        if (fraction == 0) {
            return std::nullopt;
        }
    }
    // `i` short of the end means a character that does not belong. The cap of 32 characters also
    // keeps the value below 1e32, which still fits the float that the handlers cast it to.
    if (digits == 0 || i != s.size() || s.size() > 32) {
        return std::nullopt;
    }
    return number(std::string(s));
}

// Looks up the command, splits its words and checks their count before the handler runs. A null
// result is passed up to execute() as it is.
json Automation::run(std::string_view line) {
    // Without a space `space` is npos, and substr then takes the whole line as the name.
    auto space = line.find(' ');
    std::string_view cmd = line.substr(0, space);
    auto it = commands_.find(cmd);
    if (it == commands_.end()) {
        return fail("unknown command \"" + echo(cmd) + "\"");
    }
    const Command& c = it->second;
    std::string_view rest =
        space == std::string_view::npos ? std::string_view() : line.substr(space);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) {
        rest.remove_prefix(1);
    }
    Args args;
    // Kept unsplit beside the words, with its inner spaces, for commands such as `screenshot` that
    // take one text.
    args.rest = std::string(rest);
    // No command takes more than a few words: stop splitting once there are too many.
    std::istringstream in{args.rest};
    std::string w;
    // The count is tested before the next word is read, so at most maxArgs + 1 words are stored.
    // For `tap` (one word), "tap a b c" stops after "b": two words are enough to refuse it.
    while (args.words.size() <= c.maxArgs && in >> w) {
        args.words.push_back(std::move(w));
    }
    // Handlers rely on this check: they index words below minArgs without testing the size.
    if (args.words.size() < c.minArgs || args.words.size() > c.maxArgs) {
        return fail("usage: " + c.usage);
    }
    return c.handler(args);
}

// The handlers capture `this`, so the object must stay where it was built for as long as its
// commands can run.
void Automation::addStandardCommands() {
    addCommand("quit", "quit", 0, 0, [this](const Args&) -> json {
        // Both are needed: the flag answers quitRequested(), and end() tells the director itself.
        quit_ = true;
        director_.end();
        return {{"ok", true}};
    });
    // Builds the handlers of `tap` and `find`, which share the look-up. The inner lambda copies
    // `tap`, because it outlives this call.
    auto findOrTap = [this](bool tap) {
        return [this, tap](const Args& a) -> json {
            // Layout work still waiting is done first, so that the centre and sizes read below are
            // current.
            director_.flushLayouts();
            Node* node = locate(director_.getContentScene(), a.words[0]);
            // With no scene running locate() answers null too, so that case also ends here.
            if (!node) {
                return fail("no node \"" + echo(a.words[0]) + "\"");
            }
            // `find` also answers for nodes that cannot be tapped; the two extra fields say why a
            // tap would be refused.
            if (!tap) {
                json j = describe(*node, false);
                j["visibleInTree"] = node->isVisibleInTree();
                j["running"] = node->isRunning();
                return {{"ok", true}, {"node", j}};
            }
            // A path can reach a hidden node, which a bare name cannot, so the check is needed
            // here.
            if (!node->isVisibleInTree() || !node->isRunning()) {
                return fail("node \"" + echo(a.words[0]) + "\" is not visible");
            }
            if (director_.isTransitionRunning()) {
                return fail("a scene transition is running; advance first");
            }
            Vec2 p = centreOf(*node);
            // The touch is sent to a point, not to the node, and goes through the director's touch
            // handling. Something else may claim it, which is why the reply carries "claimed" and
            // "by".
            bool claimed = director_.handleTouchBegan(0, p);
            json reply{{"ok", true}, {"x", round3(p.x)}, {"y", round3(p.y)}, {"claimed", claimed}};
            // Read between press and release, since the release may run game code that changes the
            // scene.
            addClaimer(reply, director_);
            director_.handleTouchEnded(0, p);
            return reply;
        };
    };
    addCommand("tap", "tap <name or path>", 1, 1, findOrTap(true));
    addCommand("find", "find <name or path>", 1, 1, findOrTap(false));
    addCommand("touch", "touch <x> <y>", 2, 2, [this](const Args& a) -> json {
        auto x = decimal(a.words[0]);
        auto y = decimal(a.words[1]);
        if (!x || !y) {
            // Both numbers are checked before any touch is sent, so a refused command leaves the
            // game as it was.
            return fail("touch needs decimal numbers");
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
    });
    addCommand("drag", "drag <x1> <y1> <x2> <y2>", 4, 4, [this](const Args& a) -> json {
        double v[4];
        for (std::size_t i = 0; i < 4; ++i) {
            auto n = decimal(a.words[i]);
            if (!n) {
                return fail("drag needs decimal numbers");
            }
            v[i] = *n;
        }
        if (director_.isTransitionRunning()) {
            return fail("a scene transition is running; advance first");
        }
        Vec2 from(static_cast<float>(v[0]), static_cast<float>(v[1]));
        Vec2 to(static_cast<float>(v[2]), static_cast<float>(v[3]));
        bool claimed = director_.handleTouchBegan(0, from);
        const int steps = 10;
        // Ten even moves, the last one on `to`: from x 0 to 100 they fall at 10, 20 and so on up
        // to 100. The cast keeps i / steps from being an integer division, which would give 0
        // until the last step.
        for (int i = 1; i <= steps; ++i) {
            director_.handleTouchMoved(0, from + (to - from) * (static_cast<float>(i) / steps));
        }
        director_.handleTouchEnded(0, to);
        return {{"ok", true}, {"claimed", claimed}};
    });
    addCommand("back", "back", 0, 0, [this](const Args&) -> json {
        bool heard = director_.handleKey(KeyCode::KEY_BACK, true);
        // The call stands left of ||, so the release is sent even when the press was heard; the
        // other way round it would be skipped and the key left down.
        heard = director_.handleKey(KeyCode::KEY_BACK, false) || heard;
        return {{"ok", true}, {"heard", heard}};
    });
    addCommand("press", "press <key name>", 1, 1, [this](const Args& a) -> json {
        // A key as the keyboard sends it: pressed, then released.
        std::optional<KeyStroke> k = parseKeyName(a.words[0]);
        if (!k) {
            return fail("press needs one key name (e.g. 5, left, enter, ctrl+z)");
        }
        bool heard = director_.handleKey(k->key, true, k->modifiers);
        heard = director_.handleKey(k->key, false, k->modifiers) || heard;
        return {{"ok", true}, {"heard", heard}};
    });
    addCommand("focus", "focus", 0, 0, [this](const Args&) -> json {
        // The button the keyboard focus is on (menus and dialogs).
        Node* f = director_.getKeyFocus() ? director_.getKeyFocus()->focused() : nullptr;
        // "node" is null when nothing has the focus, and an empty text when the focused node has
        // no name. Both branches are wrapped in json to give the conditional one type.
        return {{"ok", true}, {"node", f ? json(f->getName()) : json(nullptr)}};
    });
    addCommand("wheel", "wheel <notches> [<x> <y>]", 1, 3, [this](const Args& a) -> json {
        // The wheel turned dy notches (> 0 away from the player) with the pointer at x y,
        // the middle of the screen when not given.
        std::optional<double> dy = decimal(a.words[0]);
        std::optional<double> x = a.words.size() == 3 ? decimal(a.words[1]) : 240.0;
        std::optional<double> y = a.words.size() == 3 ? decimal(a.words[2]) : 400.0;
        // Two words pass the general count of 1 to 3, but x without y means nothing, so that case
        // is refused here.
        if (!dy || !x || !y || a.words.size() == 2) {
            return fail("wheel needs notches, and optionally x and y");
        }
        Vec2 at(static_cast<float>(*x), static_cast<float>(*y));
        return {{"ok", true}, {"heard", director_.handleMouseScroll(at, static_cast<float>(*dy))}};
    });
    addCommand("rightclick", "rightclick <x> <y>", 2, 2, [this](const Args& a) -> json {
        std::optional<double> x = decimal(a.words[0]);
        std::optional<double> y = decimal(a.words[1]);
        if (!x || !y) {
            return fail("rightclick needs x and y");
        }
        Vec2 at(static_cast<float>(*x), static_cast<float>(*y));
        return {{"ok", true}, {"heard", director_.handleSecondaryClick(at)}};
    });
    addCommand("advance", "advance <seconds>", 1, 1, [this](const Args& a) -> json {
        std::optional<double> s = decimal(a.words[0]);
        if (!s || *s < 0 || *s > 86400) {
            return fail("advance needs seconds (0 to 86400)");
        }
        // A virtual clock is moved at once and the reply is immediate; a real clock can only be
        // waited for.
        if (director_.getClock().isVirtual()) {
            director_.advance(*s);
            return {{"ok", true}, {"time", director_.getClock().now()}};
        }
        // Only the due time is noted here. The null makes execute() answer nothing, and
        // pollPending() sends the reply once the clock has reached it.
        pendingUntil_ = director_.getClock().now() + *s;
        return nullptr;
    });
    addCommand("tree", "tree [name or path]", 0, 1, [this](const Args& a) -> json {
        Scene* scene = director_.getContentScene();
        if (!scene) {
            return fail("no scene is running");
        }
        director_.flushLayouts();
        Node* node = a.words.empty() ? scene : locate(scene, a.words[0]);
        if (!node) {
            // Reached only with a word given: without one, `node` is the scene, which was checked
            // above.
            return fail("no node \"" + echo(a.words[0]) + "\"");
        }
        return {{"ok", true}, {"tree", describe(*node, true)}};
    });
    // The file name is the rest of the line, spaces and all.
    addCommand("screenshot", "screenshot <file.png>", 1, kRestOfLine,
               [this](const Args& a) -> json {
                   std::string error;
                   if (!director_.saveScreenshot(a.rest, &error)) {
                       return fail(error);
                   }
                   return {{"ok", true}, {"file", a.rest}};
               });
    addCommand("key", "key <name>", 1, 1, [this](const Args& a) -> json {
        const SettingsStore* store = director_.getSettingsStore();
        if (!store) {
            return fail("no settings store");
        }
        const std::string& k = a.words[0];
        json j{{"ok", true}, {"key", k}};
        // A value has one type; a getter of another type answers its default, so two
        // different defaults tell whether the value is of the getter's type. Flags and
        // ints read as each other in the store, so a flag answers as an int 0 or 1.
        if (!store->hasKey(k)) {
            j["type"] = "none";
            // Tracing the checks below for a stored "abc": the int getter gives its two different
            // defaults, so does the bool getter, and the string getter gives "abc" twice, so the
            // type is "string". A stored 5 already reads 5 twice in the first check.
            j["value"] = nullptr;
        } else if (int v = store->getIntegerForKey(k, std::numeric_limits<int>::min());
                   v == store->getIntegerForKey(k, std::numeric_limits<int>::max())) {
            j["type"] = "int";
            j["value"] = v;
        } else if (bool b = store->getBoolForKey(k, false); b == store->getBoolForKey(k, true)) {
            j["type"] = "bool";
            j["value"] = b;
        } else if (std::string t = store->getStringForKey(k, "\x01a");
                   t == store->getStringForKey(k, "\x01b")) {
            j["type"] = "string";
            j["value"] = t;
        } else if (auto data = store->getDataForKey(k)) {
            j["type"] = "data";
            j["value"] = *data;
        } else {
            j["type"] = "unknown";
            j["value"] = nullptr;
        }
        return j;
    });
    addCommand("stats", "stats", 0, 0, [this](const Args&) -> json {
        // Comparing two replies shows what happened in between, for example whether an idle screen
        // went on drawing frames.
        return {{"ok", true},
                {"framesDrawn", director_.getFramesDrawn()},
                {"framesTicked", director_.getFramesTicked()},
                {"actions", director_.getActionManager()->size()},
                {"schedules", director_.getScheduler()->size()},
                {"animating", director_.isAnimating()},
                {"time", director_.getClock().now()},
                {"renderer", director_.getRendererName()}};
    });
}

}  // namespace engine
