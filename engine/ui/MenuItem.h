#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Sprite;

// Something a menu can hold: a node with a tap handler. Anchored at its
// centre; the menu selects it while the finger is on it and activates it
// when the finger lifts inside it.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    std::string_view typeName() const override { return "MenuItem"; }

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

    virtual void selected();
    virtual void unselected();
    // Calls the handler with this item.
    virtual void activate();

protected:
    MenuItem();
    ~MenuItem() override;
    virtual void refreshLook() {}

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// A menu item shown by two pictures: the normal one, and the selected one
// while the finger is on it. Both sprites are children of the item (only
// one is visible at a time); the item's size is the normal picture's.
class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create(const std::string& normalPicture,
                                 const std::string& selectedPicture, Callback callback);
    template <typename T>
    static MenuItemImage* create(const std::string& normalPicture,
                                 const std::string& selectedPicture, T* target,
                                 void (T::*method)(Ref*)) {
        return create(normalPicture, selectedPicture,
                      [target, method](Ref* sender) { (target->*method)(sender); });
    }
    std::string_view typeName() const override { return "MenuItemImage"; }

    Sprite* getNormalImage() const { return normalPicture_; }
    Sprite* getSelectedImage() const { return selectedPicture_; }

protected:
    MenuItemImage() = default;
    void refreshLook() override;

private:
    bool initWithPictures(const std::string& normalPicture, const std::string& selectedPicture);

    Sprite* normalPicture_ = nullptr;    // child
    Sprite* selectedPicture_ = nullptr;  // child
};

}  // namespace engine
