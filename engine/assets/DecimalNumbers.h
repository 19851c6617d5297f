#pragma once

#include <charconv>

namespace engine {

// Reads a decimal number at the start of [first, last) as std::from_chars
// does in its general format: an optional '-', digits with an optional '.',
// an optional exponent; no leading space, no '+', no hexadecimal. Where the
// standard library reads floating point with from_chars it does the work;
// where it cannot (the C++ library of older Android NDKs) the same rules are
// checked here and the C library converts. Infinities and NaNs are refused
// by the fallback; every caller refuses them anyway.
std::from_chars_result readDecimal(const char* first, const char* last, double& value);
std::from_chars_result readDecimal(const char* first, const char* last, float& value);

// The fallback, built everywhere so that it is tested beside the library's.
std::from_chars_result readDecimalPortably(const char* first, const char* last, double& value);
std::from_chars_result readDecimalPortably(const char* first, const char* last, float& value);

}  // namespace engine
