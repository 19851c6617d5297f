/*
 * Sorts SDL events by type and pushes at most one InputEvent for each into the caller's
 * PacedInput. Mouse and fingers share one set of touch ids, and positions go out as fractions from
 * 0 to 1. Leaving and returning pass through one pair of methods, whether a window event, an app
 * event or the front end asks. A request to quit is only remembered, for the caller to poll.
 */
#include "engine/platform/desktop/SdlInput.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {

constexpr int kMouseTouchId = 0;

// In a window 800 wide, x = 200 gives 0.25, and a drag out to x = -10 gives 0. The floor of 1 on
// each side keeps a window of zero size from dividing by zero.
Vec2 fractionOfWindow(int x, int y, Size windowSize) {
    const float width = std::max(windowSize.width, 1.0f);
    const float height = std::max(windowSize.height, 1.0f);
    return {std::clamp(static_cast<float>(x) / width, 0.0f, 1.0f),
            std::clamp(static_cast<float>(y) / height, 0.0f, 1.0f)};
}

bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

}  // namespace

void SdlInput::handle(const SDL_Event& event, Size windowSize, PacedInput& input) {
    using Kind = InputEvent::Kind;
    switch (event.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            handleMouseButton(event, windowSize, input);
            break;
        case SDL_MOUSEMOTION:
            // Movement counts only while the left button is held, since a touch has no hovering.
            if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID) {
                input.push({Kind::TouchMoved, kMouseTouchId,
                            fractionOfWindow(event.motion.x, event.motion.y, windowSize)});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event, input);
            break;
        case SDL_KEYDOWN:
            if (!event.key.repeat && isBackKey(event.key.keysym.sym)) {
                input.push({Kind::BackKey, 0, {}});
            }
            break;
        case SDL_WINDOWEVENT:
            handleWindow(event, input);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground(input);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground(input);
            break;
        default:
            break;
    }
}

void SdlInput::handleMouseButton(const SDL_Event& event, Size windowSize, PacedInput& input) {
    // Touches that SDL also reports as mouse clicks arrive as fingers already.
    if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID)
        return;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // A second press, or a release whose press was not seen, changes nothing, so the mouse's began
    // and ended events alternate.
    if (down == mouseDown_)
        return;
    mouseDown_ = down;
    input.push({down ? InputEvent::Kind::TouchBegan : InputEvent::Kind::TouchEnded, kMouseTouchId,
                fractionOfWindow(event.button.x, event.button.y, windowSize)});
}

// Gives the lowest id not in use. With the mouse down and one finger holding 1, the next finger
// gets 2; once finger 1 lifts, 1 is free again. The loop ends because only finitely many ids are
// held.
int SdlInput::freeTouchId() const {
    for (int id = 0;; ++id) {
        const bool taken = (mouseDown_ && id == kMouseTouchId) ||
                           std::any_of(fingerTouchIds_.begin(), fingerTouchIds_.end(),
                                       [id](const auto& finger) { return finger.second == id; });
        if (!taken)
            return id;
    }
}

void SdlInput::handleFinger(const SDL_Event& event, PacedInput& input) {
    using Kind = InputEvent::Kind;
    const SDL_TouchFingerEvent& finger = event.tfinger;
    // SDL gives finger positions as fractions of the window already, so no window size is needed
    // here.
    const Vec2 at{std::clamp(finger.x, 0.0f, 1.0f), std::clamp(finger.y, 0.0f, 1.0f)};
    const auto known = fingerTouchIds_.find(finger.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        if (known != fingerTouchIds_.end())
            return;
        const int id = freeTouchId();
        fingerTouchIds_[finger.fingerId] = id;
        input.push({Kind::TouchBegan, id, at});
        return;
    }
    // A move or lift of a finger whose press was not recorded has no touch id to go with.
    if (known == fingerTouchIds_.end())
        return;
    // Copied out first: erasing the entry below invalidates `known`.
    const int id = known->second;
    if (event.type == SDL_FINGERUP) {
        fingerTouchIds_.erase(known);
        input.push({Kind::TouchEnded, id, at});
    } else {
        input.push({Kind::TouchMoved, id, at});
    }
}

void SdlInput::handleWindow(const SDL_Event& event, PacedInput& input) {
    // Closing still quits when the window's state is ignored.
    if (windowState_ == WindowState::Ignored && event.window.event != SDL_WINDOWEVENT_CLOSE)
        return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            enterBackground(input);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            enterForeground(input);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quitRequested_ = true;
            break;
        default:
            break;
    }
}

// Minimising can bring several window events, such as focus lost and then minimized; the flag lets
// only the first push Background.
void SdlInput::enterBackground(PacedInput& input) {
    if (inBackground_)
        return;
    inBackground_ = true;
    input.push({InputEvent::Kind::Background, 0, {}});
}

void SdlInput::enterForeground(PacedInput& input) {
    if (!inBackground_)
        return;
    inBackground_ = false;
    input.push({InputEvent::Kind::Foreground, 0, {}});
}

}  // namespace engine
