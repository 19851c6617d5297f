/*
 * Checks how a menu takes touches: which item a tap fires, how an item looks while pressed, and
 * when a touch passes on to the screen beneath. The fixture puts a recording screen in place and
 * makes items that append their tag to a shared list, so a test sends touches and then compares
 * that list with what the screen received. A touch the menu claims must leave no trace on the
 * screen, and one it does not claim must arrive there.
 */
#include "engine/ui/Menu.h"

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "tests/ui/SceneTestSupport.h"

namespace {

using engine::Menu;
using engine::MenuItemImage;
using engine::Ref;
using engine::Vec2;

class MenuTest : public scene_test::SceneTest {
protected:
    MenuTest() {
        writePicture("ui/button.png", 40, 40);
        writePicture("ui/button_pressed.png", 40, 40);
        screen_ = runScreen();
    }

    // An item centred on `at`, 40 x 40, counting its taps.
    MenuItemImage* makeItem(Vec2 at, int tag = 1) {
        MenuItemImage* item =
            MenuItemImage::create("ui/button.png", "ui/button_pressed.png", [this](Ref* sender) {
                // The sender is the item that fired, passed as its base type; the cast holds
                // because this handler is only given to menu items.
                fired_.push_back(static_cast<engine::Node*>(sender)->getTag());
            });
        item->setPosition(at);
        item->setTag(tag);
        return item;
    }

    scene_test::RecordingScreen* screen_ = nullptr;
    std::vector<int> fired_;
};

TEST_F(MenuTest, ATapOnAnItemFiresItAndNeverReachesTheScreen) {
    Menu* menu = Menu::create({makeItem({100, 100}, 7)});
    screen_->addChild(menu);
    // The item covers 80 to 120 both ways, so this hits it away from its centre, while x = 200
    // below misses.
    tap({110, 90});
    EXPECT_EQ(fired_, std::vector<int>{7});
    EXPECT_TRUE(screen_->began.empty());
    EXPECT_TRUE(screen_->ended.empty());

    tap({200, 100});  // beside the item
    EXPECT_EQ(fired_.size(), 1u);
    EXPECT_EQ(screen_->began.size(), 1u);
    EXPECT_EQ(screen_->ended.size(), 1u);
}

TEST_F(MenuTest, TheItemIsSelectedWhileTheFingerIsOnIt) {
    MenuItemImage* item = makeItem({100, 100});
    screen_->addChild(Menu::createWithItem(item));
    down({100, 100});
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    // Sliding off only takes the pressed look away. The menu keeps the touch, so sliding back
    // selects the item again and lifting there still fires it.
    move({200, 100});
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    move({105, 95});
    EXPECT_TRUE(item->isSelected());
    up({105, 95});
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(fired_.size(), 1u);
    EXPECT_TRUE(screen_->moved.empty()) << "a claimed touch stays with the menu";
}

TEST_F(MenuTest, LiftingOffTheItemCancelsIt) {
    MenuItemImage* item = makeItem({100, 100});
    screen_->addChild(Menu::createWithItem(item));
    // The finger goes down on the item but lifts far outside it. The touch still belongs to the
    // menu, so the screen must not see its end either.
    drag({100, 100}, {300, 300});
    EXPECT_TRUE(fired_.empty());
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(screen_->ended.empty());
    tap({100, 100});
    EXPECT_EQ(fired_.size(), 1u) << "the menu takes the next tap again";
}

TEST_F(MenuTest, DisabledOrHiddenItemsAndHiddenMenusDoNotClaim) {
    struct Case {
        const char* what;
        void (*prepare)(Menu*, MenuItemImage*);
    };
    const Case cases[] = {
        {"disabled item", [](Menu*, MenuItemImage* item) { item->setEnabled(false); }},
        {"hidden item", [](Menu*, MenuItemImage* item) { item->setVisible(false); }},
        {"hidden menu", [](Menu* menu, MenuItemImage*) { menu->setVisible(false); }},
        {"hidden parent", [](Menu* menu, MenuItemImage*) { menu->getParent()->setVisible(false); }},
        {"disabled menu", [](Menu* menu, MenuItemImage*) { menu->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The holder gives the "hidden parent" case something to hide other than the screen
        // itself, which has to stay able to receive the tap.
        engine::Node* holder = engine::Node::create();
        screen_->addChild(holder);
        MenuItemImage* item = makeItem({100, 100});
        Menu* menu = Menu::createWithItem(item);
        holder->addChild(menu);
        // This comes after the menu is attached, since one case asks it for its parent.
        c.prepare(menu, item);
        // The cases share one screen, so the touch recorded by the previous case has to go before
        // the count of 1 means anything.
        screen_->began.clear();
        tap({100, 100});
        EXPECT_TRUE(fired_.empty());
        EXPECT_EQ(screen_->began.size(), 1u);
        // Takes this case's menu off the screen so that the next tap meets only its own.
        holder->removeFromParent();
    }
}

TEST_F(MenuTest, HitTestFollowsTheMenusParentAndLateItems) {
    // A popup moved and scaled: the item's box is 80 x 80 around
    // (200 + 2 * 50, 300 + 2 * 25) = (300, 350) on the screen.
    engine::Node* popup = engine::Node::create();
    popup->setPosition(200, 300);
    popup->setScale(2);
    screen_->addChild(popup);
    Menu* menu = Menu::create();
    popup->addChild(menu);
    // The item joins a menu that is already on the screen and must still be found.
    menu->addChild(makeItem({50, 25}, 3));
    // The box spans 260 to 340 by 310 to 390, so this is near its corner. An unscaled 40 x 40 box
    // would be missed.
    tap({335, 385});
    EXPECT_EQ(fired_, std::vector<int>{3});
    tap({250, 75});  // where the item would be without the popup's transform
    EXPECT_EQ(fired_.size(), 1u);
    // With the popup at the origin but still doubled, the item's centre moves to (2 * 50, 2 * 25)
    // = (100, 50). The hit test must use the new position at once.
    popup->setPosition(0, 0);
    tap({100, 50});
    EXPECT_EQ(fired_.size(), 2u);
}

TEST_F(MenuTest, TopmostOfOverlappingItemsFiresAndAMethodCanHandleIt) {
    struct Handler {
        void onButton(Ref* sender) { tags.push_back(static_cast<engine::Node*>(sender)->getTag()); }
        std::vector<int> tags;
    } handler;
    Menu* menu = Menu::create();
    for (int tag : {1, 2}) {
        MenuItemImage* item =
            MenuItemImage::create("ui/button.png", "ui/button.png", &handler, &Handler::onButton);
        // Items 1 and 2 are centred on x 110 and 120, covering 90 to 130 and 100 to 140. The tap
        // at 115 is inside both, and the one added later is on top.
        item->setPosition(100 + 10.0f * static_cast<float>(tag), 100);
        item->setTag(tag);
        menu->addChild(item);
    }
    screen_->addChild(menu);
    tap({115, 100});
    EXPECT_EQ(handler.tags, std::vector<int>{2});
    EXPECT_EQ(menu->getChildByTag(1)->getChildren().front()->shownPicture(), "ui/button.png");
}

TEST_F(MenuTest, AHandlerThatReplacesTheSceneEndsTheTouchCleanly) {
    // Holding a reference keeps the first scene alive after it is replaced, so it can still be
    // asked whether it runs and its address cannot be reused by the new scene.
    const engine::RefPtr<engine::Scene> first(screen_->getScene());
    Menu* menu = Menu::create();
    MenuItemImage* item = MenuItemImage::create("ui/button.png", "", [this](Ref*) {
        engine_.director().replaceScene(engine::Scene::create());
        // Recorded after the scene is replaced, so the handler and what it captured must outlive
        // that call.
        fired_.push_back(0);
    });
    item->setPosition(100, 100);
    menu->addChild(item);
    screen_->addChild(menu);
    tap({100, 100});
    // The scene checks wait for two more frames, which also shows that drawing goes on after the
    // touch.
    frames(2);
    EXPECT_EQ(fired_.size(), 1u);
    EXPECT_NE(engine_.director().getRunningScene(), first.get());
    EXPECT_FALSE(first->isRunning());
}

}  // namespace
