#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// UTF-8 to UTF-16 code units, as Java strings hold them. Characters beyond
// U+FFFF become surrogate pairs; every malformed byte (stray continuation,
// truncated, overlong or surrogate sequence, beyond U+10FFFF) becomes U+FFFD,
// so any bytes at all make a valid Java string.
std::vector<std::uint16_t> utf8ToUtf16(std::string_view text);

}  // namespace engine
