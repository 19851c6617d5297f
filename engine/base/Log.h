#pragma once

#include <string>

namespace engine {

// The debug log: a printf-style line to standard error and, when a trace is
// attached, a `log "TEXT"` event.
void logMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The assertion log: "Assert failed: MESSAGE" with the source place. The game
// goes on; the trace gets `assert "MESSAGE"`.
void reportAssertion(const char* message, const char* file, int line);

std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine

#define ENGINE_ASSERT(condition, message)                           \
    do {                                                            \
        if (!(condition))                                           \
            ::engine::reportAssertion(message, __FILE__, __LINE__); \
    } while (false)
