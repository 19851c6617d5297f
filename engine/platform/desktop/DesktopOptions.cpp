/*
 * Turns the command line into a DesktopOptions in one pass from left to right, stopping at the
 * first mistake with a message for the user. Each option consumes the arguments after it: two for
 * the screenshot option, one for the others. Values are written as they are read, so a repeated
 * option overrides the earlier one, and after a failure the options may be partly filled in.
 */
#include "engine/platform/desktop/DesktopOptions.h"

#include <charconv>

namespace engine {
namespace {

constexpr int kLargestWindowSide = 8192;

// The whole text has to be the number: for "12px" from_chars stops at the 'p', short of the end,
// and the result is false. Leading spaces and a '+' are refused too, as is a number too large for
// the type. After a false return *value may still have changed, as "12px" leaves 12 in it.
template <typename Integer>
bool parseInteger(const std::string& text, Integer* value) {
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, *value);
    return error == std::errc() && stop == end && !text.empty();
}

// Keep this list in step with the branches in parseDesktopArguments: an option named only here
// would be accepted and its value dropped, and one handled only there would be reported as
// unknown.
bool takesValue(const std::string& option) {
    return option == "--assets" || option == "--data" || option == "--seed" ||
           option == "--trace" || option == "--record" || option == "--window" ||
           option == "--replay" || option == "--lose-context-at";
}

}  // namespace

bool parseSize(const std::string& text, int* width, int* height) {
    const size_t cross = text.find('x');
    if (cross == std::string::npos)
        return false;
    // Parsed into locals so that the caller's sizes stay untouched on failure. "480x720" splits at
    // index 3 into 480 and 720; "480x720x2" fails because its second part, "720x2", isn't wholly a
    // number.
    int parsedWidth = 0, parsedHeight = 0;
    if (!parseInteger(text.substr(0, cross), &parsedWidth) ||
        !parseInteger(text.substr(cross + 1), &parsedHeight)) {
        return false;
    }
    if (parsedWidth < 1 || parsedHeight < 1 || parsedWidth > kLargestWindowSide ||
        parsedHeight > kLargestWindowSide) {
        return false;
    }
    *width = parsedWidth;
    *height = parsedHeight;
    return true;
}

std::string desktopUsage() {
    return "usage: quenna [--assets DIR] [--data DIR] [--seed N] [--trace FILE] [--record FILE] "
           "[--window WxH]\n"
           "       quenna --headless ...   (the script runner; no window)";
}

bool parseDesktopArguments(const std::vector<std::string>& arguments, DesktopOptions* options,
                           std::string* error) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--screenshot-after") {
            // Both values must exist before either is read: with the option at index 0, three
            // arguments pass (2 < 3) and two are refused.
            if (i + 2 >= arguments.size()) {
                *error = "--screenshot-after needs FRAMES and FILE";
                return false;
            }
            const std::string& frames = arguments[++i];
            if (!parseInteger(frames, &options->screenshotFrame) || options->screenshotFrame < 1) {
                *error = "--screenshot-after needs a frame count of 1 or more: " + frames;
                return false;
            }
            options->screenshotPath = arguments[++i];
            continue;
        }
        if (!takesValue(option)) {
            *error = "unknown option: " + option;
            return false;
        }
        if (i + 1 >= arguments.size()) {
            *error = option + " needs a value";
            return false;
        }
        // The next argument is the value whatever it looks like, so "--data --seed" names a
        // directory "--seed".
        const std::string& value = arguments[++i];
        if (value.empty()) {
            *error = option + " needs a non-empty value";
            return false;
        }
        if (option == "--assets")
            options->assetsDirectory = value;
        if (option == "--data")
            options->dataDirectory = value;
        if (option == "--trace")
            options->tracePath = value;
        if (option == "--record")
            options->recordPath = value;
        if (option == "--replay")
            options->replayPath = value;
        if (option == "--seed") {
            // The option's field is an optional, which parseInteger can't fill, so the number goes
            // through a plain long. Zero and negative seeds are accepted.
            long seed = 0;
            if (!parseInteger(value, &seed)) {
                *error = "--seed needs an integer: " + value;
                return false;
            }
            options->seed = seed;
        }
        if (option == "--lose-context-at" &&
            (!parseInteger(value, &options->loseContextFrame) || options->loseContextFrame < 1)) {
            *error = "--lose-context-at needs a frame number of 1 or more: " + value;
            return false;
        }
        if (option == "--window" &&
            !parseSize(value, &options->windowWidth, &options->windowHeight)) {
            *error = "--window needs WIDTHxHEIGHT (1 to 8192 each): " + value;
            return false;
        }
    }
    return true;
}

}  // namespace engine
