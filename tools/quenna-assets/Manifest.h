#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The asset manifest: every file of the asset pack with what its placeholder
// looks like. The format is described at the top of assets/manifest.
namespace assetpack {

struct PixelSize {
    int width = 0;
    int height = 0;

    bool operator==(const PixelSize&) const = default;
};

enum class ImageStyle {
    Card,  // an opaque coloured card with its name on it
    Disc,  // a soft round spot, for particle textures
};

struct ImageEntry {
    int line = 0;
    std::string path;
    PixelSize size;
    ImageStyle style = ImageStyle::Card;
};

struct AtlasFrame {
    int line = 0;
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct AtlasEntry {
    int line = 0;
    std::string path;     // the property list
    std::string texture;  // its PNG, in the property list's folder or below
    PixelSize textureSize;
    std::vector<AtlasFrame> frames;
};

// A bitmap font with a fixed glyph set, laid out in one row on one page.
struct FontEntry {
    int line = 0;
    std::string path;  // the .fnt file
    PixelSize glyphSize;

    std::string pagePath() const;  // the .fnt path with .png in place of .fnt
    PixelSize pageSize() const;
};

// The characters every generated font holds, in page order.
constexpr std::string_view kFontCharacters = "0123456789 :";
// Empty pixels between and around glyph cells on a font page.
constexpr int kFontGlyphSpacing = 2;

struct ParticleEntry {
    int line = 0;
    std::string path;     // the property list
    std::string texture;  // a PNG listed as an image, in the property list's folder or below
    bool embedTexture = false;
    std::map<std::string, double> settings;  // emitter key -> value; keys not given are 0
};

struct SoundEntry {
    int line = 0;
    std::string path;
};

struct Manifest {
    std::vector<ImageEntry> images;
    std::vector<AtlasEntry> atlases;
    std::vector<FontEntry> fonts;
    std::vector<ParticleEntry> particles;
    std::vector<SoundEntry> sounds;

    // Every file of the pack (atlas textures and font pages included), sorted.
    std::vector<std::string> files() const;
    const ImageEntry* findImage(std::string_view path) const;
};

struct ManifestError {
    int line = 0;  // 0 when the manifest could not be read at all
    std::string message;

    std::string describe() const;  // "manifest line N: MESSAGE"
};

// Parses manifest text. On failure returns false and fills `error` with the
// first bad line; `manifest` is then partly filled.
bool parseManifest(std::string_view text, Manifest* manifest, ManifestError* error);
bool loadManifest(const std::string& path, Manifest* manifest, ManifestError* error);

enum class EmitterValue { Real, WholeNumber };
enum class EmitterPresence {
    Always,   // written even when the manifest leaves it out, as 0
    WhenSet,  // written only when the manifest sets it
};

struct EmitterKey {
    std::string_view name;
    EmitterValue value;
    EmitterPresence presence;
};

// The emitter keys a particle entry may set, in the order generated files list them.
const std::vector<EmitterKey>& emitterKeys();
const EmitterKey* findEmitterKey(std::string_view name);  // null for an unknown key

// `target` as named from the folder of `file` ("particles/star.png" from
// "particles/star.plist" is "star.png"). Both are asset paths.
std::string pathFromFolderOf(std::string_view file, std::string_view target);

}  // namespace assetpack
