#pragma once

#include <string_view>

namespace engine {

// True for an address the hosts open: http or https (scheme in any case)
// with something after "://" and no spaces or control characters.
bool isOpenableAddress(std::string_view url);

}  // namespace engine
