// Widgets: nodes that take touches themselves (buttons, image views, layouts, list views),
// with enabled and touch-enabled flags and touch and click call-backs.
#pragma once

#include <functional>
#include <memory>

#include "engine/EventListener.h"
#include "engine/Node.h"

namespace engine {

// Where a picture name is looked up: an image file or a frame of the sprite-frame cache.
enum class TextureResType { LOCAL = 0, PLIST = 1 };

class Widget : public Node {
  public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Node* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Node* sender)>;

    Widget();
    ~Widget() override;
    const char* getTypeName() const override { return "Widget"; }

    // A touch-enabled widget claims touches that begin inside it (while it is enabled),
    // swallowing them by default. ENDED is reported when the touch is released inside,
    // CANCELED when released outside or taken over by a scrolling parent.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    void setBright(bool on);
    bool isBright() const { return bright_; }
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const { return swallow_; }
    bool isHighlighted() const { return highlighted_; }
    // The button Enter presses while no button has the keyboard focus: a dialog's main
    // answer (see KeyFocus).
    void setDefaultAction(bool on) { defaultAction_ = on; }
    bool isDefaultAction() const { return defaultAction_; }
    void addTouchEventListener(TouchCallback cb) { touchCb_ = std::move(cb); }
    void addClickEventListener(ClickCallback cb) { clickCb_ = std::move(cb); }

    // Whether a point in world space is inside the widget's content rectangle.
    virtual bool hitTest(Vec2 worldPoint) const;
    // Whether children outside this widget's rectangle are cut off (and untouchable).
    virtual bool clipsChildren() const { return false; }
    // Scrolling containers follow the touches their child widgets claim (interceptTouch).
    virtual bool isScrollContainer() const { return false; }
    // hitTest, and inside every clipping ancestor.
    bool hitTestVisible(Vec2 worldPoint) const;

    void onEnter() override;
    void onExit() override;

    // A scrolling ancestor may take over a touch a child widget claimed; the child is then
    // told so and reports CANCELED.
    virtual void interceptTouch(Widget* sender, TouchEventType type, Touch* touch);
    void cancelTouchByParent();

  protected:
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // Pressed look on or off.
    virtual void onPressStateChanged() {}
    virtual void onEnabledChanged() {}
    void setHighlighted(bool on);
    void propagateToScrollingParent(TouchEventType type, Touch* touch);

  private:
    void installListener();
    void removeListener();

    std::shared_ptr<EventListenerTouchOneByOne> listener_;
    TouchCallback touchCb_;
    ClickCallback clickCb_;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool swallow_ = true;
    bool highlighted_ = false;
    bool takenOver_ = false;
    bool defaultAction_ = false;
};

}  // namespace engine
