#pragma once

#include <initializer_list>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {

class MenuItem;

// A full-window node holding menu items. It claims, ahead of the screen's
// multi-touch handlers (priority -128, swallowing), a touch that begins on
// an enabled, shown item of a shown, running menu. The item is selected
// while the finger is on it (off unselects, back on selects again) and
// fires on a touch end inside it; a touch that ends outside fires nothing.
// Hit test: the touch converted into the menu's space against the item's
// bounding box, so menus inside moving or scaled parents work.
class Menu : public Layer {
public:
    static constexpr int kTouchPriority = -128;

    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithItem(MenuItem* item);
    bool init() override;
    std::string_view typeName() const override { return "Menu"; }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

protected:
    Menu() = default;

private:
    MenuItem* itemAt(Vec2 worldPoint);
    bool contains(const MenuItem* item, Vec2 worldPoint) const;
    void finishTouch(bool fire);

    RefPtr<MenuItem> tracked_;
    int trackedTouch_ = -1;
    bool enabled_ = true;
};

}  // namespace engine
