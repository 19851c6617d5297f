// Reference counting: the autorelease pool empties at the end of every frame,
// the scene graph keeps what it holds, removal releases, and tearing the
// engine down frees everything, whatever was still running.

#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineTestSupport.h"

namespace engine_test {
namespace {

using engine::CallFunc;
using engine::Layer;
using engine::MoveBy;
using engine::Node;
using engine::RefPtr;
using engine::RepeatForever;
using engine::Scene;
using engine::Sprite;

using EngineRefCounting = EngineTest;

// A node fresh from create belongs to the pool alone. Nothing retains it here, so the drain at the
// end of one frame takes the count of destroyed nodes from 0 to 1.
TEST_F(EngineRefCounting, AutoreleasePoolDrainsAtTheEndOfEachFrame) {
    Scene* scene = runScene();
    Counters& loose = newCounters();
    Node* node = Tracked<Node>::create(loose);
    EXPECT_TRUE(engine.autoreleasePool().contains(node));
    runFrames(1);
    EXPECT_EQ(loose.destroyed, 1);
    EXPECT_EQ(engine.autoreleasePool().size(), 0u);

    // Made during a frame, it lives until that frame ends.
    Counters& madeInFrame = newCounters();
    // Starting at -1 tells a callback that never ran apart from one that ran and saw 0 nodes
    // destroyed.
    int destroyedInCallback = -1;
    scene->runAction(CallFunc::create([&] {
        Tracked<Node>::create(madeInFrame);
        destroyedInCallback = madeInFrame.destroyed;
    }));
    runFrames(1);
    EXPECT_EQ(destroyedInCallback, 0);
    EXPECT_EQ(madeInFrame.destroyed, 1);
}

TEST_F(EngineRefCounting, TheSceneGraphKeepsWhatItHolds) {
    Scene* scene = runScene();
    Counters& held = newCounters();
    auto* parent = Tracked<Node>::create(held);
    auto* child = Tracked<Sprite>::create(held);
    scene->addChild(parent);
    parent->addChild(child);
    runFrames(10);
    EXPECT_EQ(held.destroyed, 0);
    // A count of 1 is the graph's own hold: the pool's reference went at the end of the first of
    // the ten frames. Had the pool kept its share, this would read 2.
    EXPECT_EQ(parent->referenceCount(), 1);
    EXPECT_EQ(child->referenceCount(), 1);
    {
        // Each RefPtr adds a reference, so the parent's one plus extra and copy make 3. Both go at
        // the closing brace, which brings the count back to 1.
        const RefPtr<Node> extra(child);
        const RefPtr<Node> copy = extra;
        EXPECT_EQ(child->referenceCount(), 3);
    }
    EXPECT_EQ(child->referenceCount(), 1);
}

TEST_F(EngineRefCounting, RemovingAChildReleasesIt) {
    Scene* scene = runScene();
    Counters& removed = newCounters();
    auto* still = Tracked<Node>::create(removed);
    auto* busy = Tracked<Sprite>::create(removed);
    auto* busyChild = Tracked<Node>::create(removed);
    // The casts give the braced list one element type. Pointers to Tracked<Node> and
    // Tracked<Sprite> differ, and the loop could not deduce a list type from them.
    for (Node* node : {static_cast<Node*>(still), static_cast<Node*>(busy)})
        scene->addChild(node);
    busy->addChild(busyChild);
    busy->runAction(RepeatForever::create(MoveBy::create(0.1f, {1, 0})));
    busyChild->schedule([](float) {}, 0.1f, "tick");
    // This frame drains the pool, so that the scene graph holds what the pool held before. Without
    // it, the removal below would not destroy the node at once.
    runFrames(1);

    still->removeFromParent();
    // With no action or timer of its own, the node dies inside the removal call, before another
    // frame runs. The busy pair is checked only after a further frame, when the count reaches 3:
    // still, busy and busyChild.
    EXPECT_EQ(removed.destroyed, 1);
    busy->removeFromParent();
    runFrames(1);
    EXPECT_EQ(removed.destroyed, 3);

    Counters& all = newCounters();
    for (int i = 0; i < 3; ++i)
        scene->addChild(Tracked<Node>::create(all));
    runFrames(1);
    scene->removeAllChildren();
    runFrames(1);
    EXPECT_EQ(all.destroyed, 3);
}

TEST_F(EngineRefCounting, ANodeTakenOutWithoutCleanupWaitsAndResumes) {
    Scene* scene = runScene();
    Counters& counters = newCounters();
    // This reference keeps the node alive while no parent holds it, between the removal and the
    // second addChild.
    const RefPtr<Node> node(Tracked<Node>::create(counters));
    scene->addChild(node.get());
    node->runAction(MoveBy::create(1, {60, 0}));
    runUntilFrame(10);
    // The move covers 60 units in one second, which is one unit a frame. Frame 10 reads 9 because
    // the action's first frame adds no distance.
    EXPECT_NEAR(node->getPositionX(), 9, 0.02);
    node->removeFromParentAndCleanup(false);
    runUntilFrame(20);
    EXPECT_NEAR(node->getPositionX(), 9, 0.02);
    EXPECT_EQ(counters.destroyed, 0);
    scene->addChild(node.get());
    runUntilFrame(21);
    // Ten frames passed outside the scene, yet the node is one unit on from 9. Its action was
    // paused, neither dropped nor advanced to make up the lost time.
    EXPECT_NEAR(node->getPositionX(), 10, 0.02);
}

TEST_F(EngineRefCounting, ANodeCannotBeAddedUnderItselfOrItsDescendants) {
    Scene* scene = runScene();
    Node* parent = Node::create();
    Node* child = Node::create();
    scene->addChild(parent);
    parent->addChild(child);
    Node* loose = Node::create();
    loose->addChild(loose);
    // The scene already holds parent, which holds child, so accepting this would close a loop of
    // three. The line before tries the shortest loop, a node under itself.
    child->addChild(scene);
    EXPECT_EQ(loose->getParent(), nullptr);
    EXPECT_TRUE(loose->getChildren().empty());
    EXPECT_EQ(scene->getParent(), nullptr);
    EXPECT_TRUE(child->getChildren().empty());
    // Undo what a faulty engine accepted: a cleanup would recurse round the loop.
    if (loose->getParent() == loose)
        loose->removeChild(loose, false);
    if (scene->getParent() == child)
        child->removeChild(scene, false);
}

// A layer that claims every touch it is offered.
class ClaimingLayer : public Layer {
public:
    bool onTouchBegan(engine::Touch* /*touch*/) override { return true; }

protected:
    ClaimingLayer() {
        setTouchModeOneByOne();
        setTouchEnabled(true);
    }
};

TEST(EngineTeardown, ReleasesEveryNodeWhateverWasStillRunning) {
    // The counters stand outside the block so that they outlive the stage and can be read after
    // its destructor has run.
    Counters counters;
    {
        Stage stage;
        auto* scene = Tracked<Scene>::create(counters);
        auto* claimer = Tracked<ClaimingLayer>::create(counters);
        auto* busy = Tracked<Sprite>::create(counters);
        scene->addChild(claimer);
        claimer->addChild(busy);
        stage.director().runWithScene(scene);
        busy->runAction(RepeatForever::create(MoveBy::create(0.1f, {1, 0})));
        busy->schedule([](float) {}, 0.1f, "tick");
        claimer->scheduleUpdate();

        // Taken out without cleanup, its action still holds it.
        auto* detached = Tracked<Node>::create(counters);
        scene->addChild(detached);
        detached->runAction(RepeatForever::create(MoveBy::create(0.1f, {1, 0})));
        stage.runFrames(2);
        detached->removeFromParentAndCleanup(false);

        // A touch still down on the claimer.
        stage.queueTouch(engine::InputEvent::Kind::TouchBegan, {5, 5});
        stage.runFrames(1);

        // A scene waiting to replace the running one.
        auto* pending = Tracked<Scene>::create(counters);
        auto* waiting = Tracked<Node>::create(counters);
        pending->addChild(waiting);
        waiting->runAction(MoveBy::create(1, {1, 0}));
        stage.director().replaceScene(pending);
        // Nothing may have gone yet, or the final count would not show what teardown itself
        // releases. No frame runs after replaceScene, so the second scene is still waiting when
        // the stage ends.
        ASSERT_EQ(counters.destroyed, 0);
    }
    // The six are scene, claimer, busy, detached, pending and waiting.
    EXPECT_EQ(counters.destroyed, 6);
}

}  // namespace
}  // namespace engine_test
