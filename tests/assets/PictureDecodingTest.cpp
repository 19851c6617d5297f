// Pictures decoded off the main thread: a texture has its size from the
// file's header at once, its pixels are the same whichever thread decodes
// them and however many workers there are, and a file that only fails in
// the decoder is reported at the same frame every time.
#include "engine/assets/PictureDecoding.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Trace.h"
#include "engine/scene/Director.h"
#include "tests/assets/AssetTestSupport.h"

namespace {

using assets_test::patternImage;
using assets_test::patternPng;

// Offset of the first byte after the chunk that starts at `at`.
size_t chunkEnd(const std::vector<uint8_t>& png, size_t at) {
    const uint32_t length = (uint32_t{png[at]} << 24) | (uint32_t{png[at + 1]} << 16) |
                            (uint32_t{png[at + 2]} << 8) | uint32_t{png[at + 3]};
    return at + 12 + length;
}

size_t findChunk(const std::vector<uint8_t>& png, const char* type) {
    for (size_t at = 8; at + 8 <= png.size(); at = chunkEnd(png, at)) {
        if (std::equal(type, type + 4, png.begin() + static_cast<ptrdiff_t>(at + 4)))
            return at;
    }
    return png.size();
}

// The image data damaged inside, its chunk's checksum made to match: the
// layout is sound, the compressed stream is not.
std::vector<uint8_t> damagedImageData(int width, int height) {
    std::vector<uint8_t> png = patternPng(width, height);
    const size_t idat = findChunk(png, "IDAT");
    const size_t end = chunkEnd(png, idat);
    for (size_t at = idat + 8 + 2; at < end - 4; ++at)
        png[at] ^= 0x5a;
    const uLong crc = crc32(0L, png.data() + idat + 4, static_cast<uInt>(end - 4 - idat - 4));
    for (int shift = 0; shift < 4; ++shift)
        png[end - 4 + shift] = static_cast<uint8_t>(crc >> (24 - 8 * shift));
    return png;
}

// The image data damaged as a disk or a download damages it: its checksum
// no longer matches.
std::vector<uint8_t> flippedImageByte(int width, int height) {
    std::vector<uint8_t> png = patternPng(width, height);
    png[findChunk(png, "IDAT") + 10] ^= 0x5a;
    return png;
}

std::vector<uint8_t> withoutChunk(std::vector<uint8_t> png, const char* type) {
    const size_t at = findChunk(png, type);
    png.erase(png.begin() + static_cast<ptrdiff_t>(at),
              png.begin() + static_cast<ptrdiff_t>(chunkEnd(png, at)));
    return png;
}

TEST(PngLayout, FindsWhatATruncatedOrIncompleteFileLacks) {
    const std::vector<uint8_t> good = patternPng(5, 3);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;  // null: the layout is sound
        bool checksumsMatch = true;
    };
    const std::vector<Case> cases = {
        {"whole", good, nullptr},
        {"damaged data, checksum made to match", damagedImageData(5, 3), nullptr},
        {"damaged data", flippedImageByte(5, 3), nullptr, false},
        {"cut inside the image data",
         std::vector<uint8_t>(good.begin(), good.begin() + findChunk(good, "IDAT") + 10),
         "ends inside a chunk"},
        {"no end chunk", withoutChunk(good, "IEND"), "ends before its end chunk"},
        {"no image data", withoutChunk(good, "IDAT"), "no image data"},
        {"not a PNG", assets_test::bytesOf("GIF89a and more bytes than a header"), "bad signature"},
    };
    for (const Case& test : cases) {
        int width = 0, height = 0;
        std::string error;
        bool checksumsMatch = !test.checksumsMatch;
        const bool sound = engine::readPngLayout(test.bytes.data(), test.bytes.size(), &width,
                                                 &height, &error, &checksumsMatch);
        if (!test.error) {
            EXPECT_TRUE(sound) << test.name << ": " << error;
            EXPECT_EQ(checksumsMatch, test.checksumsMatch) << test.name;
            EXPECT_EQ(width, 5) << test.name;
            EXPECT_EQ(height, 3) << test.name;
        } else {
            EXPECT_FALSE(sound) << test.name;
            EXPECT_NE(error.find(test.error), std::string::npos) << test.name << ": " << error;
        }
    }
}

TEST(PictureDecoding, ChangingTheWorkersLosesNoQueuedPicture) {
    engine::PictureDecoding decoding(2);
    std::vector<std::shared_ptr<engine::PendingPicture>> pictures;
    for (int side = 1; side <= 24; ++side)
        pictures.push_back(decoding.decode(patternPng(side, 2 * side)));
    decoding.setWorkerCount(0);  // the queue is dropped: the waiter decodes
    decoding.setWorkerCount(3);
    for (int side = 1; side <= 24; ++side) {
        std::optional<engine::Image> image = pictures[side - 1]->takeImage();
        ASSERT_TRUE(image) << side;
        EXPECT_EQ(image->pixels, patternImage(side, 2 * side).pixels) << side;
    }
}

class DecodeWorkersTest : public ::testing::TestWithParam<int> {
protected:
    DecodeWorkersTest() {
        engine.setLogsToStandardError(false);
        engine.trace().setEnabled(true);
        engine.assetRoots().setRoots({folder.path()});
        engine.pictureDecoding().setWorkerCount(GetParam());
    }

    assets_test::TemporaryFolder folder;
    engine::Engine engine;
    engine::TextureCache& cache = engine.textureCache();
};

TEST_P(DecodeWorkersTest, TexturesHaveTheirSizeAtOnceAndTheDecodersPixels) {
    std::vector<engine::Texture2D*> textures;
    for (int picture = 0; picture < 12; ++picture) {
        const std::string path = "pic" + std::to_string(picture) + ".png";
        folder.write(path, patternPng(40 + picture, 30 - picture));
        textures.push_back(cache.addImage(path));
        ASSERT_NE(textures.back(), nullptr);
        EXPECT_EQ(textures.back()->contentSize(), engine::Size(40 + picture, 30 - picture));
    }
    // Asked for last first: a picture no worker has reached is decoded by
    // the one who waits.
    for (int picture = 11; picture >= 0; --picture) {
        EXPECT_EQ(textures[picture]->image().pixels,
                  patternImage(40 + picture, 30 - picture).pixels)
            << picture;
        EXPECT_FALSE(textures[picture]->decodeFailed());
    }
    EXPECT_EQ(cache.loadsPerformed(), 12);
}

TEST_P(DecodeWorkersTest, APictureThatFailsInTheDecoderIsReportedTwoFramesLater) {
    folder.write("broken.png", damagedImageData(6, 4));
    folder.write("fine.png", patternPng(6, 4));
    engine::Texture2D* broken = cache.addImage("broken.png");
    ASSERT_NE(broken, nullptr) << "the layout is sound: the failure shows only in the decoder";
    broken->retain();  // as a sprite made with it would
    EXPECT_EQ(broken->contentSize(), engine::Size(6, 4));
    ASSERT_NE(cache.addImage("fine.png"), nullptr);

    engine.director().runFrame();
    EXPECT_TRUE(engine.trace().lines().empty());
    engine.director().runFrame();
    EXPECT_EQ(engine.trace().lines(),
              std::vector<std::string>{"0.033 asset missing \"broken.png\""});

    // Not read again; what holds the texture shows nothing.
    EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    EXPECT_EQ(cache.loadsPerformed(), 2);
    EXPECT_TRUE(broken->decodeFailed());
    EXPECT_TRUE(broken->image().empty());
    EXPECT_NE(cache.textureForKey("fine.png"), nullptr);
    broken->release();
}

TEST_P(DecodeWorkersTest, ADamagedPictureIsReportedByTheLoadThatReadsIt) {
    folder.write("damaged.png", flippedImageByte(6, 4));
    EXPECT_EQ(cache.addImage("damaged.png"), nullptr);
    EXPECT_EQ(engine.trace().lines(),
              std::vector<std::string>{"0.000 asset missing \"damaged.png\""});
    engine.director().runFrame();
    engine.director().runFrame();
    engine.director().runFrame();
    EXPECT_EQ(engine.trace().lines().size(), 1u) << "reported once";
}

INSTANTIATE_TEST_SUITE_P(Workers, DecodeWorkersTest, ::testing::Values(0, 1, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Workers";
                         });

}  // namespace
