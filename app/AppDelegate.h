#pragma once

#include "engine/platform/Application.h"

// The game as the engine runs it: the launch step, and pausing and resuming
// when the app leaves and returns to the foreground.
class AppDelegate final : public engine::Application {
public:
    static constexpr float kDesignWidth = 640;
    static constexpr float kDesignHeight = 960;
    static constexpr const char* kBackgroundMusic = "sounds/bg.mp3";

    // Display (frame interval, exact-fit design size), the looped background
    // music, then the consent screen wrapping a main menu made first.
    bool applicationDidFinishLaunching() override;
    // The frame loop stops, the music and all effects pause.
    void applicationDidEnterBackground() override;
    // The frame loop starts again, the music and all effects resume.
    void applicationWillEnterForeground() override;
};
