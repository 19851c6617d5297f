#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// What `quenna` without --headless is asked to do.
struct DesktopOptions {
    std::string assetsDirectory;  // empty: the build tree's placeholder pack
    std::string dataDirectory;    // empty: $XDG_DATA_HOME/quenna
    std::optional<long> seed;     // none: a seed from the clock (1 when recording)
    std::string tracePath;        // empty: no trace
    std::string recordPath;       // empty: nothing recorded
    int windowWidth = 480;
    int windowHeight = 720;
    // Debug options kept out of the usage text: tests drive the window with them.
    std::string replayPath;    // a runner script of input lines fed in as if typed
    long screenshotFrame = 0;  // 0: none
    std::string screenshotPath;
    // Before this frame the graphics context is destroyed and a new one made,
    // as a phone may do to an app in the background. 0: never.
    long loseContextFrame = 0;
};

// Reads the desktop options; false with the reason in `error` for an
// unknown option, a missing value or a value out of range.
bool parseDesktopArguments(const std::vector<std::string>& arguments, DesktopOptions* options,
                           std::string* error);
std::string desktopUsage();

// "WIDTHxHEIGHT" with both sides in 1..8192.
bool parseSize(const std::string& text, int* width, int* height);

}  // namespace engine
