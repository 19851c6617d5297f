/*
 * Reads decimal numbers either with std::from_chars or, where the library lacks it for floating
 * point, with strtod and strtof behind a hand-written scan. The scan settles where the number ends
 * under the rules of from_chars, and then only that stretch is copied and converted. A failed
 * portable read leaves the caller's value untouched.
 */
#include "engine/assets/DecimalNumbers.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The end of the number from_chars would read at `first`, or `first` when
// there is none.
const char* endOfDecimal(const char* first, const char* last) {
    // The scan must be stricter than strtod, which also takes leading blanks, '+', hexadecimal and
    // infinities. For "0x10" it ends after the 0, so the result is 0 with the pointer at the x.
    const char* at = first;
    if (at != last && *at == '-')
        ++at;
    const char* digits = at;
    while (at != last && isDigit(*at))
        ++at;
    bool any = at != digits;
    if (at != last && *at == '.') {
        const char* fraction = ++at;
        while (at != last && isDigit(*at))
            ++at;
        any = any || at != fraction;
    }
    if (!any)
        return first;
    // An exponent counts only with at least one digit: "1e5" is taken whole, while "1e+" ends
    // after the 1 and leaves the rest to the caller.
    if (at != last && (*at == 'e' || *at == 'E')) {
        const char* exponent = at + 1;
        if (exponent != last && (*exponent == '-' || *exponent == '+'))
            ++exponent;
        const char* exponentDigits = exponent;
        while (exponent != last && isDigit(*exponent))
            ++exponent;
        if (exponent != exponentDigits)
            at = exponent;
    }
    return at;
}

template <typename Real, typename Convert>
std::from_chars_result convertPortably(const char* first, const char* last, Real& value,
                                       Convert convert) {
    const char* end = endOfDecimal(first, last);
    if (end == first)
        return {first, std::errc::invalid_argument};
    // The C library wants a terminated string; the number alone is copied.
    const std::string text(first, end);
    // The C functions set errno on a range error but do not clear it on success, so a stale ERANGE
    // would look like a failure here.
    errno = 0;
    const Real converted = convert(text.c_str());
    if (errno == ERANGE)
        return {end, std::errc::result_out_of_range};
    value = converted;
    return {end, std::errc()};
}

}  // namespace

std::from_chars_result readDecimalPortably(const char* first, const char* last, double& value) {
    return convertPortably(first, last, value,
                           [](const char* text) { return std::strtod(text, nullptr); });
}

std::from_chars_result readDecimalPortably(const char* first, const char* last, float& value) {
    return convertPortably(first, last, value,
                           [](const char* text) { return std::strtof(text, nullptr); });
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
std::from_chars_result readDecimal(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

std::from_chars_result readDecimal(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
#else
std::from_chars_result readDecimal(const char* first, const char* last, double& value) {
    return readDecimalPortably(first, last, value);
}

std::from_chars_result readDecimal(const char* first, const char* last, float& value) {
    return readDecimalPortably(first, last, value);
}
#endif

}  // namespace engine
