// The desktop's frame loop: frames one after another, each at its time.
#include <SDL.h>

#include <cstdint>

#include "engine/platform/desktop/FrameLoop.h"

namespace engine {
namespace {

// Keeps the loop at the frame interval: vsync does most of it where the
// display gives it; the sleep covers the rest (no vsync, a faster display,
// a minimised window whose swaps return at once).
class FramePacer {
public:
    explicit FramePacer(double interval)
        : ticksPerFrame_(
              static_cast<uint64_t>(interval * static_cast<double>(SDL_GetPerformanceFrequency()))),
          deadline_(SDL_GetPerformanceCounter() + ticksPerFrame_) {}

    void waitForNextFrame() {
        const uint64_t frequency = SDL_GetPerformanceFrequency();
        uint64_t now = SDL_GetPerformanceCounter();
        if (now < deadline_) {
            const uint64_t milliseconds = (deadline_ - now) * 1000 / frequency;
            if (milliseconds > 0)
                SDL_Delay(static_cast<uint32_t>(milliseconds));
            while ((now = SDL_GetPerformanceCounter()) < deadline_) {
            }
        }
        // More than a frame late (a stall, a debugger): start afresh, do not
        // run a burst of frames to catch up.
        deadline_ =
            now > deadline_ + ticksPerFrame_ ? now + ticksPerFrame_ : deadline_ + ticksPerFrame_;
    }

private:
    const uint64_t ticksPerFrame_;
    uint64_t deadline_;
};

}  // namespace

int runFrameLoop(std::unique_ptr<FrameSteps> steps) {
    FramePacer pacer(steps->frameInterval());
    while (steps->runOneFrame())
        pacer.waitForNextFrame();
    return steps->finish();
}

}  // namespace engine
