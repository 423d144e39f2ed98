// CommonLayout: margins that justify and align the children of a linear layout.
#include "views/CommonLayout.h"

#include <algorithm>

// Spreads the children of a vertical or horizontal layout by giving each one margins, and leaves
// the placing to the base layout. justifyChildren measures the children with getChildrenSize,
// turns the leftover length into a leading margin through getJustifyFactor and the leftover
// breadth into an offset through getAlignFactor, then requests a layout. The margins are computed
// from the sizes at that moment, so sizes and scales must be set first.
std::unique_ptr<CommonLayout> CommonLayout::create() {
    return std::make_unique<CommonLayout>();
}

engine::Size CommonLayout::getChildrenSize() const {
    engine::Size total;
    for (engine::Node* child : getChildren()) {
        float w = child->getScaleX() * child->getContentSize().width;
        float h = child->getScaleY() * child->getContentSize().height;
        switch (getLayoutType()) {
            case Type::VERTICAL:
                total.width = std::max(total.width, w);
                total.height += h;
                break;
            case Type::HORIZONTAL:
                total.width += w;
                total.height = std::max(total.height, h);
                break;
            default:
                return engine::Size::ZERO;
        }
    }
    return total;
}

// The result is the gap in front of one child, not its position: the layout stacks the children,
// so the gaps add up.
float CommonLayout::getJustifyFactor(int justify, float freeSpace, int childCount, bool notFirst,
                                     float layoutExtent, float firstExtent) {
    float n = static_cast<float>(childCount);
    switch (justify) {
        case JUSTIFY_EVEN:
            // There is one gap more than children: 100 free with 3 children puts 25 before each
            // and leaves 25 after the last.
            return freeSpace / (n + 1);
        // The first child stays at the edge: 100 free with 3 children gives 0, 50 and 50.
        case JUSTIFY_BETWEEN:
            // One child: only the first-child rule applies, so there is no 0-sized division.
            return notFirst && childCount > 1 ? freeSpace / (n - 1) : 0;
        case JUSTIFY_CENTER:
            // Only the first child is pushed, by half the free space, and the others follow it
            // without gaps.
            return notFirst ? 0 : freeSpace / 2;
        case JUSTIFY_INSET: {
            float inset = 0.1f * layoutExtent;
            if (!notFirst) {
                // The first child starts a tenth of the layout's length in, for example 48 in a
                // layout 480 long.
                return inset;
            }
            float gap = freeSpace / (n + 1);
            return gap + (gap / 2 - (firstExtent / 2 + inset));
        }
        default:
            return 0;
    }
}

// The result is the share of the free breadth that goes before the child. ALIGN_START and unknown
// values both give 0.
float CommonLayout::getAlignFactor(int align) {
    switch (align) {
        case ALIGN_CENTER:
            return 0.5f;
        case ALIGN_END:
            return 1.0f;
        default:
            return 0;
    }
}

void CommonLayout::justifyChildren(int justify, int align) {
    std::vector<engine::Node*> children = getChildren();
    if (children.empty()) {
        return;
    }
    const bool vertical = getLayoutType() == Type::VERTICAL;
    const bool horizontal = getLayoutType() == Type::HORIZONTAL;
    if (!vertical && !horizontal) {
        // Margins from an earlier linear type are reset here, and this path requests no layout.
        for (engine::Node* child : children) {
            child->setLayoutMargin({});
        }
        return;
    }
    const engine::Size size = getContentSize();
    const engine::Size used = getChildrenSize();
    const float along = vertical ? size.height : size.width;
    const float across = vertical ? size.width : size.height;
    // This is negative when the children are longer than the layout. JUSTIFY_EVEN then pulls them
    // together: 100 of length with two children of 80 gives margins of -20.
    const float freeSpace = along - (vertical ? used.height : used.width);
    const int n = static_cast<int>(children.size());
    auto extentAlong = [&](const engine::Node* c) {
        return vertical ? c->getScaleY() * c->getContentSize().height
                        : c->getScaleX() * c->getContentSize().width;
    };
    auto extentAcross = [&](const engine::Node* c) {
        return vertical ? c->getScaleX() * c->getContentSize().width
                        : c->getScaleY() * c->getContentSize().height;
    };
    const float firstExtent = extentAlong(children.front());
    for (int i = 0; i < n; ++i) {
        engine::Node* child = children[static_cast<std::size_t>(i)];
        if (!child) {
            continue;
        }
        float lead = getJustifyFactor(justify, freeSpace, n, i != 0, along, firstExtent);
        // Each child is aligned by its own breadth: one 100 wide in a vertical layout 300 wide
        // gets 100 when centred and 200 at the end.
        float cross = getAlignFactor(align) * (across - extentAcross(child));
        engine::Margin m;
        if (vertical) {
            m.top = lead;
            m.left = cross;
        } else {
            m.left = lead;
            m.top = cross;
        }
        child->setLayoutMargin(m);
    }
    // Requested after the loop, so that the layout sees the new margins of all children together.
    requestDoLayout();
}

void CommonLayout::setBgColor(const engine::Color3B& color) {
    setBackGroundColorType(BackGroundColorType::SOLID);
    setBackGroundColor(color);
}
