/*
 * Reads points, sizes and rectangles from their brace notation. One cursor moves forward over the
 * text, skipping blanks before each part; the rectangle reader reuses the pair reader for its two
 * halves. A step that fails does not rewind the cursor, so every caller gives up at the first
 * failure. Each parser also asks that nothing but blanks is left at the end.
 */
#include "engine/assets/GeometryStrings.h"

#include <charconv>
#include <cmath>

#include "engine/assets/DecimalNumbers.h"

namespace engine {
namespace {

bool isSpace(char character) {
    return character == ' ' || character == '\t' || character == '\r' || character == '\n';
}

class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool expect(char wanted) {
        skipSpace();
        if (position_ >= text_.size() || text_[position_] != wanted)
            return false;
        ++position_;
        return true;
    }

    std::optional<float> number() {
        skipSpace();
        // readDecimal refuses a leading '+', so it is stepped over here.
        if (position_ < text_.size() && text_[position_] == '+')
            ++position_;
        const char* begin = text_.data() + position_;
        const char* end = text_.data() + text_.size();
        float value = 0;
        const auto [stop, failure] = readDecimal(begin, end, value);
        // from_chars also reads "inf" and "nan" as numbers, which the finiteness test turns away.
        if (failure != std::errc() || stop == begin || !std::isfinite(value))
            return std::nullopt;
        position_ += static_cast<size_t>(stop - begin);
        return value;
    }

    // "{a,b}"
    std::optional<Vec2> pair() {
        if (!expect('{'))
            return std::nullopt;
        const std::optional<float> first = number();
        if (!first || !expect(','))
            return std::nullopt;
        const std::optional<float> second = number();
        if (!second || !expect('}'))
            return std::nullopt;
        return Vec2(*first, *second);
    }

    bool atEnd() {
        skipSpace();
        return position_ == text_.size();
    }

private:
    void skipSpace() {
        while (position_ < text_.size() && isSpace(text_[position_])) {
            ++position_;
        }
    }

    std::string_view text_;
    size_t position_ = 0;
};

// Takes the optional straight from pair(), so a failed read and a negative side end the same way.
// A side of 0 is allowed.
std::optional<Size> sizeFrom(std::optional<Vec2> pair) {
    if (!pair || pair->x < 0 || pair->y < 0)
        return std::nullopt;
    return Size(pair->x, pair->y);
}

}  // namespace

std::optional<Vec2> parsePointString(std::string_view text) {
    Cursor cursor(text);
    const std::optional<Vec2> point = cursor.pair();
    if (!point || !cursor.atEnd())
        return std::nullopt;
    return point;
}

std::optional<Size> parseSizeString(std::string_view text) {
    Cursor cursor(text);
    const std::optional<Size> size = sizeFrom(cursor.pair());
    if (!size || !cursor.atEnd())
        return std::nullopt;
    return size;
}

std::optional<Rect> parseRectString(std::string_view text) {
    Cursor cursor(text);
    if (!cursor.expect('{'))
        return std::nullopt;
    // For "{{1,2},{3,4}}" the outer brace is already taken; pair() reads {1,2}, the comma follows,
    // and pair() reads {3,4}. The origin may be negative, the size may not.
    const std::optional<Vec2> origin = cursor.pair();
    if (!origin || !cursor.expect(','))
        return std::nullopt;
    const std::optional<Size> size = sizeFrom(cursor.pair());
    if (!size || !cursor.expect('}') || !cursor.atEnd())
        return std::nullopt;
    return Rect(*origin, *size);
}

}  // namespace engine
