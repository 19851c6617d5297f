#pragma once

#include <cstdint>
#include <map>

#include "engine/base/Math.h"
#include "engine/platform/desktop/PacedInput.h"

union SDL_Event;

namespace engine {

// Turns SDL's events into the game's input: the left mouse button as touch
// 0, each finger on a touch screen as a touch of its own, Escape, Backspace
// and the Android back key as the back key, and minimising or losing focus
// as going to the background (once), restoring or regaining it as coming back.
class SdlInput {
public:
    // `windowSize` is in mouse units. What the event means goes into `input`.
    void handle(const SDL_Event& event, Size windowSize, PacedInput& input);
    bool quitRequested() const { return quitRequested_; }
    bool inBackground() const { return inBackground_; }

private:
    void handleMouseButton(const SDL_Event& event, Size windowSize, PacedInput& input);
    void handleFinger(const SDL_Event& event, PacedInput& input);
    void handleWindow(const SDL_Event& event, PacedInput& input);
    void enterBackground(PacedInput& input);
    void enterForeground(PacedInput& input);
    int freeTouchId() const;

    std::map<int64_t, int> fingerTouchIds_;  // SDL finger id -> touch id
    bool mouseDown_ = false;
    bool inBackground_ = false;
    bool quitRequested_ = false;
};

}  // namespace engine
