#include "engine/store/KeyValueStore.h"

#include <system_error>

#include "engine/base/Log.h"
#include "engine/store/DurableFile.h"
#include "engine/store/StoreFormat.h"

namespace engine {
namespace {

constexpr const char* kTemporarySuffix = ".tmp";
constexpr const char* kDamagedSuffix = ".damaged";

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path directory)
    : directory_(std::move(directory)),
      file_(directory_ / kFileName),
      temporaryFile_(directory_ / (std::string(kFileName) + kTemporarySuffix)) {
    // An empty directory is the current one, which exists.
    std::error_code error;
    if (!directory_.empty() && !std::filesystem::create_directories(directory_, error) && error) {
        logMessage("store: cannot create directory %s: %s", directory_.c_str(),
                   error.message().c_str());
    }
    load();
}

int KeyValueStore::getIntegerForKey(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? 0 : found->second;
}

bool KeyValueStore::getBoolForKey(const std::string& key) const {
    return getIntegerForKey(key) != 0;
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    if (!isValidStoreKey(key)) {
        logMessage("store: rejected key \"%s\": keys are non-empty and have no whitespace",
                   key.c_str());
        return;
    }
    values_[key] = value;
    notify("set " + key + " " + std::to_string(value));
    write();
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    setIntegerForKey(key, value ? 1 : 0);
}

void KeyValueStore::flush() {
    notify("flush");
    // Successful writes are already durable; only a failed one is left to retry.
    if (lastWriteFailed_)
        write();
}

void KeyValueStore::load() {
    // A temporary file is only ever left behind by a write that died before
    // its rename; the store file still holds the last complete contents.
    std::error_code ignored;
    std::filesystem::remove(temporaryFile_, ignored);

    const FileReadResult file = readWholeFile(file_);
    if (file.status == FileReadResult::Status::missing)
        return;
    if (file.status == FileReadResult::Status::failed) {
        keepDamagedFile("unreadable: " + file.error);
        return;
    }
    StoreDecodeResult decoded = decodeStore(file.contents);
    if (!decoded.ok()) {
        keepDamagedFile(decoded.error);
        return;
    }
    values_ = std::move(decoded.values);
}

void KeyValueStore::keepDamagedFile(const std::string& reason) {
    const std::filesystem::path damaged = file_.string() + kDamagedSuffix;
    std::error_code error;
    std::filesystem::rename(file_, damaged, error);
    if (error) {
        logMessage("store: %s is damaged (%s) and cannot be moved to %s (%s); using defaults",
                   file_.c_str(), reason.c_str(), damaged.c_str(), error.message().c_str());
    } else {
        logMessage("store: %s is damaged (%s); kept as %s; using defaults", file_.c_str(),
                   reason.c_str(), damaged.c_str());
    }
}

void KeyValueStore::write() {
    const std::string error = replaceFileDurably(file_, temporaryFile_, encodeStore(values_));
    lastWriteFailed_ = !error.empty();
    if (lastWriteFailed_)
        logMessage("store: write failed: %s", error.c_str());
}

void KeyValueStore::notify(const std::string& event) const {
    if (observer_)
        observer_(event);
}

}  // namespace engine
