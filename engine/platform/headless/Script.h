#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine::headless {

// A point of a script line: design coordinates, or a selector that names the
// node showing a picture (`@"PATH"`, `@"PATH"[K]`, `@frame:"NAME"`).
struct PointSpec {
    enum class Kind { Coordinates, Picture, Frame };
    Kind kind = Kind::Coordinates;
    Vec2 coordinates;
    std::string name;
    std::optional<long long> index;

    std::string text() const;
};

struct Command {
    enum class Verb {
        Wait,
        Frames,
        Tap,
        Down,
        Move,
        Up,
        Drag,
        Back,
        Background,
        Foreground,
        Goto,
        SetStore,
        SetVar,
        ExpectScene,
        ExpectStore,
        ExpectVar,
        ExpectShown,
        ExpectNotShown,
        ExpectOpacity,
        ExpectEvent,
        ExpectFile,
        Screenshot,
        Dump
    };
    Verb verb = Verb::Wait;
    int line = 0;
    std::string source;  // the line as written, for messages
    std::vector<PointSpec> points;
    long long count = 0;  // frames, moves, or an expected integer
    std::string name;     // scene, key, variable, file, or event text
    long long value = 0;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Parses a whole script; on the first bad line returns nothing and fills
// `error` with its line number.
std::optional<std::vector<Command>> parseScript(const std::string& text, ScriptError* error);

}  // namespace engine::headless
