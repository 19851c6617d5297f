/*
 * Exercises file lookup through asset roots and a writable directory, and the building of paths
 * next to a referring file. The lookup tests write small files to temporary folders, hand those
 * folders to an AssetRoots and compare the bytes or the error text they get back. The order of the
 * roots and the place a path points to decide which file is read.
 */
#include "engine/assets/AssetRoots.h"

#include <gtest/gtest.h>

#include "tests/assets/AssetTestSupport.h"

namespace {

TEST(AssetRoots, FirstRootHoldingTheFileWins) {
    const assets_test::TemporaryFolder first;
    const assets_test::TemporaryFolder second;
    // Both folders hold this name with different text, so the bytes read back tell which root
    // answered.
    first.write("ui/only-first.txt", "first");
    second.write("ui/only-first.txt", "second");
    second.write("ui/only-second.txt", "second");
    first.write("ui/folder/inside.txt", "x");
    engine::AssetRoots roots;
    roots.setRoots({first.path(), second.path()});

    std::string error;
    EXPECT_EQ(roots.readFile("ui/only-first.txt", &error), assets_test::bytesOf("first"));
    EXPECT_EQ(roots.readFile("ui/only-second.txt", &error), assets_test::bytesOf("second"));
    // A leading '/' is still relative to the roots.
    EXPECT_EQ(roots.readFile("/ui/only-second.txt", &error), assets_test::bytesOf("second"));
    EXPECT_TRUE(roots.contains("/ui/only-second.txt"));
    // Folders are not files.
    EXPECT_FALSE(roots.contains("ui/folder"));
    EXPECT_FALSE(roots.readFile("ui/folder", &error));
}

TEST(AssetRoots, RefusesEmptyMissingAndOversizedFiles) {
    const assets_test::TemporaryFolder folder;
    folder.write("ten.bin", std::vector<uint8_t>(10, 7));
    folder.write("empty.bin", std::vector<uint8_t>());
    engine::AssetRoots roots;
    roots.setRoots({folder.path()});
    // Each reason is a fragment to find in the error, so the rest of the message may change.
    // "ui/../../ten.bin" goes one folder down and two up, so it ends above the root although it
    // starts inside.
    const struct {
        const char* path;
        size_t limit;
        const char* reason;
    } cases[] = {
        {"", 100, "empty"},
        {"/", 100, "empty"},
        {"absent.png", 100, "not found"},
        {"ten.bin", 9, "limit"},
        {"../ten.bin", 100, "climbs out"},
        {"ui/../../ten.bin", 100, "climbs out"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.path);
        std::string error;
        EXPECT_FALSE(roots.readFile(testCase.path, &error, testCase.limit));
        EXPECT_NE(error.find(testCase.reason), std::string::npos) << error;
    }
    std::string error;
    // The limit is inclusive: ten bytes are read with a limit of 10 and refused above with 9.
    EXPECT_EQ(roots.readFile("ten.bin", &error, 10)->size(), 10u);
    // A file without bytes is a successful read with no contents; the "empty" error above belongs
    // to an empty path.
    EXPECT_TRUE(roots.readFile("empty.bin", &error)->empty());
}

// A screen loads a picture it saved by the writable directory's path
// followed by the file's name; asset paths still come from the roots.
TEST(AssetRoots, PathsInsideTheWritableDirectoryAreReadFromIt) {
    const assets_test::TemporaryFolder pack;
    const assets_test::TemporaryFolder data;
    // The same file name exists in both places with different text, so a lookup in the wrong one
    // shows up in the bytes.
    pack.write("photo.png", "asset");
    pack.write("ui/menu.png", "asset");
    data.write("photo.png", "saved");
    data.write("album/photo.png", "saved in a folder");
    engine::AssetRoots roots;
    roots.setRoots({pack.path()});
    roots.setWritableDirectory(data.path());

    const std::string saved = data.path().string() + "/photo.png";
    std::string error;
    EXPECT_EQ(roots.readFile(saved, &error), assets_test::bytesOf("saved"));
    // Doubled slashes and "." steps after the directory do not change which file is meant.
    EXPECT_EQ(roots.readFile(data.path().string() + "//album/./photo.png", &error),
              assets_test::bytesOf("saved in a folder"));
    EXPECT_EQ(roots.readFile("photo.png", &error), assets_test::bytesOf("asset"));
    EXPECT_EQ(roots.readFile("/ui/menu.png", &error), assets_test::bytesOf("asset"));

    // Inside the directory only: no climbing out, no fall-back to the roots.
    EXPECT_FALSE(roots.contains(data.path().string() + "/../" + data.path().filename().string() +
                                "-other/photo.png"));
    EXPECT_FALSE(roots.contains(data.path().string() + "/absent.png"));
    // As with the roots, a folder is not a file, and neither is the writable directory itself.
    EXPECT_FALSE(roots.contains(data.path().string() + "/album"));
    EXPECT_FALSE(roots.contains(data.path().string()));
}

// The part after the last '/' of the first path is replaced by the second path. A referring file
// with no folder adds nothing in front.
TEST(AssetRoots, SiblingPathsAreRelativeToTheReferringFilesFolder) {
    EXPECT_EQ(engine::siblingAssetPath("ui/menu.plist", "menu.png"), "ui/menu.png");
    EXPECT_EQ(engine::siblingAssetPath("a/b/font.fnt", "pages/p0.png"), "a/b/pages/p0.png");
    EXPECT_EQ(engine::siblingAssetPath("menu.plist", "menu.png"), "menu.png");
    // A second path that starts with '/' is kept as it is, without the referring file's folder;
    // the lookup then takes it relative to the roots.
    EXPECT_EQ(engine::siblingAssetPath("ui/menu.plist", "/shared/menu.png"), "/shared/menu.png");
}

}  // namespace
