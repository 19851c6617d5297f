/*
 * Checks which part of a sprite a bar shows, first as a rectangle from shownRect() and then as the
 * quad that reaches the renderer. Both tests build their bars through makeBar(), over a 100 x 40
 * picture the fixture writes before the test body runs. The table test needs no screen, while the
 * drawing test adds its bar to a running one and reads the quads that drawFrame() recorded.
 */
#include "engine/ui/ProgressTimer.h"

#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "tests/ui/SceneTestSupport.h"

namespace {

using engine::ProgressTimer;
using engine::Rect;
using engine::Vec2;

class ProgressTimerTest : public scene_test::SceneTest {
protected:
    // Must be on disk before makeBar() loads it; its size is the 100 and 40 in the expected
    // rectangles.
    ProgressTimerTest() { writePicture("writing/text.png", 100, 40); }

    ProgressTimer* makeBar(Vec2 midpoint, Vec2 rate) {
        ProgressTimer* bar = ProgressTimer::create(engine::Sprite::create("writing/text.png"));
        bar->setType(ProgressTimer::Type::Bar);
        bar->setMidpoint(midpoint);
        bar->setBarChangeRate(rate);
        return bar;
    }
};

struct BarCase {
    Vec2 midpoint;
    Vec2 rate;
    float percentage;
    Rect shown;  // in the sprite's space (100 x 40)
};

TEST_F(ProgressTimerTest, ShownPartFollowsMidpointRateAndPercentage) {
    // The midpoint is the place that stays put as the bar grows: from 0.5, half of 100 is 25 to
    // 75. A rate of 0 on an axis keeps the full size there, so {0, 1} at 50 gives 100 x 20.
    const BarCase cases[] = {
        // Left to right, as the writing lesson's bars.
        {{0, 0}, {1, 0}, 0, {}},
        {{0, 0}, {1, 0}, 37, {0, 0, 37, 40}},
        {{0, 0}, {1, 0}, 100, {0, 0, 100, 40}},
        // Right to left, bottom to top, and from the middle out.
        {{1, 0}, {1, 0}, 25, {75, 0, 25, 40}},
        {{0, 0}, {0, 1}, 50, {0, 0, 100, 20}},
        {{0.5f, 0.5f}, {1, 0}, 50, {25, 0, 50, 40}},
        // Out of range percentages are clamped.
        {{0, 0}, {1, 0}, 150, {0, 0, 100, 40}},
        {{0, 0}, {1, 0}, -5, {}},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "midpoint " << c.midpoint.x << "," << c.midpoint.y << " rate " << c.rate.x
                     << "," << c.rate.y << " at " << c.percentage);
        ProgressTimer* bar = makeBar(c.midpoint, c.rate);
        bar->setPercentage(c.percentage);
        const Rect shown = bar->shownRect();
        EXPECT_NEAR(shown.minX(), c.shown.minX(), 1e-4);
        EXPECT_NEAR(shown.minY(), c.shown.minY(), 1e-4);
        EXPECT_NEAR(shown.size.width, c.shown.size.width, 1e-4);
        EXPECT_NEAR(shown.size.height, c.shown.size.height, 1e-4);
    }
}

TEST_F(ProgressTimerTest, DrawsTheLeftPartOfTheSpriteAndKeepsTheSpritesBox) {
    scene_test::RecordingScreen* screen = runScreen();
    ProgressTimer* bar = makeBar({0, 0}, {1, 0});
    bar->setPosition(200, 300);  // box (150, 280) to (250, 320)
    screen->addChild(bar);
    EXPECT_EQ(bar->getBoundingBox(), Rect(150, 280, 100, 40));
    EXPECT_EQ(bar->shownPicture(), "writing/text.png");

    EXPECT_TRUE(drawFrame().draws.empty()) << "nothing shows at 0 percent";

    bar->setPercentage(37);
    // Refers to the renderer's own list, which the next beginFrame() clears, so this quad is
    // checked before the bar is drawn again.
    const auto& draws = drawFrame().draws;
    ASSERT_EQ(draws.size(), 1u);
    const engine::Quad& quad = draws[0].quads[0];
    const float xs[4] = {150, 187, 150, 187};
    const float ys[4] = {280, 280, 320, 320};
    // The picture is cut, not squeezed: 37 of 100 ends at x 150 + 37 = 187 and at u 0.37.
    const float us[4] = {0, 0.37f, 0, 0.37f};
    // v is 1 at the bottom corners, as it runs down the picture while y runs up the screen.
    const float vs[4] = {1, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(quad.corners[i].position.x, xs[i], 1e-3);
        EXPECT_NEAR(quad.corners[i].position.y, ys[i], 1e-3);
        EXPECT_NEAR(quad.corners[i].u, us[i], 1e-5);
        EXPECT_NEAR(quad.corners[i].v, vs[i], 1e-5);
    }

    bar->setPercentage(100);
    const engine::Quad& full = drawFrame().draws.at(0).quads[0];
    // Corner 3 is the top right one, so it shows both the full width and the picture's far edge.
    EXPECT_NEAR(full.corners[3].position.x, 250, 1e-3);
    EXPECT_NEAR(full.corners[3].u, 1, 1e-6);
}

}  // namespace
