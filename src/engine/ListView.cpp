// Vertical list view: item placement, drag scrolling with take-over, inertia, jumps.
#include "engine/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/InputDispatcher.h"

namespace engine {

namespace {
// Stacks the children of a node from the top edge of its box downwards and scrolls them through
// one number, offset_, which is added to their transforms while their positions stay as placed.
// Layout computes the content height and with it the scroll range; drags, glides, wheel steps and
// jumps then change offset_ and pass it through applyOffset(), which clamps it and marks the list
// for drawing. Touches arrive directly or through interceptTouch(), and both ways share
// startDrag(), drag() and release(), which may schedule update() to glide on.
constexpr float kDragThreshold = 8;  // design units before a drag takes the touch over
constexpr float kDeceleration = 4;   // per second, exponential
constexpr float kMinVelocity = 10;   // design units per second
constexpr std::string_view kInertiaKey = "__listview_inertia__";
constexpr float kWheelStep = 60;  // design units per notch: about half a row of cards
// Without a director the clock reads 0, so drag() sees no time pass and gathers no velocity.
double clockNow() {
    Director* d = Director::getInstance();
    return d ? d->getClock().now() : 0;
}
}  // namespace

std::unique_ptr<ListView> ListView::create() {
    return std::make_unique<ListView>();
}

ListView::ListView() {
    setLayoutType(Type::VERTICAL);
    setClippingEnabled(true);
    setTouchEnabled(true);
    setAnchorPoint(Vec2::ZERO);
}

ListView::~ListView() = default;

void ListView::pushBackItem(std::unique_ptr<Node> item) {
    if (item) {
        addChild(std::move(item), 0);
    }
}

void ListView::insertItem(std::unique_ptr<Node> item, std::size_t index) {
    if (!item) {
        return;
    }
    // Items keep their order by z: shift the ones at and after the index.
    std::vector<Node*> items = getItems();
    // getItems() returned a copy, so renumbering cannot disturb the loop. With three items and
    // index 1 they become 0, 2 and 3, and the new one takes 1.
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i]->setLocalZOrder(static_cast<int>(i < index ? i : i + 1));
    }
    addChild(std::move(item), static_cast<int>(std::min(index, items.size())));
}

void ListView::removeItem(std::size_t index) {
    if (Node* n = getItem(index)) {
        removeChild(n, true);
    }
}

void ListView::removeAllItems() {
    removeAllChildren();
}

Node* ListView::getItem(std::size_t index) const {
    auto items = getItems();
    return index < items.size() ? items[index] : nullptr;
}

std::vector<Node*> ListView::getItems() const {
    return getChildren();
}
std::size_t ListView::getItemCount() const {
    return getChildrenCount();
}

void ListView::setItemsMargin(float margin) {
    itemsMargin_ = margin;
    requestDoLayout();
}

void ListView::onChildrenChanged() {
    requestDoLayout();
}

void ListView::onContentSizeChanged() {
    Layout::onContentSizeChanged();
    requestDoLayout();
}

void ListView::placeChildren() {
    const Size& box = getContentSize();
    float cursor = box.height;
    bool first = true;
    // Hidden items are placed too and keep their space. In a box 300 high with an items margin of
    // 10, two items of height 100 get their tops at 300 and 190, and the content height comes to
    // 210.
    for (Node* c : getItems()) {
        if (!first) {
            cursor -= itemsMargin_;
        }
        first = false;
        const Margin& m = c->getLayoutMargin();
        float w = c->getContentSize().width * c->getScaleX();
        float h = c->getContentSize().height * c->getScaleY();
        float top = cursor - m.top;
        c->setPosition(m.left + c->getAnchorPoint().x * w, top - h + c->getAnchorPoint().y * h);
        cursor = top - h - m.bottom;
    }
    contentHeight_ = box.height - cursor;
    offset_ = std::clamp(offset_, 0.0f, getMaxScroll());
}

float ListView::getMaxScroll() const {
    return std::max(0.0f, contentHeight_ - getContentSize().height);
}

void ListView::applyOffset() {
    offset_ = std::clamp(offset_, 0.0f, getMaxScroll());
    markDirty();
}

void ListView::setScrollOffset(float offset) {
    if (isLayoutDirty()) {
        doLayout();
    }
    offset_ = offset;
    // A glide still scheduled finds no speed at its next update() and unschedules itself.
    velocity_ = 0;
    applyOffset();
}

void ListView::jumpToTop() {
    setScrollOffset(0);
}

void ListView::jumpToBottom() {
    // The range must be current before getMaxScroll() is read below, which happens ahead of the
    // layout check inside setScrollOffset().
    if (isLayoutDirty()) {
        doLayout();
    }
    setScrollOffset(getMaxScroll());
}

void ListView::jumpToItem(std::size_t index) {
    if (isLayoutDirty()) {
        doLayout();
    }
    Node* item = getItem(index);
    if (!item) {
        return;
    }
    // The box leaves the scroll offset out, so the result does not depend on where the list
    // stands: an item without margin whose top is at 190 in a box 300 high gives 110.
    Rect bb = item->getBoundingBox();
    setScrollOffset(getContentSize().height - bb.getMaxY() - item->getLayoutMargin().top);
}

// ---- touch

void ListView::startDrag(Vec2 at) {
    tracking_ = true;
    dragging_ = false;
    startPoint_ = lastPoint_ = at;
    lastMoveTime_ = clockNow();
    velocity_ = 0;
    unschedule(kInertiaKey);
}

void ListView::drag(Vec2 at) {
    if (!tracking_) {
        return;
    }
    // Only vertical travel counts. lastPoint_ stays put below the threshold, so the first accepted
    // move carries the whole distance: from 100 over 105 to 112 scrolls by 12 at once.
    if (!dragging_ && std::fabs(at.y - startPoint_.y) < kDragThreshold) {
        return;
    }
    dragging_ = true;
    float dy = at.y - lastPoint_.y;  // finger up = content moves up = offset grows
    double now = clockNow();
    double dt = now - lastMoveTime_;
    if (dt > 1e-4) {
        float v = static_cast<float>(dy / dt);
        // The first sample is taken whole and later ones are averaged in: 400 followed by 200
        // gives 300.
        velocity_ = velocity_ == 0 ? v : 0.5f * velocity_ + 0.5f * v;
    }
    lastMoveTime_ = now;
    lastPoint_ = at;
    offset_ += dy;
    applyOffset();
}

void ListView::release() {
    bool wasDragging = dragging_;
    tracking_ = false;
    dragging_ = false;
    // A finger that rested before lifting leaves no speed.
    if (clockNow() - lastMoveTime_ > 0.1) {
        velocity_ = 0;
    }
    if (!wasDragging || !inertia_ || std::fabs(velocity_) < kMinVelocity) {
        velocity_ = 0;
        return;
    }
    schedule([this](float dt) { update(dt); }, kInertiaKey);
}

void ListView::update(float dt) {
    offset_ += velocity_ * dt;
    // Decay follows elapsed time, not the number of frames: after a quarter of a second about 37%
    // of the speed is left.
    velocity_ *= std::exp(-kDeceleration * dt);
    float before = offset_;
    applyOffset();
    // An offset altered by the clamp means that an end of the list was reached, which also stops
    // the glide.
    if (std::fabs(velocity_) < kMinVelocity || before != offset_) {
        velocity_ = 0;
        unschedule(kInertiaKey);
    }
}

void ListView::onEnter() {
    Layout::onEnter();
    Director* d = Director::getInstance();
    // The listener is kept across exits, so entering again does not register a second one.
    if (wheel_ || !d) {
        return;
    }
    // Bound to the list: heard only while it is shown, gone with it.
    wheel_ = EventListenerMouse::create();
    wheel_->onScroll = [this](Vec2 at, float dy, Event* ev) {
        // A list too short to scroll lets the wheel event pass; a scrollable one takes it even
        // when already at its end.
        if (isVisibleInTree() && hitTestVisible(at) && getMaxScroll() > 0) {
            scrollByWheel(dy);
            ev->stopPropagation();  // an outer list stays where it is
        }
    };
    d->getInputDispatcher()->addEventListenerWithSceneGraphPriority(wheel_, this);
}

bool ListView::scrollByWheel(float dy) {
    float before = offset_;
    setScrollOffset(offset_ - dy * kWheelStep);
    return offset_ != before;
}

void ListView::onExit() {
    // With dragging_ cleared first, a release() that arrives later starts no glide.
    tracking_ = dragging_ = false;
    velocity_ = 0;
    unschedule(kInertiaKey);
    Layout::onExit();
}

bool ListView::onTouchBegan(Touch* touch, Event*) {
    if (!isEnabled() || !isVisibleInTree() || !hitTestVisible(touch->getLocation())) {
        return false;
    }
    startDrag(touch->getLocation());
    return true;
}

void ListView::onTouchMoved(Touch* touch, Event*) {
    drag(touch->getLocation());
}
void ListView::onTouchEnded(Touch*, Event*) {
    release();
}
void ListView::onTouchCancelled(Touch*, Event*) {
    release();
}

void ListView::interceptTouch(Widget* sender, TouchEventType type, Touch* touch) {
    switch (type) {
        case TouchEventType::BEGAN:
            startDrag(touch->getLocation());
            break;
        case TouchEventType::MOVED: {
            bool was = dragging_;
            drag(touch->getLocation());
            // Only the move that crosses the threshold cancels the item's touch; later moves find
            // dragging_ already set.
            if (dragging_ && !was && sender) {
                sender->cancelTouchByParent();
            }
            break;
        }
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            release();
            break;
    }
}

}  // namespace engine
