// quenna-assets: makes the placeholder asset pack from the manifest, and
// checks an asset folder against it.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/quenna-assets/Checker.h"
#include "tools/quenna-assets/Generator.h"
#include "tools/quenna-assets/Manifest.h"

namespace {

// Returned when the pack could not be generated or the check found a real problem.
constexpr int kExitProblems = 1;
// Returned when the work could not start: bad arguments, an unreadable manifest or a target that
// is not a folder.
constexpr int kExitUsage = 2;

int usage(const char* complaint) {
    std::fprintf(stderr,
                 "quenna-assets: %s\n"
                 "usage: quenna-assets [--manifest FILE] generate DIR\n"
                 "       quenna-assets [--manifest FILE] check DIR\n"
                 "  generate  writes the placeholder pack the manifest describes into DIR\n"
                 "  check     lists what in DIR is missing, unreadable, of the wrong size or\n"
                 "            extra, reading atlases and fonts as the game does and saying\n"
                 "            what it would refuse in its words; frames and glyphs the game\n"
                 "            would leave out but the manifest does not need, and extra\n"
                 "            files, are warnings; exits 1 when anything else is wrong\n"
                 "  the manifest defaults to %s\n",
                 complaint, QUENNA_DEFAULT_MANIFEST);
    // Returned rather than exiting, so that callers can print the complaint and leave in one
    // statement.
    return kExitUsage;
}

int generate(const assetpack::Manifest& manifest, const std::filesystem::path& folder) {
    std::string error;
    if (!assetpack::generatePack(manifest, folder, &error)) {
        std::fprintf(stderr, "quenna-assets: %s\n", error.c_str());
        return kExitProblems;
    }
    // The count is the number of files the manifest lists, not a tally kept while writing.
    std::printf("wrote %zu files into %s\n", manifest.files().size(), folder.string().c_str());
    return 0;
}

int check(const assetpack::Manifest& manifest, const std::filesystem::path& folder) {
    // The overloads taking an error code do not throw. A path that does not exist, or cannot be
    // queried, passes this test and is left to checkPack.
    std::error_code ignored;
    if (std::filesystem::exists(folder, ignored) &&
        !std::filesystem::is_directory(folder, ignored)) {
        return usage(("\"" + folder.string() + "\" is not a folder").c_str());
    }
    int problems = 0;
    for (const assetpack::Finding& finding : assetpack::checkPack(manifest, folder)) {
        std::printf("%s\n", finding.describe().c_str());
        // Every finding is printed, but warnings do not count, so a run with only warnings still
        // ends with the success line and exit code 0.
        problems += finding.isProblem() ? 1 : 0;
    }
    if (problems > 0) {
        return kExitProblems;
    }
    std::printf("all %zu files of the manifest are in order\n", manifest.files().size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string manifestPath = QUENNA_DEFAULT_MANIFEST;
    int next = 1;
    // The option is recognised only before the command; placed later, it makes the argument count
    // wrong.
    if (next < argc && std::string_view(argv[next]) == "--manifest") {
        if (next + 1 >= argc) {
            return usage("--manifest needs a file");
        }
        manifestPath = argv[next + 1];
        next += 2;
    }
    // With "--manifest FILE generate DIR" argc is 5 and next is 3, leaving the required 2. Passing
    // this test is what makes the two argv reads below valid.
    if (argc - next != 2) {
        return usage("expected a command and a folder");
    }
    const std::string_view command = argv[next];
    const std::filesystem::path folder = argv[next + 1];
    // Checked before the manifest is loaded, so a mistyped command is reported even if the
    // manifest is broken.
    if (command != "generate" && command != "check") {
        return usage(("unknown command \"" + std::string(command) + "\"").c_str());
    }
    if (folder.empty()) {
        return usage("the folder must not be empty");
    }
    assetpack::Manifest manifest;
    assetpack::ManifestError error;
    if (!assetpack::loadManifest(manifestPath, &manifest, &error)) {
        std::fprintf(stderr, "quenna-assets: %s: %s\n", manifestPath.c_str(),
                     error.describe().c_str());
        // Shares the usage exit code but prints only the manifest error, without the help text.
        return kExitUsage;
    }
    // Only two commands get this far, so anything other than "generate" is "check".
    return command == "generate" ? generate(manifest, folder) : check(manifest, folder);
}
