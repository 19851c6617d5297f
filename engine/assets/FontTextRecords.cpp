/*
 * Splits the text form of a bitmap font into records, one per line that has a tag. Lines are cut
 * at '\n' and counted from 1, each is split into a tag and key=value fields, and the first line
 * that does not fit ends the read with its number and reason. Values stay as text here, without a
 * look at their meaning. `error` must point to a string.
 */
#include "engine/assets/FontRecords.h"

namespace engine {
namespace {

// '\r' counts as a blank because lines are cut at '\n' alone, so a CRLF file would otherwise carry
// it into its last value.
bool isSpace(char character) {
    return character == ' ' || character == '\t' || character == '\r';
}

// Splits `TAG key=value key="value with blanks" ...`.
bool splitLine(std::string_view text, FontRecord* record, std::string* error) {
    // The line char id=65 letter="A B" gives the tag char and the fields id with 65 and letter
    // with A B.
    size_t position = 0;
    const auto skipSpace = [&] {
        while (position < text.size() && isSpace(text[position]))
            ++position;
    };
    const auto wordEnd = [&](size_t from) {
        while (from < text.size() && !isSpace(text[from]) && text[from] != '=')
            ++from;
        return from;
    };
    skipSpace();
    size_t end = wordEnd(position);
    record->tag = std::string(text.substr(position, end - position));
    position = end;
    if (position < text.size() && text[position] == '=') {
        *error = "line without a tag";
        return false;
    }
    while (true) {
        skipSpace();
        if (position >= text.size())
            return true;
        end = wordEnd(position);
        const std::string_view key = text.substr(position, end - position);
        if (key.empty() || end >= text.size() || text[end] != '=') {
            *error = "expected key=value, found \"" +
                     std::string(text.substr(position, wordEnd(end + 1) - position)) + "\"";
            return false;
        }
        position = end + 1;
        std::string_view value;
        if (position < text.size() && text[position] == '"') {
            const size_t close = text.find('"', position + 1);
            if (close == std::string_view::npos) {
                *error = "unterminated quote in " + std::string(key);
                return false;
            }
            value = text.substr(position + 1, close - position - 1);
            position = close + 1;
        } else {
            const size_t valueStart = position;
            // Only a blank ends an unquoted value, so a=b=c gives the key a with the value b=c.
            while (position < text.size() && !isSpace(text[position]))
                ++position;
            value = text.substr(valueStart, position - valueStart);
        }
        record->fields.emplace_back(key, value);
    }
}

}  // namespace

const std::string* FontRecord::find(std::string_view key) const {
    for (const auto& [name, value] : fields) {
        // With a key given twice, the first one in file order wins.
        if (name == key)
            return &value;
    }
    return nullptr;
}

std::optional<std::vector<FontRecord>> readTextFontRecords(std::string_view text,
                                                           std::string* error) {
    if (text.find('\0') != std::string_view::npos) {
        *error = "the file holds NUL bytes";
        return std::nullopt;
    }
    std::vector<FontRecord> records;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        const size_t newline = text.find('\n', start);
        const size_t end = newline == std::string_view::npos ? text.size() : newline;
        ++lineNumber;
        FontRecord record;
        record.place = "line " + std::to_string(lineNumber);
        std::string reason;
        if (!splitLine(text.substr(start, end - start), &record, &reason)) {
            *error = record.place + ": " + reason;
            return std::nullopt;
        }
        // Blank lines have no tag and leave no record, but they have been counted, so later line
        // numbers stay right.
        if (!record.tag.empty())
            records.push_back(std::move(record));
        start = end + 1;
    }
    return records;
}

}  // namespace engine
