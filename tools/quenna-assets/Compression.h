#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The encodings of a particle file's embedded texture: base64 of gzip data.
namespace assetpack {

std::vector<uint8_t> gzipCompress(const std::vector<uint8_t>& data);
// Nothing when `data` is not one whole gzip stream or inflates past `limit` bytes.
std::optional<std::vector<uint8_t>> gzipDecompress(const std::vector<uint8_t>& data, size_t limit);

std::string base64Encode(const std::vector<uint8_t>& data);
// Skips whitespace; nothing on any other character outside the alphabet.
std::optional<std::vector<uint8_t>> base64Decode(std::string_view text);

}  // namespace assetpack
