// Scene replacement: the old scene stops for good and is released, the later
// of two requests wins, touches do not cross scenes, and the trace names the
// scene at the frame it starts running.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Trace.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineTestSupport.h"

namespace engine_test {
namespace {

using engine::CallFunc;
using engine::DelayTime;
using engine::InputEvent;
using engine::Layer;
using engine::MoveBy;
using engine::Node;
using engine::RefPtr;
using engine::RepeatForever;
using engine::Scene;
using engine::Sequence;
using engine::Sprite;

using EngineSceneLifecycle = EngineTest;

// The delay lasts one frame at 60 frames a second, so the repeated sequence ticks about once a
// frame. The callback refers to the caller's counter, which must outlive the action.
RepeatForever* tickingEveryFrame(int& ticks) {
    return RepeatForever::create(
        Sequence::create({DelayTime::create(1 / 60.0f), CallFunc::create([&] { ++ticks; })}));
}

// The spaces around the word keep the match to scene entries such as "0.000 scene Layer", so the
// total is the number of scenes that started running.
int sceneLines(engine::Engine& engine) {
    const auto& lines = engine.trace().lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find(" scene ") != std::string::npos;
    }));
}

// The old tree is kept busy in three ways, by per-frame updates, a timer and actions, spread over
// different depths. Stopping only the top node or only one kind of work would leave a counter
// moving.
TEST_F(EngineSceneLifecycle, ReplacedSceneNeverRunsAgainAndIsReleased) {
    Counters& old = newCounters();
    auto* scene = Tracked<Scene>::create(old);
    auto* screen = Tracked<Layer>::create(old);
    auto* first = Tracked<Sprite>::create(old);
    auto* second = Tracked<Sprite>::create(old);
    auto* grandchild = Tracked<Node>::create(old);
    scene->addChild(screen);
    screen->addChild(first);
    screen->addChild(second);
    first->addChild(grandchild);
    director().runWithScene(scene);

    int timerTicks = 0, actionTicks = 0;
    screen->scheduleUpdate();
    first->schedule([&](float) { ++timerTicks; }, 0, "every frame");
    second->runAction(tickingEveryFrame(actionTicks));
    grandchild->scheduleUpdate();
    grandchild->runAction(RepeatForever::create(MoveBy::create(0.1f, {1, 0})));
    // Kept alive outside the scene graph: it must stay still all the same.
    const RefPtr<Node> keptAlive(second);

    runUntilFrame(5);
    const int timerTicksBefore = timerTicks, actionTicksBefore = actionTicks;
    const int updatesBefore = old.updates;
    // Each counter must have moved before the replacement. Otherwise the later comparisons would
    // pass for work that never started.
    ASSERT_GT(timerTicksBefore, 0);
    ASSERT_GT(actionTicksBefore, 0);
    ASSERT_GT(updatesBefore, 0);

    std::vector<std::string> log;
    Scene* next = sceneWith(ProbeScreen::create("Second", log));
    director().replaceScene(next);
    // The request is made between frames 5 and 6, and frame 6 already runs the new scene. The
    // counts were taken after frame 5, so they also show that the old scene got no last turn in
    // frame 6.
    runUntilFrame(6);
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_EQ(old.destroyed, 4);  // all but the one kept alive
    EXPECT_FALSE(keptAlive->isRunning());

    runUntilFrame(30);
    EXPECT_EQ(timerTicks, timerTicksBefore);
    EXPECT_EQ(actionTicks, actionTicksBefore);
    EXPECT_EQ(old.updates, updatesBefore);
    EXPECT_TRUE(traceHas("0.000 scene Layer"));
    // Frame 6 at 60 frames a second is 6 / 60 = 0.100 seconds, the time at which the new scene
    // starts, not the time of the request.
    EXPECT_TRUE(traceHas("0.100 scene Second"));
    EXPECT_EQ(sceneLines(engine), 2);
}

TEST_F(EngineSceneLifecycle, OfTwoReplacementsInOneFrameTheLaterWins) {
    std::vector<std::string> log;
    Layer* screen = Layer::create();
    runScene(screen);
    Counters& earlier = newCounters();
    std::vector<int64_t> earlierRan, laterRan;
    Scene* later = nullptr;
    // Both requests come from inside one callback, while a frame is running. The earlier scene is
    // given an action and a timer so that any turn it got would leave a frame number in
    // earlierRan.
    const auto replaceTwice = [&] {
        auto* earlierScene = Tracked<Scene>::create(earlier);
        auto* earlierScreen = Tracked<Layer>::create(earlier);
        auto* earlierNode = Tracked<Node>::create(earlier);
        earlierScene->addChild(earlierScreen);
        earlierScreen->addChild(earlierNode);
        earlierNode->runAction(CallFunc::create([&] { earlierRan.push_back(frame()); }));
        earlierNode->schedule([&](float) { earlierRan.push_back(frame()); }, 0, "tick");
        director().replaceScene(earlierScene);

        later = sceneWith(ProbeScreen::create("Later", log));
        later->runAction(CallFunc::create([&] { laterRan.push_back(frame()); }));
        director().replaceScene(later);
    };
    screen->runAction(
        Sequence::create({DelayTime::create(2 / 60.0f), CallFunc::create(replaceTwice)}));

    runUntilFrame(4);
    EXPECT_EQ(director().getRunningScene(), later);
    // The earlier scene, its layer and its node are gone by frame 4, even though the node had an
    // action and a timer set up.
    EXPECT_EQ(earlier.destroyed, 3);
    runUntilFrame(20);
    EXPECT_TRUE(earlierRan.empty());
    // The instant action runs once, in the very frame its scene takes over. The trace agrees: 4 /
    // 60 rounds to 0.067.
    EXPECT_EQ(laterRan, (std::vector<int64_t>{4}));
    EXPECT_TRUE(traceHas("0.067 scene Later"));
    EXPECT_EQ(sceneLines(engine), 2);
}

TEST_F(EngineSceneLifecycle, TouchBegunOnTheOldSceneIsDroppedAfterTheReplacement) {
    using Kind = InputEvent::Kind;
    std::vector<std::string> log;
    ProbeScreen* oldClaimer = ProbeScreen::create("OldClaimer", log, ProbeScreen::Mode::Claims);
    // The claimer takes the touch without keeping it from others, so both it and Old hold a touch
    // in progress when the scene changes. Both ways of following a touch are thus tested.
    oldClaimer->claims = true;
    Scene* old = runScene(ProbeScreen::create("Old", log));
    old->addChild(oldClaimer);
    queueTouch(Kind::TouchBegan, {100, 200});
    runFrames(1);
    ASSERT_EQ(log, (std::vector<std::string>{"OldClaimer claim? 100,200", "Old began 100,200"}));
    log.clear();

    ProbeScreen* newClaimer = ProbeScreen::create("NewClaimer", log, ProbeScreen::Mode::Claims);
    newClaimer->claims = true;
    Scene* next = sceneWith(ProbeScreen::create("New", log));
    next->addChild(newClaimer);
    director().replaceScene(next);
    // This move is queued after the replacement request but before the next frame, so it is
    // waiting when the scenes change. It must reach neither the old scene, which saw the touch
    // begin, nor the new one, which did not.
    queueTouch(Kind::TouchMoved, {110, 210});
    runFrames(1);
    queueTouch(Kind::TouchMoved, {115, 215});
    queueTouch(Kind::TouchEnded, {120, 220});
    runFrames(1);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(log.empty()) << log.front();

    // A touch begun on the new scene, with the same id, is the new scene's.
    queueTouch(Kind::TouchBegan, {300, 400});
    // Beginning and end are queued for the same frame and still arrive in order. At each step the
    // claimer hears of the touch before the multi-touch screen.
    queueTouch(Kind::TouchEnded, {310, 410});
    runFrames(1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"NewClaimer claim? 300,400", "New began 300,400",
                                        "NewClaimer claimed-ended 310,410", "New ended 310,410"}));
}

}  // namespace
}  // namespace engine_test
