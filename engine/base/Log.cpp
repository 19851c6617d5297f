/*
 * Formats printf-style messages and sends each to standard error, unless the current engine turns
 * that off, and to the engine's trace as a quoted event. The current engine is looked up at each
 * step, so with none running the line still reaches standard error and no event is made.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/Engine.h"
#include "engine/base/Trace.h"

namespace engine {
namespace {

std::string formatArguments(const char* format, va_list arguments) {
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and leaves `arguments`
    // intact for the second pass.
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // Zero is an empty message and a negative length a formatting error; both give an empty
    // string.
    if (length <= 0)
        return {};
    // One more than the length, for the terminating zero that vsnprintf writes.
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

void writeToStandardError(const std::string& line) {
    Engine* engine = Engine::current();
    if (engine && !engine->logsToStandardError())
        return;
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

std::string formatString(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatArguments(format, arguments);
    va_end(arguments);
    return text;
}

void logMessage(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = formatArguments(format, arguments);
    va_end(arguments);
    writeToStandardError(text);
    if (Engine* engine = Engine::current())
        engine->trace().event("log " + Trace::quote(text));
}

void reportAssertion(const char* message, const char* file, int line) {
    const std::string text = message ? message : "";
    writeToStandardError(formatString("Assert failed: %s", text.c_str()) +
                         formatString(" (%s:%d)", file, line));
    if (Engine* engine = Engine::current())
        engine->trace().event("assert " + Trace::quote(text));
}

}  // namespace engine
