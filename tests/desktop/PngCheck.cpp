// desktop_png_check WINDOW.png REFERENCE.png: the window's screenshot is not
// blank and shows what the headless renderer drew for the same frame (the
// same size, and all but a sliver of pixels within a small tolerance: the
// two GL drivers may round a little differently).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/PngCodec.h"

namespace {

// Compared with > below, on channel values from 0 to 255: a difference of exactly 8 still passes,
// 9 makes the pixel count as differing.
constexpr int kChannelTolerance = 8;
// A share, not a percentage: a 480x720 window has 345600 pixels, so up to 1728 of them may differ.
constexpr double kMostDifferingShare = 0.005;
constexpr size_t kFewestColours = 3;

std::optional<engine::Image> load(const char* path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    std::string error;
    std::optional<engine::Image> image = engine::decodePng(bytes.data(), bytes.size(), &error);
    if (!image)
        std::fprintf(stderr, "%s: %s\n", path, error.c_str());
    return image;
}

// Counts distinct colours without alpha, but stops as soon as kFewestColours are found. The result
// is therefore at most 3, whatever the image holds, and is good only for comparing with that
// constant.
size_t colourCount(const engine::Image& image) {
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < image.pixels.size() && colours.size() < kFewestColours; i += 4) {
        colours.insert(static_cast<uint32_t>(image.pixels[i]) << 16 |
                       static_cast<uint32_t>(image.pixels[i + 1]) << 8 | image.pixels[i + 2]);
    }
    return colours.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WINDOW.png REFERENCE.png\n", argv[0]);
        return 2;
    }
    // Both files are loaded before either is tested, so one run reports the errors of both.
    const std::optional<engine::Image> window = load(argv[1]);
    const std::optional<engine::Image> reference = load(argv[2]);
    if (!window || !reference)
        return 1;
    // Must come before the pixel loop, which uses the window's indices to read the reference's
    // pixels.
    if (window->width != reference->width || window->height != reference->height) {
        std::fprintf(stderr, "the window is %dx%d, the reference %dx%d\n", window->width,
                     window->height, reference->width, reference->height);
        return 1;
    }
    if (colourCount(*window) < kFewestColours) {
        std::fprintf(stderr, "the window's frame is blank\n");
        return 1;
    }
    size_t differing = 0;
    for (size_t i = 0; i < window->pixels.size(); i += 4) {
        for (size_t channel = 0; channel < 3; ++channel) {
            if (std::abs(window->pixels[i + channel] - reference->pixels[i + channel]) >
                kChannelTolerance) {
                ++differing;
                // A pixel counts once, however many of its channels are off.
                break;
            }
        }
    }
    // The colour check has found three different colours by now, so there are at least three
    // pixels and the divisor is not zero.
    const double share = static_cast<double>(differing) / (window->pixels.size() / 4);
    if (share > kMostDifferingShare) {
        std::fprintf(stderr, "%.2f%% of the pixels differ from the reference\n", share * 100);
        return 1;
    }
    return 0;
}
