#include "chapters/job/StitchPaths.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "engine/actions/InstantActions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engine::Vec2;
using engine_test::EngineTest;

// Within a frame's worth of travel of the point.
void expectNear(Vec2 actual, Vec2 expected, const char* when) {
    EXPECT_NEAR(actual.x, expected.x, 1.5f) << when;
    EXPECT_NEAR(actual.y, expected.y, 1.5f) << when;
}

class StitchPathPlayerTest : public EngineTest {
protected:
    engine::Node* shirtOnScreen(Vec2 at) {
        engine::Layer* screen = engine::Layer::create();
        runScene(screen);
        engine::Node* shirt = engine::Node::create();
        shirt->setPosition(at);
        screen->addChild(shirt);
        return shirt;
    }
    engine::CallFunc* countEnds() {
        return engine::CallFunc::create([this] { ++ends; });
    }
    int ends = 0;
};

// A jump first, then two timed moves: the shirt is placed at the start, the
// jump lands in the frame it starts, each move ends on its point at its
// time, and the call-back runs once, after the last move.
TEST_F(StitchPathPlayerTest, PlacesAtTheStartThenMovesInOrderAndCallsBackAtTheEnd) {
    static constexpr StitchStep steps[] = {{0, {50, 50}}, {1, {110, 50}}, {0.5f, {110, 80}}};
    const StitchPath path{Vec2{10, 10}, steps, 1, 2};
    engine::Node* shirt = shirtOnScreen({300, 300});

    playStitchPath(shirt, path, countEnds());
    EXPECT_EQ(shirt->getPosition(), (Vec2{10, 10}));
    EXPECT_FLOAT_EQ(path.duration(), 1.5f);

    const int64_t start = frame();
    for (const auto& [after, where] : std::vector<std::pair<int, Vec2>>{
             {1, {50, 50}}, {31, {80, 50}}, {61, {110, 50}}, {76, {110, 65}}}) {
        runUntilFrame(start + after);
        expectNear(shirt->getPosition(), where, "mid-path");
    }
    EXPECT_EQ(ends, 0);
    runUntilFrame(start + 91);
    EXPECT_EQ(shirt->getPosition(), (Vec2{110, 80}));
    EXPECT_EQ(ends, 1);
    runFrames(60);
    EXPECT_EQ(ends, 1);
}

// Without a start point the shirt sets off from where it lies.
TEST_F(StitchPathPlayerTest, WithoutAStartPointMovesOnFromWhereTheShirtLies) {
    static constexpr StitchStep steps[] = {{1, {200, 300}}};
    const StitchPath path{std::nullopt, steps, 1, 2};
    engine::Node* shirt = shirtOnScreen({100, 300});

    playStitchPath(shirt, path, nullptr);
    EXPECT_EQ(shirt->getPosition(), (Vec2{100, 300}));
    runFrames(31);
    expectNear(shirt->getPosition(), {150, 300}, "half way");
    runFrames(30);
    EXPECT_EQ(shirt->getPosition(), (Vec2{200, 300}));
}

// Each design's four paths sew its four seams, each seam once.
TEST(StitchPathTable, EachDesignSewsEverySeamOnce) {
    for (const int design : {1, 2}) {
        std::array<int, kSeamCount> sewn{};
        for (int pathNumber = 1; pathNumber <= kSeamCount; ++pathNumber) {
            const StitchPath& path = stitchPath(pathNumber, design);
            ASSERT_GE(path.seam, 1);
            ASSERT_LE(path.seam, kSeamCount);
            ++sewn[path.seam - 1];
            EXPECT_FALSE(path.steps.empty()) << "design " << design << " path " << pathNumber;
        }
        EXPECT_EQ(sewn, (std::array<int, kSeamCount>{1, 1, 1, 1})) << "design " << design;
    }
}

// Design 1 has paths of its own; any other design number sews design 2,
// and a path number past either end gives the nearest path.
TEST(StitchPathTable, OtherDesignNumbersSewDesignTwoAndPathNumbersStayInRange) {
    for (int pathNumber = 1; pathNumber <= kSeamCount; ++pathNumber) {
        EXPECT_NE(&stitchPath(pathNumber, 1), &stitchPath(pathNumber, 2));
        for (const int other : {0, 3, -1})
            EXPECT_EQ(&stitchPath(pathNumber, other), &stitchPath(pathNumber, 2));
    }
    EXPECT_EQ(&stitchPath(0, 1), &stitchPath(1, 1));
    EXPECT_EQ(&stitchPath(kSeamCount + 1, 2), &stitchPath(kSeamCount, 2));
}

}  // namespace
