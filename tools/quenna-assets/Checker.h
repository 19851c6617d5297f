#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/quenna-assets/Manifest.h"

namespace assetpack {

enum class FindingKind {
    Missing,     // a manifest file is not there
    Unreadable,  // there, but not a file of its kind, or corrupt
    WrongSize,   // a picture of another pixel size than the manifest's
    Skipped,     // a part the game leaves out (a frame, a glyph) that the manifest
                 // does not need; only a warning
    Extra,       // a file the manifest does not list; only a warning
};

struct Finding {
    FindingKind kind = FindingKind::Missing;
    std::string path;
    std::string detail;

    bool isProblem() const { return kind != FindingKind::Extra && kind != FindingKind::Skipped; }
    std::string describe() const;  // one line, e.g. `wrong size "a.png": 10x10, expected 20x20`
};

// Compares `folder` with the manifest: the problems first, in path order,
// then the extra files.
std::vector<Finding> checkPack(const Manifest& manifest, const std::filesystem::path& folder);

}  // namespace assetpack
