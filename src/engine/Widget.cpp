// Widget touch handling: claim inside, pressed state, ENDED inside / CANCELED outside.
#include "engine/Widget.h"

#include "engine/Director.h"
#include "engine/InputDispatcher.h"

namespace engine {

// Turns touches from the input dispatcher into the pressed state and the touch and click
// call-backs. The listener is installed on entering the scene, or when touch is enabled while
// running, and is removed on exit, on disabling touch and on destruction. Each step of a claimed
// touch goes first to the nearest scrolling ancestor, then to the widget's own call-back. An
// ancestor can take the touch over through cancelTouchByParent, after which moves are no longer
// reported and the release counts as CANCELED.
Widget::Widget() = default;

Widget::~Widget() {
    removeListener();
}

void Widget::setTouchEnabled(bool on) {
    if (on == touchEnabled_) {
        return;
    }
    touchEnabled_ = on;
    // A widget that is not running only records the flag; onEnter installs the listener later.
    if (on && isRunning()) {
        installListener();
    } else if (!on) {
        removeListener();
    }
}

void Widget::setEnabled(bool on) {
    if (on == enabled_) {
        return;
    }
    enabled_ = on;
    // Overwrites an earlier setBright, so a widget meant to be enabled but dim needs
    // setBright(false) after this call.
    bright_ = on;
    if (!on) {
        highlighted_ = false;
    }
    onEnabledChanged();
    markDirty();
}

void Widget::setBright(bool on) {
    bright_ = on;
    onEnabledChanged();
    markDirty();
}

void Widget::setSwallowTouches(bool on) {
    swallow_ = on;
    if (listener_) {
        listener_->setSwallowTouches(on);
    }
}

void Widget::setHighlighted(bool on) {
    if (on == highlighted_) {
        return;
    }
    highlighted_ = on;
    onPressStateChanged();
    markDirty();
}

bool Widget::hitTest(Vec2 worldPoint) const {
    Vec2 p = convertToNodeSpace(worldPoint);
    const Size& s = getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

bool Widget::hitTestVisible(Vec2 worldPoint) const {
    if (!hitTest(worldPoint)) {
        return false;
    }
    // Goes all the way up, since any clipping ancestor can hide the point: a button scrolled out
    // of a clipping list is not touchable there, though its own rectangle contains the point.
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* w = dynamic_cast<Widget*>(p);
        if (w && w->clipsChildren() && !w->hitTest(worldPoint)) {
            return false;
        }
    }
    return true;
}

void Widget::onEnter() {
    Node::onEnter();
    if (touchEnabled_) {
        installListener();
    }
}

void Widget::onExit() {
    removeListener();
    // With the listener gone, no release will arrive to clear the pressed state.
    setHighlighted(false);
    Node::onExit();
}

void Widget::installListener() {
    Director* d = Director::getInstance();
    // The check on listener_ prevents a second registration, which would be left behind in the
    // dispatcher when listener_ is overwritten.
    if (!d || listener_) {
        return;
    }
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(swallow_);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    d->getInputDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Widget::removeListener() {
    if (!listener_) {
        return;
    }
    if (Director* d = Director::getInstance()) {
        d->getInputDispatcher()->removeEventListener(listener_.get());
    }
    listener_.reset();
}

namespace {
Widget* scrollingAncestor(Node* n) {
    // Starts at the parent, so a container never intercepts its own touches, and stops at the
    // first match: of two nested containers only the inner one is told.
    for (Node* p = n->getParent(); p; p = p->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(p); w && w->isScrollContainer()) {
            return w;
        }
    }
    return nullptr;
}
}  // namespace

void Widget::propagateToScrollingParent(TouchEventType type, Touch* touch) {
    if (Widget* p = scrollingAncestor(this)) {
        p->interceptTouch(this, type, touch);
    }
}

void Widget::interceptTouch(Widget*, TouchEventType, Touch*) {}

void Widget::cancelTouchByParent() {
    // Reports nothing yet; the touch call-back gets CANCELED when the touch ends or is cancelled.
    takenOver_ = true;
    setHighlighted(false);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!enabled_ || !touchEnabled_ || !isVisibleInTree() ||
        !hitTestVisible(touch->getLocation())) {
        return false;
    }
    takenOver_ = false;
    setHighlighted(true);
    NodeHandle self(this);
    propagateToScrollingParent(TouchEventType::BEGAN, touch);
    if (touchCb_ && self) {
        auto cb = touchCb_;
        cb(this, TouchEventType::BEGAN);
    }
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    NodeHandle self(this);
    propagateToScrollingParent(TouchEventType::MOVED, touch);
    // The ancestor's interceptTouch may have destroyed this widget or taken the touch over, so
    // self is tested before any member is read.
    if (!self || takenOver_) {
        return;
    }
    // Sliding out drops the pressed state and sliding back in restores it, while the touch stays
    // claimed.
    setHighlighted(hitTest(touch->getLocation()));
    if (touchCb_) {
        auto cb = touchCb_;
        cb(this, TouchEventType::MOVED);
    }
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    NodeHandle self(this);
    propagateToScrollingParent(TouchEventType::ENDED, touch);
    if (!self) {
        return;
    }
    // Worked out before takenOver_ is reset below. A widget disabled during the press also ends
    // with CANCELED and no click.
    bool inside = !takenOver_ && hitTest(touch->getLocation()) && enabled_;
    setHighlighted(false);
    takenOver_ = false;
    // Copies: the call-backs may destroy this widget's owner (deferred) or replace themselves.
    auto touchCb = touchCb_;
    auto clickCb = clickCb_;
    if (inside) {
        if (touchCb) {
            touchCb(this, TouchEventType::ENDED);
        }
        // The click follows ENDED, and is skipped if that call-back destroyed the widget.
        if (clickCb && self) {
            clickCb(this);
        }
    } else if (touchCb) {
        touchCb(this, TouchEventType::CANCELED);
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    NodeHandle self(this);
    propagateToScrollingParent(TouchEventType::CANCELED, touch);
    if (!self) {
        return;
    }
    setHighlighted(false);
    takenOver_ = false;
    if (touchCb_) {
        auto cb = touchCb_;
        cb(this, TouchEventType::CANCELED);
    }
}

}  // namespace engine
