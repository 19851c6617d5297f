#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetRoots.h"
#include "tools/quenna-assets/Checker.h"
#include "tools/quenna-assets/Manifest.h"

// Atlases and fonts are checked by the game's own readers, so that the
// check finds what the game would refuse and says it in the game's words.
namespace assetpack {

// Reads the files of one asset folder as the game reads its asset roots.
class PackFiles {
public:
    explicit PackFiles(const std::filesystem::path& folder);

    // The file, or nothing with a finding for `path`: missing, or unreadable
    // with the game's reason.
    std::optional<std::vector<uint8_t>> read(const std::string& path, Finding* problem) const;

private:
    std::filesystem::path folder_;
    engine::AssetRoots roots_;
};

// Findings for an atlas (its texture is judged apart, as a picture) and
// for a font (its manifest page likewise; further pages the font names are
// read here). Frames and glyphs the manifest needs are problems when the
// game would leave them out; others left out are warnings.
std::vector<Finding> judgeAtlasDescription(const std::vector<uint8_t>& bytes,
                                           const AtlasEntry& atlas, const PackFiles& files);
std::vector<Finding> judgeFontDescription(const std::vector<uint8_t>& bytes, const FontEntry& font,
                                          const PackFiles& files);

}  // namespace assetpack
