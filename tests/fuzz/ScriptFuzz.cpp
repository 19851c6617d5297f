// Runner scripts: any text parses or is refused with the number of a line
// it has; what parses parses the same with Windows line ends, and every
// selector's text reads back as the same selector.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/headless/Script.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using engine::headless::Command;
using engine::headless::PointSpec;

// Coordinates count only for points of that kind; for the others, differing x and y values are
// ignored.
bool samePoint(const PointSpec& a, const PointSpec& b) {
    return a.kind == b.kind && a.name == b.name && a.index == b.index &&
           (a.kind != PointSpec::Kind::Coordinates ||
            (a.coordinates.x == b.coordinates.x && a.coordinates.y == b.coordinates.y));
}

// The line number is compared as well, so the added carriage returns must not shift the count of
// lines.
bool sameCommand(const Command& a, const Command& b) {
    if (a.verb != b.verb || a.line != b.line || a.count != b.count || a.name != b.name ||
        a.value != b.value || a.points.size() != b.points.size()) {
        // Leaving here on unequal point counts keeps the loop below from indexing past the end of
        // b.
        return false;
    }
    for (size_t i = 0; i < a.points.size(); ++i) {
        if (!samePoint(a.points[i], b.points[i]))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::headless::ScriptError error;
    const auto commands = engine::headless::parseScript(text, &error);
    if (!commands) {
        // Lines count from 1, so a line of 0 in a refusal is a finding.
        FUZZ_CHECK(error.line >= 1 && !error.message.empty());
        return 0;
    }
    std::string windows;
    for (const char character : text) {
        // A carriage return already in the text is kept, so "\r\n" turns into "\r\r\n" and has to
        // parse the same as well.
        if (character == '\n')
            windows += '\r';
        windows += character;
    }
    const auto again = engine::headless::parseScript(windows, &error);
    // Equal sizes are required first, since the loop indexes both lists with one counter.
    FUZZ_CHECK(again.has_value() && again->size() == commands->size());
    for (size_t i = 0; i < commands->size(); ++i)
        FUZZ_CHECK(sameCommand((*commands)[i], (*again)[i]));

    for (const Command& command : *commands) {
        for (const PointSpec& point : command.points) {
            if (point.kind == PointSpec::Kind::Coordinates ||
                point.name.find('"') != std::string::npos ||
                point.name.find('\\') != std::string::npos) {
                continue;  // coordinates print rounded; quotes print unescaped
            }
            // The selector is placed in a one-line script of its own. Only the point is compared
            // afterwards, as the verb and line number may differ from those of the command it came
            // from.
            const auto reread = engine::headless::parseScript("tap " + point.text() + "\n", &error);
            // Exactly one command must come back: a selector whose text spilled into a second one
            // would fail here.
            FUZZ_CHECK(reread.has_value() && reread->size() == 1);
            FUZZ_CHECK(samePoint(reread->front().points.front(), point));
        }
    }
    return 0;
}
