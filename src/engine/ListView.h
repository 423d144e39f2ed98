// A vertically scrolling list of widgets: drag to scroll (taking the touch over from the
// item under the finger once it moves), inertia after release, spacing between items, and
// jumping to an item.
#pragma once

#include <memory>
#include <vector>

#include "engine/Layout.h"

namespace engine {

class ListView : public Layout {
  public:
    static std::unique_ptr<ListView> create();
    ListView();
    ~ListView() override;
    const char* getTypeName() const override { return "ListView"; }

    template <class T>
    T* pushBackCustomItem(std::unique_ptr<T> item) {
        T* raw = item.get();
        pushBackItem(std::unique_ptr<Node>(std::move(item)));
        return raw;
    }
    template <class T>
    T* insertCustomItem(std::unique_ptr<T> item, std::size_t index) {
        T* raw = item.get();
        insertItem(std::unique_ptr<Node>(std::move(item)), index);
        return raw;
    }
    void removeItem(std::size_t index);
    void removeAllItems();
    Node* getItem(std::size_t index) const;
    std::vector<Node*> getItems() const;
    std::size_t getItemCount() const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return itemsMargin_; }
    void setBounceEnabled(bool on) { bounce_ = on; }
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    void setScrollBarEnabled(bool) {}

    // Scroll offset: 0 shows the top of the list, getMaxScroll() the bottom.
    float getScrollOffset() const { return offset_; }
    float getMaxScroll() const;
    void jumpToTop();
    void jumpToBottom();
    // Brings the item to the top of the view (as far as the list allows).
    void jumpToItem(std::size_t index);
    void setScrollOffset(float offset);
    bool isScrolling() const { return dragging_ || velocity_ != 0; }

    // The items are the list's own children, shifted by the scroll offset.
    Node* getInnerContainer() { return this; }
    bool isScrollContainer() const override { return true; }
    void interceptTouch(Widget* sender, TouchEventType type, Touch* touch) override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    // The mouse wheel over the list: dy notches (> 0 away from the player) scroll towards
    // the top. Answers whether the list moved.
    bool scrollByWheel(float dy);

  protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onContentSizeChanged() override;
    void onChildrenChanged() override;
    Vec2 getChildrenOffset() const override { return Vec2(0, offset_); }

  private:
    void pushBackItem(std::unique_ptr<Node> item);
    void insertItem(std::unique_ptr<Node> item, std::size_t index);
    void placeChildren() override;
    void applyOffset();
    void startDrag(Vec2 at);
    void drag(Vec2 at);
    void release();

    float itemsMargin_ = 0;
    float contentHeight_ = 0;
    float offset_ = 0;
    float velocity_ = 0;  // design units per second, positive scrolls down the list
    bool dragging_ = false;
    bool tracking_ = false;
    Vec2 lastPoint_;
    Vec2 startPoint_;
    double lastMoveTime_ = 0;
    bool bounce_ = false;
    bool inertia_ = true;
    std::shared_ptr<EventListenerMouse> wheel_;
};

}  // namespace engine
