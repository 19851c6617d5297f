#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

using StoreValues = std::map<std::string, int>;

// The store's text file: a header line naming the format, the body's length
// and the CRC-32 of the body, then one "KEY VALUE" line per key, sorted:
//
//   quenna-store 1 length=22 crc32=f0747129
//   UserConsent 1
//   level 3
//
// Any change to the bytes (truncation, a flipped byte, garbage) makes the
// header disagree with the body, so damage is detected rather than misread.

// A key is non-empty and made of printable characters other than space.
bool isValidStoreKey(std::string_view key);

std::string encodeStore(const StoreValues& values);

struct StoreDecodeResult {
    StoreValues values;
    std::string error;  // empty when the text was a valid store
    bool ok() const { return error.empty(); }
};

StoreDecodeResult decodeStore(std::string_view text);

}  // namespace engine
