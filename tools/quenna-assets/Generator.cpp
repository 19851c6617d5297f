/*
 * Renders and writes a placeholder for each file a manifest asks for: images, atlases, fonts,
 * particles, then sounds. PackWriter joins each path to the folder, makes the parent folders and
 * sends pictures to the engine's PNG writer and other bytes to writeFileAtomically. Files written
 * before a failure stay in place.
 */
#include "tools/quenna-assets/Generator.h"

#include "engine/assets/PngCodec.h"
#include "tools/quenna-assets/FileIo.h"
#include "tools/quenna-assets/PackDocuments.h"
#include "tools/quenna-assets/PackPictures.h"
#include "tools/quenna-assets/WavTone.h"

namespace assetpack {

namespace {

// Keeps a reference to the caller's error string, which must not be null and must outlive the
// writer.
class PackWriter {
public:
    PackWriter(const std::filesystem::path& folder, std::string* error)
        : folder_(folder), error_(*error) {}

    bool picture(const std::string& path, const engine::Image& image) {
        const std::filesystem::path target = folder_ / path;
        std::string why;
        if (!makeParentFolders(target, &error_)) {
            return false;
        }
        if (!engine::writePngFile(image, target.string(), &why)) {
            error_ = "cannot write \"" + target.string() + "\": " + why;
            return false;
        }
        return true;
    }

    // Takes any bytes, sound data included. When the folder cannot be made, `&&` skips the write
    // and so keeps the first reason.
    bool text(const std::string& path, std::string_view bytes) {
        const std::filesystem::path target = folder_ / path;
        return makeParentFolders(target, &error_) && writeFileAtomically(target, bytes, &error_);
    }

private:
    const std::filesystem::path folder_;
    std::string& error_;
};

}  // namespace

bool generatePack(const Manifest& manifest, const std::filesystem::path& folder,
                  std::string* error) {
    PackWriter writer(folder, error);
    for (const ImageEntry& image : manifest.images) {
        if (!writer.picture(image.path, renderImage(image))) {
            return false;
        }
    }
    for (const AtlasEntry& atlas : manifest.atlases) {
        // The texture is written before the description that names it, and `||` skips the
        // description when the texture fails.
        if (!writer.picture(atlas.texture, renderAtlasTexture(atlas)) ||
            !writer.text(atlas.path, atlasPropertyList(atlas))) {
            return false;
        }
    }
    for (const FontEntry& font : manifest.fonts) {
        if (!writer.picture(font.pagePath(), renderFontPage(font)) ||
            !writer.text(font.path, fontDescription(font))) {
            return false;
        }
    }
    for (const ParticleEntry& particle : manifest.particles) {
        std::vector<uint8_t> texturePng;
        if (particle.embedTexture) {
            // parseManifest already refuses a particle whose texture is not listed, so this
            // matters for a manifest filled in another way.
            const ImageEntry* const texture = manifest.findImage(particle.texture);
            if (texture == nullptr) {
                *error = "the texture of \"" + particle.path + "\" is not listed as an image";
                return false;
            }
            // Rendered afresh from the same entry as the listed image, so nothing has to be read
            // back from the folder.
            texturePng = engine::encodePng(renderImage(*texture));
        }
        const std::string plist =
            particlePropertyList(particle, particle.embedTexture ? &texturePng : nullptr);
        if (!writer.text(particle.path, plist)) {
            return false;
        }
    }
    for (const SoundEntry& sound : manifest.sounds) {
        // The tone is chosen from the path, and wavTone makes the bytes whether the name ends in
        // .wav, .mp3 or .ogg.
        if (!writer.text(sound.path, wavTone(toneFrequencyFor(sound.path)))) {
            return false;
        }
    }
    return true;
}

}  // namespace assetpack
