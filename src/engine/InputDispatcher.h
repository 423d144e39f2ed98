// Routes touches and keys to listeners: those bound to nodes in scene-graph order (what is
// drawn on top hears first), fixed-priority ones before (< 0) or after (> 0) them.
#pragma once

#include <memory>
#include <vector>

#include "engine/EventListener.h"
#include "engine/Node.h"

namespace engine {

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
    struct Entry {
        std::shared_ptr<EventListener> listener;
        NodeHandle node;
        const Node* nodeKey;
        bool bound;
        int priority;
        std::uint64_t order;
    };
    struct Claim {
        int touchId;
        std::shared_ptr<EventListenerTouchOneByOne> listener;
        NodeHandle node;
        bool bound;
    };
    template <class L>
    std::vector<std::pair<std::shared_ptr<L>, NodeHandle>> ordered(Node* scene) const;
    bool alive(const EventListener* l) const;
    bool keyEvent(Node* scene, KeyCode key, bool pressed, unsigned modifiers);
    template <class Call>
    bool mouseEvent(Node* scene, Call call);
    void endTouch(int id, Vec2 location, bool cancelled);

    std::vector<Entry> entries_;
    std::vector<Claim> claims_;
    std::vector<std::unique_ptr<Touch>> touches_;
    std::uint64_t nextOrder_ = 1;
    // The last ranking of the drawing order: kept while the same scene is shown and no node
    // came, went, moved in z or was shown or hidden (Node::treeGeneration).
    mutable NodeHandle rankedScene_;
    mutable std::uint64_t rankedGeneration_ = 0;
    mutable std::uint64_t rankStamp_ = 0;
    NodeHandle lastClaimer_;
    bool lastKeyStopped_ = false;
};

}  // namespace engine
