// How the window's SDL events become the game's input: built from SDL_Event
// values directly, no window needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/desktop/PacedInput.h"
#include "engine/platform/desktop/SdlInput.h"

namespace {

using Kind = engine::InputEvent::Kind;

// The view is 4/3 of the window on both axes, so window pixels and view pixels cannot be mistaken
// for each other: 240 across the window is 320 across the view.
constexpr engine::Size kWindow{480, 720};
constexpr engine::Size kView{640, 960};

// The defaults make a real left button. Pass SDL_TOUCH_MOUSEID as which for a mouse event that SDL
// makes up from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// The button state field stays zero even for a drag, so the translator has to remember by itself
// that the button went down.
SDL_Event mouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// A key press; a repeat other than 0 marks one that comes from holding the key. The scancode stays
// zero unless a test sets it.
SDL_Event key(SDL_Keycode code, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = code;
    event.key.repeat = repeat;
    return event;
}

SDL_Event window(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// SDL gives finger positions as shares of the window from 0 to 1, unlike the mouse events above,
// which are in window pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

struct Received {
    Kind kind;
    int touchId;
    engine::Vec2 viewPoint;
};

// Runs all the events through the translator into one queue, then empties the queue, one event per
// simulated frame. Neighbouring moves of the same touch merge in the queue, so a test that wants
// two moves must put another event between them. Pass input to look at the translator's own state
// afterwards; without it each call starts with a fresh one.
std::vector<Received> translate(const std::vector<SDL_Event>& events,
                                engine::SdlInput* input = nullptr) {
    engine::SdlInput own;
    engine::SdlInput& translator = input ? *input : own;
    engine::PacedInput paced;
    for (const SDL_Event& event : events)
        translator.handle(event, kWindow, paced);
    std::vector<Received> received;
    // An empty queue gives no event, which ends the loop.
    while (auto event = paced.takeForFrame(kView)) {
        received.push_back({event->kind, event->touchId, event->viewPoint});
    }
    return received;
}

// The motion before the press yields nothing, so four events become three. Points scale by 4/3:
// (240, 360) becomes (320, 480), (120, 180) becomes (160, 240), and the window's far corner
// becomes the view's far corner.
TEST(SdlInput, TheLeftMouseButtonIsTouchZeroInViewPixels) {
    const auto received =
        translate({mouseMotion(10, 10), mouseButton(SDL_MOUSEBUTTONDOWN, 240, 360),
                   mouseMotion(120, 180), mouseButton(SDL_MOUSEBUTTONUP, 480, 720)});
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].kind, Kind::TouchBegan);
    EXPECT_EQ(received[0].touchId, 0);
    EXPECT_EQ(received[0].viewPoint, (engine::Vec2{320, 480}));
    EXPECT_EQ(received[1].kind, Kind::TouchMoved);
    EXPECT_EQ(received[1].viewPoint, (engine::Vec2{160, 240}));
    EXPECT_EQ(received[2].kind, Kind::TouchEnded);
    EXPECT_EQ(received[2].viewPoint, (engine::Vec2{640, 960}));
}

// The closing motion checks that neither refused press was remembered: had one been, it would come
// out as a move.
TEST(SdlInput, OtherButtonsAndTouchesSeenAsMouseAreNotTheMouseTouch) {
    const auto received =
        translate({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT),
                   mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                   mouseMotion(20, 20)});
    EXPECT_TRUE(received.empty());
}

// Five presses give three back keys: the held repeat of Escape and the letter are dropped.
TEST(SdlInput, EscapeBackspaceAndTheAndroidBackKeyAreTheBackKey) {
    const auto received = translate({key(SDLK_ESCAPE), key(SDLK_ESCAPE, 1), key(SDLK_a),
                                     key(SDLK_BACKSPACE), key(SDLK_AC_BACK)});
    ASSERT_EQ(received.size(), 3u);
    for (const Received& event : received)
        EXPECT_EQ(event.kind, Kind::BackKey);
}

// The first focus gain comes while the game is already in front and is not reported. Minimising
// after the focus loss, and the focus gain after the restore, are second signs of a change already
// told, so five events make two.
TEST(SdlInput, LeavingTheForegroundIsReportedOnceAndComingBackOnce) {
    const auto received =
        translate({window(SDL_WINDOWEVENT_FOCUS_GAINED), window(SDL_WINDOWEVENT_FOCUS_LOST),
                   window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED),
                   window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].kind, Kind::Background);
    EXPECT_EQ(received[1].kind, Kind::Foreground);
}

// In a browser a page that loses focus is still on show: only the page's
// own hidden and shown, passed on by the front end, move the game.
TEST(SdlInput, WithWindowStateIgnoredOnlyThePageMovesTheGameAndCloseStillQuits) {
    engine::SdlInput input(engine::SdlInput::WindowState::Ignored);
    engine::PacedInput paced;
    // Each of these would send a game with its window state watched to the background; here they
    // must leave the queue empty.
    for (const SDL_Event& event :
         {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_HIDDEN),
          window(SDL_WINDOWEVENT_MINIMIZED)}) {
        input.handle(event, kWindow, paced);
    }
    EXPECT_TRUE(paced.empty());
    input.enterBackground(paced);
    // A repeated call adds nothing: the translator remembers that it is already in the background.
    input.enterBackground(paced);
    // The window's focus must not bring the game back while the page is hidden. If it did,
    // enterForeground would find nothing to change, and the Foreground event would come from the
    // wrong source.
    input.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED), kWindow, paced);
    input.enterForeground(paced);
    // Fatal, because the next two lines dereference what takeForFrame returns and it is empty when
    // the queue is.
    ASSERT_EQ(paced.size(), 2u);
    EXPECT_EQ(paced.takeForFrame(kView)->kind, Kind::Background);
    EXPECT_EQ(paced.takeForFrame(kView)->kind, Kind::Foreground);
    EXPECT_FALSE(input.quitRequested());
    // Closing is not window state in this sense: it still counts when the rest is ignored.
    input.handle(window(SDL_WINDOWEVENT_CLOSE), kWindow, paced);
    EXPECT_TRUE(input.quitRequested());
}

// The mouse holds touch 0, so fingers 7 and 9 become touches 1 and 2 in the order they land, and
// keep those numbers until they lift. Finger 42 lifts without having landed and is dropped, which
// leaves five of the six events. A finger at (0.25, 0.5) lands at 0.25 * 640 = 160 and 0.5 * 960 =
// 480.
TEST(SdlInput, EachFingerIsATouchOfItsOwnBesideTheMouse) {
    const auto received =
        translate({mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0), finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f),
                   finger(SDL_FINGERDOWN, 9, 0.75f, 0.5f), finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
                   finger(SDL_FINGERUP, 9, 0.75f, 0.25f), finger(SDL_FINGERUP, 42, 0.1f, 0.1f)});
    ASSERT_EQ(received.size(), 5u);
    EXPECT_EQ(received[1].kind, Kind::TouchBegan);
    EXPECT_EQ(received[1].touchId, 1);
    EXPECT_EQ(received[1].viewPoint, (engine::Vec2{160, 480}));
    EXPECT_EQ(received[2].touchId, 2);
    EXPECT_EQ(received[3].kind, Kind::TouchMoved);
    EXPECT_EQ(received[3].touchId, 1);
    EXPECT_EQ(received[4].kind, Kind::TouchEnded);
    EXPECT_EQ(received[4].touchId, 2);
    EXPECT_EQ(received[4].viewPoint, (engine::Vec2{480, 240}));
}

// For SDL's application events, which need no field but the type.
SDL_Event appEvent(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

// What SDL sends on Android, in its order: focus goes, then the pause
// (minimised, will and did enter the background); on resume the two
// foreground events, the window restored, focus back. The game hears one
// background and one foreground.
TEST(SdlInput, AnAndroidPauseAndResumeAreOneBackgroundAndOneForeground) {
    const auto received = translate({
        window(SDL_WINDOWEVENT_FOCUS_LOST),
        window(SDL_WINDOWEVENT_MINIMIZED),
        appEvent(SDL_APP_WILLENTERBACKGROUND),
        appEvent(SDL_APP_DIDENTERBACKGROUND),
        appEvent(SDL_APP_WILLENTERFOREGROUND),
        appEvent(SDL_APP_DIDENTERFOREGROUND),
        window(SDL_WINDOWEVENT_RESTORED),
        window(SDL_WINDOWEVENT_FOCUS_GAINED),
    });
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].kind, Kind::Background);
    EXPECT_EQ(received[1].kind, Kind::Foreground);
}

// The Android back key, trapped for the game, comes as AC_BACK key down and
// up, repeated while held; Android's pointer ids start at 0 for each new
// gesture, and a second finger may lift first.
TEST(SdlInput, AndroidBackKeyAndPointersReachTheGame) {
    SDL_Event backDown = key(SDLK_AC_BACK);
    backDown.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    // The release is the same key with another type, so both carry the same key code and scancode.
    SDL_Event backUp = backDown;
    backUp.type = SDL_KEYUP;
    SDL_Event held = backDown;
    held.key.repeat = 1;
    // Nine events, seven results: the held repeat and the key's release are dropped. With no mouse
    // button down, finger 0 takes touch 0. Finger 1 lifts first and ends touch 1 while touch 0
    // goes on moving. Once finger 0 lifts, its number is free again, so the next gesture starts at
    // touch 0 too.
    const auto received = translate({
        backDown,
        held,
        backUp,
        finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f),
        finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f),
        finger(SDL_FINGERUP, 1, 0.25f, 0.25f),
        finger(SDL_FINGERMOTION, 0, 0.5f, 0.75f),
        finger(SDL_FINGERUP, 0, 0.5f, 0.75f),
        finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f),
    });
    ASSERT_EQ(received.size(), 7u);
    EXPECT_EQ(received[0].kind, Kind::BackKey);
    EXPECT_EQ(received[1].kind, Kind::TouchBegan);
    EXPECT_EQ(received[1].touchId, 0);
    EXPECT_EQ(received[2].kind, Kind::TouchBegan);
    EXPECT_EQ(received[2].touchId, 1);
    EXPECT_EQ(received[3].kind, Kind::TouchEnded);
    EXPECT_EQ(received[3].touchId, 1);
    EXPECT_EQ(received[4].kind, Kind::TouchMoved);
    EXPECT_EQ(received[4].viewPoint, (engine::Vec2{320, 720}));
    EXPECT_EQ(received[5].kind, Kind::TouchEnded);
    EXPECT_EQ(received[5].touchId, 0);
    EXPECT_EQ(received[6].kind, Kind::TouchBegan);
    EXPECT_EQ(received[6].touchId, 0);
}

// Either sign is enough on its own, hence a new translator for each. It is passed in because the
// answer is read after translate returns.
TEST(SdlInput, ClosingTheWindowAsksToQuit) {
    // SDL_Event is a union whose first member is the type, so the braces set just that.
    for (const SDL_Event& event : {window(SDL_WINDOWEVENT_CLOSE), SDL_Event{SDL_QUIT}}) {
        engine::SdlInput input;
        translate({event}, &input);
        EXPECT_TRUE(input.quitRequested());
    }
}

}  // namespace
