/*
 * Turns the store's values into text and back: one header line with the body's length and CRC-32,
 * then a "KEY VALUE" line for each entry. Decoding checks the header against the body before it
 * parses a single entry, and gives back either all the values or an error with none. Both
 * directions build the header with the same function, so they cannot drift apart.
 */
#include "engine/store/StoreFormat.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace engine {
namespace {

constexpr std::string_view kMagic = "quenna-store 1 ";

unsigned long bodyChecksum(std::string_view body) {
    unsigned long checksum = crc32(0L, Z_NULL, 0);
    // zlib takes the length as uInt; the store is far below that, but stay correct.
    while (!body.empty()) {
        // Chunks of at most 2^30 bytes fit zlib's 32-bit length, and the running checksum carries
        // over from one to the next.
        const size_t chunk = std::min<size_t>(body.size(), 1u << 30);
        checksum =
            crc32(checksum, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(chunk));
        body.remove_prefix(chunk);
    }
    return checksum;
}

std::string headerFor(std::string_view body) {
    char header[80];
    // For the body "a 1\n" the length is 4. The precision argument bounds the magic, as a
    // string_view need not end in a null.
    std::snprintf(header, sizeof header, "%.*slength=%zu crc32=%08lx\n",
                  static_cast<int>(kMagic.size()), kMagic.data(), body.size(), bodyChecksum(body));
    return header;
}

bool parseInteger(std::string_view text, int& value) {
    if (text.empty())
        return false;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "12x" stops at the x and is refused, as is a number too
    // large for int.
    return error == std::errc() && stop == end;
}

// Parses "KEY VALUE" lines; returns an error description, empty on success.
std::string parseBody(std::string_view body, StoreValues& values) {
    int lineNumber = 1;
    while (!body.empty()) {
        ++lineNumber;
        const size_t newline = body.find('\n');
        if (newline == std::string_view::npos)
            return "unterminated last line";
        const std::string_view line = body.substr(0, newline);
        body.remove_prefix(newline + 1);

        const size_t space = line.find(' ');
        if (space == std::string_view::npos) {
            return "line " + std::to_string(lineNumber) + " has no value";
        }
        const std::string_view key = line.substr(0, space);
        int value = 0;
        if (!isValidStoreKey(key) || !parseInteger(line.substr(space + 1), value)) {
            return "line " + std::to_string(lineNumber) + " is not KEY VALUE";
        }
        if (!values.emplace(std::string(key), value).second) {
            return "line " + std::to_string(lineNumber) + " repeats a key";
        }
    }
    return {};
}

}  // namespace

bool isValidStoreKey(std::string_view key) {
    if (key.empty())
        return false;
    for (const char c : key) {
        // Without the cast, bytes from 0x80 up could be negative where char is signed and would be
        // refused as if they were control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 0x7f)
            return false;
    }
    return true;
}

std::string encodeStore(const StoreValues& values) {
    std::string body;
    for (const auto& [key, value] : values) {
        body += key;
        body += ' ';
        body += std::to_string(value);
        body += '\n';
    }
    return headerFor(body) + body;
}

StoreDecodeResult decodeStore(std::string_view text) {
    StoreDecodeResult result;
    if (text.empty()) {
        result.error = "empty file";
        return result;
    }
    if (text.substr(0, kMagic.size()) != kMagic) {
        result.error = "bad header";
        return result;
    }
    const size_t headerEnd = text.find('\n');
    if (headerEnd == std::string_view::npos) {
        result.error = "truncated header";
        return result;
    }
    const std::string_view header = text.substr(0, headerEnd + 1);
    const std::string_view body = text.substr(headerEnd + 1);
    // Rebuilding the header and comparing it whole means any deviation counts as damage, even a
    // length written with a leading zero.
    if (header != headerFor(body)) {
        result.error = "length or checksum mismatch";
        return result;
    }
    result.error = parseBody(body, result.values);
    // Entries parsed before the bad line are dropped too.
    if (!result.ok())
        result.values.clear();
    return result;
}

}  // namespace engine
