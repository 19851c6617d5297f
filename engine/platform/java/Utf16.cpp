/*
 * Turns UTF-8 into UTF-16 in one forward pass. utf8ToUtf16 asks decodeAt for one character at a
 * time and moves on by the length it reports; decodeAt takes the expected length and the lowest
 * allowed value from shapeOf. Nothing stops the pass: a bad byte counts as one character of length
 * 1, so decoding takes up again at the very next byte.
 */
#include "engine/platform/java/Utf16.h"

namespace engine {
namespace {

constexpr std::uint16_t kReplacementCharacter = 0xfffd;

bool isContinuation(unsigned char byte) {
    return (byte & 0xc0) == 0x80;
}

struct Decoded {
    char32_t codePoint;
    size_t length;  // bytes consumed; 1 for a malformed byte
};

// The shape of a sequence, told by its first byte; length 0 for a byte that
// cannot begin one.
struct SequenceShape {
    size_t length;
    char32_t leadBits;
    char32_t smallest;  // anything below is overlong
};

SequenceShape shapeOf(unsigned char lead) {
    if ((lead & 0xe0) == 0xc0)
        return {2, lead & 0x1fu, 0x80};
    if ((lead & 0xf0) == 0xe0)
        return {3, lead & 0x0fu, 0x800};
    if ((lead & 0xf8) == 0xf0)
        return {4, lead & 0x07u, 0x10000};
    return {0, 0, 0};
}

// Decodes the character at `text[start]`, or reports one malformed byte.
Decoded decodeAt(std::string_view text, size_t start) {
    const auto lead = static_cast<unsigned char>(text[start]);
    if (lead < 0x80)
        return {lead, 1};
    const SequenceShape shape = shapeOf(lead);
    // The length is tested before the loop below reads further bytes, so a sequence cut short by
    // the end of the text is not read past it.
    if (shape.length == 0 || start + shape.length > text.size()) {
        return {kReplacementCharacter, 1};
    }
    char32_t codePoint = shape.leadBits;
    for (size_t index = 1; index < shape.length; ++index) {
        const auto byte = static_cast<unsigned char>(text[start + index]);
        if (!isContinuation(byte))
            return {kReplacementCharacter, 1};
        codePoint = (codePoint << 6) | (byte & 0x3f);
    }
    const bool surrogate = codePoint >= 0xd800 && codePoint <= 0xdfff;
    // Bytes C0 80 have a two-byte shape but yield 0, below 0x80: C0 is refused here, then 80 as a
    // byte that begins nothing.
    if (codePoint < shape.smallest || surrogate || codePoint > 0x10ffff) {
        return {kReplacementCharacter, 1};
    }
    return {codePoint, shape.length};
}

}  // namespace

std::vector<std::uint16_t> utf8ToUtf16(std::string_view text) {
    std::vector<std::uint16_t> units;
    units.reserve(text.size());
    for (size_t position = 0; position < text.size();) {
        const Decoded decoded = decodeAt(text, position);
        position += decoded.length;
        if (decoded.codePoint < 0x10000) {
            units.push_back(static_cast<std::uint16_t>(decoded.codePoint));
        } else {
            // U+1F600 gives offset 0xF600, split into 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 =
            // 0xDE00.
            const char32_t offset = decoded.codePoint - 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xd800 + (offset >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xdc00 + (offset & 0x3ff)));
        }
    }
    return units;
}

}  // namespace engine
