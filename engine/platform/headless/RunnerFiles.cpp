/*
 * Tries out the paths in the options and turns the first problem into a line of text; an empty
 * string means none was found. checkRunnerFiles runs one helper per path that is set and stops at
 * the first complaint. The checks touch the disk: a missing data folder or trace file is created.
 */
#include "engine/platform/headless/RunnerFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/platform/headless/HeadlessRunner.h"

namespace engine::headless {
namespace {

namespace fs = std::filesystem;

std::string checkScript(const std::string& path) {
    // Opening a folder read-only succeeds, so it has to be ruled out separately.
    std::error_code error;
    if (fs::is_directory(path, error))
        return "--script: " + path + " is a folder, not a script";
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return "cannot read the script " + path + ": " + std::strerror(errno);
    ::close(descriptor);
    return {};
}

// Opens the trace as the run will and writes nothing to it: a device that
// refuses every write (a full disk's stand-in, /dev/full) refuses this too.
std::string checkTrace(const std::string& path) {
    // Without O_TRUNC, what an existing trace holds survives the check.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return "cannot write the trace " + path + ": " + std::strerror(errno);
    const bool writable = ::write(descriptor, "", 0) == 0;
    // Saved at once, because close may change errno.
    const int writeError = errno;
    ::close(descriptor);
    if (!writable)
        return "cannot write the trace " + path + ": " + std::strerror(writeError);
    return {};
}

// A folder that already exists is no error, and missing parents are created as well.
std::string checkDataFolder(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) {
        return "--data: cannot use " + path + " as the data folder: " + error.message();
    }
    if (!fs::is_directory(path, error))
        return "--data: " + path + " is not a folder";
    return {};
}

// Unlike the data folder, this one must already exist.
std::string checkAssetFolder(const std::string& path) {
    std::error_code error;
    if (!fs::exists(path, error))
        return "--assets: there is no folder " + path;
    if (!fs::is_directory(path, error))
        return "--assets: " + path + " is not a folder";
    return {};
}

}  // namespace

// The trace comes after the data folder, so a trace inside a folder just created can be opened,
// and an earlier problem leaves no new trace file behind.
std::string checkRunnerFiles(const RunnerOptions& options) {
    std::string problem;
    if (!options.scriptPath.empty())
        problem = checkScript(options.scriptPath);
    if (problem.empty() && !options.assetsDirectory.empty())
        problem = checkAssetFolder(options.assetsDirectory);
    if (problem.empty() && !options.dataDirectory.empty())
        problem = checkDataFolder(options.dataDirectory);
    if (problem.empty() && !options.tracePath.empty())
        problem = checkTrace(options.tracePath);
    return problem;
}

}  // namespace engine::headless
