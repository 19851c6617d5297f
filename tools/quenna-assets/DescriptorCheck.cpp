/*
 * Turns the bytes of an atlas or font description into findings, by parsing them with the engine
 * and comparing the result with the manifest entry. Both judges work in stages, and a stage that
 * fails returns early because later ones need its result: parse, compare the picture name, load
 * pictures for their sizes, leave out what lies outside them, then look for what the manifest
 * needs. PackFiles supplies the picture bytes to both. An empty result can also mean that the
 * picture did not load and is reported elsewhere.
 */
#include "tools/quenna-assets/DescriptorCheck.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "engine/assets/AtlasDescription.h"
#include "engine/assets/BitmapFontData.h"
#include "engine/assets/PngCodec.h"

namespace assetpack {
namespace {

std::string inQuotes(const std::string& text) {
    return "\"" + text + "\"";
}

// The picture's size when the game could load it; a picture it could not
// load is judged where it is listed, so this says nothing of it.
std::optional<engine::PagePixels> pictureSize(const std::string& path, const PackFiles& files) {
    // read() writes through its pointer on failure, so it needs a real Finding even here, where
    // the result is dropped.
    Finding ignored;
    const std::optional<std::vector<uint8_t>> bytes = files.read(path, &ignored);
    if (!bytes)
        return std::nullopt;
    std::string why;
    const std::optional<engine::Image> image =
        engine::decodePng(bytes->data(), bytes->size(), &why);
    if (!image)
        return std::nullopt;
    return engine::PagePixels{image->width, image->height};
}

}  // namespace

// The folder is kept beside the single asset root because read() needs it to tell a missing file
// from a refused one.
PackFiles::PackFiles(const std::filesystem::path& folder) : folder_(folder) {
    roots_.setRoots({folder});
}

// `problem` must not be null; it is written only on failure and left alone on success.
std::optional<std::vector<uint8_t>> PackFiles::read(const std::string& path,
                                                    Finding* problem) const {
    std::string why;
    std::optional<std::vector<uint8_t>> bytes = roots_.readFile(path, &why);
    if (!bytes) {
        // The error_code overload keeps exists() from throwing. An error there counts as not
        // present, so the finding becomes Missing.
        std::error_code ignored;
        const bool present = std::filesystem::exists(folder_ / path, ignored);
        *problem = present ? Finding{FindingKind::Unreadable, path, why}
                           : Finding{FindingKind::Missing, path, ""};
    }
    return bytes;
}

std::vector<Finding> judgeAtlasDescription(const std::vector<uint8_t>& bytes,
                                           const AtlasEntry& atlas, const PackFiles& files) {
    std::string why;
    std::optional<engine::AtlasDescription> description =
        engine::parseAtlas(bytes.data(), bytes.size(), &why);
    if (!description)
        return {{FindingKind::Unreadable, atlas.path, why}};
    // The description names its texture from its own folder, while manifest paths start at the
    // pack folder. For atlas "ui/a.plist" and texture "ui/a.png" the expected name is "a.png".
    const std::string expected = pathFromFolderOf(atlas.path, atlas.texture);
    if (description->textureFileName != expected) {
        return {{FindingKind::Unreadable, atlas.path,
                 "names texture " + inQuotes(description->textureFileName) + ", expected " +
                     inQuotes(expected)}};
    }
    const std::optional<engine::PagePixels> texture = pictureSize(atlas.texture, files);
    if (!texture)
        return {};
    // Must run before the names are gathered below, so that `frames` and `skipped` already take
    // the texture's bounds into account.
    engine::skipFramesOutsideTexture(
        *description, {static_cast<float>(texture->width), static_cast<float>(texture->height)});

    // A needed frame counts as present under its own name or under an alias.
    std::set<std::string> loaded;
    for (const engine::AtlasFrameEntry& frame : description->frames) {
        loaded.insert(frame.name);
        loaded.insert(frame.aliases.begin(), frame.aliases.end());
    }
    // A frame the manifest needs is a problem, said with the reason it was
    // left out when there is one; anything else left out is a warning.
    std::map<std::string, std::string> reasons;
    // emplace keeps the first entry, so a name skipped twice is reported with its first reason.
    for (const engine::SkippedFrame& skipped : description->skipped)
        reasons.emplace(skipped.name, skipped.description);
    std::set<std::string> needed;
    std::vector<Finding> findings;
    for (const AtlasFrame& frame : atlas.frames) {
        if (loaded.contains(frame.name))
            continue;
        needed.insert(frame.name);
        const auto reason = reasons.find(frame.name);
        findings.push_back(
            {FindingKind::Unreadable, atlas.path,
             reason != reasons.end() ? reason->second : "lacks frame " + inQuotes(frame.name)});
    }
    // `needed` holds just the manifest frames that did not load. A skipped entry whose name did
    // load through another entry is therefore still a warning.
    for (const engine::SkippedFrame& skipped : description->skipped) {
        if (!needed.contains(skipped.name))
            findings.push_back({FindingKind::Skipped, atlas.path, skipped.description});
    }
    return findings;
}

std::vector<Finding> judgeFontDescription(const std::vector<uint8_t>& bytes, const FontEntry& font,
                                          const PackFiles& files) {
    std::string why;
    std::optional<engine::BitmapFontData> data = engine::parseBitmapFont(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), font.path,
        &why);
    if (!data)
        return {{FindingKind::Unreadable, font.path, "bad bitmap font: " + why}};
    const std::string expectedPage = font.pagePath();
    // Page paths are compared with the full manifest path, so no folder is stripped here as it is
    // for an atlas texture.
    if (data->pagePaths.front() != expectedPage) {
        return {{FindingKind::Unreadable, font.path,
                 "names page " + inQuotes(data->pagePaths.front()) + ", expected " +
                     inQuotes(expectedPage)}};
    }
    // The game shows nothing of a font with a page it cannot load. The
    // manifest's page is judged where it is listed; further pages here.
    std::vector<Finding> findings;
    // Sizes are appended in the order of pagePaths. They are used only when each page loaded, so
    // an index means the same page in both lists.
    std::vector<engine::PagePixels> pages;
    bool pagesLoad = true;
    for (const std::string& page : data->pagePaths) {
        Finding problem;
        const std::optional<std::vector<uint8_t>> picture = files.read(page, &problem);
        std::optional<engine::Image> image;
        if (picture) {
            image = engine::decodePng(picture->data(), picture->size(), &why);
            // Set before looking at the outcome; it is used only when decoding gave no image.
            problem = {FindingKind::Unreadable, page, why};
        }
        if (image) {
            pages.push_back({image->width, image->height});
            continue;
        }
        // The loop goes on after a failure, so each further page that does not load gets its own
        // finding.
        pagesLoad = false;
        if (page != expectedPage)
            findings.push_back(std::move(problem));
    }
    if (!pagesLoad)
        return findings;

    for (engine::BlankedGlyph& blank : engine::blankGlyphsOutsidePages(*data, pages)) {
        // The limit of 128 is tested before the cast, which could otherwise cut a large id down to
        // a listed character: 321 would become 65.
        const bool needed = blank.id < 128 && kFontCharacters.find(static_cast<char>(blank.id)) !=
                                                  std::string_view::npos;
        findings.push_back({needed ? FindingKind::Unreadable : FindingKind::Skipped, font.path,
                            std::move(blank.description)});
    }
    // std::to_string takes the char as a number, so a missing 'A' is reported as character 65.
    for (const char c : kFontCharacters) {
        if (data->glyph(static_cast<unsigned char>(c)) == nullptr) {
            findings.push_back({FindingKind::Unreadable, font.path,
                                "lacks the glyph of character " + std::to_string(c)});
        }
    }
    return findings;
}

}  // namespace assetpack
