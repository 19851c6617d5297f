/*
 * Builds a strip of pictures that scrolls sideways. addStripScrollView makes the view and hangs it
 * on the strip; lineUpStripItems then fills that view's container.
 */
#include "chapters/job/ItemStrip.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"

namespace {

constexpr float kViewNarrowerBy = 65;
constexpr float kViewTallerBy = 90;
constexpr float kContentWindows = 2.5f;
constexpr float kItemGap = 60;

}  // namespace

engine::ScrollView* addStripScrollView(engine::Sprite* strip, engine::Size window,
                                       engine::Vec2 viewPosition) {
    const engine::Size stripSize = strip->getContentSize();
    engine::ScrollView* const view = engine::ScrollView::create(
        {stripSize.width - kViewNarrowerBy, stripSize.height + kViewTallerBy});
    view->setPosition(viewPosition);
    // The content's width comes from the window, not the strip: a window 640 wide gives 1600.
    view->setContentSize({kContentWindows * window.width, stripSize.height});
    view->setBounceable(true);
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    view->setTouchEnabled(true);
    strip->addChild(view, 0);
    return view;
}

void lineUpStripItems(engine::ScrollView* view, std::span<engine::Sprite*> items,
                      const std::function<std::string(int)>& pictureOf, float firstX, float y) {
    // Items go into the container, the part that moves when the view scrolls.
    engine::Node* const content = view->getContainer();
    float x = firstX;
    for (size_t i = 0; i < items.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        engine::Sprite* const item = engine::Sprite::create(pictureOf(number));
        item->setAnchorPoint({0.5f, 0});
        item->setPosition(x, y);
        item->setTag(number);
        content->addChild(item);
        items[i] = item;
        // x marks an item's middle, and the next middle lies this item's full width plus 60
        // further on: from 100, an item 140 wide puts the next at 300.
        x += item->getBoundingBox().size.width + kItemGap;
    }
}
