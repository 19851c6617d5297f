#include "chapters/job/StitchPaths.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Each design's four paths sew its four seams, each seam once.
TEST(StitchPathTable, EachDesignSewsEverySeamOnce) {
    for (const int design : {1, 2}) {
        std::array<int, kSeamCount> sewn{};
        for (int pathNumber = 1; pathNumber <= kSeamCount; ++pathNumber) {
            const StitchPath& path = stitchPath(pathNumber, design);
            ASSERT_GE(path.seam, 1);
            ASSERT_LE(path.seam, kSeamCount);
            ++sewn[path.seam - 1];
            EXPECT_FALSE(path.path.steps.empty()) << "design " << design << " path " << pathNumber;
        }
        EXPECT_EQ(sewn, (std::array<int, kSeamCount>{1, 1, 1, 1})) << "design " << design;
    }
}

// Design 1 has paths of its own; any other design number sews design 2,
// and a path number past either end gives the nearest path.
TEST(StitchPathTable, OtherDesignNumbersSewDesignTwoAndPathNumbersStayInRange) {
    for (int pathNumber = 1; pathNumber <= kSeamCount; ++pathNumber) {
        EXPECT_NE(&stitchPath(pathNumber, 1), &stitchPath(pathNumber, 2));
        for (const int other : {0, 3, -1})
            EXPECT_EQ(&stitchPath(pathNumber, other), &stitchPath(pathNumber, 2));
    }
    EXPECT_EQ(&stitchPath(0, 1), &stitchPath(1, 1));
    EXPECT_EQ(&stitchPath(kSeamCount + 1, 2), &stitchPath(kSeamCount, 2));
}

}  // namespace
