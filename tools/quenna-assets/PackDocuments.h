#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/quenna-assets/Manifest.h"

// The text files of the asset pack: atlas and particle property lists, and
// bitmap font descriptions.
namespace assetpack {

std::string atlasPropertyList(const AtlasEntry& atlas);

// `texturePng` is the texture's PNG bytes to embed, or null to name it only.
std::string particlePropertyList(const ParticleEntry& particle,
                                 const std::vector<uint8_t>* texturePng);

std::string fontDescription(const FontEntry& font);

}  // namespace assetpack
