// PNG decoding: any bytes give a picture or an error; a picture has the
// size its header gives, and encoded again it decodes to the same pixels.
#include <cstddef>
#include <cstdint>

#include "engine/assets/PngCodec.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::optional<engine::Image> image = engine::decodePng(data, size, &error);
    if (!image) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    int width = 0, height = 0;
    FUZZ_CHECK(engine::readPngSize(data, size, &width, &height, &error));
    FUZZ_CHECK(width == image->width && height == image->height);
    FUZZ_CHECK(width > 0 && height > 0 && width <= engine::kMaximumPictureSide &&
               height <= engine::kMaximumPictureSide);
    FUZZ_CHECK(image->pixels.size() ==
               static_cast<size_t>(width) * static_cast<size_t>(height) * 4);

    const std::vector<uint8_t> encoded = engine::encodePng(*image);
    const std::optional<engine::Image> again =
        engine::decodePng(encoded.data(), encoded.size(), &error);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->width == width && again->height == height);
    FUZZ_CHECK(again->pixels == image->pixels);
    return 0;
}
