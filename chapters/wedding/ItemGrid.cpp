/*
 * Builds a scroll view and its numbered items from one table row, with a single loop for both
 * directions. The loop works with a fixed coordinate across the axis and a running one along it,
 * and only the final position decides which of them is x.
 */
#include "chapters/wedding/ItemGrid.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"

ItemGrid makeItemGrid(const ItemGridTable& table, const ItemGridShape& shape,
                      engine::Size windowSize, engine::Size viewSize, engine::Size contentSize) {
    const bool horizontal = shape.axis == ItemGridShape::Axis::Horizontal;
    ItemGrid grid;
    grid.view = engine::ScrollView::create(viewSize);
    grid.view->setDirection(horizontal ? engine::ScrollView::Direction::Horizontal
                                       : engine::ScrollView::Direction::Vertical);
    grid.view->setBounceable(true);
    grid.view->setContentSize(contentSize);
    grid.view->setTouchEnabled(true);

    const float across = table.itemPlace * (horizontal ? windowSize.height : windowSize.width);
    float along = shape.firstItemAt * (horizontal ? windowSize.width : windowSize.height);
    for (int number = 1; number <= table.itemCount; ++number) {
        engine::Sprite* const item =
            engine::Sprite::create(engine::formatString(table.itemPattern, number));
        item->setAnchorPoint(shape.itemAnchor);
        item->setScale(table.itemScale);
        item->setTag(number);
        item->setPosition(horizontal ? engine::Vec2{along, across} : engine::Vec2{across, along});
        grid.view->getContainer()->addChild(item);
        grid.items.push_back(item);
        const engine::Size size = item->getContentSize();
        // Each step depends on the item just placed: one 200 long at scale 0.75 with gap 80 moves
        // the next place on by 150 + 80 = 230.
        along += (horizontal ? size.width : size.height) * table.itemScale + table.gap;
    }
    // Grids start hidden, so a screen can build them all and show one at a time.
    grid.view->setVisible(false);
    return grid;
}
