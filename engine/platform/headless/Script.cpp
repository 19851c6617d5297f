/*
 * Turns the text of a script into a list of Command values, one for each line that is not blank or
 * only a comment. parseScript splits the text, strips comments and passes the rest of a line to
 * parseLine, which reads it left to right through a LineReader and fills the fields its verb
 * needs. Any helper refuses bad input by throwing ParseFailure; parseScript catches it, adds the
 * line number and gives up the whole script. The one thing remembered between lines is whether the
 * app is in the background.
 */
#include "engine/platform/headless/Script.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/store/StoreFormat.h"

namespace engine::headless {
namespace {

using Verb = Command::Verb;

// Stays within this file: it is thrown below parseLine and caught in parseScript, which turns it
// into a ScriptError.
class ParseFailure {
public:
    explicit ParseFailure(std::string message) : message(std::move(message)) {}
    std::string message;
};

// Bounds that keep a script from asking for more than a test could mean:
// about 46 hours of game time, and values that fit the store's integers.
constexpr long long kMostFrames = 10'000'000;
// The range of a 32-bit int, because the runner narrows a stored value to int.
constexpr long long kSmallestValue = -2147483648LL;
constexpr long long kLargestValue = 2147483647LL;

// Accepts 0 to kMostFrames inclusive. Zero is a valid wait, so a caller that needs at least one,
// such as drag, checks that itself.
long long checkedFrames(long long frames) {
    if (frames < 0)
        throw ParseFailure("negative frame count");
    if (frames > kMostFrames)
        throw ParseFailure("too many frames");
    return frames;
}

// Used for values to be set. Expected values skip it, since they are only compared, as long long.
long long checkedValue(long long value) {
    if (value < kSmallestValue || value > kLargestValue)
        throw ParseFailure("value out of range");
    return value;
}

// Reads a line token by token; quoted strings keep their spaces and take
// `\"` and `\\` escapes.
class LineReader {
public:
    // Keeps a reference to the line, so the string must outlive the reader.
    explicit LineReader(const std::string& line) : line_(line) {}

    // Moves past spaces before it looks, so trailing blanks do not count as another argument.
    bool atEnd() {
        skipSpaces();
        return position_ >= line_.size();
    }

    // Ends at white space only; quotes mean nothing here. `goto "A B"` reads `"A` as the name, and
    // the leftover `B"` is then one argument too many.
    std::string word() {
        skipSpaces();
        const size_t start = position_;
        while (position_ < line_.size() &&
               !std::isspace(static_cast<unsigned char>(line_[position_]))) {
            ++position_;
        }
        if (start == position_)
            throw ParseFailure("missing argument");
        return line_.substr(start, position_ - start);
    }

    // Takes everything up to the end of the line, with inner spaces and any quotes kept and only
    // the outer white space trimmed.
    std::string rest() {
        skipSpaces();
        std::string text = line_.substr(position_);
        position_ = line_.size();
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.pop_back();
        if (text.empty())
            throw ParseFailure("missing text");
        return text;
    }

    // The cursor must stand on the opening quote, as no spaces are skipped: `@ "a"` is refused.
    std::string quoted() {
        if (position_ >= line_.size() || line_[position_] != '"')
            throw ParseFailure("expected \"");
        ++position_;
        std::string text;
        while (position_ < line_.size() && line_[position_] != '"') {
            // The character after a backslash is taken as it is, so `"a\"b"` gives a"b. A
            // backslash that ends the line has nothing to escape and leads to the unterminated
            // error below.
            if (line_[position_] == '\\' && position_ + 1 < line_.size())
                ++position_;
            text += line_[position_++];
        }
        if (position_ >= line_.size())
            throw ParseFailure("unterminated string");
        ++position_;
        return text;
    }

    // Reads either a selector or two numbers. `@frame:"hero"[2]` gives kind Frame, name hero and
    // index 2; `10 20.5` gives coordinates. Without brackets the index stays unset, which is not
    // the same as [0]: an unset index lets selectNode prefer a shown node.
    PointSpec point() {
        skipSpaces();
        PointSpec spec;
        if (position_ < line_.size() && line_[position_] == '@') {
            ++position_;
            spec.kind = PointSpec::Kind::Picture;
            if (line_.compare(position_, 6, "frame:") == 0) {
                position_ += 6;
                spec.kind = PointSpec::Kind::Frame;
            }
            spec.name = quoted();
            if (position_ < line_.size() && line_[position_] == '[') {
                const size_t close = line_.find(']', position_);
                if (close == std::string::npos)
                    throw ParseFailure("unterminated [index]");
                // Empty brackets reach integer() as an empty text and are refused there.
                const long long index = integer(line_.substr(position_ + 1, close - position_ - 1));
                if (index < 0)
                    throw ParseFailure("negative index");
                spec.index = index;
                position_ = close + 1;
            }
            // A selector must end at a space or at the end of the line, so `@"a"[1]2` is an error
            // and two selectors of a drag cannot run together.
            if (position_ < line_.size() &&
                !std::isspace(static_cast<unsigned char>(line_[position_]))) {
                throw ParseFailure("unexpected text after selector");
            }
            return spec;
        }
        spec.coordinates.x = static_cast<float>(number(word()));
        spec.coordinates.y = static_cast<float>(number(word()));
        return spec;
    }

    // The whole text must be one finite number. errno is cleared first because strtod sets it on a
    // range error but never resets it. strtod also accepts "inf" and "nan", hence the isfinite
    // test, and an empty text needs its own test because its end pointer already stands on the
    // terminator.
    static double number(const std::string& text) {
        errno = 0;
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(value)) {
            throw ParseFailure("not a number: " + text);
        }
        return value;
    }

    // Takes true and false as 1 and 0, so flags can be set and expected by word. Otherwise it is
    // decimal only: "010" is 10, while "0x10" and "12x" stop early and are refused.
    static long long integer(const std::string& text) {
        if (text == "true")
            return 1;
        if (text == "false")
            return 0;
        errno = 0;
        char* end = nullptr;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || errno != 0)
            throw ParseFailure("not an integer: " + text);
        return value;
    }

private:
    // Stops at the end of the line. The cast matters because isspace is undefined for negative
    // char values, which UTF-8 bytes can be.
    void skipSpaces() {
        while (position_ < line_.size() &&
               std::isspace(static_cast<unsigned char>(line_[position_]))) {
            ++position_;
        }
    }

    const std::string& line_;
    size_t position_ = 0;
};

// A `#` outside quotes, at the start or after a space, starts a comment.
std::string withoutComment(const std::string& line) {
    // `goto A # first` is cut to `goto A `, while `a#b` keeps its `#`. An unclosed quote lasts to
    // the end of the line, so a later `#` stays too.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char character = line[i];
        // Skips the escaped character, so that `\"` does not end the quoted part.
        if (quoted && character == '\\') {
            ++i;
            continue;
        }
        if (character == '"')
            quoted = !quoted;
        if (!quoted && character == '#' &&
            (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
            return line.substr(0, i);
        }
    }
    return line;
}

// The store takes printable keys only; one it would refuse is the script's
// mistake, told at its line rather than dropped while the game runs.
std::string storeKeyChecked(bool isStoreKey, std::string key) {
    // Variable names pass through untouched; the runner looks them up when the line is carried
    // out.
    if (isStoreKey && !isValidStoreKey(key))
        throw ParseFailure("a store key is printable characters without spaces");
    return key;
}

// The verbs refused while the app is in the background. Waits, sets, expectations and goto stay
// allowed there.
bool isInput(Verb verb) {
    return verb == Verb::Tap || verb == Verb::Down || verb == Verb::Move || verb == Verb::Up ||
           verb == Verb::Drag || verb == Verb::Back;
}

// The line as an error message shows it: control bytes as \xNN.
std::string printable(const std::string& line) {
    std::string shown;
    for (const char character : line) {
        const auto byte = static_cast<unsigned char>(character);
        // Bytes from 0x80 up pass through, so UTF-8 text stays readable; a tab becomes \x09.
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += character;
        }
    }
    return shown;
}

// Reads the verb, then its arguments in written order, since each read moves the cursor on. The
// line number and source are left for parseScript to fill.
Command parseLine(const std::string& line) {
    LineReader reader(line);
    Command command;
    const std::string verb = reader.word();
    auto pointCommand = [&](Verb kind) {
        command.verb = kind;
        command.points.push_back(reader.point());
    };
    if (verb == "wait") {
        command.verb = Verb::Wait;
        const double seconds = LineReader::number(reader.word());
        if (seconds < 0)
            throw ParseFailure("negative wait");
        // Checked before rounding, because the result of llround is unspecified for a value too
        // large for long long.
        if (seconds * 60 > static_cast<double>(kMostFrames))
            throw ParseFailure("wait too long");
        // Game time runs at 60 frames a second, rounded to the nearest frame: 0.5 gives 30 frames,
        // 0.01 gives 1, and 0.001 gives 0.
        command.count = checkedFrames(std::llround(seconds * 60));
    } else if (verb == "frames") {
        command.verb = Verb::Frames;
        command.count = checkedFrames(LineReader::integer(reader.word()));
    } else if (verb == "tap") {
        pointCommand(Verb::Tap);
    } else if (verb == "down") {
        pointCommand(Verb::Down);
    } else if (verb == "move") {
        pointCommand(Verb::Move);
    } else if (verb == "up") {
        pointCommand(Verb::Up);
    } else if (verb == "drag") {
        command.verb = Verb::Drag;
        command.points.push_back(reader.point());
        command.points.push_back(reader.point());
        // The optional last argument is the number of moves, 10 when left out.
        command.count = reader.atEnd() ? 10 : checkedFrames(LineReader::integer(reader.word()));
        if (command.count < 1)
            throw ParseFailure("a drag needs at least one move");
    } else if (verb == "back") {
        command.verb = Verb::Back;
    } else if (verb == "background") {
        command.verb = Verb::Background;
    } else if (verb == "foreground") {
        command.verb = Verb::Foreground;
    } else if (verb == "goto") {
        command.verb = Verb::Goto;
        command.name = reader.word();
    } else if (verb == "set") {
        const std::string what = reader.word();
        if (what != "store" && what != "var")
            throw ParseFailure("set store or set var");
        command.verb = what == "store" ? Verb::SetStore : Verb::SetVar;
        // The verb is set first because it decides whether the name must be a valid store key.
        command.name = storeKeyChecked(command.verb == Verb::SetStore, reader.word());
        command.value = checkedValue(LineReader::integer(reader.word()));
    } else if (verb == "expect") {
        const std::string what = reader.word();
        if (what == "scene") {
            command.verb = Verb::ExpectScene;
            command.name = reader.word();
        } else if (what == "store" || what == "var") {
            command.verb = what == "store" ? Verb::ExpectStore : Verb::ExpectVar;
            command.name = storeKeyChecked(command.verb == Verb::ExpectStore, reader.word());
            command.value = LineReader::integer(reader.word());
        } else if (what == "shown") {
            // Coordinates parse here as well; the runner refuses them once the line is carried
            // out, because these checks need a node.
            pointCommand(Verb::ExpectShown);
        } else if (what == "notshown") {
            pointCommand(Verb::ExpectNotShown);
        } else if (what == "opacity") {
            pointCommand(Verb::ExpectOpacity);
            command.value = LineReader::integer(reader.word());
        } else if (what == "event") {
            command.verb = Verb::ExpectEvent;
            command.name = reader.rest();
        } else if (what == "file") {
            command.verb = Verb::ExpectFile;
            command.name = reader.rest();
        } else {
            throw ParseFailure("unknown expectation: " + what);
        }
    } else if (verb == "screenshot") {
        command.verb = Verb::Screenshot;
        command.name = reader.rest();
    } else if (verb == "dump") {
        command.verb = Verb::Dump;
    } else {
        throw ParseFailure("unknown command: " + verb);
    }
    const bool takesRest = command.verb == Verb::ExpectEvent || command.verb == Verb::ExpectFile ||
                           command.verb == Verb::Screenshot;
    // Catches leftovers such as the 3 in `tap 1 2 3`. The verbs in takesRest have already read to
    // the end.
    if (!takesRest && !reader.atEnd())
        throw ParseFailure("too many arguments");
    return command;
}

}  // namespace

// Writes the point back in script form for messages, such as @frame:"hero"[2]. Quotes inside the
// name are not escaped again.
std::string PointSpec::text() const {
    std::ostringstream out;
    switch (kind) {
        case Kind::Coordinates:
            out << coordinates.x << ' ' << coordinates.y;
            break;
        case Kind::Picture:
            out << "@\"" << name << '"';
            break;
        case Kind::Frame:
            out << "@frame:\"" << name << '"';
            break;
    }
    if (index)
        out << '[' << *index << ']';
    return out.str();
}

// All or nothing: one bad line discards the commands before it. An empty script is valid and gives
// an empty list, not nullopt. `error` may be null.
std::optional<std::vector<Command>> parseScript(const std::string& text, ScriptError* error) {
    std::vector<Command> commands;
    // Editors may start a UTF-8 file with a byte-order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Left in place, the mark would stick to the first verb and make it unknown.
    std::istringstream input(text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0
                                 ? text.substr(kByteOrderMark.size())
                                 : text);
    std::string line;
    int number = 0;
    bool inBackground = false;
    while (std::getline(input, line)) {
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++number;
        // getline splits at \n only and leaves the \r of a Windows line ending.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string code = withoutComment(line);
        // Blank as the line reader sees blanks: any white space, a stray \r too.
        if (code.find_first_not_of(" \t\r\v\f") == std::string::npos)
            continue;
        try {
            // strtod and strtoll stop at a NUL, so a number with text hidden behind one would
            // otherwise pass the end checks.
            if (line.find('\0') != std::string::npos)
                throw ParseFailure("a NUL byte in the line");
            Command command = parseLine(code);
            // A device delivers no touches or keys to an app in the background.
            if (inBackground && isInput(command.verb))
                throw ParseFailure("input while the app is in the background; foreground first");
            // Changed only after the line has parsed, so it describes the state that the next line
            // meets.
            if (command.verb == Verb::Background)
                inBackground = true;
            if (command.verb == Verb::Foreground)
                inBackground = false;
            command.line = number;
            command.source = line;
            commands.push_back(std::move(command));
        } catch (const ParseFailure& failure) {
            // Shows the full line, comment included: `tap 5` gives "missing argument: tap 5".
            if (error)
                *error = {number, failure.message + ": " + printable(line)};
            return std::nullopt;
        }
    }
    return commands;
}

}  // namespace engine::headless
