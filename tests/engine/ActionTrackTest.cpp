// Tweens, sequences and their repeats run as flat tracks in the action
// manager. Each case here runs one action through the manager and a twin of
// it stepped as an object, the way the manager steps actions that do not fit
// a track, and compares the two nodes bit for bit in every frame, with the
// frames their call-backs fire in. Other tracks are stopped around them
// meanwhile, so the manager compacts its arrays under the running ones.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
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
using engine::DelayTime;
using engine::FiniteTimeAction;
using engine::Layer;
using engine::MoveBy;
using engine::MoveTo;
using engine::Node;
using engine::RefPtr;
using engine::RepeatForever;
using engine::RotateBy;
using engine::ScaleTo;
using engine::Sequence;
using engine::Sprite;
using engine::SpriteFrame;

using EngineActionTracks = EngineTest;

// Makes a distinct frame for each call, a 2 x 2 image under its own texture, because Look tells
// frames apart by pointer. Callers put the result in a RefPtr at once to keep it.
SpriteFrame* frameNamed(const char* name) {
    engine::Image image;
    image.width = image.height = 2;
    // 16 values are 2 x 2 pixels of four channels each, so the size must change along with width
    // and height.
    image.pixels.assign(16, 255);
    return SpriteFrame::createWithTexture(engine::Texture2D::createWithImage(image, name), name);
}

// What a node shows, to the bit.
struct Look {
    float x, y, scaleX, scaleY, rotation;
    int opacity;
    bool visible;
    const SpriteFrame* frame;

    // Fills the struct by position, so the getters must stay in the order in which the fields are
    // declared.
    static Look of(const Sprite& sprite) {
        return {sprite.getPositionX(), sprite.getPositionY(),  sprite.getScaleX(),
                sprite.getScaleY(),    sprite.getRotation(),   sprite.getOpacity(),
                sprite.isVisible(),    sprite.getSpriteFrame()};
    }
    // Floats are compared by their bits: 0 and -0 differ, where == would call them equal, and a
    // NaN matches the same NaN. No tolerance is allowed, because a track has to do the very
    // arithmetic its object does. Frames match only if they are the same object.
    bool operator==(const Look& other) const {
        const auto same = [](float a, float b) {
            return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
        };
        return same(x, other.x) && same(y, other.y) && same(scaleX, other.scaleX) &&
               same(scaleY, other.scaleY) && same(rotation, other.rotation) &&
               opacity == other.opacity && visible == other.visible && frame == other.frame;
    }
};

// Text for a failure message only. std::to_string gives six decimals, so values that differ just
// in their last bits can read alike here though operator== told them apart.
std::string describe(const Look& look) {
    return "x " + std::to_string(look.x) + " y " + std::to_string(look.y) + " scale " +
           std::to_string(look.scaleX) + "," + std::to_string(look.scaleY) + " rotation " +
           std::to_string(look.rotation) + " opacity " + std::to_string(look.opacity) +
           (look.visible ? " shown" : " hidden");
}

// Frames shared by the animated cases, held for the whole test.
struct Frames {
    // Runs after the member initialisers, so held and walk are already empty vectors here. Growing
    // held moves the RefPtrs and not the frames they point to, which keeps the raw pointers
    // gathered in walk good.
    Frames() {
        for (const char* name : {"a.png", "b.png", "c.png"})
            walk.push_back(held.emplace_back(frameNamed(name)).get());
    }

    RefPtr<SpriteFrame> heldStill{frameNamed("still.png")};
    // Must stay declared after heldStill, since members are initialised in the order of
    // declaration and this one reads it.
    SpriteFrame* still = heldStill.get();
    // Owns the frames that walk lists as plain pointers, the form createWithSpriteFrames takes.
    // Each push to walk comes with one here.
    std::vector<RefPtr<SpriteFrame>> held;
    std::vector<SpriteFrame*> walk;
};

// One row of the comparison. make is called twice per case, once for the manager and once for the
// twin, so it has to build a new action each time: an action holds the progress of its own run and
// can't be shared by two nodes.
struct TrackCase {
    const char* name;
    bool flat;     // runs as a track; otherwise as its object
    size_t calls;  // call-backs over the whole run, at least
    // A fresh action; `mark` notes a call-back's frame.
    std::function<Action*(const std::function<void()>& mark, const Frames& frames)> make;
};

// Builds the table. The lambdas copy call and walk instead of referring to them, because the
// std::function objects outlive this function's locals. A new case needs its flat flag and a lower
// bound for its call-backs within the 400 frames of the test.
std::vector<TrackCase> trackCases() {
    using engine::EaseBackInOut;
    using engine::EaseBounceOut;
    using engine::FadeIn;
    using engine::FadeOut;
    using engine::FadeTo;
    using engine::Hide;
    using engine::RotateTo;
    using engine::Show;
    using Mark = const std::function<void()>&;
    const auto call = [](Mark mark) { return CallFunc::create(mark); };
    const auto walk = [](const Frames& frames, bool restore) {
        // Three frames of 0.1 s each make one pass last 0.3 s, or 18 frames of the run.
        engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames.walk, 0.1f);
        animation->setRestoreOriginalFrame(restore);
        return engine::Animate::create(animation);
    };
    // clang-format off
    return {
        {"move-to", true, 0, [](Mark, const Frames&) { return MoveTo::create(0.7f, {130, -20}); }},
        {"move-by", true, 0,
         [](Mark, const Frames&) { return MoveBy::create(0.45f, {-33.3f, 71}); }},
        {"scale-to", true, 0,
         [](Mark, const Frames&) { return ScaleTo::create(1.1f, 2.5f, 0.3f); }},
        {"rotate-to the shorter way", true, 0,
         [](Mark, const Frames&) { return RotateTo::create(0.35f, -170); }},
        {"rotate-by", true, 0, [](Mark, const Frames&) { return RotateBy::create(0.6f, 725); }},
        {"fade-to", true, 0, [](Mark, const Frames&) { return FadeTo::create(0.55f, 17); }},
        {"bounce-out move", true, 0,
         [](Mark, const Frames&) { return EaseBounceOut::create(MoveTo::create(0.9f, {0, 300})); }},
        {"sequence of every tween, eased and zero-length parts, call-backs", true, 4,
         [call](Mark mark, const Frames&) {
             // Lasts 1.88 s in all, about 113 frames. At 0.1 s a call-back, a zero-length move and
             // a zero-length delay all fall on the same instant, so one step has to pass through
             // several parts in order. The two neighbouring call-backs likewise note the same
             // frame twice.
             return Sequence::create(
                 {MoveBy::create(0.1f, {12, 3}), call(mark), MoveBy::create(0, {5, 0}),
                  DelayTime::create(0), ScaleTo::create(0.25f, 1.7f), call(mark), call(mark),
                  RotateTo::create(0.2f, 95), RotateBy::create(0.15f, -40), FadeOut::create(0.3f),
                  FadeIn::create(0.05f), EaseBackInOut::create(MoveTo::create(0.4f, {-8, 14})),
                  DelayTime::create(0.33f), call(mark), Hide::create(), DelayTime::create(0.1f),
                  Show::create()});
         }},
        {"repeat of a sequence whose period is no whole number of frames", true, 9,
         [call](Mark mark, const Frames&) {
             // The period is 0.3 + 0.1167 + 0.21 + 0.05 = 0.6767 s, or 40.6 frames, so each round
             // starts at another fraction of a frame and any time lost or gained at the seam would
             // show. The mark comes 18 frames into a round, which gives about ten in 400 frames;
             // nine is asked for.
             return RepeatForever::create(Sequence::create(
                 {MoveBy::create(0.3f, {10, -4}), call(mark), RotateBy::create(7 / 60.0f, 33),
                  EaseBounceOut::create(ScaleTo::create(0.21f, 0.6f)), ScaleTo::create(0.05f, 1)}));
         }},
        {"repeat of a lone tween", true, 0,
         [](Mark, const Frames&) { return RepeatForever::create(RotateBy::create(0.3f, 10)); }},
        {"repeat of a zero-length body", true, 400,
         [call](Mark mark, const Frames&) {
             // With no length to wait for, the body has to come round at least once in every frame
             // without looping for good inside one. That is where the bound of 400 calls comes
             // from, one for each frame.
             return RepeatForever::create(
                 Sequence::create({call(mark), MoveBy::create(0, {1, 0})}));
         }},
        {"nested sequences and a frame animation as parts", true, 2,
         [call, walk](Mark mark, const Frames& frames) {
             // Both marks stand before the endless repeat, so the bound of two does not depend on
             // how that part is handled. The walks differ in whether they give the sprite its old
             // frame back, which Look sees.
             return Sequence::create(
                 {Sequence::create({MoveBy::create(0.2f, {4, 4}), call(mark)}), walk(frames, true),
                  call(mark), RepeatForever::create(MoveBy::create(1, {1, 1})), walk(frames, false),
                  MoveTo::create(0.1f, {3, 3})});
         }},
        {"repeat with a frame animation part", true, 19,
         [call, walk](Mark mark, const Frames& frames) {
             // A round is 0.3 + 0.05 s, or 21 frames, with its mark 18 frames in. Marks fall at
             // 18, 39 and so on up to 396 frames after the start, which makes 19.
             return RepeatForever::create(
                 Sequence::create({walk(frames, true), call(mark), DelayTime::create(0.05f)}));
         }},
        {"empty sequence", true, 0, [](Mark, const Frames&) { return Sequence::create({}); }},
        {"eased sequence", false, 0,
         [](Mark, const Frames&) {
             // The ease bends the time of the whole sequence and not of one tween, so this runs as
             // an object. Such cases still go through the manager and check that its object path
             // agrees with the twin and adds no track.
             return EaseBounceOut::create(Sequence::create(
                 {MoveBy::create(0.3f, {40, 0}), MoveBy::create(0.3f, {0, 40})}));
         }},
        {"repeated frame animation", false, 0,
         [walk](Mark, const Frames& frames) { return RepeatForever::create(walk(frames, true)); }},
        {"call-back alone", false, 1, [call](Mark mark, const Frames&) { return call(mark); }},
    };
    // clang-format on
}

// Steps an action as the manager steps an action object, for one node.
class ObjectStepper {
public:
    // Starts the action at once, so the target must already be in its starting state. The RefPtr
    // keeps the action alive, as the manager knows nothing of it.
    ObjectStepper(Action* action, Node* target) : action_(action) {
        action_->startWithTarget(target);
    }
    void step(float dt) {
        if (done_)
            return;
        action_->step(dt);
        if (action_->isDone()) {
            // Called once, on the step that finishes the action. An animation may put back the
            // sprite's former frame here, so leaving it out would make the twin differ from the
            // tracked sprite.
            action_->stop();
            done_ = true;
        }
    }

private:
    RefPtr<Action> action_;
    bool done_ = false;
};

// Gives both sprites the same start away from the defaults, so that a tween which wrongly began
// from 0 or 1 would show. It must run before the action starts, because tweens begin from the
// node's current values.
void prepare(Sprite& sprite) {
    sprite.setPosition(20, 40);
    // From 350 degrees, the RotateTo case's -170 (the same heading as 190) is 160 degrees back or
    // 200 onwards, so the shorter way is a real choice.
    sprite.setRotation(350);
    sprite.setScale(1.25f);
    sprite.setOpacity(200);
}

TEST_F(EngineActionTracks, MoveTheirNodesAsTheirObjectsWouldFrameByFrame) {
    // An action's first frame is its time 0, so at 60 frames a second 400 frames cover 6.65 s. The
    // calls bounds of the repeat cases rest on this number and must be worked out again if it
    // changes.
    constexpr int kFrames = 400;
    Layer* screen = Layer::create();
    runScene(screen);
    engine::ActionManager& manager = engine.actionManager();
    const Frames frames;
    const std::vector<TrackCase> cases = trackCases();
    std::vector<Sprite*> tracked, twins;
    // Sized before any action is made and never resized, since the call-backs write into these
    // lists by reference.
    std::vector<std::vector<int64_t>> trackedMarks(cases.size()), twinMarks(cases.size());
    std::vector<ObjectStepper> steppers;
    std::vector<Node*> fillers;
    const auto addFiller = [&] {
        Node* filler = Node::create();
        screen->addChild(filler);
        // Repeats for ever, so a filler's track is still running when the loop below comes to stop
        // it.
        filler->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(0.2f, {1, 0}), MoveBy::create(0.2f, {-1, 0})})));
        fillers.push_back(filler);
    };
    steppers.reserve(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        // Each case gets a filler on either side: number 2i starts before case i and number 2i + 1
        // after it.
        addFiller();
        Sprite* sprite = Sprite::createWithSpriteFrame(frames.still);
        Sprite* twin = Sprite::createWithSpriteFrame(frames.still);
        screen->addChild(sprite);
        screen->addChild(twin);
        prepare(*sprite);
        prepare(*twin);
        // Read after the filler has started, so the difference counts the case's own action alone.
        const size_t tracksBefore = manager.trackCount();
        // i is captured by value because the call-back fires long after this turn of the loop,
        // when a reference to i would be dangling.
        sprite->runAction(cases[i].make([&, i] { trackedMarks[i].push_back(frame()); }, frames));
        EXPECT_EQ(manager.trackCount() - tracksBefore, cases[i].flat ? 1u : 0u) << cases[i].name;
        steppers.emplace_back(cases[i].make([&, i] { twinMarks[i].push_back(frame()); }, frames),
                              twin);
        tracked.push_back(sprite);
        twins.push_back(twin);
        addFiller();
    }
    for (int f = 1; f <= kFrames; ++f) {
        // Stopping tracks before and after the running ones moves their segments.
        if (f == 50 || f == 51 || f == 170) {
            // Frame 50 stops fillers 0, 2, 4 and so on, which started before their cases; frame 51
            // stops 1, 3, 5 and so on, which started after them.
            for (size_t k = f == 170 ? 1 : f - 50; k < fillers.size(); k += 2)
                fillers[k]->stopAllActions();
        }
        director().runFrame();
        // The twins step after the manager's frame, with the same interval and before the next
        // frame begins, so frame() gives their call-backs the number the tracked ones got.
        for (ObjectStepper& stepper : steppers)
            stepper.step(static_cast<float>(director().getAnimationInterval()));
        for (size_t i = 0; i < cases.size(); ++i) {
            const Look seen = Look::of(*tracked[i]), expected = Look::of(*twins[i]);
            // ASSERT ends the test at the first difference, so the message names the frame where
            // the two part.
            ASSERT_TRUE(seen == expected)
                << cases[i].name << " at frame " << frame() << ":\n  " << describe(seen)
                << "\n  expected " << describe(expected);
        }
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        // Compares whole lists, so the order of the frames and two call-backs in one frame count
        // too. The bound on the next line is needed because two empty lists would also be equal.
        EXPECT_EQ(trackedMarks[i], twinMarks[i]) << cases[i].name;
        EXPECT_GE(trackedMarks[i].size(), cases[i].calls) << cases[i].name;
    }
}

// Every way of ending a track ends its running part as stopping the objects
// does: a frame animation part gives its sprite back its frame.
TEST_F(EngineActionTracks, StoppedTracksStopTheirRunningPart) {
    const std::vector<std::pair<const char*, std::function<void(Sprite&, Action*)>>> stops = {
        {"stop all", [](Sprite& sprite, Action*) { sprite.stopAllActions(); }},
        {"stop the action", [](Sprite& sprite, Action* action) { sprite.stopAction(action); }},
        {"stop by tag", [](Sprite& sprite, Action*) { sprite.stopActionByTag(7); }},
        {"removed", [](Sprite& sprite, Action*) { sprite.removeFromParent(); }},
    };
    Layer* screen = Layer::create();
    runScene(screen);
    const Frames frames;
    for (const auto& [name, stop] : stops) {
        Sprite* sprite = Sprite::createWithSpriteFrame(frames.still);
        screen->addChild(sprite);
        engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames.walk, 0.1f);
        animation->setRestoreOriginalFrame(true);
        Action* action = sprite->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(0.1f, {30, 0}), engine::Animate::create(animation)})));
        action->setTag(7);
        EXPECT_EQ(sprite->getActionByTag(7), action) << name;
        // Frame 1 is time 0, so ten frames reach 0.15 s: the 0.1 s move is over and the animation
        // is 0.05 s into its first picture.
        runFrames(10);  // into the animation
        ASSERT_EQ(sprite->getSpriteFrame(), frames.walk[0]) << name;
        // Keeps the sprite alive for the checks below, since removeFromParent takes away its
        // parent's hold on it.
        const RefPtr<Sprite> kept(sprite);
        stop(*sprite, action);
        EXPECT_EQ(sprite->getSpriteFrame(), frames.still) << name;
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0) << name;
        EXPECT_EQ(sprite->getActionByTag(7), nullptr) << name;
        const float x = sprite->getPositionX();
        // One round lasts 0.4 s, or 24 frames. A track that had survived would be 0.48 s in by
        // now, inside its second move, and x would have changed.
        runFrames(20);
        EXPECT_EQ(sprite->getPositionX(), x) << name;
    }
}

TEST_F(EngineActionTracks, RunAgainWhileRunningRestartsFromWhereTheNodeIs) {
    Layer* screen = Layer::create();
    runScene(screen);
    Node* node = Node::create();
    screen->addChild(node);
    // Held here so that the same action object can be handed to runAction a second time.
    RefPtr<Action> move(MoveBy::create(1, {60, 0}));
    node->runAction(move.get());
    // 30 steps after time 0, or 0.5 s, is half of the 60 units.
    runUntilFrame(31);
    EXPECT_NEAR(node->getPositionX(), 30, 0.01);
    node->runAction(move.get());  // frame 32 is its new time 0
    // Still one: running the same action again replaces its run and does not add a second.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    // 30 frames after the new time 0 the move adds half its way to the 30 where it restarted; at
    // frame 92 it has added all 60 and ends at 90.
    runUntilFrame(62);
    EXPECT_NEAR(node->getPositionX(), 60, 0.01);
    runUntilFrame(92);
    EXPECT_NEAR(node->getPositionX(), 90, 0.01);
    runUntilFrame(120);
    EXPECT_NEAR(node->getPositionX(), 90, 0.01);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(EngineActionTracks, PausedTracksWaitAndGoOnWhereTheyWere) {
    Layer* screen = Layer::create();
    runScene(screen);
    Node* paused = Node::create();
    Node* steady = Node::create();
    screen->addChild(paused);
    screen->addChild(steady);
    for (Node* node : {paused, steady}) {
        node->runAction(Sequence::create({MoveBy::create(0.5f, {50, 0}), ScaleTo::create(0.5f, 2),
                                          MoveBy::create(0.5f, {0, 50})}));
    }
    // The pause falls inside the first move, which takes 30 frames, so the later parts have to
    // start late by the same amount.
    constexpr int64_t kPausedFrom = 21, kPausedFrames = 25;
    // Starts with one unused entry so that the index is the frame number.
    std::vector<std::pair<float, float>> steadyAt(1);  // x and scale, by frame
    for (int64_t f = 1; f <= 140; ++f) {
        if (f == kPausedFrom)
            paused->pauseActions();
        if (f == kPausedFrom + kPausedFrames)
            paused->resumeActions();
        director().runFrame();
        steadyAt.emplace_back(steady->getPositionX(), steady->getScaleX());
        // Frames 21 to 45 show what frame 20 showed, and frame 46 shows what the steady node had
        // at 21, 25 frames behind from then on. Equality can be exact because both nodes take the
        // same steps.
        const int64_t shown = f < kPausedFrom ? f : std::max(kPausedFrom - 1, f - kPausedFrames);
        EXPECT_EQ(paused->getPositionX(), steadyAt[static_cast<size_t>(shown)].first) << f;
        EXPECT_EQ(paused->getScaleX(), steadyAt[static_cast<size_t>(shown)].second) << f;
    }
}

}  // namespace
}  // namespace engine_test
