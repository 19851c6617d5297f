/*
 * Follows one touch at a time from press to release and fires the item it began on. onTouchBegan()
 * stores the item and the touch's id, and the other handlers ignore a touch with a different id.
 * Ending, cancelling and leaving the scene all go through finishTouch(), which clears that state.
 */
#include "engine/ui/Menu.h"

#include "engine/input/Touch.h"
#include "engine/ui/MenuItem.h"

namespace engine {

Menu* Menu::create() {
    auto* menu = new Menu();
    menu->init();
    menu->autorelease();
    return menu;
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    Menu* menu = create();
    for (MenuItem* item : items)
        menu->addChild(item);
    return menu;
}

Menu* Menu::createWithItem(MenuItem* item) {
    return create({item});
}

bool Menu::init() {
    Layer::init();
    setTouchModeOneByOne();
    setTouchEnabled(true);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    return true;
}

bool Menu::contains(const MenuItem* item, Vec2 worldPoint) const {
    // A tracked item may be taken out of the menu while the finger is down; it then counts as not
    // touched and cannot fire.
    return item->getParent() == this &&
           item->getBoundingBox().containsPoint(convertToNodeSpace(worldPoint));
}

MenuItem* Menu::itemAt(Vec2 worldPoint) {
    // Topmost first: the last drawn item wins where items overlap.
    const std::vector<Node*>& children = sortedChildren();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        auto* item = dynamic_cast<MenuItem*>(*child);
        if (item && item->isVisible() && item->isEnabled() && contains(item, worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // A second finger is turned away while one is tracked.
    if (tracked_ || !enabled_ || !isRunning() || !isShown())
        return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item)
        return false;
    tracked_ = item;
    trackedTouch_ = touch->getId();
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracked_ || touch->getId() != trackedTouch_)
        return;
    const bool inside = tracked_->isEnabled() && contains(tracked_.get(), touch->getLocation());
    if (inside && !tracked_->isSelected())
        tracked_->selected();
    if (!inside && tracked_->isSelected())
        tracked_->unselected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracked_ || touch->getId() != trackedTouch_)
        return;
    // Checked again because the item or the menu may have been disabled or hidden since the touch
    // began.
    const bool inside = tracked_->isEnabled() && tracked_->isVisible() && isShown() &&
                        contains(tracked_.get(), touch->getLocation());
    finishTouch(inside);
}

void Menu::onTouchCancelled(Touch* touch) {
    if (!tracked_ || touch->getId() != trackedTouch_)
        return;
    finishTouch(false);
}

void Menu::finishTouch(bool fire) {
    // Forget the touch before the handler runs: it may replace the scene
    // or remove this menu.
    const RefPtr<MenuItem> item = tracked_;
    // `item` holds its own reference, so the item outlives this reset and the calls below.
    tracked_.reset();
    trackedTouch_ = -1;
    item->unselected();
    if (fire)
        item->activate();
}

void Menu::onExit() {
    // The press is dropped without firing, so no touch is still tracked if the menu enters a scene
    // again.
    if (tracked_)
        finishTouch(false);
    Layer::onExit();
}

}  // namespace engine
