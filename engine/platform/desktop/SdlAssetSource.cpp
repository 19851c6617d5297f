#include "engine/platform/desktop/SdlAssetSource.h"

#include <SDL.h>

namespace engine {
namespace {

void setError(std::string* error, std::string message) {
    if (error)
        *error = std::move(message);
}

// Closes the stream when the scope ends.
class Stream {
public:
    explicit Stream(SDL_RWops* stream) : stream_(stream) {}
    ~Stream() {
        if (stream_)
            SDL_RWclose(stream_);
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    SDL_RWops* get() const { return stream_; }

private:
    SDL_RWops* const stream_;
};

// Reads up to `count` bytes, fewer only at the end of the stream or on an
// error (told apart by `failed`).
size_t readSome(SDL_RWops* stream, uint8_t* into, size_t count, bool* failed) {
    size_t total = 0;
    while (total < count) {
        SDL_ClearError();
        const size_t got = SDL_RWread(stream, into + total, 1, count - total);
        if (got == 0) {
            // SDL reports the end of a stream and a failed read alike; only a
            // failure leaves an error behind.
            const char* reason = SDL_GetError();
            *failed = reason && *reason;
            break;
        }
        total += got;
    }
    return total;
}

}  // namespace

std::unique_ptr<SdlAssetSource> SdlAssetSource::packageAssets() {
    return std::make_unique<SdlAssetSource>(fileOpener(""));
}

SdlAssetSource::Opener SdlAssetSource::fileOpener(std::string prefix) {
    return [prefix = std::move(prefix)](const std::string& path) {
        return SDL_RWFromFile((prefix + path).c_str(), "rb");
    };
}

bool SdlAssetSource::contains(const std::string& path) const {
    const Stream stream(opener_(path));
    if (!stream.get())
        return false;
    // Opening a folder can succeed where the files are plain ones; reading
    // it cannot. An empty file is a file.
    uint8_t first = 0;
    bool failed = false;
    readSome(stream.get(), &first, 1, &failed);
    return !failed;
}

std::optional<std::vector<uint8_t>> SdlAssetSource::read(const std::string& path,
                                                         size_t maximumBytes,
                                                         std::string* error) const {
    const Stream stream(opener_(path));
    if (!stream.get()) {
        setError(error, std::string("cannot open: ") + SDL_GetError());
        return std::nullopt;
    }
    const Sint64 size = SDL_RWsize(stream.get());
    if (size >= 0 && static_cast<uint64_t>(size) > maximumBytes) {
        setError(error, "file of " + std::to_string(size) + " bytes is over the limit of " +
                            std::to_string(maximumBytes) + " bytes");
        return std::nullopt;
    }
    // A stream that cannot tell its size is read to its end, a byte past the
    // limit at most.
    const size_t wanted = size >= 0 ? static_cast<size_t>(size) : maximumBytes + 1;
    std::vector<uint8_t> bytes(size >= 0 ? wanted : 0);
    bool failed = false;
    size_t got = 0;
    if (size >= 0) {
        got = readSome(stream.get(), bytes.data(), wanted, &failed);
    } else {
        uint8_t chunk[16384];
        while (!failed && bytes.size() <= maximumBytes) {
            const size_t count = readSome(stream.get(), chunk, sizeof chunk, &failed);
            if (count == 0)
                break;
            bytes.insert(bytes.end(), chunk, chunk + count);
        }
        got = bytes.size();
    }
    if (failed || got != bytes.size()) {
        setError(error,
                 std::string("cannot read: ") + (failed ? SDL_GetError() : "the file ended early"));
        return std::nullopt;
    }
    if (bytes.size() > maximumBytes) {
        setError(error, "file is over the limit of " + std::to_string(maximumBytes) + " bytes");
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
