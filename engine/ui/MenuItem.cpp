/*
 * Holds the enabled and pressed state of a tappable node and runs its callback. Each state change
 * ends in refreshLook(), a hook that does nothing in the base class and swaps two sprites in the
 * picture item.
 */
#include "engine/ui/MenuItem.h"

#include "engine/scene/Sprite.h"

namespace engine {

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
}
MenuItem::~MenuItem() = default;

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    // An item disabled under the finger stops looking pressed, and enabling it again does not
    // bring the press back.
    if (!enabled)
        selected_ = false;
    refreshLook();
}

void MenuItem::selected() {
    selected_ = true;
    refreshLook();
}

void MenuItem::unselected() {
    selected_ = false;
    refreshLook();
}

void MenuItem::activate() {
    if (!enabled_ || !callback_)
        return;
    // The handler may remove this item (or its whole screen); keep it alive.
    RefPtr<MenuItem> keepAlive(this);
    // Runs a copy, since the handler may call setCallback() on this item and replace the function
    // while it is executing.
    const Callback callback = callback_;
    callback(this);
}

MenuItemImage* MenuItemImage::create(const std::string& normalPicture,
                                     const std::string& selectedPicture, Callback callback) {
    auto* item = new MenuItemImage();
    item->initWithPictures(normalPicture, selectedPicture);
    item->setCallback(std::move(callback));
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithPictures(const std::string& normalPicture,
                                     const std::string& selectedPicture) {
    normalPicture_ = Sprite::create(normalPicture);
    selectedPicture_ = Sprite::create(selectedPicture.empty() ? normalPicture : selectedPicture);
    // The pictures fill the item from its bottom-left corner.
    for (Sprite* picture : {normalPicture_, selectedPicture_}) {
        picture->setAnchorPoint({0, 0});
        picture->setPosition(0, 0);
        addChild(picture);
    }
    // The size does not follow the visible picture, so the area a menu tests stays the same during
    // a press.
    setContentSize(normalPicture_->getContentSize());
    refreshLook();
    return true;
}

void MenuItemImage::refreshLook() {
    if (!normalPicture_ || !selectedPicture_)
        return;
    const bool showSelected = isSelected();
    normalPicture_->setVisible(!showSelected);
    selectedPicture_->setVisible(showSelected);
}

}  // namespace engine
