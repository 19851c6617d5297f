#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/store/KeyValueStore.h"
#include "tests/store/StoreFolder.h"

namespace {

using engine::KeyValueStore;
namespace fs = std::filesystem;

// Runs `check` in a child process that file permissions bind: as root the
// child first becomes the unprivileged "nobody" user. Returns its exit code.
int runUnprivileged(const std::function<int()>& check) {
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(100);
        _exit(check());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StoreWriteFailure, ReadOnlyDirectoryKeepsOldFile) {
    const StoreFolder folder;
    KeyValueStore(folder.path()).setIntegerForKey("level", 2);
    const std::string before = folder.read(folder.storeFile());
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);

    // Exit codes name the check that failed; 100 means the child could not drop root.
    const int failedCheck = runUnprivileged([&folder] {
        KeyValueStore store(folder.path());
        if (store.getIntegerForKey("level") != 2)
            return 1;
        store.setIntegerForKey("level", 4);
        if (!store.lastWriteFailed())
            return 2;
        if (store.getIntegerForKey("level") != 4)
            return 3;
        store.flush();
        if (!store.lastWriteFailed())
            return 4;
        return 0;
    });
    EXPECT_EQ(failedCheck, 0);
    EXPECT_EQ(folder.read(folder.storeFile()), before);
    EXPECT_FALSE(fs::exists(folder.temporaryFile()));
    EXPECT_FALSE(fs::exists(folder.damagedFile()));
}

TEST(StoreWriteFailure, FlushRetriesAFailedWrite) {
    const StoreFolder folder;
    KeyValueStore store(folder.path());
    store.setIntegerForKey("level", 2);
    const std::string before = folder.read(folder.storeFile());

    // A directory where the temporary file goes makes the write fail.
    fs::create_directory(folder.temporaryFile());
    folder.write(folder.temporaryFile() / "blocker", "x");
    testing::internal::CaptureStderr();
    store.setIntegerForKey("level", 5);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("write failed"), std::string::npos) << log;
    EXPECT_TRUE(store.lastWriteFailed());
    EXPECT_EQ(store.getIntegerForKey("level"), 5);
    EXPECT_EQ(folder.read(folder.storeFile()), before);

    fs::remove_all(folder.temporaryFile());
    store.flush();
    EXPECT_FALSE(store.lastWriteFailed());
    EXPECT_EQ(KeyValueStore(folder.path()).getIntegerForKey("level"), 5);
}

TEST(StoreWriteFailure, UncreatableDirectoryKeepsValuesInMemory) {
    const StoreFolder folder;
    folder.write(folder / "file", "not a directory");
    testing::internal::CaptureStderr();
    KeyValueStore store(folder / "file/quenna");
    store.setIntegerForKey("level", 3);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("cannot create directory"), std::string::npos) << log;
    EXPECT_TRUE(store.lastWriteFailed());
    EXPECT_EQ(store.getIntegerForKey("level"), 3);
}

}  // namespace
