#include "engine/base/DecimalText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

// How much of `text` forms a decimal, and whether any of its significant
// digits is other than zero (a value that then reads as zero underflowed).
struct DecimalShape {
    size_t length = 0;
    bool nonZeroDigit = false;
};

DecimalShape measureDecimal(std::string_view text) {
    DecimalShape shape;
    size_t position = 0;
    if (position < text.size() && text[position] == '-')
        ++position;
    size_t digits = 0;
    const auto readDigits = [&] {
        while (position < text.size() && isDigit(text[position])) {
            shape.nonZeroDigit = shape.nonZeroDigit || text[position] != '0';
            ++position;
            ++digits;
        }
    };
    readDigits();
    if (position < text.size() && text[position] == '.') {
        ++position;
        readDigits();
    }
    if (digits == 0)
        return {};
    size_t end = position;
    if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
        size_t exponent = position + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        if (exponent < text.size() && isDigit(text[exponent])) {
            while (exponent < text.size() && isDigit(text[exponent]))
                ++exponent;
            end = exponent;
        }
    }
    shape.length = end;
    return shape;
}

// strtod and strtof round correctly on every C library we build with; the
// shape is checked first, so they only ever see a plain decimal. The engine
// never changes the C locale, so the point is '.'.
template <typename Number>
std::optional<Number> convert(std::string_view text, const DecimalShape& shape) {
    const std::string copy(text.substr(0, shape.length));
    Number value;
    if constexpr (sizeof(Number) == sizeof(float)) {
        value = std::strtof(copy.c_str(), nullptr);
    } else {
        value = std::strtod(copy.c_str(), nullptr);
    }
    if (!std::isfinite(value) || (value == 0 && shape.nonZeroDigit))
        return std::nullopt;
    return value;
}

// The digits of a float written with `precision` digits after the point in
// exponent form, as an integer and a power of ten: value = digits x 10^power.
struct ScaledDigits {
    long long digits = 0;
    int power = 0;
};

ScaledDigits roundedDigits(float value, int precision) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, static_cast<double>(std::fabs(value)));
    ScaledDigits scaled;
    const char* character = buffer;
    for (; *character && *character != 'e'; ++character) {
        if (isDigit(*character))
            scaled.digits = scaled.digits * 10 + (*character - '0');
    }
    scaled.power = std::atoi(character + 1) - precision;
    return scaled;
}

bool readsBackAs(ScaledDigits scaled, float value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%s%llde%d", value < 0 ? "-" : "", scaled.digits,
                  scaled.power);
    return std::strtof(buffer, nullptr) == value;
}

// The fewest significant digits that read back as `value`; among those, the
// ones closest to it. The correctly rounded digits are the closest; only just
// above a power of two, where the gap below is half the gap above, may they
// miss while their neighbour away from the value still reads back.
ScaledDigits shortestDigits(float value) {
    for (int precision = 0; precision < 9; ++precision) {
        const ScaledDigits nearest = roundedDigits(value, precision);
        if (readsBackAs(nearest, value))
            return nearest;
        const ScaledDigits above{nearest.digits + 1, nearest.power};
        if (readsBackAs(above, value))
            return above;
    }
    return roundedDigits(value, 8);  // nine digits always read back
}

// Written without an exponent. Where the shortest digits end before the point,
// the value is a whole number and its own digits are as short and exact.
std::string plainForm(float magnitude, const std::string& digits, int exponent) {
    const int count = static_cast<int>(digits.size());
    if (exponent < 0)
        return "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    if (count <= exponent + 1) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(magnitude));
        return buffer;
    }
    return digits.substr(0, static_cast<size_t>(exponent + 1)) + '.' +
           digits.substr(static_cast<size_t>(exponent + 1));
}

std::string exponentForm(const std::string& digits, int exponent) {
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1)
        text += '.' + digits.substr(1);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + buffer;
}

}  // namespace

std::optional<DecimalPrefix> readDoublePrefix(std::string_view text) {
    const DecimalShape shape = measureDecimal(text);
    if (shape.length == 0)
        return std::nullopt;
    const std::optional<double> value = convert<double>(text, shape);
    if (!value)
        return std::nullopt;
    return DecimalPrefix{*value, shape.length};
}

std::optional<FloatPrefix> readFloatPrefix(std::string_view text) {
    const DecimalShape shape = measureDecimal(text);
    if (shape.length == 0)
        return std::nullopt;
    const std::optional<float> value = convert<float>(text, shape);
    if (!value)
        return std::nullopt;
    return FloatPrefix{*value, shape.length};
}

std::optional<double> parseDouble(std::string_view text) {
    const std::optional<DecimalPrefix> prefix = readDoublePrefix(text);
    if (!prefix || prefix->length != text.size())
        return std::nullopt;
    return prefix->value;
}

std::optional<float> parseFloat(std::string_view text) {
    const std::optional<FloatPrefix> prefix = readFloatPrefix(text);
    if (!prefix || prefix->length != text.size())
        return std::nullopt;
    return prefix->value;
}

std::string formatFloat(float value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0)
        return sign + "0";
    ScaledDigits scaled = shortestDigits(value);
    while (scaled.digits % 10 == 0) {
        scaled.digits /= 10;
        ++scaled.power;
    }
    const std::string digits = std::to_string(scaled.digits);
    // The exponent of the first digit: value = d.ddd x 10^exponent.
    const int exponent = scaled.power + static_cast<int>(digits.size()) - 1;
    const std::string plain = plainForm(std::fabs(value), digits, exponent);
    const std::string withExponent = exponentForm(digits, exponent);
    return sign + (plain.size() <= withExponent.size() ? plain : withExponent);
}

}  // namespace engine
