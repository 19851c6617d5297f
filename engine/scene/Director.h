#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Application;
class Engine;
class GraphicsContext;
class Scene;

enum class ResolutionPolicy { ExactFit };

// Input waiting for the next frame.
struct InputEvent {
    enum class Kind {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        BackKey,
        Background,
        Foreground
    };
    Kind kind = Kind::BackKey;
    int touchId = 0;
    Vec2 viewPoint;  // pixels, origin top-left
};

// Runs the frame loop and owns the running scene. Each frame:
//   1. a replacement asked for is carried out: the running scene stops (its
//      timers, actions and call-backs end) and is released;
//   2. queued input is dispatched to the running scene, in order;
//   3. the scheduler advances: timers, per-frame updates, actions;
//   4. the frame is drawn, when drawing is on;
//   5. the autorelease pool is drained.
class Director {
public:
    static constexpr double kDefaultFrameInterval = 1.0 / 60.0;

    explicit Director(Engine& engine);
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // The view (the window's drawable area) in pixels.
    void setFrameSize(Size pixels) { frameSize_ = pixels; }
    Size getFrameSize() const { return frameSize_; }
    // Design space stretched over the view; x and y scale independently.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The window size screens lay out in: the design size once it is set.
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 convertToGL(Vec2 viewPoint) const;
    Vec2 convertToUI(Vec2 designPoint) const;
    void setProjection2D() {}

    void setAnimationInterval(double seconds) { frameInterval_ = seconds; }
    double getAnimationInterval() const { return frameInterval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    void setApplication(Application* application) { application_ = application; }

    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame; a later request wins.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }
    Scene* pendingScene() const { return pending_.get(); }
    // Carries out a pending replacement now (the runner's `goto`).
    void applyPendingScene();

    void end();
    bool hasEnded() const { return ended_; }

    void queueInput(const InputEvent& event) { queued_.push_back(event); }
    void setDrawsFrames(bool draws) { drawsFrames_ = draws; }
    bool drawsFrames() const { return drawsFrames_; }

    // The graphics context may be lost while the app is away (a phone frees
    // it in the background): what only the GPU holds, the render textures'
    // pixels, is read back now so it can be restored.
    void preserveGraphics();
    // The app came back with its context: what was read back is let go.
    void forgetPreservedGraphics();
    // The context was lost and `context` made in its place (null: the same
    // one, made again). The renderer makes its shaders, buffers and state
    // anew, textures and render textures come back on their next use, and
    // the come-to-foreground listeners are told, once the renderer can draw
    // again, so that anything holding graphics of its own makes them again.
    // The game's own foreground comes with the app's lifecycle, not from
    // here. False when there is no renderer or it cannot draw in the new
    // context.
    bool graphicsContextRestored(std::unique_ptr<GraphicsContext> context);
    // Returns an id for removeComeToForegroundListener.
    int addComeToForegroundListener(std::function<void()> listener);
    void removeComeToForegroundListener(int id);

    // One pass of the frame loop with dt = frame interval.
    void runFrame();
    // Draws the running scene now through the engine's renderer.
    bool drawFrame();
    int64_t frameNumber() const { return frame_; }

private:
    void dispatch(const InputEvent& event);
    void stopScene(Scene* scene);

    Engine& engine_;
    Application* application_ = nullptr;
    RefPtr<Scene> running_;
    RefPtr<Scene> pending_;
    std::vector<InputEvent> queued_;
    std::map<int, std::function<void()>> comeToForegroundListeners_;
    int nextListenerId_ = 1;
    Size frameSize_{640, 960};
    Size designSize_;
    double frameInterval_ = kDefaultFrameInterval;
    int64_t frame_ = 0;
    bool designSet_ = false;
    bool animating_ = true;
    bool ended_ = false;
    bool drawsFrames_ = false;
    // Frames left until the memory a screen change freed is given back.
    static constexpr int kFramesBeforeMemoryReturn = 60;
    int framesUntilMemoryReturn_ = 0;
};

}  // namespace engine
