// Scene-graph node: tree ownership, deferred destruction, transforms, lifecycle, drawing walk.
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"
#include "engine/base/EventDispatcher.h"

namespace engine {

// Keeps a tree in which each parent owns its children, carries entering and leaving down through
// it, and draws it while reusing what did not change. Changes to a node set a dirty flag on it and
// on its shown ancestors; visit() walks down from a parent, and visitChild() either replays the
// range a child recorded earlier or draws the child and records it anew. Sorting and the list of
// shown children are put off until something needs them, so code that alters order or visibility
// has to clear childrenSorted_ or shownValid_. Removed children leave the lists first, then exit,
// and are handed to the director for release.
static_assert(sizeof(DrawRecord) == 56, "a record and the vtable pointer fill one cache line");

namespace {
// One counter serves all parents and only grows, so among children of equal z the one added later
// sorts later. Adding a node again gives it a new number.
std::uint64_t nextArrival = 1;
constexpr float kPi = 3.14159265358979f;
}  // namespace

std::unique_ptr<Node> Node::create() {
    return std::make_unique<Node>();
}

// The shared life_ block can outlast the node. The destructor clears its pointer, so whoever still
// holds the block reads null instead of a dead address.
Node::Node() : life_(std::make_shared<NodeLife>()) {
    life_->node = this;
}

Node::~Node() {
    // Cleared before anything else, so that code run by the steps below can no longer reach this
    // node through life_.
    life_->node = nullptr;
    if (Director* d = Director::getInstance()) {
        d->getEventDispatcher()->removeEventListenersForTarget(this);
        d->getInputDispatcher()->removeEventListenersForTarget(this);
        d->getActionManager()->removeAllActionsFromTarget(this);
        d->getScheduler()->unscheduleAllForTarget(this);
    }
    treeChanged();
    // Children go first, while this node is still whole.
    for (auto& c : children_) {
        // The link is cut before the child is destroyed, so its destructor cannot reach up into a
        // parent that is going away.
        c->parent_ = nullptr;
    }
    children_.clear();
    for (auto& c : protectedChildren_) {
        c->parent_ = nullptr;
    }
    protectedChildren_.clear();
}

void Node::markDirty() {
    if (Director* d = Director::getInstance()) {
        d->requestRedraw();
    }
    markDrawn();
}

void Node::markDrawn() {
    // This rests on a rule: a dirty node that is shown has dirty ancestors up to the first hidden
    // one. Whoever clears or sets the flag by hand must keep to it, or changes further down go
    // undrawn.
    if (record_.dirty) {
        return;  // its shown ancestors are marked already
    }
    record_.dirty = true;
    // The climb ends at a hidden node, whose parent's recorded drawing does not contain it, or at
    // a parent marked already. When two siblings change in one frame, the second marks only
    // itself.
    for (Node* n = this; n->visible_ && n->parent_ && !n->parent_->record_.dirty; n = n->parent_) {
        n->parent_->record_.dirty = true;
    }
}

// ---- tree

void Node::addChildImpl(std::unique_ptr<Node> child, int z) {
    if (!child) {
        std::fprintf(stderr, "engine: addChild with no node on \"%s\"\n", name_.c_str());
        return;
    }
    if (child->parent_) {
        std::fprintf(stderr, "engine: node \"%s\" already has a parent\n", child->name_.c_str());
        return;
    }
    Node* raw = child.get();
    raw->parent_ = this;
    raw->localZOrder_ = z;
    raw->orderOfArrival_ = nextArrival++;
    // What it recorded belongs to its old place.
    raw->record_.dirty = true;
    children_.push_back(std::move(child));
    // Sorting waits for the next reader, so adding many children in a row costs one sort.
    childrenSorted_ = false;
    shownValid_ = false;
    treeChanged();
    markDirty();
    if (running_) {
        raw->onEnter();
        // A node joining a scene that has finished entering is entered at once; one that
        // joins during the scene's entering transition is entered with the scene.
        if (entered_) {
            raw->onEnterTransitionDidFinish();
        }
    }
    // Told after the child is linked and, in a running node, entered, so a layout that reacts here
    // already counts it.
    onChildrenChanged();
}

// Protected children live in a list of their own: getChildren() and the searches by name or tag do
// not see them, and onChildrenChanged() is not called for them. This list is sorted at once, and
// the stable sort keeps equal z in order of adding.
Node* Node::addProtectedChild(std::unique_ptr<Node> child, int z) {
    if (!child) {
        return nullptr;
    }
    Node* raw = child.get();
    raw->parent_ = this;
    raw->localZOrder_ = z;
    raw->orderOfArrival_ = nextArrival++;
    raw->record_.dirty = true;
    protectedChildren_.push_back(std::move(child));
    std::stable_sort(
        protectedChildren_.begin(), protectedChildren_.end(),
        [](const auto& a, const auto& b) { return a->localZOrder_ < b->localZOrder_; });
    treeChanged();
    markDirty();
    if (running_) {
        raw->onEnter();
        if (entered_) {
            raw->onEnterTransitionDidFinish();
        }
    }
    return raw;
}

void Node::removeProtectedChild(Node* child) {
    auto it = std::find_if(protectedChildren_.begin(), protectedChildren_.end(),
                           [child](const auto& c) { return c.get() == child; });
    if (it == protectedChildren_.end()) {
        return;
    }
    // Taken out of the list before onExit(), so a call-back that walks the tree no longer meets
    // the child, while the child can still reach its parent.
    std::unique_ptr<Node> owned = std::move(*it);
    protectedChildren_.erase(it);
    treeChanged();
    if (owned->running_) {
        owned->onExit();
    }
    owned->parent_ = nullptr;
    owned->cleanupSubtree();
    markDirty();
    if (Director* d = Director::getInstance()) {
        // The director takes ownership instead of the node dying here, since the removal may have
        // been started from one of the node's own call-backs. Without a director it is destroyed
        // when this method returns.
        d->releaseLater(std::move(owned));
    }
}

// Const readers call this, so the order is put right on first use. Children with z 0, 0 and -1,
// added in that order, come out as third, first, second.
void Node::sortChildren() const {
    if (childrenSorted_) {
        return;
    }
    std::stable_sort(children_.begin(), children_.end(), [](const auto& a, const auto& b) {
        if (a->localZOrder_ != b->localZOrder_) {
            return a->localZOrder_ < b->localZOrder_;
        }
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenSorted_ = true;
    // The shown list copies the order of children_, so a new order makes it stale.
    shownValid_ = false;
}

void Node::refreshShown() const {
    sortChildren();
    if (shownValid_) {
        return;
    }
    shown_.clear();
    // As the children are sorted, the visible ones with negative z form the front of shown_, and
    // shownBelow_ is where that front ends. With z of -2 (hidden), -1, 0 and 3, shown_ holds three
    // nodes and shownBelow_ is 1.
    shownBelow_ = 0;
    for (const auto& c : children_) {
        if (c->visible_) {
            shown_.push_back(c.get());
            shownBelow_ += c->localZOrder_ < 0 ? 1 : 0;
        }
    }
    shownValid_ = true;
}

// Returns a copy of the pointers, so callers may add or remove children while looping over it. The
// nodes stay owned by this one.
std::vector<Node*> Node::getChildren() const {
    sortChildren();
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) {
        out.push_back(c.get());
    }
    return out;
}

// Looks at direct children only; when names repeat, the first in drawing order wins.
Node* Node::getChildByName(std::string_view name) const {
    sortChildren();
    for (const auto& c : children_) {
        if (c->name_ == name) {
            return c.get();
        }
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    sortChildren();
    for (const auto& c : children_) {
        if (c->tag_ == tag) {
            return c.get();
        }
    }
    return nullptr;
}

// Descends one name for each part between slashes. Empty parts are skipped, so "/a//b/" finds the
// same node as "a/b", and an empty path answers this node itself. A part that is not found ends
// the search with null.
Node* Node::findChild(std::string_view path) const {
    const Node* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) {
            continue;
        }
        at = at->getChildByName(part);
    }
    return const_cast<Node*>(at);
}

Node* Node::findDescendantByName(std::string_view name) const {
    sortChildren();
    for (const auto& c : children_) {
        // Depth first: a child is tested before its subtree, and that subtree before the next
        // sibling. A deep match under an early child therefore wins over a direct child further
        // on.
        if (c->name_ == name) {
            return c.get();
        }
        if (Node* n = c->findDescendantByName(name)) {
            return n;
        }
    }
    return nullptr;
}

std::unique_ptr<Node> Node::takeChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) {
        return nullptr;
    }
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    shownValid_ = false;
    treeChanged();
    // onExit() runs with parent_ still set, though the child has already left children_. parent_
    // is cleared only afterwards, and the caller receives a node free to be added elsewhere.
    if (owned->running_) {
        owned->onExit();
    }
    owned->parent_ = nullptr;
    markDirty();
    onChildrenChanged();
    return owned;
}

// Drops actions and schedules for the node and everything below it, protected children included.
// Event and input listeners are left alone; the destructor removes those.
void Node::cleanupSubtree() {
    if (Director* d = Director::getInstance()) {
        d->getActionManager()->removeAllActionsFromTarget(this);
        d->getScheduler()->unscheduleAllForTarget(this);
    }
    for (auto& c : children_) {
        c->cleanupSubtree();
    }
    for (auto& c : protectedChildren_) {
        c->cleanupSubtree();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) {
        return;
    }
    std::unique_ptr<Node> owned = takeChild(child);
    // A protected child passes the parent test above but is not in children_, so takeChild()
    // answers null and the child stays.
    if (!owned) {
        return;
    }
    // The node goes to the director either way. Without cleanup, its actions and schedules remain
    // until its destructor removes them.
    if (cleanup) {
        owned->cleanupSubtree();
    }
    if (Director* d = Director::getInstance()) {
        d->releaseLater(std::move(owned));
    }
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Works on the copy from getChildren(), because each removal edits children_. A child that an
    // exit call-back has moved to another parent fails the parent test in removeChild() and is
    // left there.
    for (Node* c : getChildren()) {
        removeChild(c, cleanup);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

// Hands ownership to the caller with actions and schedules still registered, which suits moving a
// node to a new parent. The answer is null for a node that is not in children_.
std::unique_ptr<Node> Node::detachChild(Node* child) {
    if (!child || child->parent_ != this) {
        return nullptr;
    }
    return takeChild(child);
}

// ---- geometry and appearance

void Node::setPosition(Vec2 p) {
    // An equal value returns early, so it neither asks for a redraw nor spoils the recorded
    // drawing. The parent is not told of a real change, so a layout that places its children
    // through this call does not ask for yet another layout.
    if (p == position_) {
        return;
    }
    position_ = p;
    markDirty();
}

void Node::setAnchorPoint(Vec2 a) {
    if (a == anchor_) {
        return;
    }
    anchor_ = a;
    markDirty();
    // A layout that positions by anchor, as ListView does, has to place this node again.
    if (parent_) {
        parent_->onChildrenChanged();
    }
}

void Node::setContentSize(const Size& s) {
    if (s == contentSize_) {
        return;
    }
    contentSize_ = s;
    markDirty();
    // The node adapts its own contents first; the parent hears of the new size after that.
    onContentSizeChanged();
    if (parent_) {
        parent_->onChildrenChanged();
    }
}

void Node::setScale(float sx, float sy) {
    if (sx == scaleX_ && sy == scaleY_) {
        return;
    }
    scaleX_ = sx;
    scaleY_ = sy;
    markDirty();
    if (parent_) {
        parent_->onChildrenChanged();
    }
}

void Node::setRotation(float degrees) {
    if (degrees == rotation_) {
        return;
    }
    rotation_ = degrees;
    markDirty();
}

// Only flags are cleared here; the sort comes with the next reader. orderOfArrival_ is kept, so a
// node moved to a z already in use lands among its equals by when it was added, not at their end.
void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) {
        return;
    }
    localZOrder_ = z;
    treeChanged();
    if (parent_) {
        parent_->childrenSorted_ = false;
        parent_->shownValid_ = false;
        parent_->onChildrenChanged();
    }
    markDirty();
}

void Node::setLayoutMargin(const Margin& m) {
    if (m == margin_) {
        return;
    }
    // A margin alters no drawing by itself, so only the parent's layout is told; if that moves the
    // node, setPosition() marks it.
    margin_ = m;
    if (parent_) {
        parent_->onChildrenChanged();
    }
}

void Node::setVisible(bool v) {
    if (v == visible_) {
        return;
    }
    // Marked while shown, so that the parent is marked too; a node shown again is marked
    // afresh, as what it was marked with while hidden did not reach its ancestors.
    if (!v) {
        markDirty();
    }
    visible_ = v;
    if (!children_.empty() || !protectedChildren_.empty() || inputBound_) {
        treeChanged();
    }
    if (parent_) {
        // shown_ holds visible children only, so it must be rebuilt in both directions of the
        // change.
        parent_->shownValid_ = false;
    }
    if (v) {
        // With the flag left set, markDrawn() would return at its first test and the ancestors
        // would stay unmarked.
        record_.dirty = false;
        markDirty();
    }
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) {
            return false;
        }
    }
    return true;
}

void Node::setColor(const Color3B& c) {
    if (c == color_) {
        return;
    }
    color_ = c;
    markDirty();
}

void Node::setOpacity(std::uint8_t o) {
    if (o == opacity_) {
        return;
    }
    opacity_ = o;
    markDirty();
}

void Node::setCascadeColorEnabled(bool on) {
    cascadeColor_ = on;
    markDirty();
}

void Node::setCascadeOpacityEnabled(bool on) {
    cascadeOpacity_ = on;
    markDirty();
}

namespace {
std::uint8_t mul8(std::uint8_t a, std::uint8_t b) {
    // Multiplies two values on a scale where 255 stands for one, rounding to nearest: 200 by 128
    // gives (25600 + 127) / 255 = 100. A factor of 255 leaves the other value unchanged, which
    // visit() relies on when it passes on white and 255.
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}
Color3B mulColor(Color3B a, Color3B b) {
    return {mul8(a.r, b.r), mul8(a.g, b.g), mul8(a.b, b.b)};
}
}  // namespace

Color3B Node::getDisplayedColor() const {
    Color3B c = color_;
    // The climb stops at the first parent that does not cascade, so colours above it have no
    // effect even if they cascade themselves.
    for (const Node* n = this; n->parent_ && n->parent_->cascadeColor_; n = n->parent_) {
        c = mulColor(c, n->parent_->color_);
    }
    return c;
}

std::uint8_t Node::getDisplayedOpacity() const {
    std::uint8_t o = opacity_;
    for (const Node* n = this; n->parent_ && n->parent_->cascadeOpacity_; n = n->parent_) {
        o = mul8(o, n->parent_->opacity_);
    }
    return o;
}

// ---- transforms

AffineTransform Node::getNodeToParentTransform() const {
    // parent <- translate(position) * rotate * scale * translate(-anchor in points)
    // Most nodes are upright: no trigonometry for them at every frame.
    float cs = 1;
    float sn = 0;
    if (rotation_ != 0) {
        // Positive degrees turn clockwise while the sine and cosine count the other way, hence the
        // minus. At 90 degrees the node's x axis points straight down: a is about 0 and b is -1 at
        // scale 1.
        const float rad = -rotation_ * kPi / 180.0f;  // clockwise on screen, y up
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    float ax = anchor_.x * contentSize_.width;
    float ay = anchor_.y * contentSize_.height;
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    // The translation is chosen so that the anchor lands exactly on position_. Unrotated, with
    // scale 2, position 200 and an anchor 50 points in, tx is 100, and 50 * 2 + 100 gives 200
    // again.
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    if (parent_) {
        // The parent's scroll shift enters here, so a scrolling parent moves its children without
        // touching their positions.
        Vec2 off = parent_->getChildrenOffset();
        t.tx += off.x;
        t.ty += off.y;
    }
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        // Each parent is multiplied on the left, so the node's own transform applies first and the
        // root's last.
        t = p->getNodeToParentTransform() * t;
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 p) const {
    // The whole chain of transforms is computed and inverted at each call; nothing is cached.
    return getWorldToNodeTransform().apply(p);
}
Vec2 Node::convertToWorldSpace(Vec2 p) const {
    return getNodeToWorldTransform().apply(p);
}

Rect Node::getBoundingBox() const {
    AffineTransform t = getNodeToParentTransform();
    // The shift added by getNodeToParentTransform() is taken off again, so the box is in the
    // parent's unscrolled coordinates. ListView::jumpToItem() depends on this.
    if (parent_) {
        Vec2 off = parent_->getChildrenOffset();
        t.tx -= off.x;
        t.ty -= off.y;
    }
    return t.applyToRect({Vec2::ZERO, contentSize_});
}

// ---- lifecycle. Call-backs may change the tree, so children are walked through handles
// taken beforehand and skipped once they have left this node.

namespace {
// Two tests guard each step: the handle answers null for a destroyed node, and the parent test
// skips one that has moved. Children added meanwhile are not in the snapshot.
template <class F>
void forEachStillChild(Node* self, const std::vector<NodeHandle>& snapshot, F&& f) {
    for (const auto& h : snapshot) {
        Node* c = h.get();
        if (c && c->getParent() == self) {
            f(c);
        }
    }
}
}  // namespace

void Node::onEnter() {
    // Set before the children are entered, so that a child added by a call-back is entered by
    // addChildImpl(). The running_ test in the loop then keeps a child from entering twice.
    running_ = true;
    std::vector<NodeHandle> snap;
    for (auto& c : protectedChildren_) {
        snap.emplace_back(c.get());
    }
    sortChildren();
    for (auto& c : children_) {
        snap.emplace_back(c.get());
    }
    forEachStillChild(this, snap, [](Node* c) {
        if (!c->running_) {
            c->onEnter();
        }
    });
    if (onEnterCb_) {
        // The copy keeps the function alive while it runs, even if it replaces or clears
        // onEnterCb_.
        auto cb = onEnterCb_;
        cb();
    }
    markDirty();
}

void Node::onEnterTransitionDidFinish() {
    // Set first, so a child added to this running node from here on gets its own
    // onEnterTransitionDidFinish() in addChildImpl().
    entered_ = true;
    std::vector<NodeHandle> snap;
    for (auto& c : protectedChildren_) {
        snap.emplace_back(c.get());
    }
    sortChildren();
    for (auto& c : children_) {
        snap.emplace_back(c.get());
    }
    forEachStillChild(this, snap, [](Node* c) {
        if (c->running_ && !c->entered_) {
            c->onEnterTransitionDidFinish();
        }
    });
    if (onEnteredCb_) {
        auto cb = onEnteredCb_;
        cb();
    }
}

void Node::onExit() {
    std::vector<NodeHandle> snap;
    for (auto& c : protectedChildren_) {
        snap.emplace_back(c.get());
    }
    for (auto& c : children_) {
        snap.emplace_back(c.get());
    }
    forEachStillChild(this, snap, [](Node* c) {
        if (c->running_) {
            c->onExit();
        }
    });
    // Cleared after the children have left, so they exit while this node still counts as running,
    // the reverse of onEnter().
    running_ = false;
    entered_ = false;
    if (onExitCb_) {
        auto cb = onExitCb_;
        cb();
    }
    if (Director* d = Director::getInstance()) {
        d->getInputDispatcher()->cancelTouchesOf(this);
    }
}

// ---- actions

Action* Node::runAction(std::unique_ptr<Action> action) {
    Director* d = Director::getInstance();
    if (!d || !action) {
        std::fprintf(stderr, "engine: runAction without %s\n", d ? "an action" : "a director");
        return nullptr;
    }
    // Asks for a frame at once, before the action has changed anything.
    markDirty();
    return d->getActionManager()->addAction(std::move(action), this);
}

void Node::stopAction(Action* action) {
    if (Director* d = Director::getInstance()) {
        d->getActionManager()->removeAction(action);
    }
}

void Node::stopActionByTag(int tag) {
    if (Director* d = Director::getInstance()) {
        d->getActionManager()->removeActionByTag(tag, this);
    }
}

void Node::stopAllActionsByTag(int tag) {
    if (Director* d = Director::getInstance()) {
        d->getActionManager()->removeAllActionsByTag(tag, this);
    }
}

void Node::stopAllActions() {
    if (Director* d = Director::getInstance()) {
        d->getActionManager()->removeAllActionsFromTarget(this);
    }
}

Action* Node::getActionByTag(int tag) const {
    Director* d = Director::getInstance();
    return d ? d->getActionManager()->getActionByTag(tag, this) : nullptr;
}

std::size_t Node::getNumberOfRunningActions() const {
    Director* d = Director::getInstance();
    return d ? d->getActionManager()->getNumberOfRunningActionsInTarget(this) : 0;
}

// ---- schedules

namespace {
constexpr std::string_view kUpdateKey = "__update__";
Scheduler* scheduler() {
    Director* d = Director::getInstance();
    if (!d) {
        std::fprintf(stderr, "engine: schedule without a director\n");
        return nullptr;
    }
    return d->getScheduler();
}
}  // namespace

void Node::scheduleUpdate() {
    if (Scheduler* s = scheduler()) {
        // The callback holds a bare pointer to this node, which stays valid because the destructor
        // unschedules everything for this target. The fixed key is how unscheduleUpdate() finds it
        // again.
        s->schedule([this](float dt) { update(dt); }, this, 0, REPEAT_FOREVER, 0, kUpdateKey);
    }
}

void Node::unscheduleUpdate() {
    unschedule(kUpdateKey);
}

void Node::update(float) {}

void Node::schedule(ScheduleCallback cb, std::string_view key) {
    schedule(std::move(cb), 0, REPEAT_FOREVER, 0, key);
}

void Node::schedule(ScheduleCallback cb, float interval, std::string_view key) {
    schedule(std::move(cb), interval, REPEAT_FOREVER, 0, key);
}

void Node::schedule(ScheduleCallback cb, float interval, unsigned repeat, float delay,
                    std::string_view key) {
    // The other overloads and scheduleOnce() end here with their defaults filled in. The node is
    // passed as the target, so the key is looked up together with it in unschedule().
    if (Scheduler* s = scheduler()) {
        s->schedule(std::move(cb), this, interval, repeat, delay, key);
    }
}

void Node::scheduleOnce(ScheduleCallback cb, float delay, std::string_view key) {
    // A repeat count of 0 means a single call after the delay.
    schedule(std::move(cb), 0, 0, delay, key);
}

void Node::unschedule(std::string_view key) {
    if (Director* d = Director::getInstance()) {
        d->getScheduler()->unschedule(key, this);
    }
}

void Node::unscheduleAllCallbacks() {
    if (Director* d = Director::getInstance()) {
        d->getScheduler()->unscheduleAllForTarget(this);
    }
}

bool Node::isScheduled(std::string_view key) const {
    Director* d = Director::getInstance();
    return d && d->getScheduler()->isScheduled(key, this);
}

// ---- drawing

std::uint64_t Node::newDrawRankStamp() {
    static std::uint64_t last = 0;  // main thread only, like the trees it numbers
    return ++last;
}

std::size_t Node::rankDrawOrder(std::uint64_t stamp, std::size_t next) const {
    if (!visible_) {
        return next;
    }
    // The shown list, as the walk draws it: the hidden nodes (most of a board) are not
    // touched.
    refreshShown();
    std::size_t i = 0;
    // Ranks follow the order in which visit() draws: children below, the node itself, protected
    // children, then the rest. Starting from 5 with one of each, they get 5, 6, 7 and 8, and 9 is
    // returned. A hidden node passes the number on unused.
    for (; i < shownBelow_; ++i) {
        prefetchSibling(i + 1);
        next = shown_[i]->rankDrawOrder(stamp, next);
    }
    // The stamp ties the rank to one pass. A hidden node keeps its former stamp, which shows that
    // its rank is out of date.
    rankStamp_ = stamp;
    drawRank_ = next++;
    for (const auto& c : protectedChildren_) {
        next = c->rankDrawOrder(stamp, next);
    }
    for (; i < shown_.size(); ++i) {
        prefetchSibling(i + 1);
        next = shown_[i]->rankDrawOrder(stamp, next);
    }
    return next;
}

void Node::prefetchSibling(std::size_t i) const {
#if defined(__GNUC__) || defined(__clang__)
    // Callers ask for the index after the current one, which at the last child lies past the end.
    // The prefetch is only a hint and changes no result.
    if (i >= shown_.size()) {
        return;
    }
    // The fields a walk reads span the node's first two or three cache lines.
    const char* p = reinterpret_cast<const char*>(shown_[i]);
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
    __builtin_prefetch(p + 128);
#else
    (void)i;
#endif
}

namespace {
bool sameBits(const AffineTransform& a, const AffineTransform& b) {
    // Bit for bit: -0 and 0 compare equal yet may end in quads that differ.
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool sameBits(Vec2 a, Vec2 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

void Node::draw(Renderer&, const AffineTransform&, Color4B) {}

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, Color3B parentColor,
                 std::uint8_t parentOpacity) {
    if (!visible_) {
        return;
    }
    // Cleared before the walk: a change made while drawing (a label rasterised on the spot)
    // leaves the node marked for the next frame.
    if (!renderer.walkOnly()) {
        record_.dirty = false;
    }
    AffineTransform world = parentTransform * getNodeToParentTransform();
    Color3B color = mulColor(color_, parentColor);
    std::uint8_t opacity = mul8(opacity_, parentOpacity);
    // White and 255 are neutral factors, so children of a node that does not cascade start from
    // their own colour and opacity.
    Color3B passColor = cascadeColor_ ? color : Color3B::WHITE;
    std::uint8_t passOpacity = cascadeOpacity_ ? opacity : 255;
    const Vec2 offset = getChildrenOffset();
    // The transform kept in a child's record is this node's world transform, which does not
    // contain the children's offset. When a list scrolls, that transform stays equal, and only
    // this flag stops the children from being replayed at their old places.
    const bool sameOffset = sameBits(offset, offsetWalked_);
    if (!renderer.walkOnly()) {
        offsetWalked_ = offset;
    }
    refreshShown();
    // The next sibling is fetched while this one's subtree is drawn: in a window the walk
    // meets cold caches, and most of its time is waiting for nodes to arrive.
    std::size_t i = 0;
    for (; i < shownBelow_; ++i) {
        prefetchSibling(i + 1);
        visitChild(shown_[i], renderer, world, sameOffset, passColor, passOpacity);
    }
    draw(renderer, world, Color4B(color, opacity));
    for (auto& c : protectedChildren_) {
        if (c->visible_) {
            visitChild(c.get(), renderer, world, sameOffset, passColor, passOpacity);
        }
    }
    // A child's call-backs never run while drawing, so the list holds.
    for (; i < shown_.size(); ++i) {
        prefetchSibling(i + 1);
        visitChild(shown_[i], renderer, world, sameOffset, passColor, passOpacity);
    }
}

namespace {
// r, recorded within the range `walked`, moved to where that range was appended again since
// (`now`); false when it does not lie within it.
bool moveAlong(DrawRange& r, const DrawRange& walked, const DrawRange& now) {
    // r must lie wholly inside walked, and now must have the same lengths; otherwise the positions
    // in the two ranges do not correspond. All checks come before the first write, so r is
    // unchanged when the answer is false.
    if (r.entryClip < -1 || r.quads < walked.quads || r.quadsEnd > walked.quadsEnd ||
        r.quadsEnd < r.quads || r.clips < walked.clips || r.clipsEnd > walked.clipsEnd ||
        r.clipsEnd < r.clips || now.quadsEnd - now.quads != walked.quadsEnd - walked.quads ||
        now.clipsEnd - now.clips != walked.clipsEnd - walked.clips) {
        return false;
    }
    std::int32_t entry = -1;
    // An entry equal to that of the whole range takes the new range's entry. One inside the range
    // shifts with it: with clips starting at 4 before and 2 now, entry 5 becomes 3.
    if (r.entryClip == walked.entryClip) {
        entry = now.entryClip;
    } else if (r.entryClip >= static_cast<std::int32_t>(walked.clips) &&
               r.entryClip < static_cast<std::int32_t>(walked.clipsEnd)) {
        entry = r.entryClip - static_cast<std::int32_t>(walked.clips) +
                static_cast<std::int32_t>(now.clips);
    } else {
        return false;
    }
    // With quads walked at 100 to 160 and appended again at 40 to 100, a child at 120 to 130 moves
    // to 60 to 70. Subtracting first cannot go below zero after the checks above.
    r.quads = r.quads - walked.quads + now.quads;
    r.quadsEnd = r.quadsEnd - walked.quads + now.quads;
    r.clips = r.clips - walked.clips + now.clips;
    r.clipsEnd = r.clipsEnd - walked.clips + now.clips;
    r.entryClip = entry;
    r.frame = now.frame;
    return true;
}
}  // namespace

void Node::visitChild(Node* c, Renderer& renderer, const AffineTransform& world, bool sameOffset,
                      Color3B color, std::uint8_t opacity) {
    if (renderer.walkOnly()) {
        c->visit(renderer, world, color, opacity);
        return;
    }
    DrawRecord& r = c->record_;
    // Where c lies in the last frame: recorded there, or in this node's last walk, which a
    // replay of this node appended again since (this node's record says where).
    const std::uint64_t last = renderer.lastFrame();
    DrawRange at = r.range();
    bool known = last != 0 && at.frame == last;
    // Covers a child whose parent was replayed as a whole. Say both were walked in frame 10 and
    // the parent replayed in 11 and 12: in frame 13 the child's record still says 10, as does
    // walked_, while record_ says 12. The child's range is then shifted by the parent's move and
    // can be reused.
    if (!known && last != 0 && at.frame != 0 && record_.frame == last &&
        at.frame == walked_.frame) {
        known = moveAlong(at, walked_, record_.range());
    }
    // Replay needs an unmarked child and the same offset, transform, colour and opacity as when it
    // was recorded. replay() stands last because it does the work; if it answers false, the child
    // is drawn normally.
    if (known && !r.dirty && sameOffset && sameBits(r.parent, world) && r.color == color &&
        r.opacity == opacity && renderer.replay(at)) {
        r.setRange(at);
        return;
    }
    // Its children's records are moved along from where c lies now (see above).
    if (known) {
        r.setRange(at);
    } else {
        // A record whose place is unknown must not serve as a base for moving the child's own
        // children, and frame 0 fails the tests above.
        r.frame = 0;
    }
    at = renderer.recordStart();
    c->visit(renderer, world, color, opacity);
    renderer.recordEnd(at);
    r.setRange(at);
    // Only a real walk updates walked_, while a replay moves the record alone. The difference
    // between the two is what moveAlong() applies to the children.
    c->walked_ = at;
    // These are the inputs of the recorded drawing, which the next frame compares before replaying
    // it.
    r.parent = world;
    r.color = color;
    r.opacity = opacity;
}

}  // namespace engine
