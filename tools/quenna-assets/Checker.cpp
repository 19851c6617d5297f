/*
 * Checks a folder of game assets against the manifest and returns what it finds as a list.
 * checkPack() goes through the manifest by kind of asset; for each file a PackReview reads the
 * bytes and passes them to a judge. The review turns verdicts and failed reads into findings that
 * carry the path. Files the manifest does not list are searched for in a separate pass and put
 * after the sorted findings.
 */
#include "tools/quenna-assets/Checker.h"

#include <algorithm>
#include <optional>
#include <set>

#include <pugixml.hpp>

#include "engine/assets/PngCodec.h"
#include "tools/quenna-assets/Compression.h"
#include "tools/quenna-assets/DescriptorCheck.h"
#include "tools/quenna-assets/FileIo.h"
#include "tools/quenna-assets/PropertyListReader.h"

namespace assetpack {

namespace {

// Largest embedded texture inflated while checking: a 4096 x 4096 RGBA PNG
// cannot be much larger than its pixels.
constexpr size_t kEmbeddedTextureLimit = size_t{4096} * 4096 * 4 + (1 << 20);

std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// A verdict on one file's bytes: empty when it is fine.
struct Verdict {
    FindingKind kind = FindingKind::Unreadable;
    std::string detail;
};
using Judge = std::optional<Verdict>;

Judge unreadable(std::string detail) {
    return Verdict{FindingKind::Unreadable, std::move(detail)};
}

// The picture as the game decodes it, in its words when it cannot. Pictures
// that screens lay out must have the manifest's size; `expected` is null
// for atlas textures and font pages, whose frames and glyphs are checked
// against the real picture instead.
Judge judgePng(const std::vector<uint8_t>& bytes, const PixelSize* expected) {
    std::string why;
    const std::optional<engine::Image> image = engine::decodePng(bytes.data(), bytes.size(), &why);
    if (!image) {
        return unreadable(why);
    }
    // Width and height must both match: 20x10 against 10x20 is a wrong size though the pixel count
    // is the same.
    if (expected && (image->width != expected->width || image->height != expected->height)) {
        return Verdict{FindingKind::WrongSize, sizeText(image->width, image->height) +
                                                   ", expected " +
                                                   sizeText(expected->width, expected->height)};
    }
    return std::nullopt;
}

// Parses a property list; on failure says why in `verdict`.
pugi::xml_node parsePropertyList(const std::vector<uint8_t>& bytes, pugi::xml_document* document,
                                 Judge* verdict) {
    // The returned node points into `document`, so the caller owns the document and must keep it
    // for as long as it uses the node.
    const pugi::xml_parse_result parsed = document->load_buffer(bytes.data(), bytes.size());
    if (!parsed) {
        *verdict = unreadable(std::string("not XML: ") + parsed.description());
        return {};
    }
    // Well-formed XML can still lack the dictionary. The empty node returned then is what tells
    // the caller that `verdict` is set.
    const pugi::xml_node top = topDictionary(*document);
    if (!top) {
        *verdict = unreadable("not a property list with a top dictionary");
    }
    return top;
}

// Compares the names letter for letter, so "./fire.png" does not pass for "fire.png".
Judge judgeTextureName(pugi::xml_node dictionary, const std::string& expected) {
    const std::optional<std::string> named = dictionaryString(dictionary, "textureFileName");
    if (!named) {
        return unreadable("names no textureFileName");
    }
    if (*named != expected) {
        return unreadable("names texture \"" + *named + "\", expected \"" + expected + "\"");
    }
    return std::nullopt;
}

// Stops at the first fault, going from the cheap checks to unpacking the embedded texture. The
// texture's name is compared for each particle, its pixels only when the manifest asks for an
// embedded copy.
Judge judgeParticle(const std::vector<uint8_t>& bytes, const ParticleEntry& particle,
                    const Manifest& manifest) {
    pugi::xml_document document;
    Judge verdict;
    const pugi::xml_node top = parsePropertyList(bytes, &document, &verdict);
    if (!top) {
        return verdict;
    }
    if (!dictionaryValue(top, "maxParticles")) {
        return unreadable("has no maxParticles");
    }
    // The expected name is derived from both paths, since the manifest's texture path alone need
    // not be what the particle file holds.
    if (Judge named = judgeTextureName(top, pathFromFolderOf(particle.path, particle.texture))) {
        return named;
    }
    // Without an embedded copy the check ends here; textureImageData is not looked at, even if
    // present.
    if (!particle.embedTexture) {
        return std::nullopt;
    }
    const std::optional<std::string> data = dictionaryString(top, "textureImageData");
    if (!data) {
        return unreadable("has no textureImageData");
    }
    const std::optional<std::vector<uint8_t>> packed = base64Decode(*data);
    // Base64 comes off first, then gzip. Either failure leaves `png` empty and gives the same
    // message. The limit keeps a small blob from unpacking into a huge one.
    const std::optional<std::vector<uint8_t>> png =
        packed ? gzipDecompress(*packed, kEmbeddedTextureLimit) : std::nullopt;
    if (!png) {
        return unreadable("textureImageData is not base64 of gzip data");
    }
    // The size to compare with comes from the image entry, so an embedded texture needs one even
    // though its pixels are in this file.
    const ImageEntry* const texture = manifest.findImage(particle.texture);
    if (texture == nullptr) {
        return unreadable("its texture is not listed as an image");
    }
    if (Judge picture = judgePng(*png, &texture->size)) {
        // Says which picture is meant, as the finding will carry the particle file's path.
        picture->detail = "embedded texture: " + picture->detail;
        return picture;
    }
    return std::nullopt;
}

// The length is tested first, so a short file gives false: "WAVE" at 8 needs 12 bytes. Without
// that test std::equal would read past the end.
bool startsWith(const std::vector<uint8_t>& bytes, size_t at, std::string_view text) {
    return bytes.size() >= at + text.size() &&
           std::equal(text.begin(), text.end(), bytes.begin() + static_cast<ptrdiff_t>(at));
}

// Goes by the opening bytes alone; no audio is decoded.
Judge judgeSound(const std::vector<uint8_t>& bytes) {
    // Bytes 4 to 7 of a RIFF file hold a length, so they are skipped. RIFF alone is not enough, as
    // other formats use that container too.
    const bool wav = startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WAVE");
    const bool ogg = startsWith(bytes, 0, "OggS");
    // An MP3 opens with an ID3 tag or straight with a frame, whose first 11 bits are all set:
    // 0xff, then a byte such as 0xfb, where 0xfb & 0xe0 is 0xe0.
    const bool mp3 = startsWith(bytes, 0, "ID3") ||
                     (bytes.size() >= 2 && bytes[0] == 0xff && (bytes[1] & 0xe0) == 0xe0);
    if (!wav && !ogg && !mp3) {
        return unreadable("not a WAV, OGG or MP3 sound");
    }
    return std::nullopt;
}

// Collects findings in the order the judges run. A judge is called only with bytes that could be
// read; a failed read is recorded here instead.
class PackReview {
public:
    explicit PackReview(const std::filesystem::path& folder) : folder_(folder), files_(folder) {}

    // For judges that have to look at more than their own file.
    const PackFiles& files() const { return files_; }

    template <typename JudgeBytes>
    void judgeFile(const std::string& path, JudgeBytes judge) {
        Finding problem;
        const std::optional<std::vector<uint8_t>> bytes = files_.read(path, &problem);
        if (!bytes) {
            // read() has been given `problem` to fill in, so it is recorded as it is and the judge
            // is not called.
            findings_.push_back(std::move(problem));
            return;
        }
        if (const Judge verdict = judge(*bytes)) {
            // A verdict has no path, so it is added here.
            findings_.push_back({verdict->kind, path, verdict->detail});
        }
    }

    // For judges that find several things in one file.
    template <typename JudgeBytes>
    void judgeFileFully(const std::string& path, JudgeBytes judge) {
        Finding problem;
        const std::optional<std::vector<uint8_t>> bytes = files_.read(path, &problem);
        if (!bytes) {
            findings_.push_back(std::move(problem));
            return;
        }
        // These judges build whole findings, paths included; an empty list means there is nothing
        // to report.
        for (Finding& finding : judge(*bytes)) {
            findings_.push_back(std::move(finding));
        }
    }

    // Finds files, not folders, that are in the pack folder but not in `expected`. If the folder
    // cannot be opened or the walk fails part way, the loop ends without an exception and the
    // extras found so far are kept.
    void listExtraFiles(const std::vector<std::string>& expected) {
        const std::set<std::string> known(expected.begin(), expected.end());
        std::vector<std::string> extras;
        std::error_code failure;
        auto entry = std::filesystem::recursive_directory_iterator(folder_, failure);
        for (; !failure && entry != std::filesystem::recursive_directory_iterator();
             entry.increment(failure)) {
            std::error_code ignored;
            // On an error the answer is false, so the entry is treated as a file.
            if (entry->is_directory(ignored)) {
                continue;
            }
            // Relative to the pack and with forward slashes, so that it compares with the
            // manifest's paths on any platform.
            const std::string path = entry->path().lexically_relative(folder_).generic_string();
            if (!known.contains(path)) {
                extras.push_back(path);
            }
        }
        // Directory order is unspecified; sorting gives the same list on each run.
        std::sort(extras.begin(), extras.end());
        for (std::string& path : extras) {
            findings_.push_back({FindingKind::Extra, std::move(path), ""});
        }
    }

    // Moves the list out, so call it after the last judge.
    std::vector<Finding> take() { return std::move(findings_); }

private:
    const std::filesystem::path folder_;
    const PackFiles files_;
    std::vector<Finding> findings_;
};

}  // namespace

std::string Finding::describe() const {
    const std::string quoted = "\"" + path + "\"";
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when a kind is added.
    switch (kind) {
        case FindingKind::Missing:
            return "missing " + quoted;
        case FindingKind::Unreadable:
            return "unreadable " + quoted + ": " + detail;
        case FindingKind::WrongSize:
            return "wrong size " + quoted + ": " + detail;
        case FindingKind::Skipped:
            return "warning: " + quoted + ": " + detail;
        // Leaves the switch for the return below, which a value outside the enum would reach as
        // well.
        case FindingKind::Extra:
            break;
    }
    return "warning: extra file " + quoted;
}

std::vector<Finding> checkPack(const Manifest& manifest, const std::filesystem::path& folder) {
    PackReview review(folder);
    for (const ImageEntry& image : manifest.images) {
        review.judgeFile(image.path,
                         [&](const auto& bytes) { return judgePng(bytes, &image.size); });
    }
    for (const AtlasEntry& atlas : manifest.atlases) {
        // The description and its texture are separate files with findings of their own, so a
        // fault in one does not hide a fault in the other.
        review.judgeFileFully(atlas.path, [&](const auto& bytes) {
            return judgeAtlasDescription(bytes, atlas, review.files());
        });
        review.judgeFile(atlas.texture, [](const auto& bytes) { return judgePng(bytes, nullptr); });
    }
    for (const FontEntry& font : manifest.fonts) {
        review.judgeFileFully(font.path, [&](const auto& bytes) {
            return judgeFontDescription(bytes, font, review.files());
        });
        review.judgeFile(font.pagePath(),
                         [](const auto& bytes) { return judgePng(bytes, nullptr); });
    }
    for (const ParticleEntry& particle : manifest.particles) {
        review.judgeFile(particle.path, [&](const auto& bytes) {
            return judgeParticle(bytes, particle, manifest);
        });
    }
    for (const SoundEntry& sound : manifest.sounds) {
        review.judgeFile(sound.path, [](const auto& bytes) { return judgeSound(bytes); });
    }
    std::vector<Finding> problems = review.take();
    // Stable, so several findings about one file keep the order in which they were made. The path
    // alone decides, so skipped parts are sorted in with the problems.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const Finding& a, const Finding& b) { return a.path < b.path; });
    // A review of its own keeps the extras apart, so they follow the problems instead of being
    // sorted in among them.
    PackReview extras(folder);
    extras.listExtraFiles(manifest.files());
    for (Finding& extra : extras.take()) {
        problems.push_back(std::move(extra));
    }
    return problems;
}

}  // namespace assetpack
