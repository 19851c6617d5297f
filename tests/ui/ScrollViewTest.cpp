/*
 * Drives a scroll view with simulated touches on a running screen and checks its content offset,
 * the touches that still reach the screen, and the clipping of what it draws. The fixture writes
 * the item picture and starts the screen, makeView() puts a 200 x 100 view on it, and the touch
 * helpers run a frame for each event. Offsets go negative as the content moves left or down:
 * content 600 wide in a view 200 wide ranges from 0 to 200 - 600 = -400.
 */
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "tests/ui/SceneTestSupport.h"

namespace {

using engine::Rect;
using engine::ScrollView;
using engine::Size;
using engine::Vec2;

// A 200 x 100 view at (100, 100) on the screen.
constexpr Vec2 kViewOrigin{100, 100};
// 100 + 200 / 2 and 100 + 100 / 2, so a drag from here starts inside the view.
constexpr Vec2 kViewCentre{200, 150};

class ScrollViewTest : public scene_test::SceneTest {
protected:
    ScrollViewTest() {
        writePicture("grid/item.png", 40, 40);
        screen_ = runScreen();
    }

    // The view lands at a fixed place on the screen, so a test that makes several removes each
    // before the next; otherwise they would lie on top of each other and share the touches.
    ScrollView* makeView(ScrollView::Direction direction, Size content) {
        ScrollView* view = ScrollView::create({200, 100});
        view->setDirection(direction);
        view->setContentSize(content);
        view->setPosition(kViewOrigin);
        screen_->addChild(view);
        return view;
    }

    // Six items bottom-anchored 80 apart, tagged 1 to 6, centres at x 64 + 80 (n - 1).
    std::vector<engine::Sprite*> addItems(ScrollView* view) {
        std::vector<engine::Sprite*> items;
        for (int n = 1; n <= 6; ++n) {
            engine::Sprite* item = engine::Sprite::create("grid/item.png");
            // Anchored at the middle of its bottom edge, a 40 x 40 item spans 20 either side of
            // its centre and y 10 to 50; item 2 covers x 124 to 164.
            item->setAnchorPoint({0.5f, 0});
            item->setPosition(64 + 80.0f * static_cast<float>(n - 1), 10);
            item->setTag(n);
            view->getContainer()->addChild(item);
            items.push_back(item);
        }
        return items;
    }

    // The screens' item test: the point in the items' parent space.
    static int itemUnder(const std::vector<engine::Sprite*>& items, Vec2 point) {
        for (engine::Sprite* item : items) {
            // Goes through the container's current position, so the same screen point can give
            // another item after scrolling.
            const Vec2 local = item->getParent()->convertToNodeSpace(point);
            if (item->getBoundingBox().containsPoint(local))
                return item->getTag();
        }
        // Tags start at 1, so 0 stands for no item.
        return 0;
    }

    static void expectOffset(const ScrollView* view, Vec2 offset) {
        EXPECT_NEAR(view->getContentOffset().x, offset.x, 1e-3);
        EXPECT_NEAR(view->getContentOffset().y, offset.y, 1e-3);
    }

    scene_test::RecordingScreen* screen_ = nullptr;
};

TEST_F(ScrollViewTest, StartsAtTheViewOriginAndMovesByTheDragAlongItsAxes) {
    struct Case {
        const char* what;
        ScrollView::Direction direction;
        Size content;
        Vec2 drag;
        Vec2 offset;
    };
    // The drags stay within the range of their content. The first two also move across the allowed
    // axis, to show that this part is dropped.
    const Case cases[] = {
        {"horizontal", ScrollView::Direction::Horizontal, {600, 100}, {-150, -30}, {-150, 0}},
        {"vertical", ScrollView::Direction::Vertical, {200, 400}, {40, -150}, {0, -150}},
        {"both", ScrollView::Direction::Both, {600, 400}, {-50, -60}, {-50, -60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollView* view = makeView(c.direction, c.content);
        EXPECT_EQ(view->getContentSize(), c.content);
        EXPECT_EQ(view->getViewSize(), Size(200, 100));
        expectOffset(view, {0, 0});
        // At offset 0 the content's lower left corner lies on the view's.
        EXPECT_EQ(view->getContainer()->convertToWorldSpace({0, 0}), kViewOrigin);
        drag(kViewCentre, kViewCentre + c.drag, 6);
        expectOffset(view, c.offset);
        EXPECT_EQ(view->getContainer()->getPosition(), view->getContentOffset());
        // Frames without touches: after a release inside the range the content neither runs on nor
        // springs back.
        frames(30);
        expectOffset(view, c.offset);
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, PastAnEndItFollowsTheFingerThenGlidesBackToThatEnd) {
    struct Case {
        float dragX;
        float endX;
    };
    // -500 goes 100 past the end at -400, and 80 goes 80 past the end at 0.
    for (const Case& c : {Case{-500, -400}, Case{80, 0}}) {
        SCOPED_TRACE(c.dragX);
        ScrollView* view = makeView(ScrollView::Direction::Horizontal, {600, 100});
        // Keeps the finger down, so that the offset past the end can be checked before the glide
        // starts. With -500 the touch ends at x -300, far outside the view, and still scrolls
        // because it began inside.
        drag(kViewCentre, kViewCentre + Vec2{c.dragX, 0}, 10, false);
        expectOffset(view, {c.dragX, 0});
        up(kViewCentre + Vec2{c.dragX, 0});
        // up() has already run the first frame after the release.
        const float afterOneFrame = view->getContentOffset().x;
        EXPECT_GT(std::abs(afterOneFrame - c.endX), 1.0f) << "glides, does not jump";
        // Nearer to the end than at the release, so it moves the right way.
        EXPECT_LT(std::abs(afterOneFrame - c.endX), std::abs(c.dragX - c.endX));
        // The glide's length in frames at 60 a second, with two to spare.
        frames(static_cast<int>(ScrollView::kBounceSeconds * 60) + 2);
        expectOffset(view, {c.endX, 0});
        EXPECT_FALSE(view->isSettling());
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, WithoutBouncingTheOffsetStaysBetweenTheEnds) {
    ScrollView* view = makeView(ScrollView::Direction::Horizontal, {600, 100});
    view->setBounceable(false);
    drag(kViewCentre, kViewCentre + Vec2{-500, 0}, 10, false);
    // The last 100 of the drag are dropped while the finger is still down.
    expectOffset(view, {-400, 0});
    up(kViewCentre + Vec2{-500, 0});
    // From -400 this would reach 100, which is held at 0.
    drag(kViewCentre, kViewCentre + Vec2{500, 0});
    expectOffset(view, {0, 0});
    // The ends hold for an offset set in code as well as for a drag.
    view->setContentOffset({-1000, 0});
    expectOffset(view, {-400, 0});
}

TEST_F(ScrollViewTest, ATapAfterScrollingPicksTheItemUnderTheFinger) {
    ScrollView* view = makeView(ScrollView::Direction::Horizontal, {600, 100});
    const std::vector<engine::Sprite*> items = addItems(view);
    // (150, 30) in the content, within item 2 (124 to 164).
    EXPECT_EQ(itemUnder(items, {250, 130}), 2);
    drag(kViewCentre, kViewCentre + Vec2{-160, 0});
    // (150, 130) on the screen is (210, 30) in the content: item 3 (204 to 244).
    tap({150, 130});
    ASSERT_FALSE(screen_->began.empty());
    // The drag began a touch too, so the tap is the last entry.
    const Vec2 point = screen_->began.back();
    EXPECT_EQ(view->getContainer()->convertToNodeSpace(point), Vec2(210, 30));
    EXPECT_EQ(itemUnder(items, point), 3);
}

TEST_F(ScrollViewTest, ADragThatStartsOnAnItemStillReachesTheScreen) {
    ScrollView* view = makeView(ScrollView::Direction::Horizontal, {600, 100});
    const std::vector<engine::Sprite*> items = addItems(view);
    const Vec2 onItemTwo{145, 130};
    drag(onItemTwo, onItemTwo + Vec2{-100, 0}, 5);
    ASSERT_EQ(screen_->began.size(), 1u);
    EXPECT_EQ(itemUnder(items, screen_->began[0]), 2);
    // One for each step: the view scrolls without keeping the touches from the screen.
    EXPECT_EQ(screen_->moved.size(), 5u);
    EXPECT_EQ(screen_->ended.size(), 1u);
    expectOffset(view, {-100, 0});
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewOrOnAHiddenViewDoNotScroll) {
    ScrollView* view = makeView(ScrollView::Direction::Horizontal, {600, 100});
    // Starts 50 to the left of the view's edge at x 100.
    drag({50, 150}, {0, 150});
    expectOffset(view, {0, 0});
    view->setVisible(false);
    drag(kViewCentre, kViewCentre + Vec2{-100, 0});
    expectOffset(view, {0, 0});
    // Both touches got to the screen, so it was the scrolling that was held back, not the input.
    EXPECT_EQ(screen_->began.size(), 2u);
}

TEST_F(ScrollViewTest, ClipsItsDrawingToTheViewRectangleInWorldSpace) {
    engine::Node* strip = engine::Node::create();
    strip->setPosition(50, 60);
    screen_->addChild(strip);
    ScrollView* view = ScrollView::create({200, 100});
    view->setContentSize({600, 100});
    view->setPosition(20, 30);
    strip->addChild(view);
    addItems(view);
    view->setContentOffset({-100, 0});
    const scene_test::RecordingRenderer& frame = drawFrame();
    ASSERT_EQ(frame.scissors.size(), 1u);
    // The strip's position plus the view's: 50 + 20 and 60 + 30. The scroll offset does not move
    // the clip.
    EXPECT_EQ(frame.scissors[0], Rect(70, 90, 200, 100));
    // The clip was closed again, so it does not cut what is drawn later.
    EXPECT_EQ(frame.openScissors, 0);
    // Items outside the view are drawn as well and left to the clip: item 6 is centred at 70 - 100
    // + 464 = 434, past the right edge at 270.
    ASSERT_EQ(frame.draws.size(), 6u);
    for (const auto& draw : frame.draws)
        EXPECT_EQ(draw.scissorDepth, 1);
    // Item 1 (centre 64) now sits at 70 - 100 + 64 - 20 = 14 on the screen.
    EXPECT_FLOAT_EQ(frame.draws[0].quads[0].corners[0].position.x, 14);
}

}  // namespace
