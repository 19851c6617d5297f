#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/store/StoreProblems.h"

namespace engine {

class DirectoryLock;

// The durable key-value store: integers and booleans by key, kept in one
// file of the writable directory. Every write replaces the file atomically
// and durably, so whenever the process dies the file holds either the old or
// the new contents. Absent keys read 0 / false.
//
// The store locks its directory while it lives. A second store on a locked
// directory (another game running on the same data) reads the file but
// never writes it: its changes stay in memory, and it says so once.
class KeyValueStore {
public:
    static constexpr const char* kFileName = "store.txt";
    // Damaged files are kept beside, as "store.txt.damaged", then
    // "store.txt.damaged.2", ".3" ...; only the newest few stay.
    static constexpr const char* kDamagedSuffix = ".damaged";
    static constexpr int kKeptDamagedCopies = 3;

    // Observer for the trace: "set KEY VALUE" and "flush".
    using Observer = std::function<void(const std::string& event)>;

    // Opens (or starts) the store in `directory`, creating the directory if
    // needed. A damaged file is logged, kept beside under an unused name,
    // and the store starts from defaults. Problems a player should know of
    // (nothing can be saved, and why) go to `reporter`, by default standard
    // error.
    explicit KeyValueStore(std::filesystem::path directory, StoreProblems::Reporter reporter = {});
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int getIntegerForKey(const std::string& key) const;
    bool getBoolForKey(const std::string& key) const;
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void flush();

    void setObserver(Observer observer) { observer_ = std::move(observer); }
    const std::filesystem::path& filePath() const { return file_; }
    bool lastWriteFailed() const { return lastWriteFailed_; }
    // True when another store holds the directory: nothing is written.
    bool readOnly() const { return readOnly_; }

private:
    void removeStaleTemporaries() const;
    void load();
    bool keepDamagedFile(const std::string& reason);
    void dropOldDamagedCopies() const;
    void write();
    void notify(const std::string& event) const;

    std::filesystem::path directory_;
    std::filesystem::path file_;
    StoreProblems problems_;
    std::unique_ptr<DirectoryLock> lock_;
    std::map<std::string, int> values_;
    Observer observer_;
    bool lastWriteFailed_ = false;
    bool readOnly_ = false;
};

}  // namespace engine
