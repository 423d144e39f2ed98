// PackListView: which item a touch began and ended on, and which item shows lowest.
#include "gui/levelpacks/PackListView.h"

#include <algorithm>

#include "engine/EventListener.h"

namespace gui {

namespace {
struct YRange {
    float bottom;
    float top;
};
// Measures the left edge only, from its lower to its upper corner. Taking min and max keeps the
// range in order even when the node is drawn upside down.
YRange worldYRange(const engine::Node* n) {
    const engine::Size s = n->getContentSize();
    const float a = n->convertToWorldSpace({0, 0}).y;
    const float b = n->convertToWorldSpace({0, s.height}).y;
    return {std::min(a, b), std::max(a, b)};
}
}  // namespace

std::unique_ptr<PackListView> PackListView::create() {
    return std::make_unique<PackListView>();
}

// Climbs until the parent is this list. The list itself, or a node outside it, runs out of parents
// and gives -1, as does a direct child that is no item.
int PackListView::itemIndexOf(const engine::Node* node) const {
    while (node && node->getParent() != this) {
        node = node->getParent();
    }
    if (!node) {
        return -1;
    }
    const std::vector<engine::Node*> items = getItems();
    auto it = std::find(items.begin(), items.end(), node);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

int PackListView::itemIndexAt(engine::Vec2 worldPoint) const {
    const std::vector<engine::Node*> items = getItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const engine::Node* item = items[i];
        const engine::Vec2 local = item->convertToNodeSpace(worldPoint);
        const engine::Size s = item->getContentSize();
        // The point is in the item's own space, so the unscaled content size fits. Where items
        // overlap, the lower index wins.
        if (engine::Rect(0, 0, s.width, s.height).containsPoint(local)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

engine::Node* PackListView::bottomItemInView() const {
    const YRange view = worldYRange(this);
    engine::Node* lowest = nullptr;
    float lowestY = 0;
    for (engine::Node* item : getItems()) {
        const YRange r = worldYRange(item);
        // Touching the edge is not showing: in a view from 0 to 800, an item from -30 to 0 is
        // skipped and one from -30 to 20 counts.
        if (r.top <= view.bottom || r.bottom >= view.top) {
            continue;  // wholly outside the view
        }
        if (!lowest || r.bottom < lowestY) {
            lowest = item;
            lowestY = r.bottom;
        }
    }
    return lowest;
}

void PackListView::interceptTouch(engine::Widget* sender, TouchEventType type,
                                  engine::Touch* touch) {
    switch (type) {
        case TouchEventType::BEGAN:
            touchStart_ = itemIndexOf(sender);
            // Forgets the previous touch's end, so it cannot pair with the new start before this
            // touch is over.
            touchEnd_ = NO_TOUCH_END;
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED: {
            const int at = touch ? itemIndexAt(touch->getLocation()) : -1;
            // A miss is stored as -2, not -1, so it never equals the start index of a touch that
            // began on no item.
            touchEnd_ = at >= 0 ? at : NO_TOUCH_END;
            break;
        }
        case TouchEventType::MOVED:
            break;
    }
    // The indexes are stored first, so whatever the base class sets off during this call already
    // reads the new ones.
    engine::ListView::interceptTouch(sender, type, touch);
}

}  // namespace gui
