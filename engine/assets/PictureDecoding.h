#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/Image.h"

namespace engine {

// One PNG file on its way to pixels. Whoever needs the pixels first decodes
// them: a worker that took the job from the queue, or the thread that waits
// for a job no worker has started yet (the frame drawing a picture never
// waits behind pictures it does not draw). The result is the same bytes
// whichever thread decodes.
class PendingPicture {
public:
    explicit PendingPicture(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    PendingPicture(const PendingPicture&) = delete;
    PendingPicture& operator=(const PendingPicture&) = delete;

    // Decodes on this thread if no one has begun; else waits for the one who
    // has. Nothing, with `error()` telling why, when the file does not decode.
    std::optional<Image> takeImage();
    // Blocks until the decode is over, without taking the pixels.
    void wait();
    bool finished() const;
    // Why the decode failed; empty while it has not, or did not fail.
    std::string error() const;
    // Decodes if no one has begun (a worker's turn); false when someone had.
    bool decodeIfUnclaimed();

private:
    enum class Stage { Queued, Decoding, Done };

    void decode(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::condition_variable done_;
    Stage stage_ = Stage::Queued;
    std::vector<uint8_t> bytes_;
    std::optional<Image> image_;
    bool failed_ = false;
    std::string error_;
};

// A small pool of threads decoding pictures while the main thread goes on
// building the screen. With no workers, a picture decodes at once on the
// thread that asks for it, as the engine did before it had workers.
class PictureDecoding {
public:
    explicit PictureDecoding(int workers);
    ~PictureDecoding();
    PictureDecoding(const PictureDecoding&) = delete;
    PictureDecoding& operator=(const PictureDecoding&) = delete;

    // The number of workers a machine gets when nothing says otherwise: one
    // core is left to the main thread, and a few workers are enough for the
    // pictures of one screen. Builds without threads get none.
    static int defaultWorkerCount();

    // Stops the workers (after the decodes they have begun) and starts
    // `workers` new ones. Queued pictures stay queued.
    void setWorkerCount(int workers);
    int workerCount() const { return static_cast<int>(threads_.size()); }

    std::shared_ptr<PendingPicture> decode(std::vector<uint8_t> bytes);

    // Asks the C library to give the memory freed by a screen that went back
    // to the system; a worker does it, between pictures, so that no frame
    // waits for it (without workers it is done here). Where the C library
    // cannot, nothing happens.
    void returnFreedMemory();

private:
    void start(int workers);
    void stop();
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<PendingPicture>> queue_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
    bool memoryToReturn_ = false;
};

}  // namespace engine
