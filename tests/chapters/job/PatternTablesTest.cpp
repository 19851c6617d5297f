/*
 * Checks the tailoring scene's fixed tables and picture names for both shirt designs. The chalk
 * tests follow the strokes' paths from end to start and compare their durations with the line
 * fades, while the lookup tests pin how design and count numbers outside the usual range are
 * treated. The picture tests first fix the exact spelling of sample paths, then look up the names
 * for every design, colour and piece in the asset manifest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapters/job/ChalkStrokes.h"
#include "chapters/job/ScissorCuts.h"
#include "chapters/job/ShirtPattern.h"
#include "tools/quenna-assets/Manifest.h"

namespace {

// Gives the point where a node stands after the path, with `from` used only when the path has no
// start of its own. Turns leave the point alone, and a jump is a move of zero seconds, so it
// counts. For example, a start at (0, 0), a move to (60, 0), a turn and a jump to (100, 100) end
// at (100, 100).
engine::Vec2 pathEnd(const Path& path, engine::Vec2 from) {
    engine::Vec2 at = path.start.value_or(from);
    for (const PathStep& step : path.steps) {
        if (step.kind == PathStep::Kind::Move)
            at = step.target;
    }
    return at;
}

// The chalk goes once round the shirt: each stroke sets off where the one
// before it stopped, and the fourth ends near where the first began.
TEST(ChalkStrokes, EachStrokeStartsWhereTheLastOneEnded) {
    for (const int design : {1, 2}) {
        // The first stroke of each design must have a start point, since it is dereferenced here
        // without a check.
        engine::Vec2 at = *chalkStroke(1, design)->path.start;
        const engine::Vec2 firstStart = at;
        for (int stroke = 1; stroke <= kChalkStrokeCount; ++stroke) {
            const Path& path = chalkStroke(stroke, design)->path;
            // A stroke without a start sets off from where the last one ended, so it has nothing
            // to compare.
            if (path.start) {
                EXPECT_EQ(*path.start, at) << "design " << design << " stroke " << stroke;
            }
            at = pathEnd(path, at);
        }
        EXPECT_LT(at.distance(firstStart), 20) << "design " << design;
    }
}

TEST(ChalkStrokes, EachLineFadesInForLongerThanItsStroke) {
    for (const int design : {1, 2}) {
        for (int stroke = 1; stroke <= kChalkStrokeCount; ++stroke) {
            const ChalkStroke& chalk = *chalkStroke(stroke, design);
            EXPECT_GT(chalk.lineFadeSeconds, chalk.path.duration())
                << "design " << design << " stroke " << stroke;
        }
    }
}

// Any design number but 1 means design 2; counts past the fourth have no path.
TEST(PatternTables, DesignOtherThanOneIsDesignTwoAndCountsOutsideOneToFourHaveNothing) {
    // These compare addresses, so design 7 must give the very same table entry as design 2, not an
    // equal copy.
    EXPECT_EQ(chalkStroke(2, 7), chalkStroke(2, 2));
    EXPECT_NE(chalkStroke(2, 1), chalkStroke(2, 2));
    EXPECT_EQ(scissorCut(3, 0), scissorCut(3, 2));
    EXPECT_NE(scissorCut(3, 1), scissorCut(3, 2));
    // The first and the last cut are the same for both designs.
    EXPECT_EQ(scissorCut(1, 1)->steps.data(), scissorCut(1, 2)->steps.data());
    // The two designs may have separate Path objects, so it is the address of the step array that
    // shows the cut is shared.
    EXPECT_EQ(scissorCut(4, 1)->steps.data(), scissorCut(4, 2)->steps.data());
    for (const int count : {0, 5, -1}) {
        EXPECT_EQ(chalkStroke(count, 1), nullptr);
        EXPECT_EQ(scissorCut(count, 1), nullptr);
        EXPECT_EQ(pieceFallAfterCut(count), nullptr);
    }
}

TEST(ShirtPattern, PicturePathsFollowDesignColourAndNumber) {
    struct Case {
        std::string picture;
        const char* expected;
    };
    // The odd spellings and the double space are part of the names. "cut peac2" belongs to design
    // 2, colour 9, piece 1 alone; the neighbouring cases with piece 2 and colour 8 keep it from
    // spreading.
    const std::vector<Case> cases = {
        {colourShirtPicture(1, 10), "tailoringscene/cut peace/10/shirt.png"},
        {colourShirtPicture(2, 9), "tailoringscene/cut peace2/9/shirt.png"},
        {colourShirtPicture(5, 1), "tailoringscene/cut peace2/1/shirt.png"},
        {piecePicture(1, 9, 1), "tailoringscene/cut peace/9/1.png"},
        {piecePicture(2, 9, 1), "tailoringscene/cut peac2/9/1.png"},
        {piecePicture(2, 9, 2), "tailoringscene/cut peace2/9/2.png"},
        {piecePicture(2, 8, 1), "tailoringscene/cut peace2/8/1.png"},
        {piecePicture(2, 10, 4), "tailoringscene/cut peace2/10/4.png"},
        {outlineShirtPicture(1), "tailoringscene/cut peace/shirt.png"},
        {outlineShirtPicture(2), "tailoringscene/cut peace2/shirt.png"},
        {chalkLinePicture(1, 4), "tailoringscene/cut peace/chokfull  piont/4.png"},
        {chalkLinePicture(2, 1), "tailoringscene/cut peace2/chokfull  piont/1.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.picture, c.expected);
}

// Every picture a design pick can load is in the asset pack.
TEST(ShirtPattern, EveryPictureOfBothDesignsIsInTheManifest) {
    assetpack::Manifest manifest;
    assetpack::ManifestError error;
    ASSERT_TRUE(assetpack::loadManifest(QUENNA_MANIFEST, &manifest, &error)) << error.describe();
    std::vector<std::string> pictures;
    for (const int design : {1, 2}) {
        pictures.push_back(outlineShirtPicture(design));
        for (int k = 1; k <= kShirtPieceCount; ++k)
            pictures.push_back(chalkLinePicture(design, k));
        for (int colour = 1; colour <= 10; ++colour) {
            pictures.push_back(colourShirtPicture(design, colour));
            for (int k = 1; k <= kShirtPieceCount; ++k)
                pictures.push_back(piecePicture(design, colour, k));
        }
    }
    // EXPECT rather than ASSERT lets the loop go on, so one run names every picture that is
    // absent.
    for (const std::string& picture : pictures)
        EXPECT_NE(manifest.findImage(picture), nullptr) << picture;
}

}  // namespace
