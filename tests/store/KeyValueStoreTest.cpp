/*
 * Checks what the store promises to its callers and what it leaves on disk. Most tests write
 * through one store, let it go out of scope and open a second one on the same folder, so the
 * values must have come from the file and not from memory. Each test has its own `StoreFolder`,
 * which also tells where the store file, its damaged copies and its temporary files are. The last
 * test fixes the exact bytes of the file.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/store/StoreFolder.h"

namespace {

using engine::KeyValueStore;

TEST(KeyValueStore, ValuesSurviveReopen) {
    const StoreFolder folder;
    {
        KeyValueStore store(folder.path());
        store.setIntegerForKey("level", 3);
        // The two ends of the int range; the smallest has a sign and a magnitude that no positive
        // int can hold.
        store.setIntegerForKey("lowest", INT_MIN);
        store.setIntegerForKey("highest", INT_MAX);
        store.setBoolForKey("UserConsent", true);
        store.setBoolForKey("muted", false);
        EXPECT_FALSE(store.lastWriteFailed());
    }
    const KeyValueStore reopened(folder.path());
    EXPECT_EQ(reopened.getIntegerForKey("level"), 3);
    EXPECT_EQ(reopened.getIntegerForKey("lowest"), INT_MIN);
    EXPECT_EQ(reopened.getIntegerForKey("highest"), INT_MAX);
    EXPECT_TRUE(reopened.getBoolForKey("UserConsent"));
    // Booleans share the integer form, so a true one reads back as 1.
    EXPECT_EQ(reopened.getIntegerForKey("UserConsent"), 1);
    EXPECT_FALSE(reopened.getBoolForKey("muted"));
    EXPECT_EQ(reopened.filePath(), folder.storeFile());
}

TEST(KeyValueStore, AbsentKeysReadZeroAndFalse) {
    const StoreFolder folder;
    KeyValueStore store(folder.path());
    store.setIntegerForKey("level", 2);
    // "levels" only begins with a stored key; a lookup has to compare whole keys.
    EXPECT_EQ(store.getIntegerForKey("levels"), 0);
    EXPECT_FALSE(store.getBoolForKey("UserConsent"));
    EXPECT_EQ(store.getIntegerForKey(""), 0);
    // Asking for keys that do not exist is no damage, so no copy may be set aside.
    EXPECT_FALSE(std::filesystem::exists(folder.damagedFile()));
}

TEST(KeyValueStore, OverwriteKeepsLastValueAndBoolsReadAnyNonZero) {
    const StoreFolder folder;
    {
        KeyValueStore store(folder.path());
        store.setIntegerForKey("level", 5);
        store.setIntegerForKey("level", 2);
        // Read as a boolean below, to show that a negative number counts as true too.
        store.setIntegerForKey("UserConsent", -7);
        EXPECT_EQ(store.getIntegerForKey("level"), 2);
    }
    const KeyValueStore reopened(folder.path());
    EXPECT_EQ(reopened.getIntegerForKey("level"), 2);
    EXPECT_TRUE(reopened.getBoolForKey("UserConsent"));
}

TEST(KeyValueStore, CreatesMissingDirectoryWithParents) {
    const StoreFolder folder;
    // None of the three nested folders exists yet, so the store has to make the parents as well.
    const std::filesystem::path nested = folder / "a/b/quenna";
    {
        KeyValueStore store(nested);
        store.setIntegerForKey("level", 4);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(nested / KeyValueStore::kFileName));
    EXPECT_EQ(KeyValueStore(nested).getIntegerForKey("level"), 4);
}

TEST(KeyValueStore, ObserverSeesEverySetAndFlush) {
    const StoreFolder folder;
    KeyValueStore store(folder.path());
    std::vector<std::string> events;
    store.setObserver([&events](const std::string& event) { events.push_back(event); });
    store.setIntegerForKey("level", 3);
    // Setting the value it already has is still reported; the observer sees calls, not changes.
    store.setIntegerForKey("level", 3);
    store.setBoolForKey("UserConsent", true);
    store.setBoolForKey("UserConsent", false);
    store.setIntegerForKey("score", -12);
    store.flush();
    EXPECT_EQ(events, (std::vector<std::string>{"set level 3", "set level 3", "set UserConsent 1",
                                                "set UserConsent 0", "set score -12", "flush"}));
}

TEST(KeyValueStore, RejectsKeysThatWouldBreakTheFile) {
    const StoreFolder folder;
    // A line in the file is a key, a space, a value and a newline, so keys with white space would
    // split wrongly. The last key needs its length of 7: without it the string would stop at the
    // null character and be the harmless "nul".
    const std::vector<std::string> badKeys = {"",         "two words", "line\nbreak",
                                              "tab\tkey", "end ",      std::string("nul\0key", 7)};
    {
        KeyValueStore store(folder.path());
        store.setIntegerForKey("level", 2);
        std::vector<std::string> events;
        // Set after the good write, so the list stays empty unless a bad key gets through.
        store.setObserver([&events](const std::string& event) { events.push_back(event); });
        for (const std::string& key : badKeys) {
            SCOPED_TRACE(key);
            store.setIntegerForKey(key, 9);
            store.setBoolForKey(key, true);
            EXPECT_EQ(store.getIntegerForKey(key), 0);
        }
        EXPECT_TRUE(events.empty());
    }
    // The good value must outlive the rejected ones, and the file must still read as undamaged.
    const KeyValueStore reopened(folder.path());
    EXPECT_EQ(reopened.getIntegerForKey("level"), 2);
    EXPECT_FALSE(std::filesystem::exists(folder.damagedFile()));
}

// Leftovers of writes that died: the old fixed name and the fresh names.
TEST(KeyValueStore, LeftoverTemporaryFilesAreIgnoredAndRemoved) {
    const StoreFolder folder;
    // This store is gone at the end of the statement, so the leftovers below are put beside a
    // closed store.
    KeyValueStore(folder.path()).setIntegerForKey("level", 3);
    folder.write(folder / "store.txt.tmp", "quenna-store 1 length=8 crc32=");
    folder.write(folder / "store.txt.tmp-0123456789abcdef", "quenna-store 1 len");

    // Opening is enough to clear the leftovers; no write follows before the check.
    const KeyValueStore reopened(folder.path());
    EXPECT_EQ(reopened.getIntegerForKey("level"), 3);
    EXPECT_TRUE(folder.temporaryFiles().empty());
    EXPECT_FALSE(std::filesystem::exists(folder.damagedFile()));
}

// Files written by earlier runs must stay readable: this is the format on disk.
TEST(KeyValueStore, ReadsAndWritesTheFileFormat) {
    const StoreFolder folder;
    // The length counts the body alone: 14 bytes for the consent line and 8 for the level line,
    // newlines included, make 22.
    const std::string file =
        "quenna-store 1 length=22 crc32=f0747129\n"
        "UserConsent 1\n"
        "level 3\n";
    folder.write(folder.storeFile(), file);
    {
        KeyValueStore store(folder.path());
        EXPECT_EQ(store.getIntegerForKey("level"), 3);
        EXPECT_TRUE(store.getBoolForKey("UserConsent"));
        // Changing the level and setting it back makes the store write the file itself, so the
        // equal bytes below test its writer as well as its reader.
        store.setIntegerForKey("level", 2);
        store.setIntegerForKey("level", 3);
    }
    EXPECT_EQ(folder.read(folder.storeFile()), file);
}

}  // namespace
