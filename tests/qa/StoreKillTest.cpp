// The store under a writer killed at random moments, many times: after each
// kill the file holds exactly the state before the write that was cut or
// the one after it, and the game starts from it. QUENNA_KILL_TRIALS sets
// the number of kills (default 200).
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "app/GameRegistry.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/store/KeyValueStore.h"

namespace {

using engine::KeyValueStore;

constexpr const char* kKey = "level";

int killTrials() {
    const char* text = std::getenv("QUENNA_KILL_TRIALS");
    const int trials = text ? std::atoi(text) : 0;
    return trials > 0 ? trials : 200;
}

// The child's whole life: consent is given, then the level rises by one,
// write after write, each confirmed through the pipe once it has returned.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& directory, int reportPipe) {
    KeyValueStore store(directory, [](const std::string&) {});
    store.setBoolForKey("UserConsent", true);
    for (int value = store.getIntegerForKey(kKey) + 1;; ++value) {
        store.setIntegerForKey(kKey, value);
        if (store.lastWriteFailed())
            _exit(2);
        if (write(reportPipe, &value, sizeof value) != sizeof value)
            _exit(3);
    }
}

int lastConfirmed(int reportPipe, int previous) {
    int value = 0;
    while (read(reportPipe, &value, sizeof value) == sizeof value)
        previous = value;
    return previous;
}

// The game launched on the data: with consent stored it hands over to the
// main menu, and it reads the level the store holds.
void expectTheGameStartsFrom(const std::filesystem::path& directory, int level) {
    engine::headless::RunnerOptions options;
    options.dataDirectory = directory.string();
    std::ostringstream trace, errors;
    const std::string script = "wait 0.5\nexpect scene MainScene\nexpect store level " +
                               std::to_string(level) + "\nexpect store UserConsent 1\n";
    ASSERT_EQ(engine::headless::runScript(script, options, makeGameHooks(), {}, trace, errors), 0)
        << errors.str();
    ASSERT_EQ(trace.str().find("damaged"), std::string::npos) << trace.str();
}

TEST(StoreKill, EveryKillLeavesTheOldOrTheNewStateAndTheGameStartsFromIt) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quenna-kill-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    int stored = 0;
    const int trials = killTrials();
    for (int trial = 0; trial < trials && !HasFatalFailure(); ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(reports[0]);
            writeUntilKilled(folder, reports[1]);
        }
        close(reports[1]);
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        const int confirmed = lastConfirmed(reports[0], stored);
        close(reports[0]);

        const int level = KeyValueStore(folder).getIntegerForKey(kKey);
        ASSERT_TRUE(level == confirmed || level == confirmed + 1)
            << "read " << level << " after confirmed " << confirmed;
        // Before its first write a child may die with consent not yet stored.
        if (level > 0)
            expectTheGameStartsFrom(folder, level);
        stored = level;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
