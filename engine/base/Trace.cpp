/*
 * Stamps events with the game clock, keeps them in memory and copies them to the output stream if
 * one is attached; a disabled trace does neither.
 */
#include "engine/base/Trace.h"

#include <cstdio>
#include <ostream>

namespace engine {

void Trace::event(std::string_view text) {
    if (!enabled_)
        return;
    std::string line = clockText(frame_);
    line += ' ';
    line += text;
    if (output_)
        *output_ << line << '\n';
    lines_.push_back(std::move(line));
}

void Trace::flush() {
    if (output_)
        output_->flush();
}

std::string Trace::quote(std::string_view text) {
    std::string quoted = "\"";
    for (char character : text) {
        // The backslash is escaped too, so a quote inside the text cannot be mistaken for the
        // closing one.
        if (character == '"' || character == '\\')
            quoted += '\\';
        quoted += character;
    }
    quoted += '"';
    return quoted;
}

std::string Trace::clockText(int64_t frame) {
    // Integer arithmetic keeps the clock exact: milliseconds rounded half up.
    const int64_t milliseconds = (frame * 1000 * 2 + kFramesPerSecond) / (2 * kFramesPerSecond);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld.%03lld", static_cast<long long>(milliseconds / 1000),
                  static_cast<long long>(milliseconds % 1000));
    return buffer;
}

}  // namespace engine
