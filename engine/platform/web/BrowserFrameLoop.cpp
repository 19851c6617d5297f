// The frame loop in a web page: one frame a step, run from the browser's
// animation frames, at the game's frame rate whatever the display's. A
// hidden page goes to the background, as a phone's app does, and its
// frames stop until it is shown again.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/platform/desktop/FrameLoop.h"

namespace engine {
namespace {

// Animation frames come a little early or late; a frame this close to its
// time runs now rather than waiting for the next one.
constexpr double kEarlyMilliseconds = 4;
// At most this many frames run at once when the page is hidden, for input
// still waiting ahead of the move to the background.
constexpr int kFramesToReachBackground = 8;

// Tells the page each frame the game has run (counting from 1), for its
// loading screen and its tests.
EM_JS(void, notifyPageOfFrame, (double frame), {
    if (typeof Module["onGameFrame"] == "function")
        Module["onGameFrame"](frame);
});

// Tells the page the game has ended, with its exit status.
EM_JS(void, notifyPageOfEnd, (int status), {
    if (typeof Module["onGameEnded"] == "function")
        Module["onGameEnded"](status);
});

class BrowserFrameLoop {
public:
    explicit BrowserFrameLoop(std::unique_ptr<FrameSteps> steps)
        : steps_(std::move(steps)), intervalMilliseconds_(steps_->frameInterval() * 1000) {}

    void start() {
        nextFrameAt_ = emscripten_get_now();
        emscripten_set_visibilitychange_callback(this, false, &BrowserFrameLoop::onVisibility);
        // 0 frames a second: the browser's animation frames; true: this call
        // does not return, so nothing after it runs until the page goes.
        emscripten_set_main_loop_arg(&BrowserFrameLoop::onAnimationFrame, this, 0, true);
    }

private:
    static void onAnimationFrame(void* loop) { static_cast<BrowserFrameLoop*>(loop)->tick(); }

    static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* loop) {
        static_cast<BrowserFrameLoop*>(loop)->pageShown(!event->hidden);
        return false;
    }

    void tick() {
        const double now = emscripten_get_now();
        if (now + kEarlyMilliseconds < nextFrameAt_)
            return;  // a display faster than the game
        // More than a frame late (the page was hidden, the tab was busy):
        // start afresh, do not run a burst of frames to catch up.
        nextFrameAt_ = now > nextFrameAt_ + intervalMilliseconds_
                           ? now + intervalMilliseconds_
                           : nextFrameAt_ + intervalMilliseconds_;
        runFrame();
    }

    bool runFrame() {
        if (!steps_->runOneFrame()) {
            end();
            return false;
        }
        notifyPageOfFrame(static_cast<double>(++framesRun_));
        return true;
    }

    // The move to the background is dispatched at once: a hidden page gets
    // no animation frames, and the music must pause now.
    void pageShown(bool shown) {
        if (ended_)
            return;
        if (shown) {
            steps_->moveToBackground(false);
            nextFrameAt_ = emscripten_get_now();
            emscripten_resume_main_loop();
            return;
        }
        steps_->moveToBackground(true);
        for (int frame = 0; frame < kFramesToReachBackground && steps_->hasWaitingInput();
             ++frame) {
            if (!runFrame())
                return;
        }
        emscripten_pause_main_loop();
    }

    void end() {
        ended_ = true;
        emscripten_cancel_main_loop();
        emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
        const int status = steps_->finish();
        steps_.reset();
        notifyPageOfEnd(status);
    }

    std::unique_ptr<FrameSteps> steps_;
    const double intervalMilliseconds_;
    double nextFrameAt_ = 0;
    long long framesRun_ = 0;
    bool ended_ = false;
};

}  // namespace

int runFrameLoop(std::unique_ptr<FrameSteps> steps) {
    // Lives as long as the page: the browser calls it for every frame.
    auto* loop = new BrowserFrameLoop(std::move(steps));
    loop->start();
    return 0;  // not reached: start() hands the thread to the browser
}

}  // namespace engine
