// Touch and back-key delivery: design-space locations, the order claims are
// asked in, swallowing, and nothing for nodes outside the running scene.

#include <string>
#include <vector>

#include "tests/engine/EngineTestSupport.h"

namespace engine_test {
namespace {

using engine::InputEvent;
using engine::RefPtr;
using engine::Scene;
using Kind = engine::InputEvent::Kind;
using Log = std::vector<std::string>;
using Mode = ProbeScreen::Mode;

using EngineTouchDispatch = EngineTest;

// Two touches overlap, told apart by their ids 0 and 1. Events queued for one frame arrive in the
// order they were queued, and a cancelled touch reaches the screen as an ended one.
TEST_F(EngineTouchDispatch, MultiTouchHandlersGetEachTouchInDesignSpace) {
    Log log;
    runScene(ProbeScreen::create("Screen", log));
    queueTouch(Kind::TouchBegan, {100, 200}, 0);
    runFrames(1);
    queueTouch(Kind::TouchBegan, {500, 900}, 1);
    queueTouch(Kind::TouchMoved, {150, 250}, 0);
    runFrames(1);
    queueTouch(Kind::TouchEnded, {510, 910}, 1);
    queueTouch(Kind::TouchCancelled, {160, 260}, 0);
    runFrames(1);
    EXPECT_EQ(log, (Log{"Screen began 100,200", "Screen began 500,900", "Screen moved 150,250",
                        "Screen ended 510,910", "Screen ended 160,260"}));
}

TEST_F(EngineTouchDispatch, ViewPixelsStretchOverTheDesignSpace) {
    // The view is half the 640 x 960 design space each way, so points are doubled, and y is turned
    // to count from the bottom. The view point (160, 120) becomes x = 160 * 2 = 320 and y = (480 -
    // 120) * 2 = 720.
    director().setFrameSize({320, 480});
    Log log;
    runScene(ProbeScreen::create("Screen", log));
    // The event is filled in by hand because the point has to be given in view pixels, while the
    // other tests state theirs in design space.
    InputEvent event;
    event.kind = Kind::TouchBegan;
    event.viewPoint = {160, 120};  // top-left origin, half the design size
    director().queueInput(event);
    event.kind = Kind::TouchEnded;
    event.viewPoint = {0, 480};
    director().queueInput(event);
    runFrames(1);
    EXPECT_EQ(log, (Log{"Screen began 320,720", "Screen ended 0,0"}));
}

TEST_F(EngineTouchDispatch, ClaimsAreAskedByPriorityThenTopmostFirst) {
    Log log;
    Scene* scene = runScene(ProbeScreen::create("Screen", log));
    // These probes are not told to claim, so each one declines and the question passes on. That is
    // what makes the full order visible in the log.
    const auto claimer = [&](const char* name, int priority) {
        ProbeScreen* probe = ProbeScreen::create(name, log, Mode::Claims);
        probe->setTouchPriority(priority);
        return probe;
    };
    // Drawn: Screen, P, Q, U (Q's child), T (R's child below it), R, S, V (higher z).
    scene->addChild(claimer("V", 0), 5);
    scene->addChild(claimer("P", -5));
    ProbeScreen* q = claimer("Q", 0);
    scene->addChild(q);
    q->addChild(claimer("U", 0));
    ProbeScreen* r = claimer("R", 0);
    scene->addChild(r);
    // The order of -1 places T beneath its own parent, so R is asked before T. U lies above its
    // parent, so there the child is asked first.
    r->addChild(claimer("T", 0), -1);
    scene->addChild(claimer("S", 10));

    queueTouch(Kind::TouchBegan, {1, 2});
    runFrames(1);
    // Lower priority numbers are asked first: P at -5, then the five at 0, then S at 10, although
    // S is drawn above most of them. Among equals the topmost goes first, so V leads with its
    // higher z. The multi-touch screen follows once the claimers are done.
    EXPECT_EQ(log, (Log{"P claim? 1,2", "V claim? 1,2", "R claim? 1,2", "T claim? 1,2",
                        "U claim? 1,2", "Q claim? 1,2", "S claim? 1,2", "Screen began 1,2"}));
}

struct Claimer {
    const char* name;
    int priority;
    bool claims;
    bool swallows;
};

// One row lists the claimers to add above a multi-touch screen and the complete log expected for
// one touch that begins, moves and ends.
struct ClaimCase {
    const char* name;
    std::vector<Claimer> claimers;
    Log expected;
};

TEST(EngineTouchClaims, SwallowingAndSharing) {
    const std::vector<ClaimCase> cases = {
        {"a swallowing claim stops lower claimers and multi-touch handlers",
         {{"A", -1, true, true}, {"B", 0, true, false}},
         {"A claim? 10,20", "A claimed-moved 30,40", "A claimed-ended 50,60"}},
        {"a non-swallowing claim shares the touch",
         {{"A", -1, true, false}, {"B", 0, true, false}},
         {"A claim? 10,20", "B claim? 10,20", "Screen began 10,20", "A claimed-moved 30,40",
          "B claimed-moved 30,40", "Screen moved 30,40", "A claimed-ended 50,60",
          "B claimed-ended 50,60", "Screen ended 50,60"}},
        {"a declined claim swallows nothing and gets nothing more",
         {{"A", -1, false, true}, {"B", 0, true, true}},
         {"A claim? 10,20", "B claim? 10,20", "B claimed-moved 30,40", "B claimed-ended 50,60"}},
        {"with no claim the multi-touch handlers get it all",
         {{"A", -1, false, true}},
         {"A claim? 10,20", "Screen began 10,20", "Screen moved 30,40", "Screen ended 50,60"}},
    };
    for (const ClaimCase& claimCase : cases) {
        // A failure message then names the row it came from, which the shared check at the end of
        // the loop could not tell.
        SCOPED_TRACE(claimCase.name);
        // A new stage for each row keeps nodes and touches of one case out of the next.
        Stage stage;
        Log log;
        Scene* scene = stage.runScene(ProbeScreen::create("Screen", log));
        for (const Claimer& claimer : claimCase.claimers) {
            ProbeScreen* probe = ProbeScreen::create(claimer.name, log, Mode::Claims);
            probe->claims = claimer.claims;
            probe->setSwallowsTouches(claimer.swallows);
            probe->setTouchPriority(claimer.priority);
            scene->addChild(probe);
        }
        stage.queueTouch(Kind::TouchBegan, {10, 20});
        // The move is queued in the same frame as the beginning, so the answer to the claim must
        // already decide who hears of it.
        stage.queueTouch(Kind::TouchMoved, {30, 40});
        stage.runFrames(1);
        stage.queueTouch(Kind::TouchEnded, {50, 60});
        stage.runFrames(1);
        EXPECT_EQ(log, claimCase.expected);
    }
}

TEST_F(EngineTouchDispatch, ALayerKeepsItsTouchModeWhenTouchIsEnabled) {
    Log log;
    Scene* scene = runScene(ProbeScreen::create("Screen", log));
    // Mode first, then enabled; and enabled, moded, then enabled again.
    ProbeScreen* modeFirst = ProbeScreen::create("ModeFirst", log);
    // The mode is set here while touch is off and has to survive being turned on. The second layer
    // has its mode set first and then goes off and on again.
    modeFirst->setTouchEnabled(false);
    modeFirst->setTouchMode(engine::TouchMode::OneByOne);
    modeFirst->setTouchEnabled(true);
    ProbeScreen* reEnabled = ProbeScreen::create("ReEnabled", log);
    reEnabled->setTouchMode(engine::TouchMode::OneByOne);
    reEnabled->setTouchEnabled(false);
    reEnabled->setTouchEnabled(true);
    scene->addChild(modeFirst);
    scene->addChild(reEnabled);
    EXPECT_EQ(modeFirst->touchMode(), engine::TouchMode::OneByOne);
    EXPECT_EQ(reEnabled->touchMode(), engine::TouchMode::OneByOne);
    queueTouch(Kind::TouchBegan, {3, 4});
    runFrames(1);
    // The word "claim?" shows that a layer is really served one by one, beyond what its getter
    // reports. Both decline, so the screen gets the touch as well, and the layer added later is
    // asked first.
    EXPECT_EQ(log, (Log{"ReEnabled claim? 3,4", "ModeFirst claim? 3,4", "Screen began 3,4"}));
}

TEST_F(EngineTouchDispatch, BackKeyReachesOnlyNodesThatEnabledIt) {
    Log log;
    ProbeScreen* screen = ProbeScreen::create("Screen", log);
    screen->setBackKeyEnabled(true);
    Scene* scene = runScene(screen);
    ProbeScreen* nested = ProbeScreen::create("Nested", log);
    nested->setBackKeyEnabled(true);
    screen->addChild(nested);
    // This layer is in the running scene but did not enable the back key, so its absence from the
    // log shows that being on screen is not enough.
    scene->addChild(ProbeScreen::create("Deaf", log));
    queueBackKey();
    runFrames(1);
    // The nested layer lies above its parent and hears the key first. It does not keep the key
    // from the parent.
    EXPECT_EQ(log, (Log{"Nested back", "Screen back"}));
}

TEST_F(EngineTouchDispatch, NodesOutsideTheRunningSceneGetNothing) {
    Log log;
    // Each probe would claim touches and hear the back key if it were asked, so silence in the log
    // can only come from where the node stands.
    const auto listening = [&](const char* name, Mode mode) {
        ProbeScreen* probe = ProbeScreen::create(name, log, mode);
        probe->claims = true;
        probe->setBackKeyEnabled(true);
        return probe;
    };
    Scene* scene = runScene(listening("Screen", Mode::MultiTouch));
    // A scene made but not running, and a node taken out of the running one.
    const RefPtr<Scene> waiting = sceneWith(listening("Waiting", Mode::MultiTouch));
    waiting->addChild(listening("WaitingClaimer", Mode::Claims));
    const RefPtr<ProbeScreen> removed = listening("Removed", Mode::Claims);
    scene->addChild(removed.get());
    removed->removeFromParent();
    // A claimer removed while its touch is down hears no more of it.
    ProbeScreen* leaving = listening("Leaving", Mode::Claims);
    scene->addChild(leaving);

    queueTouch(Kind::TouchBegan, {5, 6});
    runFrames(1);
    // The claimer leaves between the beginning of its touch and the move. The screen still gets
    // the rest, because it was following the same touch, and the back key reaches the screen
    // alone.
    leaving->removeFromParent();
    queueTouch(Kind::TouchMoved, {7, 8});
    queueTouch(Kind::TouchEnded, {9, 10});
    queueBackKey();
    runFrames(1);
    EXPECT_EQ(log, (Log{"Leaving claim? 5,6", "Screen began 5,6", "Screen moved 7,8",
                        "Screen ended 9,10", "Screen back"}));
}

}  // namespace
}  // namespace engine_test
