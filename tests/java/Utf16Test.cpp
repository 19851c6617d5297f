/*
 * Checks the UTF-8 to UTF-16 conversion on well-formed text, where each character must survive,
 * and on malformed bytes, where each bad byte must turn into one U+FFFD.
 */
#include "engine/platform/java/Utf16.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::u16string toUtf16(std::string_view text) {
    // Copies the 16-bit units into a string, so that they compare with u"" literals.
    const std::vector<std::uint16_t> units = engine::utf8ToUtf16(text);
    return std::u16string(units.begin(), units.end());
}

TEST(Utf8ToUtf16Test, WellFormedTextKeepsEveryCharacter) {
    EXPECT_EQ(toUtf16(""), u"");
    EXPECT_EQ(toUtf16("https://example.com/?a=1"), u"https://example.com/?a=1");
    EXPECT_EQ(toUtf16("\xc3\xbc\xc3\x9f \xe2\x82\xac"), u"üß €");
    EXPECT_EQ(toUtf16("\xf0\x9f\x8c\xb7"), u"\U0001F337");  // a surrogate pair
    // The highest code point there is; the last malformed case below lies just past it.
    EXPECT_EQ(toUtf16("\xf4\x8f\xbf\xbf"), u"\U0010FFFF");
    EXPECT_EQ(toUtf16(std::string_view("a\0b", 3)), std::u16string(u"a\0b", 3));
}

TEST(Utf8ToUtf16Test, EachMalformedByteBecomesAReplacementCharacter) {
    struct Case {
        const char* name;
        std::string_view bytes;
        std::u16string expected;
    };
    // Replacement goes byte by byte, not by sequence. In "interrupted" the lead byte E2 is
    // replaced, the bracket is kept, and AC, now without a lead, is replaced too. The overlong C0
    // AF would otherwise decode to 2F, a slash.
    const Case cases[] = {
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"invalid lead", "\xff\xfe", u"\uFFFD\uFFFD"},
        {"truncated at the end", "a\xe2\x82", u"a\uFFFD\uFFFD"},
        {"interrupted", "\xe2(\xac", u"\uFFFD(\uFFFD"},
        {"overlong slash", "\xc0\xaf", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xe0\x80\xaf", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toUtf16(c.bytes), c.expected) << c.name;
}

}  // namespace
