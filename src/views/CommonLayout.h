// A linear layout container that spreads its children along its axis and aligns them across.
#pragma once

#include <memory>

#include "engine/Layout.h"

class CommonLayout : public engine::Layout {
  public:
    enum JUSTIFY { JUSTIFY_EVEN = 0, JUSTIFY_BETWEEN = 1, JUSTIFY_CENTER = 2, JUSTIFY_INSET = 3 };
    enum ALIGN { ALIGN_CENTER = 0, ALIGN_START = 1, ALIGN_END = 2 };

    static std::unique_ptr<CommonLayout> create();
    const char* getTypeName() const override { return "CommonLayout"; }

    // Sets every child's margins from the current sizes so that the layout's own stacking
    // spreads them (justify, along the axis) and aligns them (align, across it). Runs once;
    // call it again after sizes change.
    void justifyChildren(int justify, int align);
    // Children's scaled extent: along a vertical layout, width = widest, height = sum;
    // horizontal the other way round; 0 × 0 for any other type. Margins do not count.
    engine::Size getChildrenSize() const;

    // Leading margin along the axis of one child. `layoutExtent` and `firstExtent` (the
    // first child's scaled extent) are only used by JUSTIFY_INSET.
    static float getJustifyFactor(int justify, float freeSpace, int childCount, bool notFirst,
                                  float layoutExtent = 0, float firstExtent = 0);
    static float getAlignFactor(int align);

    void setBgColor(const engine::Color3B& color);
};
