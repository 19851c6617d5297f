#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Inflates gzip or zlib data (the header tells which). Output larger than
// `maximumBytes` is refused, so a small bomb cannot fill memory; truncated or
// corrupt streams are errors.
std::optional<std::vector<uint8_t>> inflateGzipOrZlib(const uint8_t* data, size_t size,
                                                      size_t maximumBytes, std::string* error);

}  // namespace engine
