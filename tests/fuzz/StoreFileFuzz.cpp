// Store files: any bytes read as a store or are refused with nothing kept; a
// store's values written again read back the same; and a store written and
// then damaged (cut short, or a few bytes overwritten) is refused, never
// read as something else.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/store/StoreFormat.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// Values made from the input's first bytes: keys of printable characters.
engine::StoreValues valuesFrom(std::string_view bytes) {
    engine::StoreValues values;
    std::string key;
    uint32_t value = 0;
    for (const char character : bytes) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte > ' ' && byte < 0x7f) {
            key += character;
            value = value * 31 + byte;
        } else if (!key.empty()) {
            values[key] = static_cast<int>(value - byte);
            key.clear();
        }
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const engine::StoreDecodeResult read = engine::decodeStore(input);
    if (read.ok()) {
        const engine::StoreDecodeResult again =
            engine::decodeStore(engine::encodeStore(read.values));
        FUZZ_CHECK(again.ok() && again.values == read.values);
    } else {
        FUZZ_CHECK(read.values.empty());
    }

    // The first half names values; the second half damages their file as
    // a disk or a cut write would: the file cut short, or a burst of up to
    // four bytes overwritten (the CRC-32 catches every such burst).
    const std::string_view plan = input.substr(0, size / 2);
    const std::string_view damage = input.substr(size / 2);
    const engine::StoreValues values = valuesFrom(plan);
    const std::string good = engine::encodeStore(values);
    const engine::StoreDecodeResult roundTrip = engine::decodeStore(good);
    FUZZ_CHECK(roundTrip.ok() && roundTrip.values == values);
    if (damage.size() < 3)
        return 0;
    const auto byteAt = [&damage](size_t i) { return static_cast<unsigned char>(damage[i]); };
    const size_t position = ((size_t{byteAt(1)} << 8) | byteAt(2)) % good.size();
    std::string damaged = good;
    if (byteAt(0) % 2 == 0) {
        damaged.resize(position);
    } else {
        for (size_t i = 3; i < damage.size() && i < 7 && position + i - 3 < damaged.size(); ++i)
            damaged[position + i - 3] = damage[i];
    }
    const engine::StoreDecodeResult reread = engine::decodeStore(damaged);
    FUZZ_CHECK(!reread.ok() || damaged == good);
    return 0;
}
