#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Decoded picture: 8-bit RGBA, straight (not premultiplied) alpha, rows from
// the top of the picture down, as PNG stores them.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes

    bool empty() const { return width == 0 || height == 0; }
};

}  // namespace engine
