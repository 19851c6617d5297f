#pragma once

#include <memory>

namespace engine {

// A front end seen one frame at a time, so that the platform's own loop can
// drive it: a blocking loop paced at the frame interval on the desktop, the
// browser's animation frames in a web page.
class FrameSteps {
public:
    virtual ~FrameSteps() = default;
    // Runs one frame; false once there are to be no more (the game ended,
    // the window closed, a replay failed).
    virtual bool runOneFrame() = 0;
    // After the last frame: finishes what is open and returns the exit status.
    virtual int finish() = 0;
    virtual double frameInterval() const = 0;
    // The platform saw the app leave (true) or return to the foreground.
    virtual void moveToBackground(bool background) = 0;
    // Input is waiting for its frames.
    virtual bool hasWaitingInput() const = 0;
};

// Runs `steps` until their last frame and returns their exit status. In a
// browser the page's animation frames run them; the call then never returns
// to its caller (whose stack, main's, stays as it is for the page's life).
int runFrameLoop(std::unique_ptr<FrameSteps> steps);

}  // namespace engine
