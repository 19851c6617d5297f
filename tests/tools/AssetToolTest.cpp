/*
 * Runs the asset tool as a separate process through the shell and judges it by its exit status and
 * printed text: 0 for success, 1 when the checked folder lacks a listed file, 2 for a call that
 * cannot be carried out. Each test prepares its input in a temporary folder of its own, builds an
 * argument string from quoted paths, and hands that to a helper that returns status and text
 * together.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/tools/TempFolder.h"

namespace {

struct ToolRun {
    // Stays -1 when no pipe could be opened or the command did not exit normally, so it cannot be
    // mistaken for a real exit status.
    int status = -1;
    std::string output;  // standard output and error together
};

ToolRun runTool(const std::string& arguments) {
    // Arguments reach the shell as they stand, so callers must quote their own paths. 2>&1 is
    // needed because popen reads only standard output.
    const std::string command = std::string("'") + QUENNA_ASSETS_TOOL + "' " + arguments + " 2>&1";
    ToolRun run;
    FILE* const pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    size_t got = 0;
    // Read to the end before pclose: closing the pipe early could stop a tool that is still
    // writing.
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.output.append(buffer, got);
    }
    const int waited = pclose(pipe);
    run.status = WIFEXITED(waited) ? WEXITSTATUS(waited) : -1;
    return run;
}

// The path must hold no single quote, which would end the quoting early.
std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

TEST(AssetTool, BadUsageExitsWithTwoAndSaysHow) {
    const TempFolder folder;
    folder.write("bad-manifest", "image a.png 4x4\nimage b.png 4by4\n");
    const std::string badManifest = "--manifest " + quoted(folder / "bad-manifest") + " ";
    const struct {
        std::string arguments;
        std::string says;
    } cases[] = {
        {"", "usage:"},
        {"generate", "usage:"},
        {"publish " + quoted(folder.path()), "unknown command"},
        {"--manifest", "--manifest needs a file"},
        {"--manifest " + quoted(folder / "none") + " check x", "cannot read"},
        {badManifest + "generate " + quoted(folder / "pack"), "manifest line 2: "},
        {badManifest + "check " + quoted(folder / "pack"), "manifest line 2: "},
        {"check " + quoted(folder / "bad-manifest"), "is not a folder"},
    };
    for (const auto& bad : cases) {
        const ToolRun run = runTool(bad.arguments);
        EXPECT_EQ(run.status, 2) << bad.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(bad.says), std::string::npos) << bad.arguments << "\n"
                                                                << run.output;
    }
}

TEST(AssetTool, GenerateThenCheckReportsChangesInTheFolder) {
    const TempFolder folder;
    folder.write("manifest", "image cards/a.png 40x40\nsound sounds/s.ogg\n");
    const std::string manifest = "--manifest " + quoted(folder / "manifest") + " ";
    const std::string pack = quoted(folder / "pack");

    ToolRun run = runTool(manifest + "generate " + pack);
    ASSERT_EQ(run.status, 0) << run.output;
    run = runTool(manifest + "check " + pack);
    EXPECT_EQ(run.status, 0) << run.output;

    folder.write("pack/stray.png", "x");
    run = runTool(manifest + "check " + pack);
    EXPECT_EQ(run.status, 0) << "extra files only warn\n" << run.output;
    EXPECT_NE(run.output.find("warning: extra file \"stray.png\""), std::string::npos);

    // The stray file is still there, so status 1 comes from the missing listed file alone.
    std::filesystem::remove(folder / "pack/cards/a.png");
    run = runTool(manifest + "check " + pack);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("missing \"cards/a.png\"\n"), std::string::npos) << run.output;
}

}  // namespace
