/*
 * Feeds hand-written text to the property list, geometry string and Base64 parsers and checks what
 * they accept and how they refuse. Property lists go through the local parse helper and come back
 * as a tree of values, which the tests query by key or index. Bad input sits in tables and lists.
 * A bad property list also names a fragment that its error must contain, so a refusal for some
 * other reason does not count.
 */
#include "engine/assets/PropertyList.h"

#include <gtest/gtest.h>

#include "engine/assets/Base64.h"
#include "engine/assets/GeometryStrings.h"
#include "tests/assets/AssetTestSupport.h"

namespace {

// Passes the length along with the bytes, so the parser is given the whole text even if it
// contained a zero byte.
std::optional<engine::PlistValue> parse(const std::string& text, std::string* error) {
    return engine::parsePropertyList(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                                     error);
}

TEST(PropertyList, ReadsEveryValueType) {
    const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>name</key><string>fish &amp; chips</string>
    <key>count</key><integer>-42</integer>
    <key>scale</key><real>1.5e-1</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>blob</key><data>
        AAEC
        /w==
    </data>
    <key>list</key><array><integer>1</integer><string>two</string><dict/></array>
    <key>empty</key><string></string>
    <key>numberText</key><string> 12.5 </string>
</dict>
</plist>)";
    std::string error;
    const std::optional<engine::PlistValue> root = parse(text, &error);
    ASSERT_TRUE(root) << error;
    ASSERT_TRUE(root->isDictionary());
    // A key and its value count as one entry, so the nine pairs give 9.
    EXPECT_EQ(root->size(), 9u);
    EXPECT_EQ(root->keyAt(0), "name");
    EXPECT_EQ(root->stringFor("name"), "fish & chips");
    EXPECT_EQ(root->numberFor("count"), -42);
    EXPECT_DOUBLE_EQ(root->numberFor("scale"), 0.15);
    EXPECT_TRUE(root->boolFor("on"));
    // The fallback is the opposite of the stored value, so a lookup that missed the key would
    // show.
    EXPECT_FALSE(root->boolFor("off", true));
    // AAEC decodes to 0, 1, 2 and /w== to 255. The line breaks and indents around them are
    // ignored.
    EXPECT_EQ(root->find("blob")->data(), (std::vector<uint8_t>{0, 1, 2, 255}));
    const engine::PlistValue* list = root->find("list");
    ASSERT_TRUE(list && list->isArray());
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ(list->at(1).asString(), "two");
    EXPECT_TRUE(list->at(2).isDictionary());
    // A string that is present but empty is a value, so the fallback is not used.
    EXPECT_EQ(root->stringFor("empty", "fallback"), "");
    // Numeric text in a string element reads as a number, with the spaces around it ignored.
    EXPECT_EQ(root->numberFor("numberText"), 12.5);
}

// A getter falls back for an absent key and also for a value it cannot read as the type asked for:
// the integer 2 is not turned into a string, and abc does not become a number.
TEST(PropertyList, GettersFallBackForAbsentKeysAndOtherTypes) {
    std::string error;
    const std::optional<engine::PlistValue> root = parse(
        "<plist><dict><key>word</key><string>abc</string><key>two</key><integer>2</integer>"
        "</dict></plist>",
        &error);
    ASSERT_TRUE(root) << error;
    EXPECT_EQ(root->stringFor("absent", "x"), "x");
    EXPECT_EQ(root->stringFor("two", "x"), "x");
    EXPECT_EQ(root->numberFor("word", 7), 7);
    EXPECT_TRUE(root->boolFor("two", true));  // only 0 and 1 read as booleans
    EXPECT_EQ(root->find("absent"), nullptr);
    // find gives null on a value that is no dictionary, so looking one level into a leaf needs no
    // type check first. The result of a failed find must still be tested before it is used.
    EXPECT_EQ(root->find("two")->find("anything"), nullptr);
}

TEST(PropertyList, MalformedInputGivesAClearError) {
    // 100 nested arrays are well-formed XML, so it is the parser's own depth limit that has to
    // refuse them.
    std::string deep = "<plist>";
    for (int level = 0; level < 100; ++level)
        deep += "<array>";
    for (int level = 0; level < 100; ++level)
        deep += "</array>";
    deep += "</plist>";
    // The integer of twenty nines is close to 10^20, while 64 bits end near 1.8 * 10^19, so it
    // must be reported and not wrapped or clamped.
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "bad XML"},
        {"unclosed element", "<plist><dict>", "bad XML"},
        {"not XML", "{ frames = {}; }", "bad XML"},
        {"other root", "<dict></dict>", "<plist>"},
        {"no value", "<plist>  </plist>", "no value"},
        {"two values", "<plist><dict/><dict/></plist>", "more than one"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>", "\"a\" has no value"},
        {"two keys in a row", "<plist><dict><key>a</key><key>b</key><true/></dict></plist>",
         "\"a\" has no value"},
        {"value without key", "<plist><dict><string>x</string></dict></plist>", "without a <key>"},
        {"repeated key", "<plist><dict><key>a</key><true/><key>a</key><false/></dict></plist>",
         "twice"},
        {"bad integer", "<plist><integer>12x</integer></plist>", "bad integer \"12x\""},
        {"integer too large", "<plist><integer>99999999999999999999</integer></plist>",
         "bad integer"},
        {"empty integer", "<plist><integer/></plist>", "bad integer"},
        {"bad real", "<plist><real>1.5.2</real></plist>", "bad real"},
        {"infinite real", "<plist><real>inf</real></plist>", "bad real"},
        {"bad data", "<plist><data>AB$C</data></plist>", "bad <data>"},
        {"unknown element", "<plist><set/></plist>", "unknown element <set>"},
        {"element inside a string", "<plist><string><b>x</b></string></plist>", "holds elements"},
        {"text inside a dict", "<plist><dict>loose<key>a</key><true/></dict></plist>",
         "text inside <dict>"},
        {"too deep", deep, "deeper"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Fresh for each case, so the text of an earlier error cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(parse(testCase.text, &error));
        EXPECT_NE(error.find(testCase.reason), std::string::npos) << error;
    }
}

TEST(PropertyList, ErrorsNameTheLine) {
    std::string error;
    EXPECT_FALSE(parse("<plist>\n<dict>\n<key>a</key>\n<real>x</real>\n</dict>\n</plist>", &error));
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the prefix. The bad number stands on the fourth line of the input.
    EXPECT_EQ(error.rfind("line 4:", 0), 0u) << error;
}

// Coordinates may be negative. Sizes may not, though zero is allowed. A rect combines both rules,
// so {{-1,-2},{0,0}} passes and {{1,2},{-3,4}} fails. Spaces are tolerated around braces and
// numbers, but nothing else may follow the closing brace.
TEST(GeometryStrings, ParsesPointsSizesAndRects) {
    EXPECT_EQ(engine::parsePointString("{1.5,-2}"), engine::Vec2(1.5f, -2));
    EXPECT_EQ(engine::parsePointString(" { 3 , 4 } "), engine::Vec2(3, 4));
    EXPECT_EQ(engine::parseSizeString("{20,12}"), engine::Size(20, 12));
    EXPECT_EQ(engine::parseRectString("{{0, 8},{16,32}}"), engine::Rect(0, 8, 16, 32));
    EXPECT_EQ(engine::parseRectString("{{-1,-2},{0,0}}"), engine::Rect(-1, -2, 0, 0));
    for (const char* bad : {"", "{}", "{1}", "{1,2", "1,2", "{1,2}x", "{a,2}", "{1,,2}", "{1,2,3}",
                            "{nan,1}", "{inf,1}"}) {
        EXPECT_FALSE(engine::parsePointString(bad)) << bad;
    }
    // Both strings would be valid points, so the sign alone makes them bad sizes.
    for (const char* bad : {"{-1,2}", "{1,-0.5}"})
        EXPECT_FALSE(engine::parseSizeString(bad)) << bad;
    for (const char* bad : {"{1,2},{3,4}", "{{1,2},{3,4}", "{{1,2}{3,4}}", "{{1,2},{-3,4}}",
                            "{{1,2},{3,4}}}", "{{1,2}}", "{1,2,3,4}"}) {
        EXPECT_FALSE(engine::parseRectString(bad)) << bad;
    }
}

TEST(Base64, RoundTripsEveryLengthAndSkipsWhiteSpace) {
    std::vector<uint8_t> bytes;
    // Lengths 0 to 9 cover each remainder modulo 3, and so text with no padding, with two padding
    // signs and with one.
    for (int length = 0; length < 10; ++length) {
        const std::string text = engine::encodeBase64(bytes.data(), bytes.size());
        std::string wrapped;
        // Base64 works in groups of four characters and the breaks come after every third, so
        // white space falls inside groups as well as between them.
        for (size_t index = 0; index < text.size(); ++index) {
            wrapped += text[index];
            if (index % 3 == 2)
                wrapped += "\n ";
        }
        std::string error;
        EXPECT_EQ(engine::decodeBase64(wrapped, &error), bytes) << wrapped << " " << error;
        // Appended after the comparison, so the first round tests empty input. The tested values
        // run from 250 past 255 and wrap to 0.
        bytes.push_back(static_cast<uint8_t>(250 + length));
    }
    std::string error;
    EXPECT_EQ(engine::encodeBase64(assets_test::bytesOf("Man").data(), 3), "TWFu");
    EXPECT_EQ(engine::decodeBase64("TWE", &error), assets_test::bytesOf("Ma"));  // unpadded
}

TEST(Base64, RefusesBadText) {
    // T and TWFuT leave a single character over, which carries only 6 bits and cannot form a byte.
    // The others use a character outside the alphabet or put padding where it does not belong.
    for (const char* bad : {"TW$u", "T", "TWFuT", "TQ=x", "TQ===", "=TQ=", "TWFu=", "TQ=\x80"}) {
        std::string error;
        EXPECT_FALSE(engine::decodeBase64(bad, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
