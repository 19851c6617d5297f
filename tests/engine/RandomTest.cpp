/*
 * Checks that raw draws become floats from 0 up to but not including 1, and that a seed fixes the
 * sequence that follows it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Random.h"

namespace {

constexpr long kLargestDraw = 2147483647;  // lrand48() gives 0 to 2^31 - 1

TEST(EngineRandom, EveryDrawMapsIntoTheHalfOpenUnitInterval) {
    struct Case {
        long draw;
        float expected;
    };
    // Floats just below 2^31 are 128 apart. The draw 2^31 - 65 rounds down to 2^31 - 128, but 2^31
    // - 64 is halfway and rounds to 2^31, which would give exactly 1 without a limit.
    const Case table[] = {
        {0, 0.0f},
        {1073741824, 0.5f},                               // 2^30
        {kLargestDraw - 64, std::nextafter(1.0f, 0.0f)},  // the largest float below 1
        {kLargestDraw - 63, std::nextafter(1.0f, 0.0f)},  // the first to round to 1
        {kLargestDraw, std::nextafter(1.0f, 0.0f)},
    };
    for (const Case& c : table) {
        const float unit = engine::unitFromDraw(c.draw);
        EXPECT_EQ(unit, c.expected) << "draw " << c.draw;
        EXPECT_LT(unit, 1.0f) << "draw " << c.draw;
    }
}

TEST(EngineRandom, AnIndexDrawnFromTheLargestDrawStaysInRange) {
    // Just under 8 truncates to 7; a unit of 1 would give 8, past the end of eight items.
    EXPECT_EQ(static_cast<int>(engine::unitFromDraw(kLargestDraw) * 8), 7);
}

TEST(EngineRandom, TheSameSeedGivesTheSameDraws) {
    engine::seedRandom(7);
    const float first = engine::rand01();
    const float second = engine::rand01();
    engine::seedRandom(7);
    EXPECT_EQ(engine::rand01(), first);
    EXPECT_EQ(engine::rand01(), second);
}

}  // namespace
