#include "engine/store/KeyValueStore.h"

#include <cerrno>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"
#include "engine/store/DirectoryLock.h"
#include "engine/store/DurableFile.h"
#include "engine/store/StoreFormat.h"

namespace engine {
namespace {

// The number of a damaged copy: 1 for "store.txt.damaged", N for
// "store.txt.damaged.N"; 0 for any other name.
int damagedCopyNumber(const std::string& name, const std::string& damagedName) {
    if (name == damagedName)
        return 1;
    const std::string prefix = damagedName + ".";
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size() ||
        name.size() - prefix.size() > 9) {
        return 0;
    }
    int number = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        number = number * 10 + (name[i] - '0');
    }
    return number >= 2 ? number : 0;
}

// The damaged copies in `directory`, by number, oldest first.
std::map<int, std::filesystem::path> damagedCopies(const std::filesystem::path& directory,
                                                   const std::string& damagedName) {
    std::map<int, std::filesystem::path> copies;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        const int number = damagedCopyNumber(entry->path().filename().string(), damagedName);
        if (number > 0)
            copies.emplace(number, entry->path());
    }
    return copies;
}

bool isDirectory(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(std::filesystem::symlink_status(path, ignored));
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path directory, StoreProblems::Reporter reporter)
    : directory_(std::move(directory)),
      file_(directory_ / kFileName),
      problems_(directory_.empty() ? std::filesystem::path(".") : directory_, std::move(reporter)) {
    // An empty directory is the current one, which exists.
    std::error_code error;
    if (!directory_.empty() && !std::filesystem::create_directories(directory_, error) && error) {
        logMessage("store: cannot create directory %s: %s", directory_.c_str(),
                   error.message().c_str());
        problems_.directoryNotMade(error.message(), error.value());
    }
    lock_ = std::make_unique<DirectoryLock>(directory_);
    if (lock_->state() == DirectoryLock::State::heldElsewhere) {
        readOnly_ = true;
        logMessage("store: %s is in use by another game; nothing will be written",
                   directory_.c_str());
        problems_.directoryShared();
    }
    if (lock_->state() == DirectoryLock::State::held)
        removeStaleTemporaries();
    load();
}

KeyValueStore::~KeyValueStore() = default;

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

// A temporary file is only ever left behind by a write that died before its
// rename; the store file still holds the last complete contents. Only the
// holder of the directory's lock removes them: another game's may be in use.
void KeyValueStore::removeStaleTemporaries() const {
    const std::string prefix = std::string(kFileName) + std::string(kTemporaryInfix);
    std::vector<std::filesystem::path> stale;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(directory_.empty() ? "." : directory_, error),
         end;
         !error && entry != end; entry.increment(error)) {
        if (entry->path().filename().string().compare(0, prefix.size(), prefix) == 0)
            stale.push_back(entry->path());
    }
    for (const std::filesystem::path& path : stale) {
        std::error_code ignored;
        if (!isDirectory(path))
            std::filesystem::remove(path, ignored);
    }
}

void KeyValueStore::load() {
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

// Moves the damaged file aside under a name no copy holds yet, so no older
// damage is lost, and then drops all but the newest few copies. A store
// that does not hold the directory leaves the file to the game that does.
bool KeyValueStore::keepDamagedFile(const std::string& reason) {
    if (readOnly_) {
        logMessage("store: %s is damaged (%s); using defaults", file_.c_str(), reason.c_str());
        return false;
    }
    const std::string damagedName = std::string(kFileName) + kDamagedSuffix;
    const std::map<int, std::filesystem::path> copies = damagedCopies(directory_, damagedName);
    const int number = copies.empty() ? 1 : copies.rbegin()->first + 1;
    const std::filesystem::path damaged =
        directory_ / (number == 1 ? damagedName : damagedName + "." + std::to_string(number));
    std::error_code error;
    std::filesystem::rename(file_, damaged, error);
    if (error) {
        logMessage("store: %s is damaged (%s) and cannot be moved to %s (%s); using defaults",
                   file_.c_str(), reason.c_str(), damaged.c_str(), error.message().c_str());
        return false;
    }
    logMessage("store: %s is damaged (%s); kept as %s; using defaults", file_.c_str(),
               reason.c_str(), damaged.c_str());
    dropOldDamagedCopies();
    return true;
}

void KeyValueStore::dropOldDamagedCopies() const {
    const std::string damagedName = std::string(kFileName) + kDamagedSuffix;
    const std::map<int, std::filesystem::path> copies = damagedCopies(directory_, damagedName);
    int excess = static_cast<int>(copies.size()) - kKeptDamagedCopies;
    for (auto copy = copies.begin(); excess > 0 && copy != copies.end(); ++copy, --excess) {
        std::error_code ignored;
        std::filesystem::remove_all(copy->second, ignored);
    }
}

void KeyValueStore::write() {
    if (readOnly_)
        return;
    FileWriteResult result = replaceFileDurably(file_, encodeStore(values_));
    // A directory that appeared where the store file goes would block every
    // write from now on: move it aside like any damaged file and write again.
    if (!result.ok() && isDirectory(file_) &&
        keepDamagedFile("a directory stands where the store file goes")) {
        result = replaceFileDurably(file_, encodeStore(values_));
    }
    lastWriteFailed_ = !result.ok();
    if (lastWriteFailed_) {
        logMessage("store: write failed: %s", result.error.c_str());
        problems_.writeFailed(result);
    }
}

void KeyValueStore::notify(const std::string& event) const {
    if (observer_)
        observer_(event);
}

}  // namespace engine
