/*
 * Exercises Progress against a real engine whose store lives in a temporary folder made anew for
 * each fixture test. Progress is never handed an engine, so a test has to keep the one from
 * makeEngine() alive while it calls. What was stored is read back through Progress or the store,
 * and whether a write or flush took place is read from the engine's trace lines. Engines made one
 * after another in a test share the folder, which is how a later run can see an earlier one's
 * data.
 */
#include "app/Progress.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/base/Trace.h"
#include "engine/store/KeyValueStore.h"

namespace {

class ProgressTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quenna-progress-XXXXXX");
        // mkdtemp puts the real name into pattern itself, so folder_ is set only afterwards and
        // stays empty if this fails.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // An engine whose store lives in the test's folder, tracing store events.
    std::unique_ptr<engine::Engine> makeEngine() const {
        auto made = std::make_unique<engine::Engine>();
        made->setWritableDirectory(folder_);
        made->setLogsToStandardError(false);
        made->trace().setEnabled(true);
        return made;
    }

    static bool traced(engine::Engine& engine, const std::string& text) {
        const std::vector<std::string>& lines = engine.trace().lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }

    std::filesystem::path folder_;
};

TEST_F(ProgressTest, RaisesOnlyWhenTheStoredLevelIsBelowTheChapter) {
    struct Case {
        int stored;
        int chapter;
        int expected;
    };
    // Covers below, equal and above, plus negative levels; INT_MIN would overflow if the levels
    // were compared by subtracting.
    const Case cases[] = {
        {0, 2, 2}, {1, 2, 2}, {2, 2, 2},  {4, 3, 4},
        {3, 5, 5}, {7, 5, 7}, {-3, 3, 3}, {INT_MIN, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", chapter " << c.chapter);
        auto running = makeEngine();
        running->store().setIntegerForKey(Progress::kLevelKey, c.stored);
        // Counted after the setup write, so only lines added from here on count as a write. This
        // relies on reads leaving no trace line.
        const size_t before = running->trace().lines().size();
        Progress::raiseLevelTo(c.chapter);
        EXPECT_EQ(running->store().getIntegerForKey(Progress::kLevelKey), c.expected);
        const bool wrote = running->trace().lines().size() > before;
        EXPECT_EQ(wrote, c.stored < c.chapter);
    }
}

TEST_F(ProgressTest, ARaisedLevelIsFlushedAndSurvivesTheRun) {
    {
        // The scope destroys the first engine before the next opens the same folder, so the level
        // has to come from what was saved.
        auto running = makeEngine();
        Progress::raiseLevelTo(3);
        EXPECT_TRUE(traced(*running, "store set level 3"));
        EXPECT_TRUE(traced(*running, "store flush"));
    }
    auto next = makeEngine();
    EXPECT_EQ(Progress::storedLevel(), 3);
}

TEST_F(ProgressTest, ConsentIsStoredWithoutAFlush) {
    auto running = makeEngine();
    EXPECT_FALSE(Progress::hasUserConsent());
    Progress::storeUserConsent();
    EXPECT_TRUE(Progress::hasUserConsent());
    EXPECT_TRUE(traced(*running, "store set UserConsent 1"));
    EXPECT_FALSE(traced(*running, "store flush"));
}

TEST_F(ProgressTest, OnlyLevelsOneToFiveOpenChapters) {
    const int levels[] = {INT_MIN, -1, 0, 1, 3, 5, 6, INT_MAX};
    // A level above 5 opens nothing, rather than being cut down to 5: 6 gives 0.
    const int opened[] = {0, 0, 0, 1, 3, 5, 0, 0};
    for (size_t i = 0; i < std::size(levels); ++i) {
        EXPECT_EQ(Progress::lastChapterOpenedBy(levels[i]), opened[i]) << "level " << levels[i];
    }
}

TEST(ProgressWithoutEngineTest, DoesNothingAndReadsNothing) {
    // A plain TEST without the fixture; an engine left alive by another test would make the checks
    // below meaningless.
    ASSERT_EQ(engine::Engine::current(), nullptr);
    Progress::raiseLevelTo(2);
    Progress::storeUserConsent();
    EXPECT_EQ(Progress::storedLevel(), 0);
    EXPECT_FALSE(Progress::hasUserConsent());
}

}  // namespace
