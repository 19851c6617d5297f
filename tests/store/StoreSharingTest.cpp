// Two games on one data directory: the store's writes never expose a
// partial file, and the second game writes nothing.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/store/DurableFile.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreFormat.h"
#include "tests/store/StoreFolder.h"

namespace {

using engine::KeyValueStore;

constexpr const char* kKey = "counter";

// Runs `life` in a forked copy of the test process. The child leaves through _exit, so it neither
// goes on to run the remaining tests nor flushes output buffers copied from the parent. A failed
// fork returns -1, which is why callers check for a value above 0.
pid_t startChild(const std::function<void()>& life) {
    const pid_t child = fork();
    if (child == 0) {
        life();
        _exit(0);
    }
    return child;
}

// With WNOHANG, waitpid gives 0 while the child runs. The first call after its end reaps it and
// returns its id; later calls return -1, so the answer stays false.
bool stillRunning(pid_t child) {
    int status = 0;
    return waitpid(child, &status, WNOHANG) == 0;
}

// Even writers that share no lock never show a reader a partial file: each
// write goes through a temporary file of its own.
TEST(StoreSharing, ConcurrentReplacementsNeverExposeAPartialFile) {
    const StoreFolder folder;
    const std::filesystem::path file = folder.storeFile();
    // The file must exist before the readers start, or a snapshot taken ahead of the first write
    // would count as invalid.
    ASSERT_TRUE(engine::replaceFileDurably(file, engine::encodeStore({{kKey, 0}})).ok());
    std::vector<pid_t> writers;
    for (int writer = 1; writer <= 2; ++writer) {
        writers.push_back(startChild([&file, writer] {
            // Contents of different lengths: interleaved bytes would show.
            engine::StoreValues values;
            // Writer 1 stores 40 keys and writer 2 stores 160, each besides the counter.
            for (int key = 0; key < writer * writer * 40; ++key)
                values["key" + std::to_string(key)] = writer;
            for (int round = 0; round < 2000; ++round) {
                values[kKey] = round;
                engine::replaceFileDurably(file, engine::encodeStore(values));
            }
        }));
        ASSERT_GT(writers.back(), 0);
    }
    int snapshots = 0;
    int invalid = 0;
    for (bool running = true; running;) {
        running = false;
        // stillRunning stands first in the "or" so that it is called for each writer. The read
        // comes after these checks, so the last pass, with both writers gone, still checks the
        // final file.
        for (const pid_t writer : writers)
            running = stillRunning(writer) || running;
        const engine::FileReadResult read = engine::readWholeFile(file);
        ++snapshots;
        if (read.status != engine::FileReadResult::Status::read ||
            !engine::decodeStore(read.contents).ok()) {
            ++invalid;
        }
    }
    EXPECT_EQ(invalid, 0) << "of " << snapshots << " snapshots";
    EXPECT_TRUE(folder.temporaryFiles().empty());
}

TEST(StoreSharing, ASecondStoreOnTheDirectoryWritesNothingAndSaysSo) {
    const StoreFolder folder;
    KeyValueStore first(folder.path());
    first.setIntegerForKey("level", 2);
    const std::string written = folder.read(folder.storeFile());
    {
        // Declared before the second store, whose callback refers to it, so it is destroyed after
        // that store. The block ends the second store before the first one writes again.
        std::vector<std::string> told;
        testing::internal::CaptureStderr();
        KeyValueStore second(folder.path(),
                             [&told](const std::string& message) { told.push_back(message); });
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(second.readOnly());
        EXPECT_EQ(second.getIntegerForKey("level"), 2);
        second.setIntegerForKey("level", 9);
        second.flush();
        // The second store answers 9 from memory while the file still holds the bytes saved with
        // 2.
        EXPECT_EQ(second.getIntegerForKey("level"), 9);
        EXPECT_EQ(folder.read(folder.storeFile()), written);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(folder.path().string()), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("Another copy of the game"), std::string::npos) << told[0];
    }
    EXPECT_FALSE(first.readOnly());
    first.setIntegerForKey("level", 3);
    EXPECT_FALSE(first.lastWriteFailed());
    EXPECT_EQ(KeyValueStore(folder.path()).getIntegerForKey("level"), 3);
}

// The child's whole life: open the store and raise the counter again and again.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& directory) {
    // Starting from the stored counter lets a round continue where the last one stopped. The loop
    // has no end, so SIGKILL is what stops the child.
    KeyValueStore store(directory, [](const std::string&) {});
    for (int value = store.getIntegerForKey(kKey) + 1;; ++value)
        store.setIntegerForKey(kKey, value);
}

// Two games started on one directory and killed together at random moments
// never leave a damaged store, and the counter never goes back.
TEST(StoreSharing, TwoGamesKilledTogetherLeaveAWholeStore) {
    const StoreFolder folder;
    // The fixed seed repeats the same delays in each run, though the scheduler still varies what
    // the children have reached.
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    int last = 0;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t first = startChild([&folder] { writeUntilKilled(folder.path()); });
        const pid_t second = startChild([&folder] { writeUntilKilled(folder.path()); });
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        kill(first, SIGKILL);
        kill(second, SIGKILL);
        // Reaping both children first makes sure that neither is still writing when the store is
        // reopened.
        ASSERT_EQ(waitpid(first, nullptr, 0), first);
        ASSERT_EQ(waitpid(second, nullptr, 0), second);

        const KeyValueStore reopened(folder.path());
        ASSERT_TRUE(folder.namesStartingWith("store.txt.damaged").empty());
        const int value = reopened.getIntegerForKey(kKey);
        // Equality is allowed because a round may be killed before either child has saved
        // anything.
        ASSERT_GE(value, last);
        last = value;
    }
}

}  // namespace
