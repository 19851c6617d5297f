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
// In a browser the window's state says nothing of that (a page that loses
// focus is still on show): there the front end is told when the page is
// hidden or shown, and passes it on.
class SdlInput {
public:
    enum class WindowState { MovesToBackground, Ignored };
    explicit SdlInput(WindowState windowState = WindowState::MovesToBackground)
        : windowState_(windowState) {}

    // `windowSize` is in mouse units. What the event means goes into `input`.
    void handle(const SDL_Event& event, Size windowSize, PacedInput& input);
    bool quitRequested() const { return quitRequested_; }
    bool inBackground() const { return inBackground_; }

    // The app leaves or returns to the foreground (once each way).
    void enterBackground(PacedInput& input);
    void enterForeground(PacedInput& input);

private:
    void handleMouseButton(const SDL_Event& event, Size windowSize, PacedInput& input);
    void handleFinger(const SDL_Event& event, PacedInput& input);
    void handleWindow(const SDL_Event& event, PacedInput& input);
    int freeTouchId() const;

    const WindowState windowState_;
    std::map<int64_t, int> fingerTouchIds_;  // SDL finger id -> touch id
    bool mouseDown_ = false;
    bool inBackground_ = false;
    bool quitRequested_ = false;
};

}  // namespace engine
