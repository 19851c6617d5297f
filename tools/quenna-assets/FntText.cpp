/*
 * Splits a font description into lines, each a tag with a map of text fields, without judging
 * which tags or keys make sense. Numbers are converted only when FntLine::number is asked for one.
 * The first bad line ends the parse with no result, so a caller does not get part of a
 * description.
 */
#include "tools/quenna-assets/FntText.h"

#include <algorithm>
#include <charconv>

namespace assetpack {

namespace {

// Carriage return counts as blank, so CRLF and LF files split alike.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// `char id=65 x=2` gives tag "char" and fields id "65" and x "2". `parsed` must start empty, since
// the tag is appended to it.
bool parseLine(std::string_view line, FntLine* parsed) {
    size_t at = 0;
    while (at < line.size() && !isBlank(line[at])) {
        parsed->tag += line[at++];
    }
    while (true) {
        while (at < line.size() && isBlank(line[at])) {
            ++at;
        }
        if (at == line.size()) {
            return true;
        }
        const size_t equals = line.find('=', at);
        if (equals == std::string_view::npos) {
            return false;
        }
        const std::string key(line.substr(at, equals - at));
        // The search for '=' runs past a stray word: `foo id=1` gives the key "foo id", and the
        // blank in it gives the mistake away.
        if (key.empty() || std::any_of(key.begin(), key.end(), isBlank)) {
            return false;
        }
        at = equals + 1;
        std::string value;
        if (at < line.size() && line[at] == '"') {
            const size_t close = line.find('"', at + 1);
            if (close == std::string_view::npos) {
                return false;
            }
            value = line.substr(at + 1, close - at - 1);
            at = close + 1;
        } else {
            while (at < line.size() && !isBlank(line[at])) {
                value += line[at++];
            }
        }
        // A key given twice keeps its last value.
        parsed->fields[key] = value;
    }
}

}  // namespace

std::optional<int> FntLine::number(const std::string& key) const {
    const auto field = fields.find(key);
    if (field == fields.end()) {
        return std::nullopt;
    }
    const std::string& text = field->second;
    int value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end test is what refuses
    // "12px".
    if (text.empty() || status != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::vector<FntLine>> parseFntText(std::string_view text, std::string* error) {
    std::vector<FntLine> lines;
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        ++number;
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        // Without a final newline `end` is text.size(), so this steps past the end and stops the
        // loop.
        start = end + 1;
        if (std::all_of(line.begin(), line.end(), isBlank)) {
            continue;
        }
        FntLine parsed;
        if (!parseLine(line, &parsed)) {
            *error = "line " + std::to_string(number) + " is not TAG KEY=VALUE ...";
            return std::nullopt;
        }
        lines.push_back(std::move(parsed));
    }
    return lines;
}

}  // namespace assetpack
