#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Decimal numbers as text, read and written the same way on every platform
// the engine is built for (the C++ library of some has no floating-point
// from_chars or to_chars). Every decimal the engine reads from a file or
// writes for a script goes through here.
//
// A decimal is an optional '-', digits with at most one '.' (".5" and "5."
// count), and an optional exponent ('e' or 'E', an optional sign, digits).
// No spaces, no '+' in front, no hexadecimal, no "inf" or "nan". A value too
// large for the type, or so small that it would read as zero, is refused.

// The decimal at the start of `text`, taking as many characters as form one
// (an exponent without digits is left unread): its value and length, or
// nothing when `text` does not start with a decimal in range.
struct DecimalPrefix {
    double value = 0;
    size_t length = 0;
};
std::optional<DecimalPrefix> readDoublePrefix(std::string_view text);

struct FloatPrefix {
    float value = 0;
    size_t length = 0;
};
std::optional<FloatPrefix> readFloatPrefix(std::string_view text);

// The whole of `text` as one decimal, or nothing.
std::optional<double> parseDouble(std::string_view text);
std::optional<float> parseFloat(std::string_view text);

// The shortest text that reads back as exactly `value`, plain ("320",
// "0.25") or with an exponent ("1e+06") whichever is shorter, plain on a tie.
// "inf", "-inf" and "nan" for values that are not finite.
std::string formatFloat(float value);

}  // namespace engine
