#pragma once

// The peer of the screen benchmarks: the same PNG files read and decoded to
// RGBA with libpng's simplified API alone, one after another.
#include <benchmark/benchmark.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace screens_bench {

inline void decodeWithLibpng(const std::filesystem::path& assets,
                             const std::vector<std::string>& pictures) {
    for (const std::string& picture : pictures) {
        std::ifstream file(assets / picture, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                      std::istreambuf_iterator<char>());
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
            continue;
        image.format = PNG_FORMAT_RGBA;
        std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
}

}  // namespace screens_bench
