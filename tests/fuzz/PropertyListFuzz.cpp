// Property lists: any bytes give a value tree or an error; a tree written
// out again as a property list reads back as the same tree.
#include <cinttypes>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/assets/PropertyList.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using engine::PlistValue;

// Text as element content: markup characters, whitespace and control
// characters as character references, so the reader keeps them as they are.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char character : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // control characters below. Unsigned, the two bytes of an accented letter such as 0xC3
        // 0xA9 go through unchanged and stay one UTF-8 character.
        const auto byte = static_cast<unsigned char>(character);
        if (character == '<') {
            out += "&lt;";
        } else if (character == '&') {
            out += "&amp;";
        } else if (character == '>') {
            out += "&gt;";
        } else if (byte <= ' ' || byte == 0x7f) {
            // The reference is decimal: a newline becomes "&#10;" and a space "&#32;".
            out += "&#" + std::to_string(byte) + ";";
        } else {
            out += character;
        }
    }
    return out;
}

// Turns each three bytes into four digits of six bits, and pads a short last group with '='. Empty
// input gives an empty string.
std::string base64(const std::vector<uint8_t>& bytes) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Bytes past the end count as zero bits. For the two bytes 0x4D 0x61 the chunk is
        // 0x4D6100, whose digits are 19, 22 and 4, so the text is "TWE=" with the last place
        // padded.
        const uint32_t chunk = (uint32_t{bytes[i]} << 16) |
                               (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0) |
                               (i + 2 < bytes.size() ? uint32_t{bytes[i + 2]} : 0);
        out += kDigits[(chunk >> 18) & 63];
        out += kDigits[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[chunk & 63] : '=';
    }
    return out;
}

// Writes `value`; false when it holds a number this writer cannot give back
// exactly (an integer beyond a double's whole numbers).
bool write(const PlistValue& value, std::string& out) {
    // Large enough for both formats below: a 64-bit integer takes at most 20 characters and a
    // double with 17 digits about 24.
    char number[64];
    switch (value.type()) {
        case PlistValue::Type::kString:
            out += "<string>" + escaped(value.asString().value_or("")) + "</string>";
            return true;
        case PlistValue::Type::kInteger: {
            const double whole = value.asNumber().value_or(0);
            // The limit is 2^53. From there a double no longer tells neighbouring integers apart:
            // 2^53 + 1 rounds to 2^53, so even the limit itself may stand for another number and
            // is turned down. The test also keeps the cast below within int64_t.
            if (std::fabs(whole) >= 9007199254740992.0)
                return false;
            std::snprintf(number, sizeof number, "%" PRId64, static_cast<int64_t>(whole));
            out += std::string("<integer>") + number + "</integer>";
            return true;
        }
        case PlistValue::Type::kReal:
            // Seventeen significant digits are enough for any finite double to read back as the
            // very same value: 0.1 is written as 0.10000000000000001. Fewer digits would break the
            // exact comparison in same().
            std::snprintf(number, sizeof number, "%.17g", value.asNumber().value_or(0));
            out += std::string("<real>") + number + "</real>";
            return true;
        case PlistValue::Type::kBoolean:
            out += value.asBool().value_or(false) ? "<true/>" : "<false/>";
            return true;
        case PlistValue::Type::kData:
            out += "<data>" + base64(value.data()) + "</data>";
            return true;
        case PlistValue::Type::kArray:
            out += "<array>";
            for (size_t i = 0; i < value.size(); ++i) {
                // Giving up inside a nested value leaves `out` with open tags, so after false the
                // caller has to drop the whole text.
                if (!write(value.at(i), out))
                    return false;
            }
            out += "</array>";
            return true;
        case PlistValue::Type::kDictionary:
            out += "<dict>";
            for (size_t i = 0; i < value.size(); ++i) {
                // Keys need the same escaping as strings, or a '<' in a key would break the
                // markup. Key and value are paired by their shared index.
                out += "<key>" + escaped(value.keyAt(i)) + "</key>";
                if (!write(value.at(i), out))
                    return false;
            }
            out += "</dict>";
            return true;
    }
    // Not reached while each type has its case above. With no default there, a compiler can warn
    // about a type added later.
    return false;
}

// Compares two trees exactly, by recursion. Types and sizes are settled first, so the loop can
// index both trees with the same i.
bool same(const PlistValue& a, const PlistValue& b) {
    if (a.type() != b.type() || a.size() != b.size())
        return false;
    switch (a.type()) {
        case PlistValue::Type::kString:
            return a.asString() == b.asString();
        case PlistValue::Type::kInteger:
        case PlistValue::Type::kReal:
            // No tolerance is given, because write() emits only numbers it expects to come back
            // exactly.
            return a.asNumber() == b.asNumber();
        case PlistValue::Type::kBoolean:
            return a.asBool() == b.asBool();
        case PlistValue::Type::kData:
            return a.data() == b.data();
        case PlistValue::Type::kArray:
        case PlistValue::Type::kDictionary:
            for (size_t i = 0; i < a.size(); ++i) {
                // Entries are matched by position, so the order of keys counts too: a and b
                // written back as b and a would differ.
                if (a.isDictionary() && a.keyAt(i) != b.keyAt(i))
                    return false;
                if (!same(a.at(i), b.at(i)))
                    return false;
            }
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::optional<PlistValue> value = engine::parsePropertyList(data, size, &error);
    if (!value) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    // A number that cannot be given back exactly ends the run without a finding, and the
    // half-written text is thrown away.
    if (!write(*value, text))
        return 0;
    text += "</plist>\n";
    const std::optional<PlistValue> again = engine::parsePropertyList(
        reinterpret_cast<const uint8_t*>(text.data()), text.size(), &error);
    // Printed ahead of the check, which aborts and shows only its own condition, not the text or
    // the parser's message.
    if (!again)
        std::fprintf(stderr, "written again: %s\nrefused: %s\n", text.c_str(), error.c_str());
    // Has to come before the comparison, which dereferences the result.
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(same(*value, *again));
    return 0;
}
