// Touch and key routing with scene-graph priority and swallowing.
#include "engine/InputDispatcher.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "engine/Widget.h"

namespace engine {

namespace {
// Kind is private to InputDispatcher, so this free function cannot name it; the members that call
// it pass it in as K. A listener matching none of the casts becomes Other, a kind ordered() is not
// asked for, so it is kept but not routed.
template <class K>
K kindOfListener(const EventListener& l) {
    if (dynamic_cast<const EventListenerTouchOneByOne*>(&l)) {
        return K::Touch;
    }
    if (dynamic_cast<const EventListenerKeyboard*>(&l)) {
        return K::Keyboard;
    }
    if (dynamic_cast<const EventListenerMouse*>(&l)) {
        return K::Mouse;
    }
    return K::Other;
}
}  // namespace

void InputDispatcher::addEventListenerWithSceneGraphPriority(
    std::shared_ptr<EventListener> listener, Node* node) {
    if (!listener || !node) {
        std::fprintf(stderr, "engine: listener or node missing\n");
        return;
    }
    // One entry per listener is the rule: removal and alive() find entries by the listener's
    // address alone.
    if (hasListener(listener.get())) {
        std::fprintf(stderr, "engine: listener added twice\n");
        return;
    }
    node->markInputBound();
    // Worked out while listener still points to something: the std::move below empties it.
    Kind kind = kindOfListener<Kind>(*listener);
    Widget* widget = kind == Kind::Touch ? dynamic_cast<Widget*>(node) : nullptr;
    entries_.push_back(
        {std::move(listener), NodeHandle(node), node, true, 0, nextOrder_++, kind, widget});
    entriesChanged(false);
}

void InputDispatcher::addEventListenerWithFixedPriority(std::shared_ptr<EventListener> listener,
                                                        int priority) {
    if (!listener || priority == 0) {
        std::fprintf(stderr, "engine: fixed-priority listener needs a non-zero priority\n");
        return;
    }
    if (hasListener(listener.get())) {
        return;
    }
    Kind kind = kindOfListener<Kind>(*listener);
    entries_.push_back(
        {std::move(listener), NodeHandle(), nullptr, false, priority, nextOrder_++, kind, nullptr});
    entriesChanged(false);
}

void InputDispatcher::removeEventListener(const EventListener* listener) {
    auto gone = std::remove_if(entries_.begin(), entries_.end(),
                               [listener](const Entry& e) { return e.listener.get() == listener; });
    if (gone != entries_.end()) {
        entries_.erase(gone, entries_.end());
        entriesChanged(true);
    }
    // Claims hold their own shared_ptr, so they are dropped separately; the listener then gets no
    // move, end or cancel for a touch it had claimed.
    claims_.erase(
        std::remove_if(claims_.begin(), claims_.end(),
                       [listener](const Claim& c) { return c.listener.get() == listener; }),
        claims_.end());
}

// The node's address is only compared, not dereferenced, so it does not matter whether the handle
// still resolves while the node is being destroyed. The bound test keeps fixed-priority entries,
// whose nodeKey is null, from matching.
void InputDispatcher::removeEventListenersForTarget(const Node* node) {
    // Every node destroyed comes here: most have no listener.
    auto gone = std::remove_if(entries_.begin(), entries_.end(),
                               [node](const Entry& e) { return e.bound && e.nodeKey == node; });
    if (gone != entries_.end()) {
        entries_.erase(gone, entries_.end());
        entriesChanged(true);
    }
    cancelTouchesOf(node);
}

void InputDispatcher::removeAllEventListeners() {
    entries_.clear();
    claims_.clear();
    entriesChanged(true);
}

// Removals are counted apart from additions so that alive() can skip its search when a call-back
// merely added something. A walk in progress keeps its own shared_ptr to the old list, so
// resetting the caches here does not pull it away.
void InputDispatcher::entriesChanged(bool removal) {
    ++entriesVersion_;
    removals_ += removal ? 1 : 0;
    // The lists are made again at the next event; a listener gone is let go now.
    touchRoutes_.routes.reset();
    keyRoutes_.routes.reset();
    mouseRoutes_.routes.reset();
}

bool InputDispatcher::hasListener(const EventListener* listener) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [listener](const Entry& e) { return e.listener.get() == listener; });
}

// If nothing was removed since the snapshot, the listener must still be in and the linear search
// is saved. After a removal the address is enough to go by: the caller's snapshot or claim copy
// keeps the listener alive, so its address cannot be reused.
bool InputDispatcher::alive(const EventListener* l, std::uint64_t since) const {
    return removals_ == since || hasListener(l);
}

void InputDispatcher::rank(Node* scene) const {
    // Ranking walks every shown node: done again only when some listener's place may have
    // moved. A new entry ranks again too, as its node may have been shown since (a bare
    // leaf's showing does not rank).
    NodeHandle shown(scene);
    if (rankStamp_ != 0 && shown.sameAs(rankedScene_) &&
        rankedGeneration_ == Node::listenerOrderGeneration() && rankedEntries_ == entriesVersion_) {
        return;
    }
    // A fresh stamp also outdates the cached routes, since ordered() compares it with the one each
    // cache was built under.
    rankStamp_ = Node::newDrawRankStamp();
    rankedScene_ = shown;
    rankedGeneration_ = Node::listenerOrderGeneration();
    rankedEntries_ = entriesVersion_;
    if (scene) {
        scene->rankDrawOrder(rankStamp_, 0);
    }
}

template <>
InputDispatcher::RouteCache<EventListenerTouchOneByOne>&
InputDispatcher::cacheFor<EventListenerTouchOneByOne>() const {
    return touchRoutes_;
}
template <>
InputDispatcher::RouteCache<EventListenerKeyboard>&
InputDispatcher::cacheFor<EventListenerKeyboard>() const {
    return keyRoutes_;
}
template <>
InputDispatcher::RouteCache<EventListenerMouse>& InputDispatcher::cacheFor<EventListenerMouse>()
    const {
    return mouseRoutes_;
}

template <>
constexpr InputDispatcher::Kind InputDispatcher::kindOf<EventListenerTouchOneByOne>() {
    return Kind::Touch;
}
template <>
constexpr InputDispatcher::Kind InputDispatcher::kindOf<EventListenerKeyboard>() {
    return Kind::Keyboard;
}
template <>
constexpr InputDispatcher::Kind InputDispatcher::kindOf<EventListenerMouse>() {
    return Kind::Mouse;
}

void InputDispatcher::prepare(Node* scene) const {
    ordered<EventListenerTouchOneByOne>(scene);
    ordered<EventListenerKeyboard>(scene);
    ordered<EventListenerMouse>(scene);
}

// Returns the cached list while stamp and entry version both match. Otherwise it builds a new one:
// filter by kind, drop bound listeners whose node has no rank, sort by group, key and second, then
// copy out.
template <class L>
std::shared_ptr<const InputDispatcher::Routes<L>> InputDispatcher::ordered(Node* scene) const {
    rank(scene);
    RouteCache<L>& cache = cacheFor<L>();
    if (cache.routes && cache.stamp == rankStamp_ && cache.entries == entriesVersion_) {
        return cache.routes;
    }
    const std::uint64_t stamp = rankStamp_;
    struct Item {
        const Entry* e;
        int group;         // 0: fixed < 0, 1: scene graph, 2: fixed > 0
        long long key;     // order inside the group (smaller first)
        long long second;  // then this (smaller first)
    };
    std::vector<Item> items;
    for (const auto& e : entries_) {
        if (e.kind != kindOf<L>()) {
            continue;
        }
        // Negating puts larger ranks first: nodes ranked 3 and 7 get keys -3 and -7, so 7 is heard
        // first. On one node, orders 4 and 9 give -4 and -9, so 9 goes first. Fixed entries are
        // not negated: priority -5 precedes -2, and equal priorities keep the order they were
        // added in.
        if (e.bound) {
            Node* n = e.node.get();
            std::size_t rank = 0;
            if (!n || !n->drawRank(stamp, &rank)) {
                continue;  // hidden (itself or an ancestor) or not in the shown scene
            }
            // Drawn later = on top = first; on one node the later listener first.
            items.push_back(
                {&e, 1, -static_cast<long long>(rank), -static_cast<long long>(e.order)});
        } else {
            items.push_back(
                {&e, e.priority < 0 ? 0 : 2, e.priority, static_cast<long long>(e.order)});
        }
    }
    // The keys are unique (every entry has its own order), so any sort gives one result.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.group != b.group) {
            return a.group < b.group;
        }
        return a.key != b.key ? a.key < b.key : a.second < b.second;
    });
    // A new vector each time: an event still walking the earlier list, perhaps with this one
    // nested inside it, must not see it change.
    auto routes = std::make_shared<Routes<L>>();
    routes->reserve(items.size());
    for (const auto& it : items) {
        routes->push_back(
            {std::static_pointer_cast<L>(it.e->listener), it.e->node, it.e->bound, it.e->widget});
    }
    cache.routes = routes;
    cache.stamp = stamp;
    cache.entries = entriesVersion_;
    return cache.routes;
}

// Asked at delivery, because an earlier listener's call-back may disable this one or stop its
// node. A bound listener whose node is gone stays silent; a fixed one needs only to be enabled.
template <class L>
bool InputDispatcher::hears(const Route<L>& r) {
    if (!r.listener->isEnabled()) {
        return false;
    }
    if (!r.bound) {
        return true;
    }
    const Node* n = r.node.get();
    return n && n->isRunning();
}

bool InputDispatcher::touchBegan(Node* scene, int id, Vec2 location) {
    // A new touch with the id of one still held replaces it.
    touchCancelled(id);
    // Held by unique_ptr so that the raw pointer given to call-backs stays valid when touches_
    // grows, as it does if a call-back begins another touch.
    touches_.push_back(std::make_unique<Touch>(id, location));
    Touch* touch = touches_.back().get();
    bool claimed = false;
    lastClaimer_.reset();
    const auto routes = ordered<EventListenerTouchOneByOne>(scene);
    const std::uint64_t since = removals_;
    for (const auto& r : *routes) {
        if (!hears(r) || !alive(r.listener.get(), since) || !r.listener->onTouchBegan) {
            continue;
        }
        Event ev(Event::Type::Touch);
        // A copy, so that the function being run outlives a call-back that replaces it on the
        // listener.
        auto cb = r.listener->onTouchBegan;
        if (cb(touch, &ev)) {
            // A separate flag, as the handle is empty when the first claimer has fixed priority;
            // testing the handle instead would let a later claimer take its place.
            if (!claimed) {
                lastClaimer_ = r.node;
            }
            claimed = true;
            claims_.push_back({id, r.listener, r.node, r.bound});
            // A claimer that does not swallow lets the walk go on, so one touch can have several
            // claims.
            if (r.listener->isSwallowTouches()) {
                break;
            }
        }
        if (ev.isStopped()) {
            break;
        }
    }
    return claimed;
}

void InputDispatcher::touchMoved(int id, Vec2 location) {
    auto t = std::find_if(touches_.begin(), touches_.end(),
                          [id](const auto& x) { return x->getId() == id; });
    if (t == touches_.end()) {
        return;
    }
    Touch* touch = t->get();
    touch->moveTo(location);
    // Copied because call-backs may add to claims_ or erase from it, which would invalidate a walk
    // over the member itself.
    std::vector<Claim> claims;
    for (const auto& c : claims_) {
        if (c.touchId == id) {
            claims.push_back(c);
        }
    }
    const std::uint64_t since = removals_;
    for (auto& c : claims) {
        // Checked again for each claim: an earlier call-back in this loop may have removed the
        // listener or taken its node out of the scene.
        if (!alive(c.listener.get(), since) || (c.bound && (!c.node || !c.node->isRunning()))) {
            continue;
        }
        if (c.listener->onTouchMoved) {
            Event ev(Event::Type::Touch);
            auto cb = c.listener->onTouchMoved;
            cb(touch, &ev);
        }
    }
}

void InputDispatcher::endTouch(int id, Vec2 location, bool cancelled) {
    auto t = std::find_if(touches_.begin(), touches_.end(),
                          [id](const auto& x) { return x->getId() == id; });
    if (t == touches_.end()) {
        return;
    }
    // The touch and its claims leave the shared lists before any call-back runs, so a call-back
    // that begins a touch with the same id does not have its new claims erased here. The local
    // unique_ptr keeps the Touch valid until the loop ends.
    std::unique_ptr<Touch> touch = std::move(*t);
    touches_.erase(t);
    if (!cancelled) {
        touch->moveTo(location);
    }
    std::vector<Claim> claims;
    for (const auto& c : claims_) {
        if (c.touchId == id) {
            claims.push_back(c);
        }
    }
    claims_.erase(std::remove_if(claims_.begin(), claims_.end(),
                                 [id](const Claim& c) { return c.touchId == id; }),
                  claims_.end());
    const std::uint64_t since = removals_;
    for (auto& c : claims) {
        if (!alive(c.listener.get(), since) || (c.bound && (!c.node || !c.node->isRunning()))) {
            continue;
        }
        auto cb = cancelled ? c.listener->onTouchCancelled : c.listener->onTouchEnded;
        if (cb) {
            Event ev(Event::Type::Touch);
            cb(touch.get(), &ev);
        }
    }
}

void InputDispatcher::touchEnded(int id, Vec2 location) {
    endTouch(id, location, false);
}
void InputDispatcher::touchCancelled(int id) {
    endTouch(id, Vec2(), true);
}

// The ids are gathered first because touchCancelled() erases from touches_. An id already gone by
// its turn, say through a call-back, is ignored by endTouch().
void InputDispatcher::cancelAllTouches() {
    std::vector<int> ids;
    for (const auto& t : touches_) {
        ids.push_back(t->getId());
    }
    for (int id : ids) {
        touchCancelled(id);
    }
}

void InputDispatcher::cancelTouchesOf(const Node* node) {
    claims_.erase(std::remove_if(claims_.begin(), claims_.end(),
                                 [node](const Claim& c) {
                                     return c.bound && (c.node.get() == node || !c.node);
                                 }),
                  claims_.end());
}

Node* InputDispatcher::topClaimerAt(Node* scene, Vec2 at) const {
    const auto routes = ordered<EventListenerTouchOneByOne>(scene);
    for (const auto& r : *routes) {
        // The handle is tested before r.widget is used, as that raw pointer is only good while the
        // node exists. Fixed-priority listeners have no node and are passed over.
        Node* n = r.node.get();
        if (!n || !hears(r)) {
            continue;
        }
        if (Widget* w = r.widget) {
            // A widget that is missed does not end the search; what lies below it may still take
            // the point.
            if (w->isEnabled() && w->isTouchEnabled() && w->hitTestVisible(at)) {
                return w;
            }
        } else if (r.listener->isSwallowTouches() && r.listener->onTouchBegan) {
            // There is no hit test for other nodes: swallowing with a began call-back set counts
            // as taking any point.
            return n;
        }
    }
    return nullptr;
}

// Being heard does not end the walk, only a stopped event does, so several listeners may act on
// one key. Listeners without a call-back for this direction do not count as hearing it.
bool InputDispatcher::keyEvent(Node* scene, KeyCode key, bool pressed, unsigned modifiers) {
    bool heard = false;
    lastKeyStopped_ = false;
    const auto routes = ordered<EventListenerKeyboard>(scene);
    const std::uint64_t since = removals_;
    for (const auto& r : *routes) {
        if (!hears(r) || !alive(r.listener.get(), since)) {
            continue;
        }
        auto cb = pressed ? r.listener->onKeyPressed : r.listener->onKeyReleased;
        if (!cb) {
            continue;
        }
        Event ev(Event::Type::Keyboard);
        ev.setModifiers(modifiers);
        cb(key, &ev);
        heard = true;
        if (ev.isStopped()) {
            lastKeyStopped_ = true;
            break;
        }
    }
    return heard;
}

bool InputDispatcher::keyPressed(Node* scene, KeyCode key, unsigned modifiers) {
    return keyEvent(scene, key, true, modifiers);
}
bool InputDispatcher::keyReleased(Node* scene, KeyCode key, unsigned modifiers) {
    return keyEvent(scene, key, false, modifiers);
}

// The call argument runs one listener's call-back and answers whether there was one to run. That
// answer feeds heard, while stopping is read from the event.
template <class Call>
bool InputDispatcher::mouseEvent(Node* scene, Call call) {
    bool heard = false;
    const auto routes = ordered<EventListenerMouse>(scene);
    const std::uint64_t since = removals_;
    for (const auto& r : *routes) {
        if (!hears(r) || !alive(r.listener.get(), since)) {
            continue;
        }
        Event ev(Event::Type::Mouse);
        if (call(*r.listener, &ev)) {
            heard = true;
        }
        if (ev.isStopped()) {
            break;
        }
    }
    return heard;
}

bool InputDispatcher::mouseScrolled(Node* scene, Vec2 at, float dy) {
    return mouseEvent(scene, [&](EventListenerMouse& l, Event* ev) {
        // Copied: the call-back may remove its own listener.
        auto cb = l.onScroll;
        // The comma gives true once the call-back has run, whatever it did; an unset one gives
        // false.
        return cb && (cb(at, dy, ev), true);
    });
}

bool InputDispatcher::mouseSecondaryClicked(Node* scene, Vec2 at) {
    return mouseEvent(scene, [&](EventListenerMouse& l, Event* ev) {
        auto cb = l.onSecondaryClick;
        return cb && (cb(at, ev), true);
    });
}

bool InputDispatcher::mouseMoved(Node* scene, Vec2 at) {
    return mouseEvent(scene, [&](EventListenerMouse& l, Event* ev) {
        auto cb = l.onMove;
        return cb && (cb(at, ev), true);
    });
}

std::optional<KeyStroke> parseKeyName(std::string_view name) {
    std::string n;
    for (char c : name) {
        // std::tolower needs a value in the range of unsigned char, and a plain char may be
        // negative.
        n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    KeyStroke k;
    static constexpr std::pair<std::string_view, unsigned> mods[] = {
        {"ctrl+", KEY_MOD_CTRL}, {"shift+", KEY_MOD_SHIFT}, {"alt+", KEY_MOD_ALT}};
    // Repeats until a pass strips nothing, so prefixes may come in any order: "shift+ctrl+z" loses
    // "shift+" in the first pass and "ctrl+" in the second. The size test leaves a bare "ctrl+"
    // whole, which then matches no key.
    for (bool more = true; more;) {
        more = false;
        for (auto [prefix, bit] : mods) {
            if (n.size() > prefix.size() && n.compare(0, prefix.size(), prefix) == 0) {
                k.modifiers |= bit;
                n.erase(0, prefix.size());
                more = true;
            }
        }
    }
    static const std::unordered_map<std::string, KeyCode> keys = {
        {"escape", KeyCode::KEY_BACK},
        {"back", KeyCode::KEY_BACK},
        {"enter", KeyCode::KEY_ENTER},
        {"space", KeyCode::KEY_SPACE},
        {"tab", KeyCode::KEY_TAB},
        {"delete", KeyCode::KEY_DELETE},
        {"backspace", KeyCode::KEY_BACKSPACE},
        {"left", KeyCode::KEY_LEFT_ARROW},
        {"right", KeyCode::KEY_RIGHT_ARROW},
        {"up", KeyCode::KEY_UP_ARROW},
        {"down", KeyCode::KEY_DOWN_ARROW},
        {"f1", KeyCode::KEY_F1},
        {"f11", KeyCode::KEY_F11},
        {"e", KeyCode::KEY_E},
        {"h", KeyCode::KEY_H},
        {"n", KeyCode::KEY_N},
        {"y", KeyCode::KEY_Y},
        {"z", KeyCode::KEY_Z},
    };
    // Digits rely on the key codes from KEY_0 up being consecutive: for "7", '7' - '0' is 7,
    // giving KEY_0 + 7.
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') {
        k.key = static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + (n[0] - '0'));
        return k;
    }
    auto it = keys.find(n);
    if (it == keys.end()) {
        return std::nullopt;
    }
    k.key = it->second;
    return k;
}

}  // namespace engine
