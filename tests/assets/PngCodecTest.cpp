/*
 * Checks the engine's PNG decoder, size reader and writer against files from independent sources.
 * writeWithLibpng turns a PngRecipe into a file through libpng itself, which covers colour types
 * and interlacing, while chunk, ihdr, idat and pngOf assemble files byte by byte, so a test can
 * lie in a header or spoil a checksum. The tests hand the bytes to the engine and compare pixels,
 * sizes or a fragment of the error text. The last ones write real files into a temporary folder
 * and look at what is left there.
 */
#include "engine/assets/PngCodec.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/assets/AssetTestSupport.h"

namespace {

using assets_test::patternImage;
using assets_test::patternPng;

// ---- PNGs written by libpng directly, in every colour type -------------

struct PngRecipe {
    const char* name;
    int width;
    int height;
    int colourType;
    int bitDepth;
    std::vector<std::vector<uint8_t>> rows;  // packed as the PNG stores them
    std::vector<png_color> palette;
    // May be shorter than the palette. Entries past its end are opaque, so {255, 128} over three
    // colours gives the alphas 255, 128 and 255.
    std::vector<uint8_t> paletteAlpha;  // tRNS for palette pictures
    // The marker is -1 because 0 is a grey that a picture can really use, namely black.
    int transparentGrey;                // tRNS for grey pictures, -1 for none
    // One R, G, B, A group per pixel, row after row. Left empty where a test compares with another
    // picture instead.
    std::vector<uint8_t> expectedRgba;
};

// libpng calls this for each piece of output in file order, so appending is enough. The target
// vector is the pointer that was given to png_set_write_fn.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

// Returns the finished file, or an empty vector plus a test failure when libpng reports an error.
// The rows are written exactly as the recipe packs them, so 16-bit samples must stand there with
// the high byte first.
std::vector<uint8_t> writeWithLibpng(const PngRecipe& recipe, bool interlaced = false) {
    std::vector<uint8_t> bytes;
    // With no handlers given, libpng's default error handler ends by jumping to the setjmp below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng takes non-const row pointers even for writing, hence the cast. It keeps the pointers
    // and not the bytes, so this vector and the recipe's rows must stay alive until png_write_png
    // returns.
    std::vector<png_bytep> rows;
    for (const auto& row : recipe.rows)
        rows.push_back(const_cast<png_bytep>(row.data()));
    // Gives 0 when first reached and another value when libpng jumps back after an error. The
    // vectors are made above this point because jumping past the destructor of a C++ object is
    // undefined behaviour.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the test picture " << recipe.name;
        return {};
    }
    png_set_write_fn(png, &bytes, appendBytes, nullptr);
    // The header has to come first, since libpng checks the palette and transparency calls below
    // against its colour type and bit depth.
    png_set_IHDR(png, info, recipe.width, recipe.height, recipe.bitDepth, recipe.colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!recipe.palette.empty()) {
        png_set_PLTE(png, info, recipe.palette.data(), static_cast<int>(recipe.palette.size()));
    }
    if (!recipe.paletteAlpha.empty()) {
        png_set_tRNS(png, info, recipe.paletteAlpha.data(),
                     static_cast<int>(recipe.paletteAlpha.size()), nullptr);
    }
    png_color_16 grey{};
    if (recipe.transparentGrey >= 0) {
        grey.gray = static_cast<png_uint_16>(recipe.transparentGrey);
        png_set_tRNS(png, info, nullptr, 0, &grey);
    }
    png_set_rows(png, info, rows.data());
    // Writes the header chunks, the rows, with Adam7 passes if asked for, and the end chunk in one
    // call. The identity transform leaves the packed samples alone.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// Low-depth grey is stretched to the full range: 0x3F in the 4-bit picture holds the samples 3 and
// 15, which become 3 * 17 = 51 and 255. Palette indexes are looked up instead: 0b00'01'0000 holds
// the indexes 0 and 1 in its top four bits, and the rest is padding. The 16-bit samples repeat one
// byte, as in 0x8080, so that dropping the low byte and dividing by 257 both give 128. Pictures
// without any transparency get alpha 255.
std::vector<PngRecipe> colourTypeRecipes() {
    return {
        {"palette 8-bit with tRNS",
         2,
         2,
         PNG_COLOR_TYPE_PALETTE,
         8,
         {{0, 1}, {2, 0}},
         {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
         {255, 128},
         -1,
         {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 255, 0, 0, 255}},
        {"palette 2-bit",
         2,
         2,
         PNG_COLOR_TYPE_PALETTE,
         2,
         {{0b00'01'0000}, {0b10'11'0000}},
         {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}},
         {},
         -1,
         {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 100, 110, 120, 255}},
        {"grey 1-bit",
         2,
         2,
         PNG_COLOR_TYPE_GRAY,
         1,
         {{0b1000'0000}, {0b1100'0000}},
         {},
         {},
         -1,
         {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
        {"grey 4-bit",
         2,
         2,
         PNG_COLOR_TYPE_GRAY,
         4,
         {{0x3F}, {0x0A}},
         {},
         {},
         -1,
         {51, 51, 51, 255, 255, 255, 255, 255, 0, 0, 0, 255, 170, 170, 170, 255}},
        {"grey 8-bit with a transparent grey",
         2,
         2,
         PNG_COLOR_TYPE_GRAY,
         8,
         {{7, 8}, {9, 7}},
         {},
         {},
         7,
         {7, 7, 7, 0, 8, 8, 8, 255, 9, 9, 9, 255, 7, 7, 7, 0}},
        {"grey + alpha 8-bit",
         2,
         2,
         PNG_COLOR_TYPE_GRAY_ALPHA,
         8,
         {{10, 0, 20, 100}, {30, 200, 40, 255}},
         {},
         {},
         -1,
         {10, 10, 10, 0, 20, 20, 20, 100, 30, 30, 30, 200, 40, 40, 40, 255}},
        {"grey + alpha 16-bit",
         1,
         1,
         PNG_COLOR_TYPE_GRAY_ALPHA,
         16,
         {{0x80, 0x80, 0x10, 0x10}},
         {},
         {},
         -1,
         {128, 128, 128, 16}},
        {"RGB 8-bit",
         2,
         1,
         PNG_COLOR_TYPE_RGB,
         8,
         {{1, 2, 3, 250, 251, 252}},
         {},
         {},
         -1,
         {1, 2, 3, 255, 250, 251, 252, 255}},
        {"RGB 16-bit",
         1,
         1,
         PNG_COLOR_TYPE_RGB,
         16,
         {{0xFF, 0xFF, 0x80, 0x80, 0x00, 0x00}},
         {},
         {},
         -1,
         {255, 128, 0, 255}},
        {"RGBA 8-bit keeps straight alpha",
         1,
         1,
         PNG_COLOR_TYPE_RGB_ALPHA,
         8,
         {{200, 100, 50, 10}},
         {},
         {},
         -1,
         {200, 100, 50, 10}},
        {"RGBA 16-bit",
         1,
         1,
         PNG_COLOR_TYPE_RGB_ALPHA,
         16,
         {{0x10, 0x10, 0x20, 0x20, 0x30, 0x30, 0x40, 0x40}},
         {},
         {},
         -1,
         {16, 32, 48, 64}},
    };
}

// Straight means that alpha is not multiplied into the colour: grey 10 with alpha 0 must come out
// as 10, 10, 10, 0.
TEST(PngDecode, EveryColourTypeBecomesStraightRgba8) {
    for (const PngRecipe& recipe : colourTypeRecipes()) {
        SCOPED_TRACE(recipe.name);
        const std::vector<uint8_t> file = writeWithLibpng(recipe);
        std::string error;
        const std::optional<engine::Image> image =
            engine::decodePng(file.data(), file.size(), &error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->width, recipe.width);
        EXPECT_EQ(image->height, recipe.height);
        EXPECT_EQ(image->pixels, recipe.expectedRgba);
    }
}

// Adam7 spreads a picture over seven passes laid out in 8 x 8 blocks. Sides of 11 and 9 are no
// multiples of 8, so the blocks at the right and bottom edges are only partly filled.
TEST(PngDecode, InterlacedPictureDecodesLikeTheSequentialOne) {
    const engine::Image pattern = patternImage(11, 9);
    PngRecipe recipe{"interlaced", 11, 9, PNG_COLOR_TYPE_RGB_ALPHA, 8, {}, {}, {}, -1, {}};
    for (int y = 0; y < 9; ++y) {
        // A row takes 11 * 4 = 44 bytes, so row 2 starts at byte 88 of the pattern.
        const auto row = pattern.pixels.begin() + y * 11 * 4;
        recipe.rows.emplace_back(row, row + 11 * 4);
    }
    const std::vector<uint8_t> file = writeWithLibpng(recipe, /*interlaced=*/true);
    std::string error;
    const std::optional<engine::Image> image = engine::decodePng(file.data(), file.size(), &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->pixels, pattern.pixels);
}

// The two sides differ, so a width and height swapped by the encoder or the size reader would
// show.
TEST(PngEncode, RoundTripKeepsEveryPixelAndTheSize) {
    const engine::Image pattern = patternImage(13, 7);
    const std::vector<uint8_t> file = engine::encodePng(pattern);
    int width = 0;
    int height = 0;
    std::string error;
    ASSERT_TRUE(engine::readPngSize(file.data(), file.size(), &width, &height, &error)) << error;
    EXPECT_EQ(width, 13);
    EXPECT_EQ(height, 7);
    const std::optional<engine::Image> image = engine::decodePng(file.data(), file.size(), &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->pixels, pattern.pixels);
}

TEST(PngEncode, RefusesPicturesWhosePixelsDoNotMatchTheirSize) {
    engine::Image shortPixels = patternImage(4, 4);
    // 4 x 4 pixels need 64 bytes and 63 are left. encodePng reports a refusal by returning an
    // empty vector.
    shortPixels.pixels.pop_back();
    EXPECT_TRUE(engine::encodePng(shortPixels).empty());
    EXPECT_TRUE(engine::encodePng(engine::Image{}).empty());
}

// ---- Hand-made files with broken headers ------------------------------

void appendNumber(std::vector<uint8_t>& bytes, uint32_t number) {
    // PNG numbers are big-endian, so the top byte goes first: 100000 becomes 00 01 86 A0. The
    // shift is signed so that the loop can end when it reaches -8.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(number >> shift));
}

// Lays out length, four-letter type, data and checksum, which is 12 bytes more than the data. The
// checksum is right even for nonsense data, so such a chunk gets past the checksum test and
// reaches the check that a test is after.
std::vector<uint8_t> chunk(const char* type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes;
    appendNumber(bytes, static_cast<uint32_t>(data.size()));
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    // The checksum covers the type and the data but not the length field, so it starts 4 bytes in.
    // The inner call yields zlib's starting value.
    const uLong crc =
        crc32(crc32(0L, Z_NULL, 0), bytes.data() + 4, static_cast<uInt>(4 + data.size()));
    appendNumber(bytes, static_cast<uint32_t>(crc));
    return bytes;
}

// Checks none of its values, so tests can declare impossible pictures. The defaults mean RGBA with
// 8 bits per channel, and the three zeros are the compression, filter and interlace methods, which
// brings the data to 13 bytes.
std::vector<uint8_t> ihdr(uint32_t width, uint32_t height, uint8_t bitDepth = 8,
                          uint8_t colourType = 6) {
    std::vector<uint8_t> data;
    appendNumber(data, width);
    appendNumber(data, height);
    data.insert(data.end(), {bitDepth, colourType, 0, 0, 0});
    return chunk("IHDR", data);
}

// Scanlines (filter byte 0, then RGBA) of a `width` x `height` picture.
std::vector<uint8_t> idat(uint32_t width, uint32_t height) {
    std::vector<uint8_t> raw;
    // Each row adds 1 + width * 4 bytes, so a 3 x 2 picture has 26 bytes before compression.
    for (uint32_t row = 0; row < height; ++row) {
        raw.push_back(0);
        for (uint32_t x = 0; x < width * 4; ++x)
            raw.push_back(static_cast<uint8_t>(x));
    }
    return chunk("IDAT", assets_test::compress(raw, /*gzip=*/false));
}

// Adds the 8-byte signature and nothing else. A caller that wants a complete file has to pass IEND
// itself.
std::vector<uint8_t> pngOf(std::initializer_list<std::vector<uint8_t>> chunks) {
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (const auto& part : chunks)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// Baseline for the broken files below: the builders produce a file that the decoder accepts, so a
// refusal there comes from the damage.
TEST(PngDecode, HandMadeFileWithAValidHeaderDecodes) {
    const std::vector<uint8_t> file = pngOf({ihdr(3, 2), idat(3, 2), chunk("IEND", {})});
    std::string error;
    const std::optional<engine::Image> image = engine::decodePng(file.data(), file.size(), &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
}

TEST(PngDecode, BrokenFilesAreRefusedWithAReason) {
    const std::vector<uint8_t> good = pngOf({ihdr(2, 2), idat(2, 2), chunk("IEND", {})});
    std::vector<uint8_t> badIhdrCrc = good;
    // The signature takes 8 bytes, length and type 8 more and the header data 13, so index 29 is
    // the first byte of the header's checksum.
    badIhdrCrc[8 + 8 + 13] ^= 0x01;
    std::vector<uint8_t> badIdatCrc = good;
    // The empty IEND chunk takes the last 12 bytes, so the byte before it ends the checksum of the
    // image data.
    badIdatCrc[good.size() - 12 - 1] ^= 0x01;
    // The checksum matches these bytes, so they get as far as decompression and fail there.
    const std::vector<uint8_t> garbageIdat =
        pngOf({ihdr(2, 2), chunk("IDAT", {1, 2, 3, 4, 5, 6}), chunk("IEND", {})});
    // One byte short of a full header, as the interlace method is left off. The checksum still
    // matches, so the length alone is wrong.
    std::vector<uint8_t> shortIhdr = chunk("IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0});
    // Each reason is a fragment that the error text must contain, which ties a refusal to its
    // intended cause. The cut after 20 bytes falls right behind the declared width. The lying
    // header promises 40 rows of 9 bytes, 360 in all, while the data unpacks to 18.
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        const char* reason;
    } cases[] = {
        {"empty", {}, "signature"},
        {"a GIF", assets_test::bytesOf("GIF89a\x01\x00\x01\x00"), "signature"},
        {"signature only", pngOf({}), "truncated"},
        {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 20),
         "truncated"},
        {"header checksum wrong", badIhdrCrc, "checksum"},
        {"header of 12 bytes", pngOf({shortIhdr}), "IHDR"},
        {"zero width", pngOf({ihdr(0, 5), idat(1, 5)}), "size"},
        {"side over the limit", pngOf({ihdr(4097, 1), idat(4097, 1)}), "4096"},
        {"huge header", pngOf({ihdr(100000, 100000), idat(2, 2), chunk("IEND", {})}), "4096"},
        {"bit depth 3", pngOf({ihdr(2, 2, 3, 0), idat(2, 2)}), "bit depth"},
        {"no image data", pngOf({ihdr(2, 2)}), "truncated"},
        {"image data checksum wrong", badIdatCrc, "CRC"},
        {"image data not zlib", garbageIdat, "corrupt"},
        {"header lies: more rows than data", pngOf({ihdr(2, 40), idat(2, 2), chunk("IEND", {})}),
         "corrupt"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::string error;
        EXPECT_FALSE(engine::decodePng(testCase.file.data(), testCase.file.size(), &error));
        EXPECT_NE(error.find(testCase.reason), std::string::npos) << error;
    }
}

// Together with the refused side of 4097 above, this pins the limit down to the exact pixel.
TEST(PngDecode, LargestAllowedSideDecodes) {
    const std::vector<uint8_t> file = pngOf({ihdr(4096, 1), idat(4096, 1), chunk("IEND", {})});
    std::string error;
    const std::optional<engine::Image> image = engine::decodePng(file.data(), file.size(), &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->pixels.size(), 4096u * 4);
}

// Nothing follows the header in these files, so the size reader must not insist on image data or
// an end chunk.
TEST(PngSize, ReadsTheHeaderOnly) {
    // The size of an oversized picture is still reported: tools compare it.
    const std::vector<uint8_t> huge = pngOf({ihdr(100000, 70000)});
    int width = 0;
    int height = 0;
    std::string error;
    ASSERT_TRUE(engine::readPngSize(huge.data(), huge.size(), &width, &height, &error)) << error;
    EXPECT_EQ(width, 100000);
    EXPECT_EQ(height, 70000);
    // One more than the largest side PNG permits, and too large for the int that receives it.
    const std::vector<uint8_t> lying = pngOf({ihdr(0x80000000u, 1)});
    EXPECT_FALSE(engine::readPngSize(lying.data(), lying.size(), &width, &height, &error));
}

TEST(PngDecode, EveryTruncationAndEveryFlippedByteFailsCleanly) {
    const std::vector<uint8_t> good = patternPng(8, 8);
    std::string error;
    // Stops one byte short of the whole file, so a file that lacks only the last byte of IEND must
    // be refused too.
    for (size_t length = 0; length < good.size(); ++length) {
        EXPECT_FALSE(engine::decodePng(good.data(), length, &error)) << "length " << length;
    }
    for (size_t index = 0; index < good.size(); ++index) {
        std::vector<uint8_t> damaged = good;
        damaged[index] ^= 0x5A;
        const std::optional<engine::Image> image =
            engine::decodePng(damaged.data(), damaged.size(), &error);
        // A damaged file may still decode here. What must hold then is that the buffer fits the
        // size the picture reports. The cast keeps the multiplication in size_t.
        if (image) {
            EXPECT_EQ(image->pixels.size(), static_cast<size_t>(image->width) * image->height * 4);
        }
    }
}

// ---- Writing files ----------------------------------------------------

TEST(PngFile, WritesThroughATemporaryFileThatIsRenamedAway) {
    const assets_test::TemporaryFolder folder;
    const std::string path = (folder.path() / "shot.png").string();
    std::string error;
    ASSERT_TRUE(engine::writePngFile(patternImage(5, 3), path, &error)) << error;
    // The path is the same as before, so the second picture has to replace the first one.
    ASSERT_TRUE(engine::writePngFile(patternImage(6, 2), path, &error)) << error;

    std::ifstream stream(path, std::ios::binary);
    // Stream buffer iterators copy the bytes raw, where formatted reading would skip those that
    // look like white space.
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(stream), {}};
    const std::optional<engine::Image> image =
        engine::decodePng(bytes.data(), bytes.size(), &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->pixels, patternImage(6, 2).pixels);
    // A single entry means that no temporary file is left beside the picture after two writes.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(PngFile, ReportsFoldersThatDoNotExistAndBadPictures) {
    const assets_test::TemporaryFolder folder;
    std::string error;
    EXPECT_FALSE(engine::writePngFile(patternImage(2, 2),
                                      (folder.path() / "nowhere" / "a.png").string(), &error));
    EXPECT_NE(error.find("nowhere"), std::string::npos) << error;
    EXPECT_FALSE(engine::writePngFile(engine::Image{}, (folder.path() / "b.png").string(), &error));
    // Covers both refusals: the absent folder was not created on the way, and the bad picture left
    // neither a file nor a temporary one.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
