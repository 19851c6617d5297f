/*
 * Gives the asset tests files on disk and known bytes to put in them. A TemporaryFolder owns one
 * unique folder from construction to destruction, and its text write goes through the byte write.
 * patternPng encodes what patternImage computes, so a decoder's output can be compared with the
 * same formula. A failed mkdtemp, file write or zlib call throws std::runtime_error, so a test
 * does not go on with bad input.
 */
#include "tests/assets/AssetTestSupport.h"

#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "engine/assets/PngCodec.h"

namespace assets_test {

TemporaryFolder::TemporaryFolder() {
    // mkdtemp replaces the trailing X characters in place, so the string must be writable and
    // holds the real folder name afterwards.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quenna-assets-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // The overload taking an error code reports a failed removal instead of throwing, which would
    // end the program from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TemporaryFolder::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    if (!stream)
        throw std::runtime_error("cannot write " + file.string());
}

void TemporaryFolder::write(const std::string& name, std::string_view text) const {
    write(name, bytesOf(text));
}

engine::Image patternImage(int width, int height) {
    engine::Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = &image.pixels[(static_cast<size_t>(y) * width + x) * 4];
            // The cast keeps the low eight bits, so red and green repeat every 16 pixels: x = 17
            // gives 272, stored as 16.
            pixel[0] = static_cast<uint8_t>(x * 16);
            pixel[1] = static_cast<uint8_t>(y * 16);
            pixel[2] = static_cast<uint8_t>(x + y);
            pixel[3] = static_cast<uint8_t>(255 - x);
        }
    }
    return image;
}

std::vector<uint8_t> patternPng(int width, int height) {
    return engine::encodePng(patternImage(width, height));
}

std::vector<uint8_t> bytesOf(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> compress(const std::vector<uint8_t>& bytes, bool gzip) {
    z_stream stream{};
    const int windowBits = gzip ? MAX_WBITS + 16 : MAX_WBITS;
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    // Room for the worst case lets a single deflate call with Z_FINISH write everything.
    std::vector<uint8_t> output(deflateBound(&stream, bytes.size()));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    const int status = deflate(&stream, Z_FINISH);
    output.resize(stream.total_out);
    deflateEnd(&stream);
    // Checked after deflateEnd, so zlib's state is freed before the throw.
    if (status != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    return output;
}

}  // namespace assets_test
