#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Image.h"

namespace engine {

// Largest picture side the engine accepts; larger headers are refused before
// any pixel memory is allocated.
constexpr int kMaximumPictureSide = 4096;

// Decodes any PNG libpng reads (palette, grey, 16-bit, interlaced, with or
// without alpha) into 8-bit RGBA. On failure returns nothing and says why in
// `error`: truncated data, a bad signature, a header that lies, a side over
// the limit.
std::optional<Image> decodePng(const uint8_t* data, size_t size, std::string* error);

// Only the header: the picture's size, without decoding pixels.
bool readPngSize(const uint8_t* data, size_t size, int* width, int* height, std::string* error);

// The header and the chunk layout, without decoding: every chunk lies
// inside the file, an image data chunk comes before the end chunk, and the
// end chunk is there. What a truncated file gets wrong is found here; a file
// that passes may still fail to decode (its compressed data is corrupt).
// `checksumsMatch`, when given, tells whether every chunk's checksum is
// right: a file damaged by accident almost always fails it.
bool readPngLayout(const uint8_t* data, size_t size, int* width, int* height, std::string* error,
                   bool* checksumsMatch = nullptr);

// Encodes 8-bit RGBA rows (top row first) as a PNG file's bytes.
std::vector<uint8_t> encodePng(const Image& image);

// Writes `image` to `path` through a temporary file and a rename, so a reader
// never sees half a picture.
bool writePngFile(const Image& image, const std::string& path, std::string* error);

}  // namespace engine
