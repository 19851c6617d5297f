#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "tests/store/StoreFolder.h"

namespace {

using engine::KeyValueStore;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// Runs `check` in a child process that file permissions bind: as root the
// child first becomes the unprivileged "nobody" user. Returns its exit code.
int runUnprivileged(const std::function<int()>& check) {
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(100);
        _exit(check());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes the folder the unprivileged child's own, so it may change its permissions.
void handToUnprivilegedChild(const StoreFolder& folder) {
    if (geteuid() == 0) {
        ASSERT_EQ(chown(folder.path().c_str(), kNobody, kNobody), 0);
    }
}

const fs::perms kReadOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

bool mentions(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(StoreWriteFailure, ReadOnlyDirectoryKeepsOldFile) {
    const StoreFolder folder;
    KeyValueStore(folder.path()).setIntegerForKey("level", 2);
    const std::string before = folder.read(folder.storeFile());
    fs::permissions(folder.path(), kReadOnly);

    // Exit codes name the check that failed; 100 means the child could not drop root.
    const int failedCheck = runUnprivileged([&folder] {
        KeyValueStore store(folder.path(), [](const std::string&) {});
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
    EXPECT_TRUE(folder.temporaryFiles().empty());
    EXPECT_FALSE(fs::exists(folder.damagedFile()));
}

// A save that fails is told to the player's family once per cause, naming
// the folder and what failed; the game keeps its values, and a flush once
// the cause is gone saves them.
TEST(StoreWriteFailure, AFailedSaveIsToldOncePerCauseNamingTheFolder) {
    const StoreFolder folder;
    handToUnprivilegedChild(folder);
    const std::string folderName = folder.path().string();
    const int failedCheck = runUnprivileged([&folder, &folderName] {
        std::vector<std::string> told;
        KeyValueStore store(folder.path(),
                            [&told](const std::string& message) { told.push_back(message); });
        store.setIntegerForKey("level", 2);
        if (!told.empty())
            return 1;

        fs::permissions(folder.path(), kReadOnly);
        store.setIntegerForKey("level", 5);
        store.setIntegerForKey("stars", 1);
        store.flush();
        if (told.size() != 1 || !mentions(told[0], folderName) ||
            !mentions(told[0], "cannot be written") || !mentions(told[0], "store.txt.tmp")) {
            return 2;
        }
        fs::permissions(folder.path(), fs::perms::owner_all);
        store.flush();
        if (store.lastWriteFailed() || KeyValueStore(folder.path()).getIntegerForKey("level") != 5)
            return 3;

        // A file size limit makes every write of the bytes fail, as a full disk does.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit tiny{8, 8};
        if (setrlimit(RLIMIT_FSIZE, &tiny) != 0)
            return 4;
        store.setIntegerForKey("level", 6);
        store.setIntegerForKey("level", 7);
        if (told.size() != 2 || !mentions(told[1], folderName) || !mentions(told[1], "full"))
            return 5;
        if (store.getIntegerForKey("level") != 7)
            return 6;
        return 0;
    });
    EXPECT_EQ(failedCheck, 0);
}

TEST(StoreWriteFailure, UncreatableDirectoryKeepsValuesInMemory) {
    const StoreFolder folder;
    folder.write(folder / "file", "not a directory");
    std::vector<std::string> told;
    testing::internal::CaptureStderr();
    KeyValueStore store(folder / "file/quenna",
                        [&told](const std::string& message) { told.push_back(message); });
    store.setIntegerForKey("level", 3);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("cannot create directory"), std::string::npos) << log;
    EXPECT_TRUE(store.lastWriteFailed());
    EXPECT_EQ(store.getIntegerForKey("level"), 3);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(mentions(told[0], (folder / "file/quenna").string())) << told[0];
    EXPECT_TRUE(mentions(told[0], "does not exist and cannot be made")) << told[0];
}

}  // namespace
