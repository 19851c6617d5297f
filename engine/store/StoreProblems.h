#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace engine {

struct FileWriteResult;

// Tells the player's family, in words they can act on, why progress is not
// being saved: which directory, and what failed. Each cause is told once,
// however often it recurs, so a full disk does not flood the terminal.
class StoreProblems {
public:
    using Reporter = std::function<void(const std::string& message)>;

    // An empty reporter writes each message as a line on standard error.
    StoreProblems(std::filesystem::path directory, Reporter reporter);

    void directoryNotMade(const std::string& error, int errorNumber);
    void writeFailed(const FileWriteResult& result);
    void directoryShared();

private:
    enum class Cause { diskFull, notWritable, noDirectory, shared, other };
    static Cause causeOf(int errorNumber);
    void tell(Cause cause, const std::string& what);

    std::filesystem::path directory_;
    Reporter reporter_;
    std::set<Cause> told_;
};

}  // namespace engine
