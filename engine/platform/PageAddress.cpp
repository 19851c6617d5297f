/*
 * Accepts an address in two steps: its scheme must be http or https, then the whole string is
 * scanned for spaces and control characters.
 */
#include "engine/platform/PageAddress.h"

#include <algorithm>

namespace engine {
namespace {

// `prefix` must already be lower case, because only `text` is folded, and only its letters A to Z.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t index = 0; index < prefix.size(); ++index) {
        const char lower = (text[index] >= 'A' && text[index] <= 'Z')
                               ? static_cast<char>(text[index] - 'A' + 'a')
                               : text[index];
        if (lower != prefix[index])
            return false;
    }
    return true;
}

bool isSpaceOrControl(char character) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the <= 0x20 test
    // without this cast.
    const auto byte = static_cast<unsigned char>(character);
    return byte <= 0x20 || byte == 0x7f;
}

}  // namespace

bool isOpenableAddress(std::string_view url) {
    std::string_view rest;
    if (startsWithIgnoringCase(url, "https://")) {
        rest = url.substr(8);
    } else if (startsWithIgnoringCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    return !rest.empty() && std::none_of(url.begin(), url.end(), isSpaceOrControl);
}

}  // namespace engine
