#include "chapters/job/PathPlayer.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/actions/InstantActions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engine::Vec2;
using engine_test::EngineTest;

// A start point, a move, a turn, a jump and a last move: the kinds of step
// the cut tables mix.
constexpr PathStep kMixedSteps[] = {
    PathStep::move(1, {60, 0}),
    PathStep::turn(-40),
    PathStep::move(0, {100, 100}),
    PathStep::move(0.5f, {100, 200}),
};
constexpr Path kMixedPath = {Vec2{0, 0}, kMixedSteps};

constexpr PathStep kOneMove[] = {PathStep::move(1, {70, 10})};
constexpr Path kFromWhereItStands = {std::nullopt, kOneMove};

void expectAt(const engine::Node* node, Vec2 expected) {
    EXPECT_NEAR(node->getPositionX(), expected.x, 0.01f);
    EXPECT_NEAR(node->getPositionY(), expected.y, 0.01f);
}

struct Walker {
    engine::Sprite* node = nullptr;
    int64_t endedAtFrame = -1;
};

class PathPlayerTest : public EngineTest {
protected:
    Walker& walk(const Path& path) {
        engine::Layer* screen = engine::Layer::create();
        runScene(screen);
        walker.node = engine::Sprite::create();
        walker.node->setPosition(10, 10);
        screen->addChild(walker.node);
        playPath(walker.node, path,
                 engine::CallFunc::create([this] { walker.endedAtFrame = frame(); }));
        return walker;
    }

    Walker walker;
};

TEST_F(PathPlayerTest, DurationCountsMovesAndNotTurns) {
    EXPECT_FLOAT_EQ(kMixedPath.duration(), 1.5f);
    EXPECT_FLOAT_EQ(kFromWhereItStands.duration(), 1);
    EXPECT_FLOAT_EQ((Path{std::nullopt, {}}).duration(), 0);
}

// The node is placed at the start at once; turns and jumps take no time, so
// they land in the frame the move before them ends; the call-back comes
// with the last step.
TEST_F(PathPlayerTest, StepsRunInOrderFromTheStartPointThenTheCallBack) {
    Walker& w = walk(kMixedPath);
    expectAt(w.node, {0, 0});

    runUntilFrame(31);  // half a second in
    expectAt(w.node, {30, 0});
    EXPECT_FLOAT_EQ(w.node->getRotation(), 0);

    runUntilFrame(61);  // the first move is over: turned and jumped in the same frame
    expectAt(w.node, {100, 100});
    EXPECT_FLOAT_EQ(w.node->getRotation(), -40);
    EXPECT_EQ(w.endedAtFrame, -1);

    runUntilFrame(90);
    EXPECT_EQ(w.endedAtFrame, -1);
    runUntilFrame(91);
    expectAt(w.node, {100, 200});
    EXPECT_EQ(w.endedAtFrame, 91);
}

TEST_F(PathPlayerTest, APathWithoutAStartSetsOffFromWhereTheNodeStands) {
    Walker& w = walk(kFromWhereItStands);
    expectAt(w.node, {10, 10});
    runUntilFrame(31);
    expectAt(w.node, {40, 10});
    runUntilFrame(61);
    expectAt(w.node, {70, 10});
    EXPECT_EQ(w.endedAtFrame, 61);
}

}  // namespace
