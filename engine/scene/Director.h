#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Application;
class Engine;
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
    Size frameSize_{640, 960};
    Size designSize_;
    double frameInterval_ = kDefaultFrameInterval;
    int64_t frame_ = 0;
    bool designSet_ = false;
    bool animating_ = true;
    bool ended_ = false;
    bool drawsFrames_ = false;
};

}  // namespace engine
