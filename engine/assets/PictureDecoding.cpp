/*
 * Turns PNG bytes into pixels on a few worker threads, or on the thread that needs them first. The
 * queue and the caller share each picture, and its stage, changed under the picture's own mutex,
 * decides who decodes, so the work is done once. Workers sleep until there is a picture, a trim
 * request or a stop, and release the pool's lock before acting on it. The thread list is read and
 * changed without that lock, so changing the worker count must not overlap other calls to the
 * pool.
 */
#include "engine/assets/PictureDecoding.h"

#include <algorithm>
#include <utility>

#include "engine/assets/PngCodec.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {
namespace {

// Freed memory stays with the allocator (and in the resident set) until it
// is trimmed: pictures decoded on one thread and freed on another leave
// holes no later picture of another size fills.
void trimFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

// --- PendingPicture ------------------------------------------------------------

void PendingPicture::decode(std::unique_lock<std::mutex>& lock) {
    // Claims the job while the caller's lock is still held; threads that arrive during the
    // unlocked decode see the stage and wait.
    stage_ = Stage::Decoding;
    std::vector<uint8_t> bytes = std::move(bytes_);
    lock.unlock();
    std::string error;
    std::optional<Image> image = decodePng(bytes.data(), bytes.size(), &error);
    bytes = {};
    lock.lock();
    // Kept apart from `image_`, which is also empty once `takeImage()` has handed the pixels over.
    failed_ = !image;
    image_ = std::move(image);
    error_ = std::move(error);
    stage_ = Stage::Done;
    done_.notify_all();
}

void PendingPicture::wait() {
    std::unique_lock lock(mutex_);
    // The queue may still hold this picture; the worker that reaches it later finds it claimed and
    // drops it.
    if (stage_ == Stage::Queued)
        decode(lock);
    done_.wait(lock, [this] { return stage_ == Stage::Done; });
}

std::optional<Image> PendingPicture::takeImage() {
    wait();
    std::lock_guard lock(mutex_);
    // A second call gets nothing, although `error()` stays empty.
    return std::exchange(image_, std::nullopt);
}

bool PendingPicture::finished() const {
    std::lock_guard lock(mutex_);
    return stage_ == Stage::Done;
}

std::string PendingPicture::error() const {
    std::lock_guard lock(mutex_);
    return failed_ ? error_ : std::string();
}

bool PendingPicture::decodeIfUnclaimed() {
    std::unique_lock lock(mutex_);
    if (stage_ != Stage::Queued)
        return false;
    decode(lock);
    return true;
}

// --- PictureDecoding -----------------------------------------------------------

PictureDecoding::PictureDecoding(int workers) {
    start(workers);
}

PictureDecoding::~PictureDecoding() {
    stop();
}

int PictureDecoding::defaultWorkerCount() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 0;
#else
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // An unknown core count of 0 gives -1, raised to 1; 4 cores give 3 workers and 16 give 4.
    return std::clamp(cores - 1, 1, 4);
#endif
}

void PictureDecoding::setWorkerCount(int workers) {
    stop();
    start(workers);
}

void PictureDecoding::start(int workers) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    workers = 0;
#endif
    stopping_ = false;
    for (int worker = 0; worker < std::max(workers, 0); ++worker)
        threads_.emplace_back([this] { work(); });
    if (threads_.empty()) {
        // No one will take them now: whoever waits for one decodes it.
        std::lock_guard lock(mutex_);
        queue_.clear();
    }
}

void PictureDecoding::stop() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a worker about to sleep cannot miss the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
    threads_.clear();
}

std::shared_ptr<PendingPicture> PictureDecoding::decode(std::vector<uint8_t> bytes) {
    auto picture = std::make_shared<PendingPicture>(std::move(bytes));
    if (threads_.empty()) {
        picture->wait();
        return picture;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(picture);
    }
    wake_.notify_one();
    return picture;
}

void PictureDecoding::returnFreedMemory() {
    if (threads_.empty()) {
        trimFreedMemory();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // A flag, not a count: requests made before a worker looks merge into one trim.
        memoryToReturn_ = true;
    }
    wake_.notify_one();
}

void PictureDecoding::work() {
    for (;;) {
        std::shared_ptr<PendingPicture> picture;
        bool trim = false;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty() || memoryToReturn_; });
            // Tested before the queue, so waiting pictures stay there for the next workers.
            if (stopping_)
                return;
            // Pictures first: a screen's first frame may be waiting for them.
            if (!queue_.empty()) {
                picture = std::move(queue_.front());
                queue_.pop_front();
            } else {
                trim = std::exchange(memoryToReturn_, false);
            }
        }
        if (picture)
            picture->decodeIfUnclaimed();
        else if (trim)
            trimFreedMemory();
    }
}

}  // namespace engine
