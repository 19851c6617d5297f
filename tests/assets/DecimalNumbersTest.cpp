// Decimal numbers read the same with the standard library's from_chars and
// with the fallback that phones whose C++ library lacks it use.
#include "engine/assets/DecimalNumbers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(DecimalNumbers, TheFallbackReadsAsFromCharsDoes) {
    // Besides plain numbers, these are texts where reading must stop early or fail. "1e" has no
    // exponent digits, so from_chars reads 1 and stops before the "e"; "0x10" reads as 0 and stops
    // at the "x"; "+1" and " 1" are refused.
    const char* const texts[] = {
        "0",  "12",  "-3.5",  "0.25",  ".5",   "5.",  "1e3",    "2.5E-2", "1e+2",
        "1e", "1e+", "7x",    "3.5,4", "-",    ".",   "+1",     " 1",     "0x10",
        "",   "-0",  "1e999", "12.5}", "4096", "0.1", "1.5e1.",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const char* const last = text + std::strlen(text);
        double library = -1, portable = -1;
        const auto expected = std::from_chars(text, last, library);
        const auto got = engine::readDecimalPortably(text, last, portable);
        EXPECT_EQ(got.ec, expected.ec);
        EXPECT_EQ(got.ptr - text, expected.ptr - text);
        // from_chars leaves the value untouched when it fails, so values are compared only after a
        // success.
        if (expected.ec == std::errc()) {
            EXPECT_EQ(portable, library);
        }
        float libraryFloat = -1, portableFloat = -1;
        // Repeated for float, whose range and rounding differ from those of double.
        const auto expectedFloat = std::from_chars(text, last, libraryFloat);
        const auto gotFloat = engine::readDecimalPortably(text, last, portableFloat);
        EXPECT_EQ(gotFloat.ec, expectedFloat.ec);
        if (expectedFloat.ec == std::errc()) {
            EXPECT_EQ(portableFloat, libraryFloat);
        }
    }
}

}  // namespace
