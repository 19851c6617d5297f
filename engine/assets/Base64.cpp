/*
 * Converts between bytes and base64 text by collecting 24 bits at a time, as three bytes or four
 * characters. The decoder emits bytes whenever a group is full and judges the padding only once
 * the text has ended, when the size of the last group is known.
 */
#include "engine/assets/Base64.h"

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for anything outside the alphabet; '=' must be handled before the call.
int sextetOf(char character) {
    if (character >= 'A' && character <= 'Z')
        return character - 'A';
    if (character >= 'a' && character <= 'z')
        return character - 'a' + 26;
    if (character >= '0' && character <= '9')
        return character - '0' + 52;
    if (character == '+')
        return 62;
    if (character == '/')
        return 63;
    return -1;
}

bool isSpace(char character) {
    return character == ' ' || character == '\t' || character == '\r' || character == '\n';
}

void setError(std::string* error, std::string message) {
    if (error)
        *error = std::move(message);
}

}  // namespace

std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text, std::string* error) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    int sextets = 0;
    int padding = 0;
    for (size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        if (isSpace(character))
            continue;
        if (character == '=') {
            ++padding;
            continue;
        }
        const int sextet = sextetOf(character);
        if (sextet < 0) {
            setError(error, "bad base64 character at offset " + std::to_string(index));
            return std::nullopt;
        }
        // Catches joined encodings such as "TQ==TQ==", which would otherwise run on into one
        // group.
        if (padding > 0) {
            setError(error, "base64 data after the padding");
            return std::nullopt;
        }
        group = (group << 6) | static_cast<uint32_t>(sextet);
        if (++sextets == 4) {
            bytes.push_back(static_cast<uint8_t>(group >> 16));
            bytes.push_back(static_cast<uint8_t>(group >> 8));
            bytes.push_back(static_cast<uint8_t>(group));
            group = 0;
            sextets = 0;
        }
    }
    // A final group of 2 or 3 characters holds 1 or 2 bytes; its padding, if
    // present, must fill the group to four.
    const bool paddingFits = padding == 0 || (sextets > 0 && sextets + padding == 4);
    // One leftover character carries 6 bits, too few for a byte. "TQ" and "TQ==" pass, "TQ=" fails
    // because 2 + 1 is not 4, and '=' after a full group fails too.
    if (sextets == 1 || !paddingFits) {
        setError(error, "base64 data of a length that cannot be decoded");
        return std::nullopt;
    }
    // Two characters hold 12 bits, of which the low 4 are filler: "TQ" is 19 and 16, so the group
    // is 1232 and 1232 >> 4 gives 77, 'M'. Three hold 18 bits with 2 of filler.
    if (sextets == 2) {
        bytes.push_back(static_cast<uint8_t>(group >> 4));
    } else if (sextets == 3) {
        bytes.push_back(static_cast<uint8_t>(group >> 10));
        bytes.push_back(static_cast<uint8_t>(group >> 2));
    }
    return bytes;
}

std::string encodeBase64(const uint8_t* data, size_t size) {
    std::string text;
    // Rounds up to whole groups, which is the exact length: 4 bytes give 8 characters.
    text.reserve((size + 2) / 3 * 4);
    for (size_t index = 0; index < size; index += 3) {
        const size_t available = size - index;
        // Bytes missing from the last group stay zero bits, and their characters are written as
        // '='.
        uint32_t group = uint32_t{data[index]} << 16;
        if (available > 1)
            group |= uint32_t{data[index + 1]} << 8;
        if (available > 2)
            group |= data[index + 2];
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += available > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        text += available > 2 ? kAlphabet[group & 63] : '=';
    }
    return text;
}

}  // namespace engine
