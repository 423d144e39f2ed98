// The scene-graph node: a tree where each parent owns its children, with transform, colour,
// visibility, lifecycle callbacks, actions and schedules; handles that notice a node's end.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Node;
class Action;
class Renderer;

// Shared between a node and its handles; the node clears `node` when it is destroyed.
struct NodeLife {
    Node* node = nullptr;
};

// Non-owning reference to a node that answers null once the node is gone. Actions,
// schedules and listeners hold their node this way, so none of them can dangle.
template <class T = Node>
class Handle {
  public:
    Handle() = default;
    Handle(T* node);  // NOLINT(google-explicit-constructor): a handle stands in for the pointer

    T* get() const { return life_ && life_->node ? static_cast<T*>(life_->node) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool expired() const { return get() == nullptr; }
    // True when both refer to the same node (or both to none), alive or not.
    bool sameAs(const Handle& o) const { return life_ == o.life_; }
    void reset() { life_.reset(); }

  private:
    std::shared_ptr<NodeLife> life_;
};
using NodeHandle = Handle<Node>;

// Where a node's subtree lies in a frame's recording: its range of the renderer's quads and
// clip rectangles, and the clip in force when it was entered.
struct DrawRange {
    std::uint64_t frame = 0;  // the frame (0: none)
    std::uint32_t quads = 0;  // [quads, quadsEnd)
    std::uint32_t quadsEnd = 0;
    std::uint32_t clips = 0;  // [clips, clipsEnd)
    std::uint32_t clipsEnd = 0;
    std::int32_t entryClip = -1;  // -1: none
};

// What a node's subtree recorded in the last frame it was drawn and what it was drawn with,
// and whether anything in it changed since (see Node::visit): written and read by the
// parent's walk only. 56 bytes, so that with the node's vtable pointer it fills the one
// cache line an unchanged child costs its parent's walk.
struct DrawRecord {
    AffineTransform parent;  // the parent's world transform
    Color3B color;           // colour and opacity passed down
    std::uint8_t opacity = 0;
    // The clip in force (-1: none; -2: a number too large to keep, never replayed).
    std::int16_t entryClip = -1;
    bool dirty = true;  // marked (see Node::markDirty)
    std::uint64_t frame = 0;
    std::uint32_t quads = 0;
    std::uint32_t quadsEnd = 0;
    std::uint32_t clips = 0;
    std::uint32_t clipsEnd = 0;

    DrawRange range() const { return {frame, quads, quadsEnd, clips, clipsEnd, entryClip}; }
    void setRange(const DrawRange& r) {
        frame = r.frame;
        quads = r.quads;
        quadsEnd = r.quadsEnd;
        clips = r.clips;
        clipsEnd = r.clipsEnd;
        entryClip = r.entryClip >= -1 && r.entryClip <= INT16_MAX
                        ? static_cast<std::int16_t>(r.entryClip)
                        : std::int16_t{-2};
    }
};

// Leading and trailing margins of a node placed by a vertical or horizontal Layout.
struct Margin {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    constexpr bool operator==(const Margin&) const = default;
};

// Children are drawn in ascending local z-order; equal z keeps the order they were added.
// Negative z children are drawn below their parent's own content.
//
// Removing a child (or a node removing itself) is safe at any moment, including from
// inside its own callbacks, actions and touch handlers: the node leaves the tree at once
// (it stops being drawn, receiving input and running actions) and is destroyed when the
// current frame or input event has been handled.
class Node {
  public:
    static std::unique_ptr<Node> create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // A short type name for tree dumps ("Node", "Sprite", "Label", "Button", ...).
    virtual const char* getTypeName() const { return "Node"; }

    // ---- tree
    // Adds `child` (the z-order and name it already has, unless given) and returns it.
    template <class T>
    T* addChild(std::unique_ptr<T> child) {
        static_assert(std::is_base_of_v<Node, T>);
        T* raw = child.get();
        if (raw) {
            int z = raw->getLocalZOrder();
            addChildImpl(std::unique_ptr<Node>(std::move(child)), z);
        }
        return raw;
    }
    template <class T>
    T* addChild(std::unique_ptr<T> child, int localZOrder) {
        T* raw = child.get();
        addChildImpl(std::unique_ptr<Node>(std::move(child)), localZOrder);
        return raw;
    }
    template <class T>
    T* addChild(std::unique_ptr<T> child, int localZOrder, std::string_view name) {
        if (child) {
            child->setName(name);
        }
        return addChild(std::move(child), localZOrder);
    }
    template <class T>
    T* addChild(std::unique_ptr<T> child, int localZOrder, int tag) {
        if (child) {
            child->setTag(tag);
        }
        return addChild(std::move(child), localZOrder);
    }

    Node* getParent() const { return parent_; }
    // The children in drawing order (a copy: safe to keep iterating while changing the tree).
    std::vector<Node*> getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }

    // Direct child by name (first in drawing order), or null.
    Node* getChildByName(std::string_view name) const;
    template <class T>
    T* getChildByName(std::string_view name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    Node* getChildByTag(int tag) const;
    // Follows a path of child names, "a/b/c"; an empty path answers this node.
    Node* findChild(std::string_view path) const;
    template <class T>
    T* findChild(std::string_view path) const {
        return dynamic_cast<T*>(findChild(path));
    }
    // Depth-first (drawing order) search of all descendants for a name.
    Node* findDescendantByName(std::string_view name) const;

    // Removes and destroys the child (see the class comment for when). With `cleanup` its
    // actions and schedules, and those of its subtree, stop as well.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    // Takes the child out of the tree and hands it back (for moving it elsewhere).
    std::unique_ptr<Node> detachChild(Node* child);

    // ---- identity
    void setName(std::string_view name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // ---- geometry (parent space, design units, origin bottom-left, y up)
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(Vec2 anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise on screen.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setLayoutMargin(const Margin& m);
    const Margin& getLayoutMargin() const { return margin_; }

    // ---- appearance
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // True when this node and every ancestor are visible.
    bool isVisibleInTree() const;
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return opacity_; }
    // Own colour and opacity combined with the ancestors' (when cascading is on).
    Color3B getDisplayedColor() const;
    std::uint8_t getDisplayedOpacity() const;
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    // ---- transforms
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The content rectangle in the parent's space (axis-aligned bounds).
    Rect getBoundingBox() const;

    // ---- lifecycle: enter when joining the running scene, entered once the scene's
    // entering transition has finished, exit when leaving. Overrides call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Entered (and not exited since).
    bool isEntered() const { return entered_; }
    void setOnEnterCallback(std::function<void()> cb) { onEnterCb_ = std::move(cb); }
    void setOnEnterTransitionDidFinishCallback(std::function<void()> cb) {
        onEnteredCb_ = std::move(cb);
    }
    void setOnExitCallback(std::function<void()> cb) { onExitCb_ = std::move(cb); }

    // ---- actions (run while the node is running; held until it is)
    // The action stays owned by the action manager; the pointer is valid while it runs.
    Action* runAction(std::unique_ptr<Action> action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // ---- schedules (bound to this node: paused while it is not running, gone with it)
    using ScheduleCallback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Every frame.
    void schedule(ScheduleCallback cb, std::string_view key);
    // Every `interval` seconds, forever.
    void schedule(ScheduleCallback cb, float interval, std::string_view key);
    // First after `delay` (or `interval` when delay is 0), then every `interval`; runs
    // 1 + `repeat` times in all (REPEAT_FOREVER for no end).
    void schedule(ScheduleCallback cb, float interval, unsigned repeat, float delay,
                  std::string_view key);
    void scheduleOnce(ScheduleCallback cb, float delay, std::string_view key);
    // Scheduling an existing key replaces it (and restarts its timing).
    void unschedule(std::string_view key);
    void unscheduleAllCallbacks();
    bool isScheduled(std::string_view key) const;

    // ---- drawing
    // Draws the subtree: negative-z children, own content, inner parts, other children.
    // A child whose subtree did not change since the last frame (nothing in it marked, see
    // markDirty) and is drawn with the same inputs is not walked: what it recorded then is
    // appended again (Renderer::replay).
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform,
                       Color3B parentColor, std::uint8_t parentOpacity);

    const std::shared_ptr<NodeLife>& life() const { return life_; }
    // Numbers this node and its visible descendants (inner parts included) in drawing order
    // from `next`, under `stamp` (a fresh newDrawRankStamp()); answers the next number. No
    // allocation. Input routing ranks again only when listenerOrderGeneration() has moved.
    std::size_t rankDrawOrder(std::uint64_t stamp, std::size_t next) const;
    static std::uint64_t newDrawRankStamp();
    // Moves whenever some listener's place in the drawing order may have changed: a child
    // added or removed (inner parts too), a z-order changed, a node shown or hidden, except
    // a bare leaf (no children, no inner parts, no input listener ever bound to it) shown or
    // hidden, which moves no listener's place. Selecting a cell shows and hides a dozen such
    // markers. Main thread only.
    static std::uint64_t listenerOrderGeneration() { return listenerOrderGeneration_; }
    // Called by the input dispatcher when it binds a listener to this node.
    void markInputBound() { inputBound_ = true; }
    // The node's number in the walk of `stamp`; false when that walk did not reach it
    // (hidden, itself or an ancestor, or not in the walked tree).
    bool drawRank(std::uint64_t stamp, std::size_t* rank) const {
        if (rankStamp_ != stamp) {
            return false;
        }
        *rank = drawRank_;
        return true;
    }

  protected:
    // Own content in world space; colour and opacity already combined with the ancestors'.
    virtual void draw(Renderer& renderer, const AffineTransform& transform, Color4B color);
    // Parts of a widget (a button's picture and title) drawn with it but not reachable as
    // children by name.
    Node* addProtectedChild(std::unique_ptr<Node> child, int z = 0);
    void removeProtectedChild(Node* child);
    const std::vector<std::unique_ptr<Node>>& protectedChildren() const {
        return protectedChildren_;
    }
    // Asks the director for a new frame, and marks this node and its ancestors as drawing
    // differently: every change of what a node draws must come through here, or a frame
    // would replay what it drew before. Called by every setter that changes the drawing.
    void markDirty();
    // Called after the content size changed (layouts re-place their children).
    virtual void onContentSizeChanged() {}
    // Called when a child was added, removed or moved (layouts re-place their children).
    virtual void onChildrenChanged() {}
    // Shift applied to all children (a scrolling list moves its items this way).
    virtual Vec2 getChildrenOffset() const { return Vec2::ZERO; }

  private:
    static void treeChanged() { ++listenerOrderGeneration_; }
    // Marks this node and, through the shown ones, its ancestors. A marked node that is shown
    // has a marked parent; a hidden one need not (it draws nothing until shown, and showing
    // marks it again), which lets marking stop at the first marked ancestor.
    void markDrawn();
    // Visits child c, or replays what it recorded when nothing changed (see visit);
    // `sameOffset`: the children's shift is the one of this node's last walk.
    void visitChild(Node* c, Renderer& renderer, const AffineTransform& world, bool sameOffset,
                    Color3B color, std::uint8_t opacity);
    // Asks for the shown child i's memory ahead of its walk.
    void prefetchSibling(std::size_t i) const;
    static inline std::uint64_t listenerOrderGeneration_ = 1;
    void addChildImpl(std::unique_ptr<Node> child, int z);
    void sortChildren() const;
    void refreshShown() const;
    std::unique_ptr<Node> takeChild(Node* child);
    void cleanupSubtree();
    void exitKeepingChildren();

    // What a frame's walk and the input ranking read comes first, together: in a window the
    // game sleeps between inputs and the walk over some 430 nodes meets cold caches, so the
    // cache lines each node costs count more than the instructions. The record and the mark
    // first: an unchanged child costs its parent's walk only them.
    DrawRecord record_;
    Node* parent_ = nullptr;
    // The children shown, in drawing order, and how many of them lie under the node
    // (negative z): rebuilt when a child comes, goes, moves in z or is shown or hidden, so a
    // frame does not touch the hidden ones (a board holds over a thousand).
    mutable std::vector<Node*> shown_;
    std::vector<std::unique_ptr<Node>> protectedChildren_;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    mutable std::uint32_t shownBelow_ = 0;
    Color3B color_;
    std::uint8_t opacity_ = 255;
    bool visible_ = true;
    bool cascadeColor_ = true;
    bool cascadeOpacity_ = true;
    mutable bool shownValid_ = false;
    mutable bool childrenSorted_ = true;
    bool running_ = false;
    bool entered_ = false;
    bool inputBound_ = false;
    mutable std::uint64_t rankStamp_ = 0;
    mutable std::size_t drawRank_ = 0;
    int localZOrder_ = 0;

    // Where the subtree lay in the last frame that walked it: its children's records point
    // there, and are moved along with what replays of it appended since.
    DrawRange walked_;
    // The shift of the children in that walk (what their records were drawn with).
    Vec2 offsetWalked_;
    mutable std::vector<std::unique_ptr<Node>> children_;
    std::uint64_t orderOfArrival_ = 0;
    std::string name_;
    int tag_ = -1;
    void* userData_ = nullptr;
    Margin margin_;
    std::function<void()> onEnterCb_;
    std::function<void()> onEnteredCb_;
    std::function<void()> onExitCb_;

    std::shared_ptr<NodeLife> life_;
};

template <class T>
Handle<T>::Handle(T* node) {
    if (node) {
        life_ = static_cast<const Node*>(node)->life();
    }
}

}  // namespace engine
