/*
 * Reads PNG sizes and chunk layouts, decodes PNG bytes to 8-bit RGBA, encodes such pixels again
 * and writes them to disk. The reading functions all start with the same hand-made header check,
 * and decoding then goes on to libpng with memory buffers in place of files. An error inside
 * libpng jumps back to the guarded function, which returns false; the buffers and the message live
 * in a job record owned by its caller, so they survive the jump. Files are written under a
 * temporary name and renamed once complete.
 */
#include "engine/assets/PngCodec.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, then the IHDR chunk: length, type, 13 bytes of data, CRC.
constexpr size_t kHeaderBytes = 8 + 4 + 4 + 13 + 4;
// PNG limits chunk lengths and picture sides to 2^31 - 1.
constexpr uint32_t kLargestPngNumber = 0x7fffffffu;

// Each byte is widened before its shift, so a first byte of 0x80 or more does not reach the sign
// bit of an int. The bytes 00 00 01 00 give 256.
uint32_t readBigEndian(const uint8_t* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
           uint32_t{bytes[3]};
}

// Callers that do not want the reason pass null.
void setError(std::string* error, std::string message) {
    if (error)
        *error = std::move(message);
}

// Bit depth is judged together with the colour type: 16 is accepted for grey but refused for a
// palette.
bool isAllowedBitDepth(int colourType, int bitDepth) {
    switch (colourType) {
        case 0:  // grey
            return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 ||
                   bitDepth == 16;
        case 3:  // palette
            return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
        case 2:  // RGB
        case 4:  // grey + alpha
        case 6:  // RGBA
            return bitDepth == 8 || bitDepth == 16;
        default:
            return false;
    }
}

struct PngHeader {
    uint32_t width = 0;
    uint32_t height = 0;
};

// Checks the signature and the IHDR chunk by hand, so that a header is judged
// before libpng (or anything else) allocates for it.
bool readHeader(const uint8_t* data, size_t size, PngHeader* header, std::string* error) {
    // Null and length are tested first, so the comparison reads eight bytes that exist.
    if (data == nullptr || size < sizeof kSignature ||
        std::memcmp(data, kSignature, sizeof kSignature) != 0) {
        setError(error, "not a PNG file (bad signature)");
        return false;
    }
    // From here on 33 bytes are known to be present, which covers all the fixed offsets read
    // below, the checksum included.
    if (size < kHeaderBytes) {
        setError(error, "truncated PNG: the file ends inside the IHDR header");
        return false;
    }
    const uint8_t* chunk = data + sizeof kSignature;
    if (readBigEndian(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) {
        setError(error, "corrupt PNG: the first chunk is not a 13-byte IHDR");
        return false;
    }
    const uint8_t* fields = chunk + 8;
    const uint32_t storedCrc = readBigEndian(fields + 13);
    // The checksum covers the chunk's type and data, 17 bytes here, but not its length field.
    const uLong computedCrc = crc32(crc32(0L, Z_NULL, 0), chunk + 4, 4 + 13);
    if (storedCrc != static_cast<uint32_t>(computedCrc)) {
        setError(error, "corrupt PNG: IHDR checksum mismatch");
        return false;
    }
    header->width = readBigEndian(fields);
    header->height = readBigEndian(fields + 4);
    // The upper bound also lets `readPngSize()` cast both sides to int without loss.
    if (header->width == 0 || header->height == 0 || header->width > kLargestPngNumber ||
        header->height > kLargestPngNumber) {
        setError(error, "corrupt PNG: picture size " + std::to_string(header->width) + " x " +
                            std::to_string(header->height) + " in IHDR");
        return false;
    }
    const int bitDepth = fields[8];
    const int colourType = fields[9];
    if (!isAllowedBitDepth(colourType, bitDepth)) {
        setError(error, "corrupt PNG: colour type " + std::to_string(colourType) +
                            " with bit depth " + std::to_string(bitDepth));
        return false;
    }
    if (fields[10] != 0 || fields[11] != 0 || fields[12] > 1) {
        setError(error, "corrupt PNG: unknown compression, filter or interlace method");
        return false;
    }
    return true;
}

// libpng reports errors through this record; the handler copies the message
// and jumps back to the setjmp in the guarded function.
struct ErrorRecord {
    // A fixed array, so recording an error allocates nothing; longer messages are cut to 255
    // characters.
    char message[256] = {};
};

[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
    auto* record = static_cast<ErrorRecord*>(png_get_error_ptr(png));
    std::snprintf(record->message, sizeof record->message, "%s", message ? message : "error");
    png_longjmp(png, 1);
}

// Warnings are dropped, so a file that causes nothing worse still decodes.
void onPngWarning(png_structp, png_const_charp) {}

struct ReadSource {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
};

void readFromMemory(png_structp png, png_bytep destination, png_size_t length) {
    auto* source = static_cast<ReadSource*>(png_get_io_ptr(png));
    // `position` does not pass `size`, so the subtraction cannot wrap, whereas adding `length` to
    // `position` could. `png_error` does not return, so the copy below is reached with enough
    // bytes left.
    if (source->size - source->position < length)
        png_error(png, "truncated data");
    std::memcpy(destination, source->data + source->position, length);
    source->position += length;
}

// Everything the decoder owns lives here, outside the frame that calls
// setjmp, so a jump out of libpng skips no destructor and loses no state.
struct DecodeJob {
    ReadSource source;
    ErrorRecord errors;
    Image image;
    std::vector<png_bytep> rows;
};

// Sizes the pixel buffer and points one row at each line of it. A 3 x 2 picture has a stride of 12
// and 24 bytes, with rows starting at 0 and 12. The pointers go stale if `pixels` is resized
// afterwards.
void allocateRows(DecodeJob& job, int width, int height) {
    const size_t stride = static_cast<size_t>(width) * 4;
    job.image.width = width;
    job.image.height = height;
    job.image.pixels.assign(stride * static_cast<size_t>(height), 0);
    job.rows.resize(static_cast<size_t>(height));
    for (size_t row = 0; row < job.rows.size(); ++row) {
        job.rows[row] = job.image.pixels.data() + row * stride;
    }
}

// Only trivial locals here: libpng may longjmp back into this frame.
bool decodeGuarded(png_structp png, png_infop info, DecodeJob& job) {
    // The first pass returns 0 and goes on; an error in any libpng call below comes back here with
    // 1.
    if (setjmp(png_jmpbuf(png)))
        return false;

    png_set_read_fn(png, &job.source, readFromMemory);
    png_set_user_limits(png, kMaximumPictureSide, kMaximumPictureSide);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (width == 0 || height == 0 || width > kMaximumPictureSide || height > kMaximumPictureSide) {
        png_error(png, "picture size out of range");
    }
    const int colourType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);

    // The conversions from here on bring each colour type and depth to four 8-bit channels. They
    // must be requested before `png_read_update_info`, which works out the resulting row size.
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    // Scales 16-bit samples to 8 bits rather than cutting off the low byte.
    if (bitDepth == 16)
        png_set_scale_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    // Pictures without alpha (and without tRNS) become opaque RGBA.
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    // Interlaced files fill the same rows in several passes, which `png_read_image` runs.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    // libpng writes this many bytes into each row, while `allocateRows()` provides width * 4; a
    // larger row would run past the buffer.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
        png_error(png, "unexpected row layout after conversion to RGBA");
    }
    allocateRows(job, static_cast<int>(width), static_cast<int>(height));
    png_read_image(png, job.rows.data());
    // Reads on to the end chunk, so a file cut off after its pixels still fails.
    png_read_end(png, nullptr);
    return true;
}

// `image` and `rows` borrow the caller's pixels, which must stay unchanged until encoding ends;
// `bytes` collects the output.
struct EncodeJob {
    ErrorRecord errors;
    const Image* image = nullptr;
    std::vector<png_const_bytep> rows;
    std::vector<uint8_t> bytes;
};

// libpng hands over the file in consecutive pieces, so appending them keeps their order.
void writeToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* job = static_cast<EncodeJob*>(png_get_io_ptr(png));
    job->bytes.insert(job->bytes.end(), data, data + length);
}

// Does nothing because the bytes are already in memory. It is still passed, since libpng replaces
// a null flush function with one that expects a stdio file.
void flushMemory(png_structp) {}

bool encodeGuarded(png_structp png, png_infop info, EncodeJob& job) {
    if (setjmp(png_jmpbuf(png)))
        return false;

    png_set_write_fn(png, &job, writeToMemory, flushMemory);
    png_set_IHDR(png, info, static_cast<png_uint_32>(job.image->width),
                 static_cast<png_uint_32>(job.image->height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The cast drops const for libpng's signature; writing reads the rows without changing them.
    png_write_rows(png, const_cast<png_bytepp>(job.rows.data()),
                   static_cast<png_uint_32>(job.rows.size()));
    png_write_end(png, nullptr);
    return true;
}

// `write` may accept less than it was offered. If 4 of 10 bytes go out, the next turn offers the
// remaining 6 from offset 4.
bool writeAll(int descriptor, const std::vector<uint8_t>& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        // A signal interrupted the call before anything was written, so the same bytes are offered
        // again.
        if (result < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, otherwise the loop could spin without progress.
        if (result <= 0)
            return false;
        written += static_cast<size_t>(result);
    }
    return true;
}

}  // namespace

// Looks no further than the header, so a picture above `kMaximumPictureSide` still reports its
// size. On failure `width` and `height` are left untouched.
bool readPngSize(const uint8_t* data, size_t size, int* width, int* height, std::string* error) {
    PngHeader header;
    if (!readHeader(data, size, &header, error))
        return false;
    if (width)
        *width = static_cast<int>(header.width);
    if (height)
        *height = static_cast<int>(header.height);
    return true;
}

// Walks the chunks up to the end chunk without inflating any pixels. A wrong chunk checksum after
// the header does not fail the call but is reported through `checksumsMatch`. The outputs are set
// before the walk, so they may hold values even when the result is false.
bool readPngLayout(const uint8_t* data, size_t size, int* width, int* height, std::string* error,
                   bool* checksumsMatch) {
    int wide = 0;
    int high = 0;
    if (!readPngSize(data, size, &wide, &high, error))
        return false;
    if (wide > kMaximumPictureSide || high > kMaximumPictureSide) {
        setError(error, "picture " + std::to_string(wide) + " x " + std::to_string(high) +
                            " is larger than " + std::to_string(kMaximumPictureSide) +
                            " pixels a side");
        return false;
    }
    if (width)
        *width = wide;
    if (height)
        *height = high;
    if (checksumsMatch)
        *checksumsMatch = true;
    bool imageData = false;
    size_t position = sizeof kSignature;
    // `position` stays within `size`, so the subtraction cannot wrap; eight bytes are a chunk's
    // length and type. The walk starts at IHDR again, as an ordinary chunk.
    while (size - position >= 8) {
        const uint32_t length = readBigEndian(data + position);
        const uint8_t* type = data + position + 4;
        // The data and its 4-byte checksum must both fit. For a 33-byte file holding just IHDR, 33
        // - 8 - 8 leaves 17, exactly 13 + 4.
        if (length > kLargestPngNumber || size - position - 8 < size_t{length} + 4) {
            setError(error, "truncated PNG: the file ends inside a chunk");
            return false;
        }
        // After the first mismatch the answer is settled, and later chunks are no longer summed.
        if (checksumsMatch && *checksumsMatch) {
            const uLong computed = crc32(crc32(0L, Z_NULL, 0), type, 4 + length);
            *checksumsMatch = readBigEndian(type + 4 + length) == static_cast<uint32_t>(computed);
        }
        if (std::memcmp(type, "IDAT", 4) == 0)
            imageData = true;
        // The walk ends here, so bytes after the end chunk are ignored.
        if (std::memcmp(type, "IEND", 4) == 0) {
            if (!imageData) {
                setError(error, "corrupt PNG: no image data before the end");
                return false;
            }
            return true;
        }
        // Skips length, type, data and checksum: IHDR takes 25 bytes, moving from 8 to 33.
        position += 8 + size_t{length} + 4;
    }
    setError(error, "truncated PNG: the file ends before its end chunk");
    return false;
}

std::optional<Image> decodePng(const uint8_t* data, size_t size, std::string* error) {
    PngHeader header;
    if (!readHeader(data, size, &header, error))
        return std::nullopt;
    // Refused before libpng is set up, which also lets the message name the size.
    if (header.width > static_cast<uint32_t>(kMaximumPictureSide) ||
        header.height > static_cast<uint32_t>(kMaximumPictureSide)) {
        setError(error, "picture " + std::to_string(header.width) + " x " +
                            std::to_string(header.height) + " is larger than " +
                            std::to_string(kMaximumPictureSide) + " pixels a side");
        return std::nullopt;
    }

    DecodeJob job;
    job.source = {data, size, 0};
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &job.errors, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        // Accepts null for whichever of the two was not created.
        png_destroy_read_struct(&png, &info, nullptr);
        setError(error, "out of memory for the PNG decoder");
        return std::nullopt;
    }
    const bool decoded = decodeGuarded(png, info, job);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) {
        // The message is in `job`, so it is still readable after libpng's structures are gone.
        setError(error, std::string("corrupt PNG: ") + job.errors.message);
        return std::nullopt;
    }
    // A member of a local is not moved implicitly; without the move the pixels would be copied.
    return std::move(job.image);
}

std::vector<uint8_t> encodePng(const Image& image) {
    // The byte count must match exactly, because the row pointers below are computed from the
    // sides alone: 3 x 2 needs 24 bytes. An empty result is how failure is reported.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        return {};
    }
    EncodeJob job;
    job.image = &image;
    const size_t stride = static_cast<size_t>(image.width) * 4;
    job.rows.resize(static_cast<size_t>(image.height));
    for (size_t row = 0; row < job.rows.size(); ++row) {
        job.rows[row] = image.pixels.data() + row * stride;
    }
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &job.errors, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    const bool encoded = encodeGuarded(png, info, job);
    png_destroy_write_struct(&png, &info);
    if (!encoded)
        return {};
    return std::move(job.bytes);
}

bool writePngFile(const Image& image, const std::string& path, std::string* error) {
    const std::vector<uint8_t> bytes = encodePng(image);
    if (bytes.empty()) {
        setError(error, "cannot encode a " + std::to_string(image.width) + " x " +
                            std::to_string(image.height) + " picture with " +
                            std::to_string(image.pixels.size()) + " bytes of pixels");
        return false;
    }
    // The temporary file sits beside the target so the rename stays on one
    // file system and replaces the target in one step.
    std::string temporaryPath = path + ".XXXXXX";
    // `mkstemp` replaces the X characters in place, so `temporaryPath` afterwards names the file
    // it created.
    const int descriptor = ::mkstemp(temporaryPath.data());
    if (descriptor < 0) {
        setError(error,
                 "cannot create a temporary file beside " + path + ": " + std::strerror(errno));
        return false;
    }
    // The data is flushed to disk before the rename, so the target's name does not come to stand
    // for unwritten contents after a crash. A failed write skips the flush and keeps its own
    // errno.
    bool written = writeAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    int writeErrno = errno;
    // Closing can report a late write error, but it does not replace the reason of an earlier
    // failure.
    if (::close(descriptor) != 0 && written) {
        written = false;
        writeErrno = errno;
    }
    if (!written) {
        ::unlink(temporaryPath.c_str());
        setError(error, "cannot write " + temporaryPath + ": " + std::strerror(writeErrno));
        return false;
    }
    // mkstemp creates the file readable by its owner only; a picture is an
    // ordinary file.
    ::chmod(temporaryPath.c_str(), 0644);
    if (::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        // Saved before `unlink`, which may overwrite it.
        const int renameErrno = errno;
        ::unlink(temporaryPath.c_str());
        setError(error, "cannot rename " + temporaryPath + " to " + path + ": " +
                            std::strerror(renameErrno));
        return false;
    }
    return true;
}

}  // namespace engine
