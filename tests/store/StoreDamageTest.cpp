/*
 * Damages the store's file in many ways and checks that the store recovers. Each test starts from
 * a file or directory it spoils itself, and most then call `expectRecoveryFromDamage`, which opens
 * the store, checks the log and the defaults, writes once and opens it again. That helper leaves a
 * good store file behind, so a test that calls it again has to damage the file anew. The damaged
 * bytes must survive in a copy beside the store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "tests/store/StoreFolder.h"

namespace {

using engine::KeyValueStore;

// Writes a valid store holding level 3 and consent, and returns its bytes.
std::string writeGoodStore(const StoreFolder& folder) {
    KeyValueStore store(folder.path());
    store.setIntegerForKey("level", 3);
    store.setBoolForKey("UserConsent", true);
    // Read while the store is still open, which works because each set has reached the file by the
    // time it returns.
    return folder.read(folder.storeFile());
}

int countLines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Opening the damaged store logs one line, keeps the damaged file beside,
// reads defaults, and the next write makes a good file again.
void expectRecoveryFromDamage(const StoreFolder& folder) {
    // Has to start before the store is built, since the damage is logged on opening. It ends right
    // after, so the count covers the opening alone.
    testing::internal::CaptureStderr();
    {
        KeyValueStore store(folder.path());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(countLines(log), 1) << log;
        EXPECT_NE(log.find("damaged"), std::string::npos) << log;

        // Nothing is rescued from a damaged file: both values read as defaults even if only one
        // line was hit.
        EXPECT_EQ(store.getIntegerForKey("level"), 0);
        EXPECT_FALSE(store.getBoolForKey("UserConsent"));
        // Looks for the name's beginning only, because the copy's number depends on how many
        // damages came before.
        EXPECT_FALSE(folder.namesStartingWith("store.txt.damaged").empty());

        // Neither the old 3 nor the default 0, so reading 2 after reopening proves that this write
        // reached the file.
        store.setIntegerForKey("level", 2);
        EXPECT_FALSE(store.lastWriteFailed());
    }
    const KeyValueStore reopened(folder.path());
    EXPECT_EQ(reopened.getIntegerForKey("level"), 2);
    EXPECT_FALSE(reopened.getBoolForKey("UserConsent"));
}

// A named way to turn a good file into a bad one. The name also becomes the test's name, so it
// must be unique and made of letters and digits.
struct Damage {
    const char* name;
    std::function<std::string(const std::string& good)> damage;
};

// GoogleTest finds this function by its name and prints the damage's name in messages instead of
// the struct's raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class StoreDamage : public testing::TestWithParam<Damage> {};

TEST_P(StoreDamage, DefaultsAndDamagedFileKept) {
    const StoreFolder folder;
    const std::string good = writeGoodStore(folder);
    const std::string damaged = GetParam().damage(good);
    // Guards the table: a damage that changed nothing would otherwise test an intact file.
    ASSERT_NE(damaged, good);
    folder.write(folder.storeFile(), damaged);

    expectRecoveryFromDamage(folder);
    EXPECT_EQ(folder.read(folder.damagedFile()), damaged);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, StoreDamage,
    testing::Values(
        Damage{"TruncatedLastLine",
               [](const std::string& good) { return good.substr(0, good.size() - 3); }},
        Damage{"TruncatedLastNewline",
               [](const std::string& good) { return good.substr(0, good.size() - 1); }},
        Damage{"TruncatedHeader", [](const std::string& good) { return good.substr(0, 20); }},
        Damage{"HeaderOnly",
               [](const std::string& good) { return good.substr(0, good.find('\n') + 1); }},
        Damage{"Empty", [](const std::string&) { return std::string(); }},
        Damage{"Garbage",
               [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n\0\0garbage", 17); }},
        Damage{"ValueChanged",
               [](const std::string& good) {
                   std::string damaged = good;
                   // The last 3 in the file is the level's value, as the level line comes last.
                   // The file keeps its length and still reads as KEY VALUE lines, so only the
                   // checksum can tell.
                   damaged[damaged.rfind('3')] = '4';
                   return damaged;
               }},
        Damage{"LineAppended", [](const std::string& good) { return good + "extra 1\n"; }},
        Damage{"OtherFormat",
               [](const std::string&) {
                   // A complete header with an empty body, which differs from the known format in
                   // its version number.
                   return std::string("quenna-store 2 length=0 crc32=00000000\n");
               }},
        Damage{"ValidChecksumBadLine",
               [](const std::string&) {
                   // A body that checksums correctly but is not KEY VALUE lines.
                   return std::string("quenna-store 1 length=6 crc32=b6f3ad81\nlevel\n");
               }}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(StoreDamage, EverySingleByteChangeIsDetected) {
    const StoreFolder folder;
    const std::string good = writeGoodStore(folder);
    for (size_t position = 0; position < good.size(); ++position) {
        // The flips give different kinds of wrong bytes: 0x01 turns the digit 3 into 2, 0x20
        // changes the case of a letter and 0x80 leaves ASCII.
        for (const char flip : {'\x01', '\x20', '\x80'}) {
            SCOPED_TRACE("byte " + std::to_string(position));
            std::string damaged = good;
            damaged[position] ^= flip;
            folder.write(folder.storeFile(), damaged);
            // Captured only to keep hundreds of damage lines out of the test's output.
            testing::internal::CaptureStderr();
            const KeyValueStore store(folder.path());
            testing::internal::GetCapturedStderr();
            ASSERT_EQ(store.getIntegerForKey("level"), 0);
            ASSERT_FALSE(store.getBoolForKey("UserConsent"));
            ASSERT_EQ(folder.read(folder.damagedFile()), damaged);
            // Frees the first copy name for the next round. Otherwise later copies would get other
            // names and the comparison above would read an old one.
            std::filesystem::remove(folder.damagedFile());
        }
    }
}

TEST(StoreDamage, UnreadableFileIsMovedAside) {
    const StoreFolder folder;
    // A directory under the store's own name cannot be read as a file. The entry inside keeps it
    // from being removed like an empty one.
    std::filesystem::create_directory(folder.storeFile());
    folder.write(folder.storeFile() / "inside", "x");

    expectRecoveryFromDamage(folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder.damagedFile()));
}

// Each damage is kept under a name no copy holds yet; once there are more
// than a few, the oldest go. A directory where the store file goes is moved
// aside too, whatever copies already stand.
TEST(StoreDamage, DamagedCopiesNeverOverwriteEachOther) {
    const StoreFolder folder;
    // Two more than are kept, so that exactly copies 1 and 2 have to go.
    constexpr int kDamages = KeyValueStore::kKeptDamagedCopies + 2;
    for (int damage = 1; damage <= kDamages; ++damage) {
        SCOPED_TRACE("damage " + std::to_string(damage));
        // Each round writes its own text over the good file the last recovery left, so a copy's
        // content shows which damage it came from.
        folder.write(folder.storeFile(), "damage " + std::to_string(damage));
        expectRecoveryFromDamage(folder);
        EXPECT_EQ(folder.read(folder.damagedFile(damage)), "damage " + std::to_string(damage));
    }
    for (int damage = 1; damage <= kDamages; ++damage) {
        // The newest copies stay: from number 3 up to `kDamages`, the last of them included.
        EXPECT_EQ(std::filesystem::exists(folder.damagedFile(damage)),
                  damage > kDamages - KeyValueStore::kKeptDamagedCopies)
            << "copy " << damage;
    }

    // The last recovery left a good file here, which must go before a directory can take its name.
    std::filesystem::remove(folder.storeFile());
    std::filesystem::create_directory(folder.storeFile());
    folder.write(folder.storeFile() / "inside", "x");
    expectRecoveryFromDamage(folder);
    // Numbering goes on after the newest copy; the freed numbers 1 and 2 are not used again.
    EXPECT_TRUE(std::filesystem::is_directory(folder.damagedFile(kDamages + 1)));
}

// A directory that appears where the store file goes while the game runs is
// moved aside by the next write, which then succeeds.
TEST(StoreDamage, ADirectoryInTheWayOfAWriteIsMovedAside) {
    const StoreFolder folder;
    // Takes the first copy name in advance, so the directory has to move to number 2 and leave
    // this text alone.
    folder.write(folder.damagedFile(), "older damage");
    {
        KeyValueStore store(folder.path());
        store.setIntegerForKey("level", 1);
        // The store stays open while its file is swapped for a directory, so it can only find out
        // at its next write.
        std::filesystem::remove(folder.storeFile());
        std::filesystem::create_directory(folder.storeFile());
        folder.write(folder.storeFile() / "inside", "x");

        // Keeps whatever the write logs out of the test's output; the text is not checked.
        testing::internal::CaptureStderr();
        store.setIntegerForKey("level", 2);
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(store.lastWriteFailed());
    }
    EXPECT_EQ(KeyValueStore(folder.path()).getIntegerForKey("level"), 2);
    EXPECT_EQ(folder.read(folder.damagedFile()), "older damage");
    EXPECT_TRUE(std::filesystem::is_directory(folder.damagedFile(2)));
}

}  // namespace
