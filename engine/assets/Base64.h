#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Standard base64 (RFC 4648 alphabet). The decoder skips white space, as
// property lists wrap their data lines, and accepts a missing final padding;
// any other character, or data after the padding, is an error.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text, std::string* error);
std::string encodeBase64(const uint8_t* data, size_t size);

}  // namespace engine
