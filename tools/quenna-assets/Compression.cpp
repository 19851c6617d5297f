/*
 * Packs bytes with gzip and base64 and unpacks them again, all in memory. To put binary data into
 * text, gzip comes first and base64 second, so unpacking has to run base64Decode() before
 * gzipDecompress(). The two unpacking functions return nullopt for input they refuse, which is not
 * the same as an empty result.
 */
#include "tools/quenna-assets/Compression.h"

#include <zlib.h>

#include <algorithm>

namespace assetpack {

namespace {

constexpr int kGzipWindowBits = 15 + 16;  // zlib's largest window, with a gzip wrapper
// A character's position here is its 6-bit value, for encoding and decoding alike, so the order
// must not change.
constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(char c) {
    const size_t at = kBase64Alphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

std::vector<uint8_t> gzipCompress(const std::vector<uint8_t>& data) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound() gives the worst case for this stream's settings, so it comes after the init
    // and leaves room for a single call with Z_FINISH.
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())));
    // zlib's input pointer is not const, but the input is only read.
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::optional<std::vector<uint8_t>> gzipDecompress(const std::vector<uint8_t>& data, size_t limit) {
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) {
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        // Input that ends too early makes inflate() return Z_BUF_ERROR once it can get no further,
        // which leaves the loop as a failure.
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            break;
        }
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        // Tested after each chunk, so `out` passes the limit by at most 16384 bytes. The error
        // replaces even Z_STREAM_END, so data that ends just over the limit is refused; exactly
        // `limit` bytes are accepted.
        if (out.size() > limit) {
            status = Z_MEM_ERROR;
        }
    }
    // The stream must have ended and used all the input, so bytes after the gzip data are refused.
    const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!whole) {
        return std::nullopt;
    }
    return out;
}

std::string base64Encode(const std::vector<uint8_t>& data) {
    std::string text;
    // Four characters for each group of three bytes begun: 4 bytes give 6 / 3 * 4 = 8.
    text.reserve((data.size() + 2) / 3 * 4);
    for (size_t at = 0; at < data.size(); at += 3) {
        const size_t count = std::min<size_t>(3, data.size() - at);
        uint32_t group = static_cast<uint32_t>(data[at]) << 16;
        if (count > 1) {
            group |= static_cast<uint32_t>(data[at + 1]) << 8;
        }
        if (count > 2) {
            group |= data[at + 2];
        }
        // A last byte 0x4d on its own gives the values 19 and 16 and two pads: TQ==.
        text += kBase64Alphabet[(group >> 18) & 63];
        text += kBase64Alphabet[(group >> 12) & 63];
        text += count > 1 ? kBase64Alphabet[(group >> 6) & 63] : '=';
        text += count > 2 ? kBase64Alphabet[group & 63] : '=';
    }
    return text;
}

std::optional<std::vector<uint8_t>> base64Decode(std::string_view text) {
    std::vector<uint8_t> data;
    uint32_t group = 0;
    int bits = 0;
    bool padded = false;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            continue;
        }
        if (c == '=') {
            // Once padding has begun, only more padding or white space may follow.
            padded = true;
            continue;
        }
        const int value = base64Value(c);
        if (value < 0 || padded) {
            return std::nullopt;
        }
        group = (group << 6) | static_cast<uint32_t>(value);
        bits += 6;
        // For TQ==, 19 and 16 make 1232 in 12 bits; 1232 >> 4 is 77, or 0x4d, and the 4 bits left
        // over are dropped at the end. The cast cuts off older bits higher up in `group`.
        if (bits >= 8) {
            bits -= 8;
            data.push_back(static_cast<uint8_t>(group >> bits));
        }
    }
    return data;
}

}  // namespace assetpack
