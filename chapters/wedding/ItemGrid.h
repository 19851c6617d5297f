#pragma once

#include <vector>

#include "engine/base/Math.h"

namespace engine {
class ScrollView;
class Sprite;
}  // namespace engine

// One item grid of the wedding screens, as data: a scroll view holding
// numbered item pictures in a row (makeup) or a column (dress-up).
struct ItemGridTable {
    const char* itemPattern;  // the item picture, with one %d for its number
    int itemCount;            // items numbered 1 to itemCount
    float contentFactor;      // the content's long side, in window widths or heights
    float itemPlace;          // the items' fixed coordinate, a fraction of the window
    float itemScale;
    float gap;  // between one item's scaled extent and the next item
};

// How one screen lays its grids out.
struct ItemGridShape {
    enum class Axis { Horizontal, Vertical };
    Axis axis;
    engine::Vec2 itemAnchor;
    float firstItemAt;  // the first item's coordinate along the axis, a fraction of the window
};

// A built grid: the scroll view and its items in order (item n at n - 1).
struct ItemGrid {
    engine::ScrollView* view = nullptr;
    std::vector<engine::Sprite*> items;
};

// Makes the grid of `table`: a hidden, bouncing scroll view of `viewSize`
// that scrolls along the shape's axis only, with content of
// `contentSize`. Item n (tag n) is the picture `itemPattern` with n, scaled
// by `itemScale`. Along the axis the first item stands at `firstItemAt` of
// the window and each next one at the previous place plus the previous
// item's scaled extent plus `gap`; across it, at `itemPlace` of the window.
// The caller places the view and adds it to its parent.
ItemGrid makeItemGrid(const ItemGridTable& table, const ItemGridShape& shape,
                      engine::Size windowSize, engine::Size viewSize, engine::Size contentSize);
