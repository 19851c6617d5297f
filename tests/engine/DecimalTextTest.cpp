// Decimals as text: the one reader and writer of numbers in files and
// scripts, which must give the same results on every platform. Where the
// C++ library has floating-point from_chars and to_chars (the native build),
// the helper is checked against them over many values.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "engine/base/DecimalText.h"

namespace engine {
namespace {

struct PrefixCase {
    const char* text;
    std::optional<double> value;  // none: refused
    size_t length;
};

TEST(DecimalText, ReadsTheLongestDecimalAtTheStart) {
    const PrefixCase cases[] = {
        {"12", 12, 2},
        {"-0.25", -0.25, 5},
        {"5.", 5, 2},
        {".5", 0.5, 2},
        {"-.5", -0.5, 3},
        {"00012", 12, 5},
        {"1e3", 1000, 3},
        {"1E-2", 0.01, 4},
        {"2.5e+2,", 250, 6},
        {"1e", 1, 1},
        {"1e+", 1, 1},
        {"7e+5x", 700000, 4},
        {"3,4", 3, 1},
        {"1.2.3", 1.2, 3},
        {"4e-320", 4e-320, 6},
        {"0e99999", 0, 7},
        {"", std::nullopt, 0},
        {".", std::nullopt, 0},
        {"-", std::nullopt, 0},
        {"+1", std::nullopt, 0},
        {" 1", std::nullopt, 0},
        {"e5", std::nullopt, 0},
        {"inf", std::nullopt, 0},
        {"nan", std::nullopt, 0},
        {"1e400", std::nullopt, 0},
        {"1e-400", std::nullopt, 0},
    };
    for (const PrefixCase& test : cases) {
        const std::optional<DecimalPrefix> read = readDoublePrefix(test.text);
        ASSERT_EQ(read.has_value(), test.value.has_value()) << '"' << test.text << '"';
        if (!read)
            continue;
        EXPECT_EQ(read->value, *test.value) << '"' << test.text << '"';
        EXPECT_EQ(read->length, test.length) << '"' << test.text << '"';
    }
}

TEST(DecimalText, FloatsAreRoundedOnceAndRefusedOutOfRange) {
    // Read straight to float: no double rounding on the way.
    EXPECT_EQ(parseFloat("0.1"), 0.1f);
    EXPECT_EQ(parseFloat("1.00000005960464477539"), 1.0f);  // halfway: to even
    EXPECT_EQ(parseFloat("1.4e-45"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(parseFloat("3.4028235e38"), std::numeric_limits<float>::max());
    EXPECT_FALSE(parseFloat("3.4028236e38"));  // rounds up to infinity
    EXPECT_FALSE(parseFloat("1e-46"));         // would read as zero
    EXPECT_EQ(parseDouble("1e-46"), 1e-46);
    EXPECT_EQ(parseFloat("-0"), -0.0f);
    EXPECT_TRUE(std::signbit(*parseFloat("-0")));
}

TEST(DecimalText, WholeTextMustBeOneDecimal) {
    EXPECT_EQ(parseDouble("2.5"), 2.5);
    EXPECT_FALSE(parseDouble("2.5 "));
    EXPECT_FALSE(parseDouble("2.5e"));
    EXPECT_FALSE(parseFloat("12px"));
    EXPECT_FALSE(parseFloat(""));
}

TEST(DecimalText, FormatsTheShortestTextThatReadsBack) {
    const std::pair<float, const char*> cases[] = {
        {320, "320"},
        {0.25f, "0.25"},
        {-17.5f, "-17.5"},
        {0.1f, "0.1"},
        {1e6f, "1e+06"},
        {100, "100"},
        {123456789.0f, "123456792"},  // a whole number: its own digits
        {1.0f / 3, "0.33333334"},
        {0.0001f, "1e-04"},
        {0.001f, "0.001"},
        {0, "0"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::infinity(), "inf"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(formatFloat(value), text) << value;
}

#if defined(__cpp_lib_to_chars) || (defined(__GLIBCXX__) && __GNUC__ >= 11)
// Walks float bit patterns with a stride that visits every exponent, both
// signs and many mantissas, plus each power of two and its neighbours
// (where the gaps between floats change and shortest digits are hardest).
template <typename Check>
void forManyFloats(Check check) {
    for (uint64_t bits = 0; bits < (1ull << 32); bits += 40009) {
        float value;
        const uint32_t word = static_cast<uint32_t>(bits);
        std::memcpy(&value, &word, sizeof value);
        if (std::isfinite(value))
            check(value);
    }
    for (int exponent = -149; exponent < 128; ++exponent) {
        const float power = std::ldexp(1.0f, exponent);
        for (const float value : {power, std::nextafter(power, 0.0f),
                                  std::nextafter(power, std::numeric_limits<float>::max())}) {
            if (std::isfinite(value))
                check(value);
        }
    }
}

TEST(DecimalText, FormattingMatchesToCharsOfTheStandardLibrary) {
    int mismatches = 0;
    forManyFloats([&](float value) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        const std::string expected(buffer, result.ptr);
        const std::string formatted = formatFloat(value);
        if (formatted != expected && ++mismatches <= 10)
            ADD_FAILURE() << "formatFloat gives " << formatted << ", to_chars " << expected;
        EXPECT_EQ(parseFloat(formatted), value) << formatted;
    });
}

TEST(DecimalText, ReadingMatchesFromCharsOfTheStandardLibrary) {
    int mismatches = 0;
    forManyFloats([&](float value) {
        char buffer[64];
        // Text close to halfway between two floats, where rounding is hardest.
        const float next = std::nextafter(value, std::numeric_limits<float>::infinity());
        const double between = (static_cast<double>(value) + static_cast<double>(next)) / 2;
        const int length = std::snprintf(buffer, sizeof buffer, "%.17g", between);
        float expected = 0;
        const auto result = std::from_chars(buffer, buffer + length, expected);
        const std::optional<float> read = parseFloat(std::string_view(buffer, length));
        const bool same =
            read ? result.ec == std::errc() && *read == expected : result.ec != std::errc();
        if (!same && ++mismatches <= 10)
            ADD_FAILURE() << "parseFloat and from_chars differ on " << buffer;
    });
}
#endif

}  // namespace
}  // namespace engine
