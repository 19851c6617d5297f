#pragma once

#include <filesystem>
#include <string>

#include "tools/quenna-assets/Manifest.h"

namespace assetpack {

// Writes every file of the manifest's placeholder pack under `folder`,
// making folders as needed. Each file is written whole through a temporary
// file and a rename. The same manifest always gives the same bytes. Stops at
// the first file it cannot write, with the reason in `error`.
bool generatePack(const Manifest& manifest, const std::filesystem::path& folder,
                  std::string* error);

}  // namespace assetpack
