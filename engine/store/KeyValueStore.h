#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace engine {

// The durable key-value store: integers and booleans by key, kept in one
// file of the writable directory. Every write replaces the file atomically
// and durably, so whenever the process dies the file holds either the old or
// the new contents. Absent keys read 0 / false.
class KeyValueStore {
public:
    static constexpr const char* kFileName = "store.txt";

    // Observer for the trace: "set KEY VALUE" and "flush".
    using Observer = std::function<void(const std::string& event)>;

    // Opens (or starts) the store in `directory`, creating the directory if
    // needed. A damaged file is logged, kept beside as "store.txt.damaged",
    // and the store starts from defaults.
    explicit KeyValueStore(std::filesystem::path directory);

    int getIntegerForKey(const std::string& key) const;
    bool getBoolForKey(const std::string& key) const;
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void flush();

    void setObserver(Observer observer) { observer_ = std::move(observer); }
    const std::filesystem::path& filePath() const { return file_; }
    bool lastWriteFailed() const { return lastWriteFailed_; }

private:
    void load();
    void keepDamagedFile(const std::string& reason);
    void write();
    void notify(const std::string& event) const;

    std::filesystem::path directory_;
    std::filesystem::path file_;
    std::filesystem::path temporaryFile_;
    std::map<std::string, int> values_;
    Observer observer_;
    bool lastWriteFailed_ = false;
};

}  // namespace engine
