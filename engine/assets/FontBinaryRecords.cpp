/*
 * Splits a version 3 binary bitmap font into the same kind of tagged text records that the other
 * forms give. The reader walks the blocks in file order, checks each declared size against the
 * bytes left, and turns known block types into records appended to one list; other types are
 * stepped over. Size checks come before field reads, because the field reader itself does no
 * bounds checks. The first bad block ends the read with nothing, and `error` must point to a
 * string.
 */
#include <cstdint>

#include "engine/assets/FontRecords.h"

namespace engine {
namespace {

// The binary form, version 3: "BMF", the version byte, then blocks of a
// type byte, a little-endian 32-bit size and that many bytes.
constexpr uint8_t kVersion = 3;
constexpr uint8_t kCommonBlock = 2;
constexpr uint8_t kPagesBlock = 3;
constexpr uint8_t kCharsBlock = 4;
constexpr uint8_t kKerningBlock = 5;
// The common block's full length, though only its first ten bytes are used; a longer block is
// accepted.
constexpr size_t kCommonBytes = 15;
constexpr size_t kCharBytes = 20;
constexpr size_t kKerningBytes = 10;

// Little-endian fields of a block.
class BlockReader {
public:
    explicit BlockReader(std::string_view bytes) : bytes_(bytes) {}

    // Goes from the highest byte down, so 2C 01 gives 0x012C, which is 300. The cast to uint8_t
    // keeps bytes of 0x80 and up from being sign-extended. `size` is at most 4, and the caller
    // must have checked that offset + size lies within the block.
    uint32_t unsignedAt(size_t offset, int size) const {
        uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | static_cast<uint8_t>(bytes_[offset + static_cast<size_t>(i)]);
        return value;
    }
    // Reinterprets the 16 bits as two's complement: FE FF reads as 65534 and becomes -2.
    int32_t signed16At(size_t offset) const {
        return static_cast<int16_t>(static_cast<uint16_t>(unsignedAt(offset, 2)));
    }

private:
    std::string_view bytes_;
};

std::string text(uint32_t number) {
    return std::to_string(number);
}

std::string text(int32_t number) {
    return std::to_string(number);
}

class BinaryFontReader {
public:
    explicit BinaryFontReader(std::string_view bytes) : bytes_(bytes) {}

    // Meant for one call per reader, since the collected records are moved out at the end. The
    // letters "BMF" are not checked here; only the version byte after them is.
    std::optional<std::vector<FontRecord>> read(std::string* error) {
        if (bytes_.size() < 4)
            return fail(error, "binary font cut short in its header");
        const auto version = static_cast<uint8_t>(bytes_[3]);
        if (version != kVersion) {
            return fail(error, "binary font version " + std::to_string(version) +
                                   " is not read (only version 3)");
        }
        size_t position = 4;
        int blockNumber = 0;
        while (position < bytes_.size()) {
            ++blockNumber;
            // Five bytes are the type byte and the 32-bit size; fewer than that cannot start a
            // block.
            if (bytes_.size() - position < 5) {
                return fail(error,
                            "binary font block " + std::to_string(blockNumber) + " cut short");
            }
            const BlockReader header(bytes_.substr(position));
            const auto type = static_cast<uint8_t>(header.unsignedAt(0, 1));
            const uint32_t size = header.unsignedAt(1, 4);
            position += 5;
            // Compared with what is left rather than as position + size, so a huge size cannot
            // wrap around. With 21 bytes left, a size of 22 fails and 21 makes this the last
            // block.
            if (size > bytes_.size() - position) {
                return fail(error, "binary font block " + std::to_string(blockNumber) + " holds " +
                                       std::to_string(size) + " bytes, " +
                                       std::to_string(bytes_.size() - position) + " are left");
            }
            std::string reason;
            if (!readBlock(type, bytes_.substr(position, size), &reason)) {
                return fail(error,
                            "binary font block " + std::to_string(blockNumber) + ": " + reason);
            }
            position += size;
        }
        return std::move(records_);
    }

private:
    bool readBlock(uint8_t type, std::string_view block, std::string* error) {
        const BlockReader in(block);
        switch (type) {
            case kCommonBlock:
                if (block.size() < kCommonBytes) {
                    *error = "the common block is " + std::to_string(block.size()) + " bytes";
                    return false;
                }
                add("common", "common block",
                    {{"lineHeight", text(in.unsignedAt(0, 2))},
                     {"base", text(in.unsignedAt(2, 2))},
                     {"scaleW", text(in.unsignedAt(4, 2))},
                     {"scaleH", text(in.unsignedAt(6, 2))},
                     {"pages", text(in.unsignedAt(8, 2))}});
                return true;
            case kPagesBlock:
                return readPages(block, error);
            case kCharsBlock:
                // The loop below reads whole 20-byte entries, so an uneven block is refused first.
                // A block of 60 bytes gives entries 1 to 3, and an empty one gives no records and
                // no error.
                if (!evenlySplit(block, kCharBytes, "chars", error))
                    return false;
                for (size_t at = 0, entry = 1; at < block.size(); at += kCharBytes, ++entry) {
                    add("char", "chars block, entry " + std::to_string(entry),
                        {{"id", text(in.unsignedAt(at, 4))},
                         {"x", text(in.unsignedAt(at + 4, 2))},
                         {"y", text(in.unsignedAt(at + 6, 2))},
                         {"width", text(in.unsignedAt(at + 8, 2))},
                         {"height", text(in.unsignedAt(at + 10, 2))},
                         {"xoffset", text(in.signed16At(at + 12))},
                         {"yoffset", text(in.signed16At(at + 14))},
                         {"xadvance", text(in.signed16At(at + 16))},
                         {"page", text(in.unsignedAt(at + 18, 1))}});
                }
                return true;
            case kKerningBlock:
                if (!evenlySplit(block, kKerningBytes, "kerning", error))
                    return false;
                for (size_t at = 0, entry = 1; at < block.size(); at += kKerningBytes, ++entry) {
                    add("kerning", "kerning block, entry " + std::to_string(entry),
                        {{"first", text(in.unsignedAt(at, 4))},
                         {"second", text(in.unsignedAt(at + 4, 4))},
                         {"amount", text(in.signed16At(at + 8))}});
                }
                return true;
            default:
                return true;  // info, and blocks of later tools, carry nothing we use
        }
    }

    // Page file names, each ended by a NUL, in page order.
    bool readPages(std::string_view block, std::string* error) {
        // Ids are not stored in the block; they are counted from 0. The names "a.png" and "b.png"
        // become pages 0 and 1, and an empty name still takes an id.
        uint32_t id = 0;
        size_t start = 0;
        while (start < block.size()) {
            const size_t end = block.find('\0', start);
            if (end == std::string_view::npos) {
                *error = "page name " + std::to_string(id) + " is not ended";
                return false;
            }
            add("page", "pages block, page " + std::to_string(id),
                {{"id", text(id)}, {"file", std::string(block.substr(start, end - start))}});
            ++id;
            start = end + 1;
        }
        return true;
    }

    static bool evenlySplit(std::string_view block, size_t entryBytes, const char* name,
                            std::string* error) {
        if (block.size() % entryBytes == 0)
            return true;
        *error = "the " + std::string(name) + " block is " + std::to_string(block.size()) +
                 " bytes, not a multiple of " + std::to_string(entryBytes);
        return false;
    }

    void add(const char* tag, std::string place,
             std::vector<std::pair<std::string, std::string>> fields) {
        records_.push_back({tag, std::move(fields), std::move(place)});
    }

    static std::nullopt_t fail(std::string* error, std::string reason) {
        *error = std::move(reason);
        return std::nullopt;
    }

    std::string_view bytes_;
    std::vector<FontRecord> records_;
};

}  // namespace

std::optional<std::vector<FontRecord>> readBinaryFontRecords(std::string_view bytes,
                                                             std::string* error) {
    return BinaryFontReader(bytes).read(error);
}

}  // namespace engine
