#include "engine/assets/BitmapFontData.h"

#include <charconv>
#include <utility>

#include "engine/assets/AssetFailure.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/PngCodec.h"

namespace engine {
namespace {

constexpr int kMaximumPages = 256;
constexpr int64_t kLargestCodePoint = 0x10FFFF;
// Offsets, advances and kerning amounts are pixel distances on a page.
constexpr int kLargestDistance = kMaximumPictureSide;

bool isSpace(char character) {
    return character == ' ' || character == '\t' || character == '\r';
}

// One line of the file: its tag and its key=value fields, quotes removed.
struct FontLine {
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> fields;

    const std::string_view* find(std::string_view key) const {
        for (const auto& [name, value] : fields) {
            if (name == key)
                return &value;
        }
        return nullptr;
    }
};

class FontParser {
public:
    FontParser(std::string_view text, const std::string& fontPath)
        : text_(text), fontPath_(fontPath) {}

    std::optional<BitmapFontData> parse(std::string* error) {
        const bool parsed = parseLines() && finish();
        if (!parsed) {
            if (error)
                *error = error_;
            return std::nullopt;
        }
        return std::move(font_);
    }

private:
    bool parseLines() {
        if (text_.substr(0, 3) == "\xef\xbb\xbf")
            text_.remove_prefix(3);  // UTF-8 mark
        if (text_.substr(0, 3) == "BMF")
            return fail("binary .fnt files are not supported");
        if (text_.find('\0') != std::string_view::npos)
            return fail("the file holds NUL bytes");
        const size_t firstCharacter = text_.find_first_not_of(" \t\r\n");
        if (firstCharacter != std::string_view::npos && text_[firstCharacter] == '<') {
            return fail("XML .fnt files are not supported");
        }
        size_t start = 0;
        while (start < text_.size()) {
            const size_t newline = text_.find('\n', start);
            const size_t end = newline == std::string_view::npos ? text_.size() : newline;
            ++lineNumber_;
            if (!parseLine(text_.substr(start, end - start)))
                return false;
            start = end + 1;
        }
        return true;
    }

    bool parseLine(std::string_view text) {
        FontLine line;
        if (!splitLine(text, &line))
            return false;
        if (line.tag.empty())
            return true;
        if (line.tag == "common")
            return readCommon(line);
        if (line.tag == "page")
            return readPage(line);
        if (line.tag == "char")
            return readChar(line);
        if (line.tag == "kerning")
            return readKerning(line);
        return true;  // info, chars, kernings and unknown lines carry nothing we use
    }

    bool splitLine(std::string_view text, FontLine* line) {
        size_t position = 0;
        const auto skipSpace = [&] {
            while (position < text.size() && isSpace(text[position]))
                ++position;
        };
        const auto wordEnd = [&](size_t from) {
            while (from < text.size() && !isSpace(text[from]) && text[from] != '=')
                ++from;
            return from;
        };
        skipSpace();
        size_t end = wordEnd(position);
        line->tag = text.substr(position, end - position);
        position = end;
        if (position < text.size() && text[position] == '=')
            return fail("line without a tag");
        while (true) {
            skipSpace();
            if (position >= text.size())
                return true;
            end = wordEnd(position);
            const std::string_view key = text.substr(position, end - position);
            if (key.empty() || end >= text.size() || text[end] != '=') {
                return fail("expected key=value, found \"" +
                            std::string(text.substr(position, wordEnd(end + 1) - position)) + "\"");
            }
            position = end + 1;
            std::string_view value;
            if (position < text.size() && text[position] == '"') {
                const size_t close = text.find('"', position + 1);
                if (close == std::string_view::npos) {
                    return fail("unterminated quote in " + std::string(key));
                }
                value = text.substr(position + 1, close - position - 1);
                position = close + 1;
            } else {
                const size_t valueStart = position;
                while (position < text.size() && !isSpace(text[position]))
                    ++position;
                value = text.substr(valueStart, position - valueStart);
            }
            line->fields.emplace_back(key, value);
        }
    }

    // The integer field `key`, which must lie in [minimum, maximum].
    bool number(const FontLine& line, std::string_view key, int64_t minimum, int64_t maximum,
                int64_t* result) {
        const std::string_view* value = line.find(key);
        if (value == nullptr)
            return fail(std::string(line.tag) + " without " + std::string(key));
        int64_t parsed = 0;
        const char* end = value->data() + value->size();
        const auto [stop, failure] = std::from_chars(value->data(), end, parsed);
        if (value->empty() || failure != std::errc() || stop != end) {
            return fail(std::string(key) + " is not a number: \"" + std::string(*value) + "\"");
        }
        if (parsed < minimum || parsed > maximum) {
            return fail(std::string(key) + "=" + std::to_string(parsed) + " is out of range [" +
                        std::to_string(minimum) + ", " + std::to_string(maximum) + "]");
        }
        *result = parsed;
        return true;
    }

    bool intField(const FontLine& line, std::string_view key, int64_t minimum, int64_t maximum,
                  int* result) {
        int64_t parsed = 0;
        if (!number(line, key, minimum, maximum, &parsed))
            return false;
        *result = static_cast<int>(parsed);
        return true;
    }

    bool readCommon(const FontLine& line) {
        if (haveCommon_)
            return fail("a second common line");
        int pages = 0;
        if (!intField(line, "lineHeight", 1, kLargestDistance, &font_.lineHeight) ||
            !intField(line, "base", 0, kLargestDistance, &font_.base) ||
            !intField(line, "scaleW", 1, kMaximumPictureSide, &font_.pageWidth) ||
            !intField(line, "scaleH", 1, kMaximumPictureSide, &font_.pageHeight) ||
            !intField(line, "pages", 1, kMaximumPages, &pages)) {
            return false;
        }
        font_.pagePaths.assign(static_cast<size_t>(pages), std::string());
        haveCommon_ = true;
        return true;
    }

    bool requireCommon(const FontLine& line) {
        if (haveCommon_)
            return true;
        return fail(std::string(line.tag) + " line before the common line");
    }

    bool readPage(const FontLine& line) {
        if (!requireCommon(line))
            return false;
        int id = 0;
        const int lastPage = static_cast<int>(font_.pagePaths.size()) - 1;
        if (!intField(line, "id", 0, lastPage, &id))
            return false;
        const std::string_view* file = line.find("file");
        if (file == nullptr || file->empty())
            return fail("page without a file");
        std::string& path = font_.pagePaths[static_cast<size_t>(id)];
        if (!path.empty())
            return fail("page " + std::to_string(id) + " given twice");
        path = siblingAssetPath(fontPath_, std::string(*file));
        return true;
    }

    bool readChar(const FontLine& line) {
        if (!requireCommon(line))
            return false;
        BitmapGlyph glyph;
        int64_t id = 0;
        const int lastPage = static_cast<int>(font_.pagePaths.size()) - 1;
        if (!number(line, "id", 0, kLargestCodePoint, &id) ||
            !intField(line, "x", 0, font_.pageWidth, &glyph.x) ||
            !intField(line, "y", 0, font_.pageHeight, &glyph.y) ||
            !intField(line, "width", 0, font_.pageWidth - glyph.x, &glyph.width) ||
            !intField(line, "height", 0, font_.pageHeight - glyph.y, &glyph.height) ||
            !intField(line, "xoffset", -kLargestDistance, kLargestDistance, &glyph.xOffset) ||
            !intField(line, "yoffset", -kLargestDistance, kLargestDistance, &glyph.yOffset) ||
            !intField(line, "xadvance", -kLargestDistance, kLargestDistance, &glyph.xAdvance) ||
            !intField(line, "page", 0, lastPage, &glyph.page)) {
            return false;
        }
        glyph.id = static_cast<uint32_t>(id);
        if (!font_.glyphs.emplace(glyph.id, glyph).second) {
            return fail("char " + std::to_string(id) + " given twice");
        }
        return true;
    }

    bool readKerning(const FontLine& line) {
        int64_t first = 0;
        int64_t second = 0;
        int amount = 0;
        if (!number(line, "first", 0, kLargestCodePoint, &first) ||
            !number(line, "second", 0, kLargestCodePoint, &second) ||
            !intField(line, "amount", -kLargestDistance, kLargestDistance, &amount)) {
            return false;
        }
        const uint64_t key =
            BitmapFontData::kerningKey(static_cast<uint32_t>(first), static_cast<uint32_t>(second));
        font_.kernings[key] = amount;
        return true;
    }

    bool finish() {
        lineNumber_ = 0;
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

    bool fail(const std::string& message) {
        error_ = lineNumber_ > 0 ? "line " + std::to_string(lineNumber_) + ": " + message : message;
        return false;
    }

    std::string_view text_;
    const std::string& fontPath_;
    BitmapFontData font_;
    bool haveCommon_ = false;
    int lineNumber_ = 0;
    std::string error_;
};

}  // namespace

const BitmapGlyph* BitmapFontData::glyph(uint32_t id) const {
    const auto found = glyphs.find(id);
    return found == glyphs.end() ? nullptr : &found->second;
}

int BitmapFontData::kerning(uint32_t first, uint32_t second) const {
    const auto found = kernings.find(kerningKey(first, second));
    return found == kernings.end() ? 0 : found->second;
}

std::optional<BitmapFontData> parseBitmapFont(std::string_view text, const std::string& fontPath,
                                              std::string* error) {
    return FontParser(text, fontPath).parse(error);
}

std::optional<BitmapFontData> loadBitmapFont(const AssetRoots& roots, const std::string& fontPath,
                                             std::string* error) {
    std::string reason;
    const std::optional<std::vector<uint8_t>> bytes = roots.readFile(fontPath, &reason);
    std::optional<BitmapFontData> font;
    if (bytes) {
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        font = parseBitmapFont(text, fontPath, &reason);
        if (!font)
            reason = "bad bitmap font: " + reason;
    }
    if (!font) {
        reportAssetFailure(fontPath, reason);
        if (error)
            *error = reason;
    }
    return font;
}

}  // namespace engine
