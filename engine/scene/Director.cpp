/*
 * Advances the app one frame at a time and holds the scene state each frame acts on. A scene given
 * to replaceScene waits in pending_ until the next frame moves it to running_, so a scene can ask
 * for its successor from its own call-backs; the first scene enters at once through runWithScene.
 * Input likewise gathers in queued_ until a frame takes it. Once end has set ended_, runFrame does
 * nothing and replaceScene is ignored.
 */
#include "engine/scene/Director.h"

#include <string>

#include "engine/Engine.h"
#include "engine/actions/ActionManager.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Trace.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {

Director::Director(Engine& engine) : engine_(engine) {}

Director::~Director() {
    if (pending_)
        stopScene(pending_.get());
    if (running_)
        stopScene(running_.get());
    pending_.reset();
    running_.reset();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy /*policy*/) {
    designSize_ = {width, height};
    // A side of zero or less unsets the design size, and getWinSize goes back to the view's
    // pixels.
    designSet_ = width > 0 && height > 0;
}

Size Director::getWinSize() const {
    return designSet_ ? designSize_ : frameSize_;
}

Vec2 Director::convertToGL(Vec2 viewPoint) const {
    const Size design = getWinSize();
    const float scaleX = frameSize_.width > 0 ? design.width / frameSize_.width : 1;
    const float scaleY = frameSize_.height > 0 ? design.height / frameSize_.height : 1;
    // View points count down from the top, design points up from the bottom. With a 640 x 960 view
    // and a 320 x 480 design, (160, 240) becomes (80, 480 - 120 = 360).
    return {viewPoint.x * scaleX, design.height - viewPoint.y * scaleY};
}

Vec2 Director::convertToUI(Vec2 designPoint) const {
    const Size design = getWinSize();
    const float scaleX = design.width > 0 ? frameSize_.width / design.width : 1;
    const float scaleY = design.height > 0 ? frameSize_.height / design.height : 1;
    // Flips before scaling, as the subtraction is in design units: (80, 360) in the same sizes
    // gives back (160, 120 * 2 = 240).
    return {designPoint.x * scaleX, (design.height - designPoint.y) * scaleY};
}

void Director::stopScene(Scene* scene) {
    // A scene still waiting in pending_ has not entered, so it is cleaned up without an onExit.
    if (scene->isRunning())
        scene->onExit();
    scene->cleanup();
}

void Director::runWithScene(Scene* scene) {
    if (!scene)
        return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    // Set before onEnter, so that code run there already finds the new scene through
    // getRunningScene.
    running_ = scene;
    engine_.touchDispatcher().sceneReplaced();
    engine_.trace().event("scene " + std::string(scene->screenName()));
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene || ended_)
        return;
    // The scene passed over will not run, so it is cleaned up here. Asking again for the one
    // already waiting must leave it as it is, since it is still to enter.
    if (pending_ && pending_.get() != scene)
        stopScene(pending_.get());
    pending_ = scene;
}

void Director::applyPendingScene() {
    if (!pending_)
        return;
    RefPtr<Scene> next = pending_;
    // Emptied before any call-back runs: a replaceScene made from onExit or onEnter then stays in
    // pending_ for a later frame instead of being wiped here.
    pending_.reset();
    RefPtr<Scene> previous = running_;
    if (previous)
        stopScene(previous.get());
    running_ = next;
    engine_.touchDispatcher().sceneReplaced();
    engine_.trace().event("scene " + std::string(next->screenName()));
    next->onEnter();
    // Must come before the assets are swept, or this reference could keep the old scene, and what
    // it uses, alive through the sweep.
    previous.reset();
    // The old screen is gone: what only it used goes with it. The memory
    // goes back to the system later: trimming takes the allocator's locks,
    // which the new screen's first frames need.
    engine_.releaseUnusedAssets();
    // Each change starts the count again. Set during frame 100, it drops to 59 as that frame
    // finishes and reaches zero at the end of frame 159.
    framesUntilMemoryReturn_ = kFramesBeforeMemoryReturn;
}

void Director::end() {
    if (ended_)
        return;
    ended_ = true;
    engine_.trace().event("app end");
}

void Director::dispatch(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    using Phase = TouchDispatcher::Phase;
    const Vec2 design = convertToGL(event.viewPoint);
    Scene* scene = running_.get();
    switch (event.kind) {
        case Kind::TouchBegan:
            engine_.touchDispatcher().dispatch(scene, Phase::Began, event.touchId, event.viewPoint,
                                               design);
            break;
        case Kind::TouchMoved:
            engine_.touchDispatcher().dispatch(scene, Phase::Moved, event.touchId, event.viewPoint,
                                               design);
            break;
        case Kind::TouchEnded:
            engine_.touchDispatcher().dispatch(scene, Phase::Ended, event.touchId, event.viewPoint,
                                               design);
            break;
        case Kind::TouchCancelled:
            engine_.touchDispatcher().dispatch(scene, Phase::Cancelled, event.touchId,
                                               event.viewPoint, design);
            break;
        case Kind::BackKey:
            engine_.touchDispatcher().dispatchBackKey(scene);
            break;
        // Lifecycle changes go to the application, not the scene, and are traced even when no
        // application is set.
        case Kind::Background:
            engine_.trace().event("app background");
            if (application_)
                application_->applicationDidEnterBackground();
            break;
        case Kind::Foreground:
            engine_.trace().event("app foreground");
            if (application_)
                application_->applicationWillEnterForeground();
            break;
    }
}

void Director::runFrame() {
    if (ended_)
        return;
    ++frame_;
    engine_.trace().setFrame(frame_);
    engine_.scheduler().beginFrame();
    // Pictures that did not decode are reported here, at the same frame
    // however fast the workers were.
    engine_.textureCache().beginFrame();
    applyPendingScene();
    std::vector<InputEvent> events;
    // Input queued by a handler lands in the emptied queue and waits for the next frame, so the
    // list being walked does not change.
    events.swap(queued_);
    for (const InputEvent& event : events) {
        // Events after the one that ended the app are dropped.
        if (ended_)
            break;
        dispatch(event);
    }
    // Stopping the animation holds back timers, actions and drawing, while scene changes, input
    // and the pool's draining go on.
    if (animating_ && !ended_) {
        // The step is the set interval, not measured time: at 1/60, sixty frames advance the game
        // by one second however long they took.
        const float dt = static_cast<float>(frameInterval_);
        engine_.scheduler().update(dt);
        engine_.actionManager().update(dt);
        if (drawsFrames_)
            drawFrame();
    }
    engine_.autoreleasePool().drain();
    if (framesUntilMemoryReturn_ > 0 && --framesUntilMemoryReturn_ == 0)
        engine_.returnFreedMemory();
}

void Director::preserveGraphics() {
    if (engine_.hasRenderer())
        engine_.renderer()->keepRenderTargets();
}

void Director::forgetPreservedGraphics() {
    if (engine_.hasRenderer())
        engine_.renderer()->dropKeptRenderTargets();
}

bool Director::graphicsContextRestored(std::unique_ptr<GraphicsContext> context) {
    if (!engine_.hasRenderer() || !engine_.renderer()->restoreContext(std::move(context)))
        return false;
    // A listener may add or remove listeners: the ones there now are told.
    const std::map<int, std::function<void()>> listeners = comeToForegroundListeners_;
    for (const auto& [id, listener] : listeners) {
        // Skips a listener that an earlier one has just removed; one added meanwhile is not in the
        // copy. Ids rise, so listeners are told in the order they were added.
        if (comeToForegroundListeners_.contains(id))
            listener();
    }
    return true;
}

int Director::addComeToForegroundListener(std::function<void()> listener) {
    const int id = nextListenerId_++;
    comeToForegroundListeners_.emplace(id, std::move(listener));
    return id;
}

void Director::removeComeToForegroundListener(int id) {
    comeToForegroundListeners_.erase(id);
}

bool Director::drawFrame() {
    Renderer* renderer = engine_.renderer();
    if (!renderer)
        return false;
    renderer->beginFrame(static_cast<int>(frameSize_.width), static_cast<int>(frameSize_.height),
                         getWinSize());
    if (running_)
        running_->visit(*renderer, AffineTransform::identity());
    renderer->endFrame();
    return true;
}

}  // namespace engine
