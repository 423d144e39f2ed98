// Routes touches and keys to listeners: those bound to nodes in scene-graph order (what is
// drawn on top hears first), fixed-priority ones before (< 0) or after (> 0) them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/EventListener.h"
#include "engine/Node.h"

namespace engine {

class Widget;

// A listener bound to a node is active only while the node is running and visible with all
// its ancestors, and is dropped when the node is destroyed.
class InputDispatcher {
  public:
    InputDispatcher() = default;
    InputDispatcher(const InputDispatcher&) = delete;
    InputDispatcher& operator=(const InputDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(std::shared_ptr<EventListener> listener,
                                                Node* node);
    // priority must not be 0 (0 is the scene graph's place).
    void addEventListenerWithFixedPriority(std::shared_ptr<EventListener> listener, int priority);
    void removeEventListener(const EventListener* listener);
    void removeEventListenersForTarget(const Node* node);
    void removeAllEventListeners();
    bool hasListener(const EventListener* listener) const;
    std::size_t size() const { return entries_.size(); }
    // Ranks the drawing order and puts the routing lists together ahead of the next event,
    // if the tree or the listeners changed since (the window's loop calls it before it
    // waits, so a click or a key after a change does not pay for it). Routing is the same
    // with or without it.
    void prepare(Node* scene) const;

    // Delivery. `scene` gives the drawing order for scene-graph priority. Each answers
    // whether some listener claimed the touch / heard the key.
    bool touchBegan(Node* scene, int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id);
    void cancelAllTouches();
    // Forgets the touches claimed by listeners of this node (it is leaving the scene); they
    // hear nothing more of them.
    void cancelTouchesOf(const Node* node);
    // The node of the first listener that claimed the last touch to begin (null when none
    // did, or it was not bound to a node, or the node is gone).
    Node* lastClaimingNode() const { return lastClaimer_.get(); }
    // The node whose listener would take a touch beginning at `at`, without delivering it:
    // the first enabled, touchable widget under the point, or the node of the first
    // swallowing listener of another kind (a dialog's backdrop takes every touch).
    Node* topClaimerAt(Node* scene, Vec2 at) const;
    bool keyPressed(Node* scene, KeyCode key, unsigned modifiers = KEY_MOD_NONE);
    // Whether a listener stopped the last key event.
    bool lastKeyStopped() const { return lastKeyStopped_; }
    bool keyReleased(Node* scene, KeyCode key, unsigned modifiers = KEY_MOD_NONE);
    // The mouse listeners: each answers whether one heard the event.
    bool mouseScrolled(Node* scene, Vec2 at, float dy);
    bool mouseSecondaryClicked(Node* scene, Vec2 at);
    bool mouseMoved(Node* scene, Vec2 at);

  private:
    enum class Kind : std::uint8_t { Touch, Keyboard, Mouse, Other };
    struct Entry {
        std::shared_ptr<EventListener> listener;
        NodeHandle node;
        const Node* nodeKey;
        bool bound;
        int priority;
        std::uint64_t order;
        Kind kind;
        Widget* widget;  // the node as a widget, when it is one (found once, when added)
    };
    struct Claim {
        int touchId;
        std::shared_ptr<EventListenerTouchOneByOne> listener;
        NodeHandle node;
        bool bound;
    };
    // One listener in routing order. Whether it is enabled and its node running is asked
    // as the event reaches it, so the list holds between two changes of the entries or of
    // the drawing order.
    template <class L>
    struct Route {
        std::shared_ptr<L> listener;
        NodeHandle node;
        bool bound;
        Widget* widget;
    };
    template <class L>
    using Routes = std::vector<Route<L>>;
    // The routing order of one kind of listener, kept until an entry is added or removed or
    // the drawing order is ranked again.
    template <class L>
    struct RouteCache {
        std::shared_ptr<const Routes<L>> routes;
        std::uint64_t stamp = 0;
        std::uint64_t entries = 0;
    };
    // A snapshot of the routing for one event: the call-backs may add or remove listeners
    // (and route nested events) while it is walked.
    template <class L>
    std::shared_ptr<const Routes<L>> ordered(Node* scene) const;
    template <class L>
    RouteCache<L>& cacheFor() const;
    template <class L>
    static constexpr Kind kindOf();
    void rank(Node* scene) const;
    void entriesChanged(bool removal);
    // Whether a listener seen in a snapshot taken when removals_ was `since` is still in.
    bool alive(const EventListener* l, std::uint64_t since) const;
    template <class L>
    static bool hears(const Route<L>& r);
    bool keyEvent(Node* scene, KeyCode key, bool pressed, unsigned modifiers);
    template <class Call>
    bool mouseEvent(Node* scene, Call call);
    void endTouch(int id, Vec2 location, bool cancelled);

    std::vector<Entry> entries_;
    std::vector<Claim> claims_;
    std::vector<std::unique_ptr<Touch>> touches_;
    std::uint64_t nextOrder_ = 1;
    // Moves on every entry added or removed; removals_ on every removal.
    std::uint64_t entriesVersion_ = 1;
    std::uint64_t removals_ = 0;
    // The last ranking of the drawing order: kept while the same scene is shown, no entry
    // came or went and no listener's place moved (Node::listenerOrderGeneration).
    mutable NodeHandle rankedScene_;
    mutable std::uint64_t rankedGeneration_ = 0;
    mutable std::uint64_t rankedEntries_ = 0;
    mutable std::uint64_t rankStamp_ = 0;
    mutable RouteCache<EventListenerTouchOneByOne> touchRoutes_;
    mutable RouteCache<EventListenerKeyboard> keyRoutes_;
    mutable RouteCache<EventListenerMouse> mouseRoutes_;
    NodeHandle lastClaimer_;
    bool lastKeyStopped_ = false;
};

}  // namespace engine
