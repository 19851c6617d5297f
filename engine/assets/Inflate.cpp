/*
 * Inflates a whole gzip or zlib buffer into a vector that grows by up to 64 KiB a round. Every way
 * out after a successful start has to call inflateEnd, which frees zlib's state. `error` may be
 * null.
 */
#include "engine/assets/Inflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace engine {
namespace {

// 15-bit window, plus 32: detect a gzip or a zlib header automatically.
constexpr int kWindowBitsAutoDetect = MAX_WBITS + 32;
constexpr size_t kChunkBytes = 64 * 1024;

void setError(std::string* error, std::string message) {
    if (error)
        *error = std::move(message);
}

}  // namespace

std::optional<std::vector<uint8_t>> inflateGzipOrZlib(const uint8_t* data, size_t size,
                                                      size_t maximumBytes, std::string* error) {
    // avail_in is an unsigned int, so a larger size would be cut down silently.
    if (size > UINT_MAX) {
        setError(error, "compressed data too large");
        return std::nullopt;
    }
    z_stream stream{};
    if (inflateInit2(&stream, kWindowBitsAutoDetect) != Z_OK) {
        setError(error, "cannot start the inflater");
        return std::nullopt;
    }
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);

    std::vector<uint8_t> output;
    int status = Z_OK;
    while (status == Z_OK) {
        // Reaching the limit with the stream unfinished is a refusal, tested before more room is
        // made. With a limit of 100000 the rounds get 65536 and then 34464 bytes.
        if (output.size() >= maximumBytes) {
            inflateEnd(&stream);
            setError(error,
                     "inflated data over the limit of " + std::to_string(maximumBytes) + " bytes");
            return std::nullopt;
        }
        const size_t used = output.size();
        const size_t room = std::min(kChunkBytes, maximumBytes - used);
        output.resize(used + room);
        // Set anew each round, because resize may have moved the buffer.
        stream.next_out = output.data() + used;
        stream.avail_out = static_cast<uInt>(room);
        status = inflate(&stream, Z_NO_FLUSH);
        // Gives back the room that was not filled, so size() is again the count of inflated bytes.
        output.resize(used + (room - stream.avail_out));
        // No progress with input left over means the stream ended early.
        if (status == Z_BUF_ERROR && stream.avail_out != 0)
            break;
        if (status == Z_BUF_ERROR)
            status = Z_OK;
    }
    const std::string reason = stream.msg ? stream.msg : "inflate error";
    inflateEnd(&stream);
    // zlib reports the end only once the checksum in the trailer has matched.
    if (status == Z_STREAM_END)
        return output;
    if (status == Z_BUF_ERROR || status == Z_OK) {
        setError(error, "compressed data is truncated");
    } else {
        setError(error, "corrupt compressed data: " + reason);
    }
    return std::nullopt;
}

}  // namespace engine
