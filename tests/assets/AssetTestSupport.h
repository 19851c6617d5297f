#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Image.h"

namespace assets_test {

// A fresh folder under the system temporary directory, removed with its
// contents at the end of the test.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `bytes` to the relative path `name`, making folders as needed.
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    void write(const std::string& name, std::string_view text) const;

private:
    std::filesystem::path path_;
};

// A picture whose pixel (x, y) is (x * 16, y * 16, x + y, 255 - x).
engine::Image patternImage(int width, int height);
std::vector<uint8_t> patternPng(int width, int height);

std::vector<uint8_t> bytesOf(std::string_view text);

// Compresses with zlib: a gzip member when `gzip`, else a zlib stream.
std::vector<uint8_t> compress(const std::vector<uint8_t>& bytes, bool gzip);

}  // namespace assets_test
