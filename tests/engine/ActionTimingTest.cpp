// When actions and timers step: values at given frames, call-back frames,
// repeats that keep their period, easing curves, frame animation, and
// call-backs that stop, remove or replace what runs them.
//
// Frame numbers are the director's: set-up happens in frame 0 and the first
// runFrame is frame 1, where an action or timer made at set-up takes its
// first step as time 0.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineTestSupport.h"

namespace engine_test {
namespace {

using engine::Action;
using engine::CallFunc;
using engine::CallFuncN;
using engine::DelayTime;
using engine::FiniteTimeAction;
using engine::Layer;
using engine::MoveBy;
using engine::MoveTo;
using engine::Node;
using engine::RefPtr;
using engine::RepeatForever;
using engine::Scene;
using engine::Sequence;
using engine::Sprite;
using engine::SpriteFrame;

using EngineActionTiming = EngineTest;
using EngineTimers = EngineTest;

// Rotation and Heading read the same field. Use Rotation where whole turns matter (-400 stays
// -400), and Heading where only the direction does (350 and -10 are equal).
enum class Property { X, Y, ScaleX, ScaleY, Rotation, Heading, Opacity };

// Heading is the rotation folded into [0, 360): where the node points.
float read(const Node& node, Property property) {
    switch (property) {
        case Property::X:
            return node.getPositionX();
        case Property::Y:
            return node.getPositionY();
        case Property::ScaleX:
            return node.getScaleX();
        case Property::ScaleY:
            return node.getScaleY();
        case Property::Rotation:
            return node.getRotation();
        case Property::Heading: {
            // fmod keeps the sign of its first argument, so -5 stays -5 here and becomes 355 in
            // the next line.
            const float folded = std::fmod(node.getRotation(), 360.0f);
            return folded < 0 ? folded + 360 : folded;
        }
        case Property::Opacity:
            return node.getOpacity();
    }
    return 0;
}

// Difference of two values; headings compare the shorter way round.
float difference(Property property, float actual, float expected) {
    if (property != Property::Heading)
        return actual - expected;
    // Folds into [-180, 180). Without it a node at 359.99 would seem 359.99 off an expected 0;
    // here 359.99 + 540 is 899.99, the remainder is 179.99, and the result is -0.01. The 540 is
    // 180 plus a full turn, which keeps the sum positive for two headings in [0, 360).
    const float turned = std::fmod(actual - expected + 540.0f, 360.0f) - 180.0f;
    return turned;
}

// The value a property must have once the given frame has run.
struct ValueAt {
    int64_t frame;
    float value;
};

// One row of the table. prepare gives the node its starting state and action makes the action to
// run on it, in that order. The action is a function rather than a ready object, so building the
// table makes no actions.
struct ValueCase {
    const char* name;
    std::function<void(Node&)> prepare;
    std::function<Action*()> action;
    Property property;
    std::vector<ValueAt> expected;
};

// For rows that start from a node's default state.
void none(Node& /*node*/) {}

// Builds the table of expected values. At 60 frames a second, with frame 1 as time 0, frame f
// shows the state at (f - 1) / 60 s: an action of 0.5 s is half done in frame 16 and finished in
// frame 31. The same sum gives the frames in the rows below.
std::vector<ValueCase> valueCases() {
    using engine::EaseBackInOut;
    using engine::EaseBounceOut;
    using engine::FadeIn;
    using engine::FadeOut;
    using engine::RotateBy;
    using engine::RotateTo;
    using engine::ScaleTo;
    using P = Property;
    // These helpers return functions that outlive the call, so they copy their arguments with [=];
    // a reference would dangle by the time the row is used.
    const auto at = [](float x, float y) { return [=](Node& node) { node.setPosition(x, y); }; };
    const auto turned = [](float degrees) {
        return [=](Node& node) { node.setRotation(degrees); };
    };
    const auto opacity = [](uint8_t value) { return [=](Node& node) { node.setOpacity(value); }; };
    // Both axes must move in step: frame 16 is 0.25 s, so x is 50 of 100 and y is 20 of 40. The
    // row at frame 45 checks that a finished move stays put.
    const auto moveTo = [] { return MoveTo::create(0.5f, {100, 40}); };
    // Relative to where the node stands when the action starts: from (10, 10), half of (60, -30)
    // gives (40, -5).
    const auto moveBy = [] { return MoveBy::create(0.5f, {60, -30}); };
    const auto scaleTo = [](float x, float y) { return [=] { return ScaleTo::create(1, x, y); }; };
    // Lasts 12 frames, with the middle in frame 7, and must turn the shorter way. From 350 to 10
    // that is 20 degrees up, passing 0. From -350, which points to 10, to 200 it is 170 back and
    // not 190 on: the middle is 10 - 85 = -75, read as 285. A target of 720 is the direction the
    // node has already, so it does not turn.
    const auto rotateTo = [](float degrees) {
        return [=] { return RotateTo::create(0.2f, degrees); };
    };
    // Turns by the full angle with no shortening: -400 over 0.5 s reads -200 halfway, which is why
    // its rows use Rotation.
    const auto rotateBy = [](float degrees) {
        return [=] { return RotateBy::create(0.5f, degrees); };
    };
    // Starts from the node's opacity at that moment, not from 0: from 100, half of the remaining
    // 155 gives 177.5 in frame 16.
    const auto fadeIn = [] { return FadeIn::create(0.5f); };
    const auto fadeOut = [] { return FadeOut::create(0.5f); };
    // A duration of zero must not divide by zero or wait for a frame: the target is reached in the
    // first step.
    const auto zeroMove = [] { return MoveTo::create(0, {50, 0}); };
    // A sequence made up of zero-length parts has to run through all of them in its first step: 20
    // + 5 = 25 in frame 1.
    const auto zeroSteps = [] {
        return Sequence::create(
            {MoveBy::create(0, {20, 0}), DelayTime::create(0), MoveBy::create(0, {5, 0})});
    };
    // Follows the time left over when a part ends. The first move is 5/6 done in frame 6 (8.33)
    // and ends in frame 7, where the jump of 100 and the empty delay are finished too, giving 110.
    // The last move begins at that same moment, so it is half done in frame 10 (110.5) and
    // complete in frame 13 (111).
    const auto severalInOneFrame = [] {
        return Sequence::create({MoveBy::create(0.1f, {10, 0}), MoveBy::create(0, {100, 0}),
                                 DelayTime::create(0), MoveBy::create(0.1f, {1, 0})});
    };
    // The second move must take its start from where the first one left the node, x 60, and not
    // from where it stood when the sequence was made.
    const auto thereAndBack = [] {
        return Sequence::create({MoveTo::create(0.1f, {60, 0}), MoveTo::create(0.1f, {0, 0})});
    };
    // The curve reads 0.765625 at half time, so the 100 wide move stands at 76.5625 in frame 31
    // rather than at 50.
    const auto bounce = [] { return EaseBounceOut::create(MoveTo::create(1, {100, 0})); };
    // This curve is symmetrical about its middle and passes through 0.5 there. The end points and
    // the middle alone would also fit a straight line; EndPointsAndOvershoot checks the rest.
    const auto back = [] { return EaseBackInOut::create(MoveTo::create(1, {100, 0})); };
    // clang-format off
    return {
        {"move-to x", none, moveTo, P::X, {{1, 0}, {16, 50}, {31, 100}, {45, 100}}},
        {"move-to y", none, moveTo, P::Y, {{16, 20}, {31, 40}}},
        {"move-by x", at(10, 10), moveBy, P::X, {{16, 40}, {31, 70}}},
        {"move-by y", at(10, 10), moveBy, P::Y, {{16, -5}, {31, -20}}},
        {"scale-to uniform", none, scaleTo(3, 3), P::ScaleY, {{31, 2}, {61, 3}}},
        {"scale-to x", none, scaleTo(2, 0.5f), P::ScaleX, {{31, 1.5f}, {61, 2}}},
        {"scale-to y", none, scaleTo(2, 0.5f), P::ScaleY, {{31, 0.75f}, {61, 0.5f}}},
        {"rotate-to 350 -> 10 via 0", turned(350), rotateTo(10), P::Heading, {{7, 0}, {13, 10}}},
        {"rotate-to -5 -> 5 via 0", turned(-5), rotateTo(5), P::Heading, {{7, 0}, {13, 5}}},
        {"rotate-to 5 -> -5 via 0", turned(5), rotateTo(-5), P::Heading, {{7, 0}, {13, 355}}},
        {"rotate-to 10 -> 350 via 0", turned(10), rotateTo(350), P::Heading, {{7, 0}, {13, 350}}},
        {"rotate-to -350 -> 200 back 170", turned(-350), rotateTo(200), P::Heading,
         {{7, 285}, {13, 200}}},
        {"rotate-to 0 -> 720 stays", none, rotateTo(720), P::Heading, {{7, 0}, {13, 0}}},
        {"rotate-by", turned(30), rotateBy(90), P::Rotation, {{16, 75}, {31, 120}}},
        {"rotate-by past a turn", none, rotateBy(-400), P::Rotation, {{16, -200}, {31, -400}}},
        {"fade-in", opacity(0), fadeIn, P::Opacity, {{1, 0}, {16, 127.5f}, {31, 255}}},
        {"fade-in from 100", opacity(100), fadeIn, P::Opacity, {{1, 100}, {16, 177.5f}, {31, 255}}},
        {"fade-out", none, fadeOut, P::Opacity, {{1, 255}, {16, 127.5f}, {31, 0}}},
        {"zero-length move, first frame", none, zeroMove, P::X, {{1, 50}}},
        {"zero-length steps of a sequence", none, zeroSteps, P::X, {{1, 25}}},
        {"several parts end in one frame", none, severalInOneFrame, P::X,
         {{4, 5}, {6, 10 * 5 / 6.0f}, {7, 110}, {10, 110.5f}, {13, 111}}},
        {"there and back", none, thereAndBack, P::X, {{4, 30}, {7, 60}, {10, 30}, {13, 0}}},
        {"bounce-out ease", none, bounce, P::X, {{1, 0}, {31, 76.5625f}, {61, 100}}},
        {"back-in-out ease", none, back, P::X, {{1, 0}, {31, 50}, {61, 100}}},
    };
    // clang-format on
}

// Runs all the rows at once, each on a node of its own in one scene, so the whole table costs a
// single pass of frames.
TEST_F(EngineActionTiming, ValuesAtChosenFrames) {
    Layer* screen = Layer::create();
    runScene(screen);
    const std::vector<ValueCase> cases = valueCases();
    std::vector<Node*> nodes;
    // The latest frame in any row, collected while the nodes are set up; the loop below runs up to
    // it.
    int64_t lastFrame = 0;
    for (const ValueCase& valueCase : cases) {
        Node* node = Node::create();
        screen->addChild(node);
        valueCase.prepare(*node);
        // Still frame 0, so the first step comes in frame 1, as the expected frames assume.
        node->runAction(valueCase.action());
        nodes.push_back(node);
        for (const ValueAt& expected : valueCase.expected) {
            lastFrame = std::max(lastFrame, expected.frame);
        }
    }
    // Runs a frame at a time and after each one checks the entries that name it. The entries of a
    // row need not be in order.
    while (frame() < lastFrame) {
        director().runFrame();
        for (size_t i = 0; i < cases.size(); ++i) {
            for (const ValueAt& expected : cases[i].expected) {
                if (expected.frame != frame())
                    continue;
                // Expected opacities such as 127.5 lie between two whole numbers, and a tolerance
                // of 1 accepts either neighbour. The other properties are floats, where 0.02 is
                // enough for rounding.
                const float tolerance = cases[i].property == Property::Opacity ? 1.0f : 0.02f;
                EXPECT_NEAR(difference(cases[i].property, read(*nodes[i], cases[i].property),
                                       expected.value),
                            0, tolerance)
                    << cases[i].name << " at frame " << frame() << " reads "
                    << read(*nodes[i], cases[i].property) << ", expected " << expected.value;
            }
        }
    }
}

// action gets a mark function and builds an action that calls it. frames lists the frame of every
// mark, in order; a frame stands twice when two calls fall into it.
struct CallbackCase {
    const char* name;
    std::function<Action*(const std::function<void()>& mark)> action;
    std::vector<int64_t> frames;
};

// A call-back belongs to the frame in which the time before it has run out. The cases differ in
// what comes before the call, and all run side by side in one scene.
TEST_F(EngineActionTiming, CallbacksFireInTheirFrames) {
    const auto call = [](const std::function<void()>& mark) { return CallFunc::create(mark); };
    // 0.2 s is 12 frames, so the call comes in frame 13. A delay of 0.01 s is shorter than a frame
    // and cannot end in frame 1, which is time 0, so it ends in frame 2.
    const auto after = [call](float delay) {
        return [=](const std::function<void()>& mark) {
            return Sequence::create({DelayTime::create(delay), call(mark)});
        };
    };
    const std::vector<CallbackCase> cases = {
        {"a call-back alone", [call](const auto& mark) { return call(mark); }, {1}},
        {"after a zero delay", after(0), {1}},
        {"after less than a frame", after(0.01f), {2}},
        {"after 0.2 s", after(0.2f), {13}},
        {"after 0.5 s", after(0.5f), {31}},
        {"after a 0.25 s move",
         [call](const auto& mark) {
             return Sequence::create({MoveBy::create(0.25f, {10, 0}), call(mark)});
         },
         {16}},
        {"around a delay",
         [call](const auto& mark) {
             // The first call comes before any time has passed. The two after the delay must both
             // fire in frame 7 rather than being spread over two frames.
             return Sequence::create({call(mark), DelayTime::create(0.1f), call(mark), call(mark)});
         },
         {1, 7, 7}},
        {"in nested sequences",
         [call](const auto& mark) {
             // Two delays of 6 frames, one inside the inner sequence, end in frame 13. The outer
             // call follows at once, so the inner sequence's end must cost no extra frame.
             return Sequence::create({DelayTime::create(0.1f),
                                      Sequence::create({DelayTime::create(0.1f), call(mark)}),
                                      call(mark)});
         },
         {13, 13}},
    };
    Layer* screen = Layer::create();
    runScene(screen);
    std::vector<std::vector<int64_t>> fired(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        Node* node = Node::create();
        screen->addChild(node);
        // i is copied because it changes as the loop goes on; fired is taken by reference and was
        // given its full size beforehand.
        node->runAction(cases[i].action([this, &fired, i] { fired[i].push_back(frame()); }));
    }
    // Goes on past the last expected frame, 31, so that a call-back firing a second time would be
    // noticed.
    runUntilFrame(40);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(fired[i], cases[i].frames) << cases[i].name;
    }
}

// A period of NUMERATOR / DENOMINATOR frames.
struct Period {
    // Kept as a fraction so that the expected frames can be worked out in whole numbers, with no
    // rounding error building up over many firings.
    int numerator;
    int denominator;
    // Assumes 60 frames a second: 15/2 is 7.5 frames, or 0.125 s.
    float seconds() const { return static_cast<float>(numerator) / denominator / 60.0f; }
    // The frame of the n-th firing counted from the first step's frame 1.
    int64_t frameOfFiring(int64_t n) const {
        // Rounds n periods up to a whole frame and counts from frame 1. For 15/2 the first firing
        // is (15 + 1) / 2 = 8, so frame 9; the second is (30 + 1) / 2 = 15, so frame 16. n = 0
        // gives frame 1.
        return 1 + (n * numerator + denominator - 1) / denominator;
    }
};

// A repeat has to carry the time left over at the end of a cycle into the next one. If it started
// each cycle afresh in a new frame, a period of 7.5 frames would grow to 8, and after 200 cycles
// the firing would be 100 frames late.
TEST_F(EngineActionTiming, RepeatForeverKeepsItsPeriodOverManyCycles) {
    // Periods of 6, 7.5, 15, 1 and 2.4 frames: whole ones, fractional ones, and one as short as a
    // frame.
    const std::vector<Period> periods = {{6, 1}, {15, 2}, {15, 1}, {1, 1}, {12, 5}};
    constexpr int kCycles = 200;
    Layer* screen = Layer::create();
    runScene(screen);
    // For each period: the call-back after the delay, and before it.
    std::vector<std::vector<int64_t>> delayFirst(periods.size()), callFirst(periods.size());
    for (size_t i = 0; i < periods.size(); ++i) {
        const float seconds = periods[i].seconds();
        // The call-back keeps a reference to one of the inner vectors. That holds because the
        // outer vectors already have their final size and are not resized while the actions run.
        const auto mark = [this](std::vector<int64_t>& into) {
            return CallFunc::create([this, &into] { into.push_back(frame()); });
        };
        // With the delay first, the first call comes a whole period after frame 1; with the call
        // first, below, it comes in frame 1 itself.
        screen->runAction(RepeatForever::create(
            Sequence::create({DelayTime::create(seconds), mark(delayFirst[i])})));
        screen->runAction(RepeatForever::create(
            Sequence::create({mark(callFirst[i]), DelayTime::create(seconds)})));
    }
    // periods[2] is the longest, 15 frames, so by frame 1 + 200 * 15 = 3001 every period has had
    // its 200 firings. Keep the index on the longest one if the list changes.
    runUntilFrame(periods[2].frameOfFiring(kCycles));
    for (size_t i = 0; i < periods.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "period " << periods[i].numerator << "/"
                                          << periods[i].denominator << " frames");
        // At least, not exactly: the shorter periods have gone on firing, and the one-frame period
        // has about 3000 entries. Just the first 200 are compared.
        ASSERT_GE(delayFirst[i].size(), static_cast<size_t>(kCycles));
        ASSERT_GE(callFirst[i].size(), static_cast<size_t>(kCycles));
        for (int n = 0; n < kCycles; ++n) {
            // The lists count from 0. Entry 0 is firing 1 when the delay leads and firing 0 when
            // the call leads, hence n + 1 here and n in the next line.
            ASSERT_EQ(delayFirst[i][n], periods[i].frameOfFiring(n + 1)) << "firing " << n + 1;
            ASSERT_EQ(callFirst[i][n], periods[i].frameOfFiring(n)) << "firing " << n;
        }
    }
}

// Such an action uses up no time, so a repeat that went on until the frame's time was spent would
// never come back. One run a frame is the rule.
TEST_F(EngineActionTiming, RepeatForeverOfAZeroLengthActionRunsItOncePerFrame) {
    Layer* screen = Layer::create();
    runScene(screen);
    std::vector<int64_t> fired;
    screen->runAction(RepeatForever::create(
        Sequence::create({CallFunc::create([&] { fired.push_back(frame()); })})));
    runFrames(4);
    EXPECT_EQ(fired, (std::vector<int64_t>{1, 2, 3, 4}));
}

// Calls the curve functions directly with times from 0 to 1, so no engine or scene is needed.
TEST(EngineEasing, EndPointsAndOvershoot) {
    EXPECT_FLOAT_EQ(engine::bounceOut(0), 0);
    EXPECT_NEAR(engine::bounceOut(1), 1, 1e-6);
    EXPECT_FLOAT_EQ(engine::backInOut(0), 0);
    EXPECT_NEAR(engine::backInOut(1), 1, 1e-6);
    EXPECT_NEAR(engine::backInOut(0.5f), 0.5f, 1e-6);
    // Back pulls below the start early on and overshoots the end late.
    EXPECT_LT(engine::backInOut(0.1f), 0);
    // Leaving the range is what sets this curve apart: a clamp to [0, 1] anywhere in it would fail
    // here and in the two checks below.
    EXPECT_LT(engine::backInOut(0.2f), 0);
    EXPECT_GT(engine::backInOut(0.8f), 1);
    EXPECT_GT(engine::backInOut(0.9f), 1);
    // Bounce never leaves [0, 1] and touches the ground first at 1 / 2.75.
    for (int i = 0; i <= 100; ++i) {
        const float value = engine::bounceOut(static_cast<float>(i) / 100);
        // The small margin allows for float rounding at the two ends of the range.
        EXPECT_GE(value, -1e-6) << i;
        EXPECT_LE(value, 1 + 1e-6) << i;
    }
    EXPECT_NEAR(engine::bounceOut(1 / 2.75f), 1, 1e-5);
}

// Makes a frame from a 2x2 opaque white picture, 16 bytes in all. The frames look alike, so the
// tests tell them apart by pointer; calling this twice with one name gives two different frames.
SpriteFrame* frameNamed(const char* name) {
    engine::Image image;
    image.width = image.height = 2;
    image.pixels.assign(16, 255);
    return SpriteFrame::createWithTexture(engine::Texture2D::createWithImage(image, name), name);
}

// 0.1 s is 6 frames, so the pictures change in frames 7 and 13 and the animation ends in frame 19.
// There the plain sprite keeps the last picture, while the other gets back the one it had before.
TEST_F(EngineActionTiming, FrameAnimationShowsEachFrameForItsDelay) {
    Layer* screen = Layer::create();
    runScene(screen);
    SpriteFrame* original = frameNamed("still.png");
    const std::vector<SpriteFrame*> frames = {frameNamed("a.png"), frameNamed("b.png"),
                                              frameNamed("c.png")};
    Sprite* kept = Sprite::createWithSpriteFrame(original);
    Sprite* restored = Sprite::createWithSpriteFrame(original);
    screen->addChild(kept);
    screen->addChild(restored);
    kept->runAction(
        engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, 0.1f)));
    engine::Animation* restoring = engine::Animation::createWithSpriteFrames(frames, 0.1f);
    restoring->setRestoreOriginalFrame(true);
    restored->runAction(engine::Animate::create(restoring));

    struct Shown {
        int64_t frame;
        SpriteFrame* kept;
        SpriteFrame* restored;
    };
    // Each change is checked on both sides, in the last frame of one picture and the first of the
    // next. The rows go up in frame number because one scene runs on from row to row.
    const std::vector<Shown> table = {
        {1, frames[0], frames[0]},  {6, frames[0], frames[0]},  {7, frames[1], frames[1]},
        {12, frames[1], frames[1]}, {13, frames[2], frames[2]}, {18, frames[2], frames[2]},
        {19, frames[2], original},  {40, frames[2], original},
    };
    for (const Shown& shown : table) {
        runUntilFrame(shown.frame);
        EXPECT_EQ(kept->getSpriteFrame(), shown.kept) << "frame " << shown.frame;
        EXPECT_EQ(restored->getSpriteFrame(), shown.restored) << "frame " << shown.frame;
    }
}

// The empty middle entry still takes its 0.1 s: the length stays 0.3 s, the first picture is held
// over frames 7 to 12, and the third comes in frame 13 as if nothing were missing.
TEST_F(EngineActionTiming, MissingFrameKeepsItsSlotAndTheFrameBeforeIt) {
    Layer* screen = Layer::create();
    runScene(screen);
    const std::vector<SpriteFrame*> frames = {frameNamed("a.png"), nullptr, frameNamed("c.png")};
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames, 0.1f);
    EXPECT_FLOAT_EQ(animation->duration(), 0.3f);
    Sprite* sprite = Sprite::createWithSpriteFrame(frameNamed("still.png"));
    screen->addChild(sprite);
    sprite->runAction(engine::Animate::create(animation));
    for (const auto& [when, shown] : std::vector<std::pair<int64_t, SpriteFrame*>>{
             {1, frames[0]}, {7, frames[0]}, {12, frames[0]}, {13, frames[2]}}) {
        runUntilFrame(when);
        EXPECT_EQ(sprite->getSpriteFrame(), shown) << "frame " << when;
    }
}

// Restoring the original is for the end of the whole run. Between loops the first picture must
// follow the last directly, in frame 13, without the original showing. Frame 31 is 30 frames in,
// two loops of 12 and 6 more, so the second picture is up.
TEST_F(EngineActionTiming, RepeatedFrameAnimationLoopsAndRestoresTheOriginalWhenStopped) {
    Layer* screen = Layer::create();
    runScene(screen);
    SpriteFrame* original = frameNamed("still.png");
    const std::vector<SpriteFrame*> frames = {frameNamed("a.png"), frameNamed("b.png")};
    Sprite* looping = Sprite::createWithSpriteFrame(original);
    screen->addChild(looping);
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames, 0.1f);
    animation->setRestoreOriginalFrame(true);
    looping->runAction(RepeatForever::create(engine::Animate::create(animation)));
    // A 12-frame loop: a in its first 6 frames, b in the next 6.
    for (const auto& [when, shown] : std::vector<std::pair<int64_t, SpriteFrame*>>{
             {6, frames[0]}, {7, frames[1]}, {12, frames[1]}, {13, frames[0]}, {31, frames[1]}}) {
        runUntilFrame(when);
        EXPECT_EQ(looping->getSpriteFrame(), shown) << "frame " << when;
    }
    // Stopped in the middle of a loop, with the second picture showing, the animation still has to
    // put the original back.
    looping->stopAllActions();
    EXPECT_EQ(looping->getSpriteFrame(), original);
}

// Actions and timers may be set up on a scene before it is shown. Their clocks must stand still
// until then, or the scene would open with its moves already over.
TEST_F(EngineActionTiming, ActionsAndTimersOfASceneNotYetRunningWait) {
    runScene(Layer::create());
    // Held by a RefPtr because no director owns it for the first ten frames.
    const RefPtr<Scene> next = sceneWith(Layer::create());
    Node* node = Node::create();
    next->getChildren().front()->addChild(node);
    std::vector<int64_t> callbacks, ticks;
    node->runAction(MoveTo::create(0.1f, {60, 0}));
    node->runAction(Sequence::create(
        {DelayTime::create(0.2f), CallFunc::create([&] { callbacks.push_back(frame()); })}));
    node->schedule([&](float) { ticks.push_back(frame()); }, 0.1f, "tick");

    // Ten frames are longer than the 6 of the move and of the timer's interval, so either would
    // show if it were running.
    runUntilFrame(10);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_TRUE(callbacks.empty());
    EXPECT_TRUE(ticks.empty());

    // Running from frame 11: that frame is their time 0.
    director().replaceScene(next.get());
    runUntilFrame(11);
    EXPECT_EQ(node->getPositionX(), 0);
    runUntilFrame(14);
    // Three frames after frame 11, half of the 6-frame move to 60 is done.
    EXPECT_NEAR(node->getPositionX(), 30, 0.02);
    runUntilFrame(30);
    // Counted from frame 11: the 12-frame delay ends in frame 23, and the timer's 6-frame interval
    // gives 17, 23 and 29.
    EXPECT_EQ(callbacks, (std::vector<int64_t>{23}));
    EXPECT_EQ(ticks, (std::vector<int64_t>{17, 23, 29}));
}

// The old screen has the three things that can step it: an update call, a timer and a repeating
// action. A fourth, the sequence, replaces the scene from inside its own call-back, so the screen
// is left while its actions are being stepped.
TEST_F(EngineActionTiming, CallbackThatReplacesTheSceneEndsEverythingOfTheOldScene) {
    // Shared by the scene and its screen, so destroyed must reach 2 once both are gone.
    Counters& old = newCounters();
    auto* scene = Tracked<Scene>::create(old);
    auto* screen = Tracked<Layer>::create(old);
    scene->addChild(screen);
    director().runWithScene(scene);
    int timerTicks = 0, actionTicks = 0;
    screen->scheduleUpdate();
    screen->schedule([&](float) { ++timerTicks; }, 0, "every frame");
    screen->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(1 / 60.0f), CallFunc::create([&] { ++actionTicks; })})));
    std::vector<std::string> log;
    // The delay of 6 frames ends in frame 7, which is where the counts below are taken.
    screen->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
                                            director().replaceScene(
                                                sceneWith(ProbeScreen::create("Next", log)));
                                        })}));

    runUntilFrame(7);
    const int timerTicksBefore = timerTicks, actionTicksBefore = actionTicks;
    const int updatesBefore = old.updates;
    // Shows that all three were running before the change; otherwise counts that stay at zero
    // would pass the checks below.
    EXPECT_GT(timerTicksBefore, 0);
    EXPECT_GT(actionTicksBefore, 0);
    EXPECT_GT(updatesBefore, 0);
    runUntilFrame(30);
    EXPECT_EQ(timerTicks, timerTicksBefore);
    EXPECT_EQ(actionTicks, actionTicksBefore);
    EXPECT_EQ(old.updates, updatesBefore);
    EXPECT_EQ(old.destroyed, 2);
    // 0.133 s is 8 / 60, the frame after the one whose call-back asked for the change.
    EXPECT_TRUE(traceHas("0.133 scene Next"));
}

// Three nodes stop their own actions from within a sequence: one beside another running action,
// one inside a repeat, and one that starts something new straight after. In none of them may the
// parts after the stop run.
TEST_F(EngineActionTiming, CallbackThatStopsItsNodesActionsEndsTheRestOfTheSequence) {
    Layer* screen = Layer::create();
    runScene(screen);
    // Uses the node handed to the call-back, so the same helper serves different nodes.
    const auto stopAll = [] {
        return CallFuncN::create([](Node* node) { node->stopAllActions(); });
    };
    int ticks = 0, afterStop = 0, stops = 0;

    // An action run earlier on the same node steps before the stopping one.
    Node* node = Node::create();
    screen->addChild(node);
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(1 / 60.0f), CallFunc::create([&] { ++ticks; })})));
    // The stop comes in frame 7. Neither the move of 50 nor the last call may follow, so x stays
    // 0.
    node->runAction(
        Sequence::create({DelayTime::create(0.1f), stopAll(), MoveBy::create(0.1f, {50, 0}),
                          CallFunc::create([&] { ++afterStop; })}));

    Node* repeating = Node::create();
    screen->addChild(repeating);
    // Here the repeat has to end as well: a new cycle would call the counter again 6 frames later
    // and make stops more than 1.
    repeating->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++stops; }), stopAll(),
                          CallFunc::create([&] { ++afterStop; })})));

    // Stopping and then running a new action: the new one runs, the old rest does not.
    Node* restarted = Node::create();
    screen->addChild(restarted);
    // All of this happens in frame 1. The new move adds 7, while the old sequence's 100 is
    // dropped; 107 would mean that it went on.
    restarted->runAction(Sequence::create({CallFuncN::create([](Node* self) {
                                               self->stopAllActions();
                                               self->runAction(MoveBy::create(0, {7, 0}));
                                           }),
                                           MoveBy::create(0, {100, 0})}));

    runUntilFrame(30);
    // The ticking action was added first and steps before the stop in frame 7, so it still gets
    // that frame.
    EXPECT_EQ(ticks, 6);  // frames 2 to 7
    EXPECT_EQ(afterStop, 0);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    EXPECT_EQ(repeating->getNumberOfRunningActions(), 0);
    EXPECT_EQ(restarted->getPositionX(), 7);
}

// One node removes itself while its children have actions of their own. The actions were started
// in the order earlier, node, later, and step in that order, so in the frame of the removal the
// first child has already ticked and the last has not.
TEST_F(EngineActionTiming, CallbackThatRemovesItsNodeEndsItAndItsChildren) {
    Layer* screen = Layer::create();
    runScene(screen);
    Counters& removed = newCounters();
    int earlierTicks = 0, laterTicks = 0, afterRemoval = 0;
    // ticks is a reference to the caller's counter, and the call-back goes on counting in it after
    // this helper has returned.
    const auto ticking = [](int& ticks) {
        return RepeatForever::create(
            Sequence::create({DelayTime::create(1 / 60.0f), CallFunc::create([&] { ++ticks; })}));
    };
    auto* node = Tracked<Sprite>::create(removed);
    auto* earlier = Tracked<Node>::create(removed);
    auto* later = Tracked<Node>::create(removed);
    screen->addChild(node);
    node->addChild(earlier);
    node->addChild(later);
    earlier->runAction(ticking(earlierTicks));
    node->runAction(Sequence::create(
        {DelayTime::create(0.1f), CallFuncN::create([](Node* self) { self->removeFromParent(); }),
         CallFunc::create([&] { ++afterRemoval; })}));
    later->runAction(ticking(laterTicks));
    // Due 30 frames on, in frame 31, long after the removal. If it outlived its node it would push
    // laterTicks above 5.
    later->schedule([&](float) { ++laterTicks; }, 0.5f, "never");

    runUntilFrame(7);
    // Checked right after frame 7: the node and both children must be freed by the end of the
    // frame that removed them, not at some later time.
    EXPECT_EQ(removed.destroyed, 3);
    runUntilFrame(40);
    EXPECT_EQ(afterRemoval, 0);
    EXPECT_EQ(earlierTicks, 6);  // frames 2 to 7, before the removal in frame 7
    EXPECT_EQ(laterTicks, 5);    // frames 2 to 6
    EXPECT_TRUE(screen->getChildren().empty());
}

// Each handler takes its own node, or that node's parent, out of the tree while it is still
// running. The three ways in are a repeating timer, a one-time timer and an action.
TEST_F(EngineActionTiming, HandlersThatRemoveTheirOwnNodeOrItsParent) {
    Layer* screen = Layer::create();
    runScene(screen);
    Counters& removed = newCounters();
    auto* byTimer = Tracked<Node>::create(removed);
    auto* byOnce = Tracked<Node>::create(removed);
    auto* parent = Tracked<Node>::create(removed);
    auto* byParent = Tracked<Node>::create(removed);
    for (Node* node : {byTimer, byOnce, parent})
        screen->addChild(node);
    parent->addChild(byParent);
    // The handler holds a plain pointer. A counted one would have the node keep itself alive
    // through its own timer, and destroyed would not reach 4.
    byTimer->schedule([byTimer](float) { byTimer->removeFromParent(); }, 0, "remove");
    byOnce->scheduleOnce([byOnce](float) { byOnce->removeFromParent(); }, 0.1f, "remove");
    // Removing the parent takes this node along, so four objects go although just three removals
    // are asked for. The delay ends in frame 4.
    byParent->runAction(Sequence::create(
        {DelayTime::create(0.05f),
         CallFuncN::create([](Node* self) { self->getParent()->removeFromParent(); })}));
    runUntilFrame(20);
    EXPECT_EQ(removed.destroyed, 4);
    EXPECT_TRUE(screen->getChildren().empty());
}

// schedule sets up timers on a node and passes on mark, which notes the current frame. frames
// holds all the marks of the case in order, from whichever timer they came.
struct TimerCase {
    const char* name;
    std::function<void(Node& node, const std::function<void(float)>& mark)> schedule;
    std::vector<int64_t> frames;
};

// The first step, in frame 1, is a timer's time 0, so an interval of 6 frames fires in frame 7 and
// not in frame 6.
TEST_F(EngineTimers, FireOneIntervalAfterTheirFirstStep) {
    // A period of 0.125 s is 7.5 frames: the firings fall due after 7.5, 15, 22.5 and 30 frames
    // and come in 9, 16, 24 and 31. Gaps of 8 and 7 in turn show that the half frame is carried
    // over and not lost.
    const std::vector<TimerCase> cases = {
        {"repeating every 0.1 s",
         [](Node& node, const auto& mark) { node.schedule(mark, 0.1f, "tick"); },
         {7, 13, 19, 25, 31, 37}},
        {"repeating every 0.25 s",
         [](Node& node, const auto& mark) { node.schedule(mark, 0.25f, "tick"); },
         {16, 31}},
        {"repeating every 0.125 s keeps its period",
         [](Node& node, const auto& mark) { node.schedule(mark, 0.125f, "tick"); },
         {9, 16, 24, 31, 39}},
        {"once after 0.2 s",
         [](Node& node, const auto& mark) { node.scheduleOnce(mark, 0.2f, "once"); },
         {13}},
        {"unscheduled in its own call-back",
         [](Node& node, const auto& mark) {
             // mark is copied into the timer's function, which is called after this setup has
             // returned. It notes the frame before the timer cancels itself, so the single firing
             // in frame 7 is counted.
             node.schedule(
                 [&node, mark](float dt) {
                     mark(dt);
                     node.unschedule("tick");
                 },
                 0.1f, "tick");
         },
         {7}},
        {"scheduled in another timer's call-back",
         [](Node& node, const auto& mark) {
             // The second timer begins in frame 7, when the first one fires, and so fires 6 frames
             // later, in frame 13, and every 6 frames from there.
             node.scheduleOnce([&node, mark](float) { node.schedule(mark, 0.1f, "second"); }, 0.1f,
                               "first");
         },
         {13, 19, 25, 31, 37}},
        {"all cancelled in a call-back",
         [](Node& node, const auto& mark) {
             // Two timers share one mark: "a" is due in frames 7, 13 and 19, "b" in 10 and 19. The
             // stop in frame 16 cancels both, so the merged list ends at 13.
             node.schedule(mark, 0.1f, "a");
             node.schedule(mark, 0.15f, "b");
             node.scheduleOnce([&node](float) { node.unscheduleAllCallbacks(); }, 0.25f, "stop");
         },
         {7, 10, 13}},
    };
    Layer* screen = Layer::create();
    runScene(screen);
    std::vector<std::vector<int64_t>> fired(cases.size());
    std::vector<Node*> nodes;
    for (size_t i = 0; i < cases.size(); ++i) {
        Node* node = Node::create();
        screen->addChild(node);
        cases[i].schedule(*node, [this, &fired, i](float) { fired[i].push_back(frame()); });
        nodes.push_back(node);
    }
    runUntilFrame(40);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(fired[i], cases[i].frames) << cases[i].name;
    }
    // The indices follow the order of the cases: 4 is the timer that cancels itself, 6 the one
    // with all cancelled. Adding a case before them means changing these numbers. They check that
    // the names are free again, not just that the firings ended.
    EXPECT_FALSE(nodes[4]->isScheduled("tick"));
    EXPECT_FALSE(nodes[6]->isScheduled("a"));
}

// Timers and actions step at different points of a frame, so a timer started from an action could
// come out one frame early or late. Firing in 13 and 19 shows that its interval is counted from
// frame 7, where it was scheduled.
TEST_F(EngineTimers, ScheduledInAnActionCallbackFiresOneIntervalLater) {
    Layer* screen = Layer::create();
    runScene(screen);
    std::vector<int64_t> fired;
    // Scheduled in frame 7, after that frame's timers ran: 0.1 s later is frame 13.
    screen->runAction(Sequence::create(
        {DelayTime::create(0.1f), CallFunc::create([&] {
             screen->schedule([&](float) { fired.push_back(frame()); }, 0.1f, "late");
         })}));
    runUntilFrame(20);
    EXPECT_EQ(fired, (std::vector<int64_t>{13, 19}));
}

}  // namespace
}  // namespace engine_test
