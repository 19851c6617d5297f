#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/store/KeyValueStore.h"
#include "tests/store/StoreFolder.h"

namespace {

using engine::KeyValueStore;

constexpr const char* kKey = "counter";

// The child's whole life: raise the counter by one, again and again, and
// report each value once its write has returned.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& directory, int reportPipe) {
    KeyValueStore store(directory);
    for (int value = store.getIntegerForKey(kKey) + 1;; ++value) {
        store.setIntegerForKey(kKey, value);
        if (store.lastWriteFailed())
            _exit(2);
        if (write(reportPipe, &value, sizeof value) != sizeof value)
            _exit(3);
    }
}

// Reads the reports of a dead writer; returns the last one, or `previous` if none.
int lastReportedValue(int reportPipe, int previous) {
    int value = 0;
    while (read(reportPipe, &value, sizeof value) == sizeof value)
        previous = value;
    return previous;
}

// A writer killed at any instant leaves the value it last confirmed or the one
// it was writing, never anything else and never a damaged file.
TEST(StoreCrash, KilledWriterLeavesOldOrNewValue) {
    const StoreFolder folder;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
    int stored = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(reports[0]);
            writeUntilKilled(folder.path(), reports[1]);
        }
        close(reports[1]);
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        const int confirmed = lastReportedValue(reports[0], stored);
        close(reports[0]);

        const KeyValueStore reopened(folder.path());
        const int value = reopened.getIntegerForKey(kKey);
        ASSERT_TRUE(value == confirmed || value == confirmed + 1)
            << "read " << value << " after confirmed " << confirmed;
        ASSERT_FALSE(std::filesystem::exists(folder.damagedFile()));
        ASSERT_TRUE(folder.temporaryFiles().empty());
        stored = value;
    }
}

}  // namespace
