/*
 * Builds a BitmapFontData from a font descriptor in binary, XML or text form. readRecords
 * recognises the form by its first bytes and reduces it to a list of FontRecord, so FontBuilder
 * handles tags and fields without knowing which form they came from. The builder goes through the
 * records in file order, stops at the first error, and finally checks that nothing required is
 * missing. loadBitmapFont wraps this with reading the file and reporting failures.
 * blankGlyphsOutsidePages runs later, once the page pictures' sizes are known, and edits the
 * finished font.
 */
#include "engine/assets/BitmapFontData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/assets/AssetFailure.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/DecimalNumbers.h"
#include "engine/assets/FontRecords.h"
#include "engine/assets/PngCodec.h"

namespace engine {
namespace {

// Bounds the page list that a common line can make readCommon allocate.
constexpr int kMaximumPages = 256;
constexpr int64_t kLargestCodePoint = 0x10FFFF;
// Positions, offsets, advances and kerning amounts are pixel distances on a page.
constexpr int kLargestDistance = kMaximumPictureSide;
// What distance-field generators use when a font does not say.
constexpr float kUsualDistanceRange = 4;

// How a field's number is taken: identifiers and counts must be whole;
// distances may carry decimals and are rounded to whole pixels.
enum class Number { kWhole, kRounded };

// Accepts the text only when the number uses all of it, so "12px" fails, as does a lone "+", which
// is empty once its sign is dropped. Infinities and NaN are refused because the result is later
// compared with a range and cast to an integer.
std::optional<double> parseNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, failure] = readDecimal(text.data(), end, value);
    if (text.empty() || failure != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string_view withoutByteOrderMark(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xef\xbb\xbf")
        bytes.remove_prefix(3);
    return bytes;
}

std::optional<std::vector<FontRecord>> readRecords(std::string_view bytes, std::string* error) {
    // The binary mark is looked for in the raw bytes, before any byte order mark is skipped. Input
    // that is empty or only white space matches none of the tests and goes to the text reader.
    if (bytes.substr(0, 3) == "BMF")
        return readBinaryFontRecords(bytes, error);
    const std::string_view text = withoutByteOrderMark(bytes);
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && text[first] == '<')
        return readXmlFontRecords(bytes, error);
    if (first != std::string_view::npos && text[first] == '{') {
        *error = "a JSON font descriptor; export the text, XML or binary form";
        return std::nullopt;
    }
    return readTextFontRecords(text, error);
}

// Collects one font from its records. Each read method returns false after storing a message
// through fail, and build hands that message out. The font is moved out on success, so a builder
// serves for one build, and the font path is held by reference and must live as long as the
// builder.
class FontBuilder {
public:
    explicit FontBuilder(const std::string& fontPath) : fontPath_(fontPath) {}

    std::optional<BitmapFontData> build(const std::vector<FontRecord>& records,
                                        std::string* error) {
        for (const FontRecord& record : records) {
            // Lets fail prefix its message with the record's place. It points into the record, and
            // is cleared before finish, whose errors concern the whole font and not one record.
            place_ = &record.place;
            if (!read(record)) {
                *error = error_;
                return std::nullopt;
            }
        }
        place_ = nullptr;
        if (!finish()) {
            *error = error_;
            return std::nullopt;
        }
        return std::move(font_);
    }

private:
    bool read(const FontRecord& record) {
        if (record.tag == "common")
            return readCommon(record);
        if (record.tag == "page")
            return readPage(record);
        if (record.tag == "char")
            return readChar(record);
        if (record.tag == "kerning")
            return readKerning(record);
        if (record.tag == "distanceField")
            return readDistanceField(record);
        return true;  // info, chars, kernings and unknown entries carry nothing we use
    }

    // The field `key` as a number in [minimum, maximum].
    bool number(const FontRecord& record, std::string_view key, int64_t minimum, int64_t maximum,
                Number kind, int64_t* result) {
        // A missing field is an error here, so a caller with an optional field must look for it
        // first, as readDistanceField does.
        const std::string* value = record.find(key);
        if (value == nullptr)
            return fail(record.tag + " without " + std::string(key));
        const std::optional<double> parsed = parseNumber(*value);
        if (!parsed)
            return fail(std::string(key) + " is not a number: \"" + *value + "\"");
        // The value is tested, not its spelling: an id of "65.0" passes and "65.5" fails.
        if (kind == Number::kWhole && *parsed != std::floor(*parsed))
            return fail(std::string(key) + " is not a whole number: \"" + *value + "\"");
        // The range applies to the rounded value, with halves going away from zero: for a minimum
        // of 1, "0.5" becomes 1 and passes, while "0.4" becomes 0 and fails. An xoffset of "-2.5"
        // becomes -3.
        const double rounded = std::round(*parsed);
        if (rounded < static_cast<double>(minimum) || rounded > static_cast<double>(maximum)) {
            return fail(std::string(key) + "=" + *value + " is out of range [" +
                        std::to_string(minimum) + ", " + std::to_string(maximum) + "]");
        }
        *result = static_cast<int64_t>(rounded);
        return true;
    }

    // Narrows the result of number to an int, so both bounds must themselves fit in an int.
    bool intField(const FontRecord& record, std::string_view key, int64_t minimum, int64_t maximum,
                  Number kind, int* result) {
        int64_t parsed = 0;
        if (!number(record, key, minimum, maximum, kind, &parsed))
            return false;
        *result = static_cast<int>(parsed);
        return true;
    }

    bool distance(const FontRecord& record, std::string_view key, int minimum, int* result) {
        return intField(record, key, minimum, kLargestDistance, Number::kRounded, result);
    }

    bool readCommon(const FontRecord& record) {
        // A second common line would reset the page list and lose the paths already read, so it
        // ends the build.
        if (haveCommon_)
            return fail("a second common line");
        int pages = 0;
        // Fields are stored straight into the font, so a failure partway leaves it half filled;
        // that does no harm because build then returns nothing.
        if (!distance(record, "lineHeight", 1, &font_.lineHeight) ||
            !distance(record, "base", 0, &font_.base) ||
            !intField(record, "scaleW", 1, kMaximumPictureSide, Number::kRounded,
                      &font_.pageWidth) ||
            !intField(record, "scaleH", 1, kMaximumPictureSide, Number::kRounded,
                      &font_.pageHeight) ||
            !intField(record, "pages", 1, kMaximumPages, Number::kWhole, &pages)) {
            return false;
        }
        // Makes one empty slot per page. The number of slots sets the range of valid page ids, and
        // an empty slot means a page not given yet, which readPage and finish both test.
        font_.pagePaths.assign(static_cast<size_t>(pages), std::string());
        haveCommon_ = true;
        return true;
    }

    bool requireCommon(const FontRecord& record) {
        if (haveCommon_)
            return true;
        return fail(record.tag + " line before the common line");
    }

    bool readPage(const FontRecord& record) {
        if (!requireCommon(record))
            return false;
        int id = 0;
        // The common line demands at least one page, so this is 0 or more once requireCommon has
        // passed; before that the list is empty and it would be -1.
        const int lastPage = static_cast<int>(font_.pagePaths.size()) - 1;
        if (!intField(record, "id", 0, lastPage, Number::kWhole, &id))
            return false;
        const std::string* file = record.find("file");
        if (file == nullptr || file->empty())
            return fail("page without a file");
        std::string& path = font_.pagePaths[static_cast<size_t>(id)];
        if (!path.empty())
            return fail("page " + std::to_string(id) + " given twice");
        path = siblingAssetPath(fontPath_, *file);
        return true;
    }

    // Where a glyph lies is checked against its page's picture once that is
    // loaded (blankGlyphsOutsidePages): pages may be larger than scaleW x scaleH.
    bool readChar(const FontRecord& record) {
        // The common line has to come first because the page field is checked against the number
        // of pages it declares.
        if (!requireCommon(record))
            return false;
        BitmapGlyph glyph;
        int64_t id = 0;
        const int lastPage = static_cast<int>(font_.pagePaths.size()) - 1;
        if (!number(record, "id", 0, kLargestCodePoint, Number::kWhole, &id) ||
            !distance(record, "x", 0, &glyph.x) || !distance(record, "y", 0, &glyph.y) ||
            !distance(record, "width", 0, &glyph.width) ||
            !distance(record, "height", 0, &glyph.height) ||
            !distance(record, "xoffset", -kLargestDistance, &glyph.xOffset) ||
            !distance(record, "yoffset", -kLargestDistance, &glyph.yOffset) ||
            !distance(record, "xadvance", -kLargestDistance, &glyph.xAdvance) ||
            !intField(record, "page", 0, lastPage, Number::kWhole, &glyph.page)) {
            return false;
        }
        glyph.id = static_cast<uint32_t>(id);
        // emplace keeps the first glyph and reports the clash, which makes a repeated id an error
        // for the whole font.
        if (!font_.glyphs.emplace(glyph.id, glyph).second)
            return fail("char " + std::to_string(id) + " given twice");
        return true;
    }

    // Needs neither the common line nor the two characters, so kernings may come anywhere and may
    // name glyphs the font lacks.
    bool readKerning(const FontRecord& record) {
        int64_t first = 0;
        int64_t second = 0;
        int amount = 0;
        if (!number(record, "first", 0, kLargestCodePoint, Number::kWhole, &first) ||
            !number(record, "second", 0, kLargestCodePoint, Number::kWhole, &second) ||
            !distance(record, "amount", -kLargestDistance, &amount)) {
            return false;
        }
        const uint64_t key =
            BitmapFontData::kerningKey(static_cast<uint32_t>(first), static_cast<uint32_t>(second));
        // Unlike a repeated char, a repeated pair is accepted and the last amount wins.
        font_.kernings[key] = amount;
        return true;
    }

    // `fieldType` sdf or psdf keeps the distance in alpha, msdf or mtsdf in
    // the colour channels; any other type is drawn as a plain bitmap.
    bool readDistanceField(const FontRecord& record) {
        const std::string* type = record.find("fieldType");
        // Without a type the font keeps the distance field setting it had, and no range is read.
        if (type == nullptr)
            return true;
        if (*type == "sdf" || *type == "psdf") {
            font_.distanceField = DistanceField::kSingleChannel;
        } else if (*type == "msdf" || *type == "mtsdf") {
            font_.distanceField = DistanceField::kMultiChannel;
        } else {
            return true;
        }
        // Set first so that a record without a range keeps it. A range that is given is rounded
        // like other distances and must reach 1, so "4.5" becomes 5 and "0.4" ends the build.
        font_.distanceRange = kUsualDistanceRange;
        if (record.find("distanceRange") != nullptr) {
            int range = 0;
            if (!distance(record, "distanceRange", 1, &range))
                return false;
            font_.distanceRange = static_cast<float>(range);
        }
        return true;
    }

    // Holds the checks that only make sense after the last record, since pages and chars may come
    // in any order after the common line. Page ids count from zero in the message.
    bool finish() {
        if (!haveCommon_)
            return fail("no common line");
        for (size_t page = 0; page < font_.pagePaths.size(); ++page) {
            if (font_.pagePaths[page].empty())
                return fail("missing page " + std::to_string(page));
        }
        if (font_.glyphs.empty())
            return fail("no char lines");
        return true;
    }

    // Always returns false, so a check can store its message and leave in one statement.
    bool fail(const std::string& message) {
        error_ = place_ ? *place_ + ": " + message : message;
        return false;
    }

    const std::string& fontPath_;
    BitmapFontData font_;
    bool haveCommon_ = false;
    const std::string* place_ = nullptr;
    std::string error_;
};

}  // namespace

// The pointer leads into the font's own table, so it must not outlive the font; null means the
// font has no such glyph.
const BitmapGlyph* BitmapFontData::glyph(uint32_t id) const {
    const auto found = glyphs.find(id);
    return found == glyphs.end() ? nullptr : &found->second;
}

// A pair without an entry gives 0, which leaves the spacing unchanged.
int BitmapFontData::kerning(uint32_t first, uint32_t second) const {
    const auto found = kernings.find(kerningKey(first, second));
    return found == kernings.end() ? 0 : found->second;
}

std::optional<BitmapFontData> parseBitmapFont(std::string_view bytes, const std::string& fontPath,
                                              std::string* error) {
    // The readers and the builder write their message without testing the pointer, so they get
    // this local string and the caller may pass null.
    std::string reason;
    const std::optional<std::vector<FontRecord>> records = readRecords(bytes, &reason);
    std::optional<BitmapFontData> font;
    if (records)
        font = FontBuilder(fontPath).build(*records, &reason);
    if (!font && error)
        *error = reason;
    return font;
}

std::optional<BitmapFontData> loadBitmapFont(const AssetRoots& roots, const std::string& fontPath,
                                             std::string* error) {
    std::string reason;
    const std::optional<std::vector<uint8_t>> bytes = roots.readFile(fontPath, &reason);
    std::optional<BitmapFontData> font;
    if (bytes) {
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        font = parseBitmapFont(text, fontPath, &reason);
        // Only parse failures get this prefix; a file that could not be read keeps the reason
        // readFile gave.
        if (!font)
            reason = "bad bitmap font: " + reason;
    }
    if (!font) {
        // Reported even when the caller passes no error pointer, so the failure is not lost.
        reportAssetFailure(fontPath, reason);
        if (error)
            *error = reason;
    }
    return font;
}

// A blanked glyph stays in the font with zero width and height but keeps its advance, so text set
// with it keeps its spacing. Running this again on the same font reports nothing for it, because
// empty glyphs are passed over.
std::vector<BlankedGlyph> blankGlyphsOutsidePages(BitmapFontData& font,
                                                  const std::vector<PagePixels>& pages) {
    std::vector<uint32_t> ids;
    ids.reserve(font.glyphs.size());
    for (const auto& [id, glyph] : font.glyphs)
        ids.push_back(id);
    std::sort(ids.begin(), ids.end());  // the log in code-point order
    std::vector<BlankedGlyph> blanked;
    for (const uint32_t id : ids) {
        BitmapGlyph& glyph = font.glyphs.at(id);
        if (glyph.width == 0 || glyph.height == 0)
            continue;  // a blank has no picture to lie anywhere
        const size_t page = static_cast<size_t>(glyph.page);
        const PagePixels size = page < pages.size() ? pages[page] : PagePixels{};
        // Only the right and bottom edges need testing, since readChar refuses a negative x or y.
        // Ending on the edge is fine: x=250 with width 6 fits a page 256 wide, width 7 does not.
        if (glyph.x + glyph.width <= size.width && glyph.y + glyph.height <= size.height)
            continue;
        blanked.push_back(
            {id, "glyph " + std::to_string(id) +
                     " shows as a blank: its picture (x=" + std::to_string(glyph.x) +
                     " y=" + std::to_string(glyph.y) + " width=" + std::to_string(glyph.width) +
                     " height=" + std::to_string(glyph.height) + ") lies outside page " +
                     std::to_string(glyph.page) + " (" + std::to_string(size.width) + " x " +
                     std::to_string(size.height) + ")"});
        // Done after the message is built, which quotes the original width and height.
        glyph.width = 0;
        glyph.height = 0;
    }
    return blanked;
}

}  // namespace engine
