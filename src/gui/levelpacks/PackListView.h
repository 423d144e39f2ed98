// The scrolling list of the level-pack screens: a list view that remembers on which item a
// touch began and on which it ended, so a press that was really a drag opens nothing.
#pragma once

#include <memory>

#include "engine/ListView.h"

namespace gui {

class PackListView : public engine::ListView {
  public:
    // No touch seen yet: the two indexes differ until the list reports one.
    static constexpr int NO_TOUCH_START = -1;
    static constexpr int NO_TOUCH_END = -2;

    static std::unique_ptr<PackListView> create();
    const char* getTypeName() const override { return "ListView"; }

    int getTouchStartIndex() const { return touchStart_; }
    int getTouchEndIndex() const { return touchEnd_; }
    // Whether the last touch ended on the item it began on.
    bool touchEndedWhereItBegan() const { return touchStart_ >= 0 && touchStart_ == touchEnd_; }

    // The item holding `node` (the node itself or an ancestor), -1 when none.
    int itemIndexOf(const engine::Node* node) const;
    // The item under a point in world space, -1 when none.
    int itemIndexAt(engine::Vec2 worldPoint) const;
    // The lowest item that shows (even partly) in the list's view; null when none does.
    engine::Node* bottomItemInView() const;

    void interceptTouch(engine::Widget* sender, TouchEventType type, engine::Touch* touch) override;

  private:
    int touchStart_ = NO_TOUCH_START;
    int touchEnd_ = NO_TOUCH_END;
};

}  // namespace gui
