/*
 * Reads a text manifest into lists of typed entries and answers questions about them, such as
 * which files they produce. parseManifest cuts the text into lines, splitWords cuts a line into
 * words, and ManifestParser picks the method for the entry kind, which checks the words and stores
 * the entry. Frame and emitter lines add to the entry before them, so line order matters there.
 * Bad input is thrown as Failure, which parseManifest catches and turns into a ManifestError with
 * the line number.
 */
#include "tools/quenna-assets/Manifest.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace assetpack {

namespace {

// The upper limit for both sides in parseSize and for the width of a font page.
constexpr int kLargestSide = 4096;

// Emitter keys in the order generated files list them. The usual set is
// always written; the optional keys only when the manifest sets them.
const std::vector<EmitterKey> kEmitterKeys = {
    {"maxParticles", EmitterValue::WholeNumber, EmitterPresence::Always},
    {"duration", EmitterValue::Real, EmitterPresence::Always},
    {"emitterType", EmitterValue::WholeNumber, EmitterPresence::Always},
    {"particleLifespan", EmitterValue::Real, EmitterPresence::Always},
    {"particleLifespanVariance", EmitterValue::Real, EmitterPresence::Always},
    {"angle", EmitterValue::Real, EmitterPresence::Always},
    {"angleVariance", EmitterValue::Real, EmitterPresence::Always},
    {"speed", EmitterValue::Real, EmitterPresence::Always},
    {"speedVariance", EmitterValue::Real, EmitterPresence::Always},
    {"gravityx", EmitterValue::Real, EmitterPresence::Always},
    {"gravityy", EmitterValue::Real, EmitterPresence::Always},
    {"radialAcceleration", EmitterValue::Real, EmitterPresence::Always},
    {"radialAccelVariance", EmitterValue::Real, EmitterPresence::Always},
    {"tangentialAcceleration", EmitterValue::Real, EmitterPresence::WhenSet},
    {"tangentialAccelVariance", EmitterValue::Real, EmitterPresence::WhenSet},
    {"sourcePositionx", EmitterValue::Real, EmitterPresence::WhenSet},
    {"sourcePositiony", EmitterValue::Real, EmitterPresence::WhenSet},
    {"sourcePositionVariancex", EmitterValue::Real, EmitterPresence::WhenSet},
    {"sourcePositionVariancey", EmitterValue::Real, EmitterPresence::WhenSet},
    {"startParticleSize", EmitterValue::Real, EmitterPresence::Always},
    {"startParticleSizeVariance", EmitterValue::Real, EmitterPresence::Always},
    {"finishParticleSize", EmitterValue::Real, EmitterPresence::Always},
    {"finishParticleSizeVariance", EmitterValue::Real, EmitterPresence::Always},
    {"rotationStart", EmitterValue::Real, EmitterPresence::WhenSet},
    {"rotationStartVariance", EmitterValue::Real, EmitterPresence::WhenSet},
    {"rotationEnd", EmitterValue::Real, EmitterPresence::WhenSet},
    {"rotationEndVariance", EmitterValue::Real, EmitterPresence::WhenSet},
    {"startColorRed", EmitterValue::Real, EmitterPresence::Always},
    {"startColorGreen", EmitterValue::Real, EmitterPresence::Always},
    {"startColorBlue", EmitterValue::Real, EmitterPresence::Always},
    {"startColorAlpha", EmitterValue::Real, EmitterPresence::Always},
    {"startColorVarianceRed", EmitterValue::Real, EmitterPresence::Always},
    {"startColorVarianceGreen", EmitterValue::Real, EmitterPresence::Always},
    {"startColorVarianceBlue", EmitterValue::Real, EmitterPresence::Always},
    {"startColorVarianceAlpha", EmitterValue::Real, EmitterPresence::Always},
    {"finishColorRed", EmitterValue::Real, EmitterPresence::Always},
    {"finishColorGreen", EmitterValue::Real, EmitterPresence::Always},
    {"finishColorBlue", EmitterValue::Real, EmitterPresence::Always},
    {"finishColorAlpha", EmitterValue::Real, EmitterPresence::Always},
    {"finishColorVarianceRed", EmitterValue::Real, EmitterPresence::Always},
    {"finishColorVarianceGreen", EmitterValue::Real, EmitterPresence::Always},
    {"finishColorVarianceBlue", EmitterValue::Real, EmitterPresence::Always},
    {"finishColorVarianceAlpha", EmitterValue::Real, EmitterPresence::Always},
    {"maxRadius", EmitterValue::Real, EmitterPresence::WhenSet},
    {"maxRadiusVariance", EmitterValue::Real, EmitterPresence::WhenSet},
    {"minRadius", EmitterValue::Real, EmitterPresence::WhenSet},
    {"minRadiusVariance", EmitterValue::Real, EmitterPresence::WhenSet},
    {"rotatePerSecond", EmitterValue::Real, EmitterPresence::WhenSet},
    {"rotatePerSecondVariance", EmitterValue::Real, EmitterPresence::WhenSet},
    {"blendFuncSource", EmitterValue::WholeNumber, EmitterPresence::Always},
    {"blendFuncDestination", EmitterValue::WholeNumber, EmitterPresence::Always},
};

// Carries only the reason, since the helpers that throw it do not know the line; parseManifest
// adds that when it catches.
struct Failure {
    std::string message;
};

// Splits one line into words. A word is a run of non-blank characters or a
// double-quoted string (with \" and \\ escapes); `#` before a word starts a
// comment.
std::vector<std::string> splitWords(std::string_view line) {
    // `image "my pic.png" 8x8 # note` gives three words: image, my pic.png and 8x8. A blank line
    // or one with only a comment gives none.
    std::vector<std::string> words;
    size_t at = 0;
    while (true) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) {
            ++at;
        }
        // Reached only between words, so a `#` inside an unquoted word such as a#b is kept.
        if (at == line.size() || line[at] == '#') {
            return words;
        }
        // An empty pair of quotes still yields a word, so callers can meet an empty name or path.
        std::string word;
        if (line[at] == '"') {
            ++at;
            while (true) {
                if (at == line.size()) {
                    throw Failure{"unterminated quoted word"};
                }
                const char c = line[at++];
                // The closing quote ends the word at once, with no blank needed: `"a"b` gives the
                // two words a and b.
                if (c == '"') {
                    break;
                }
                if (c == '\\') {
                    // The end of the line is tested first because a backslash may be its last
                    // character.
                    if (at == line.size() || (line[at] != '"' && line[at] != '\\')) {
                        throw Failure{"only \\\" and \\\\ may be escaped in a quoted word"};
                    }
                    word += line[at++];
                } else {
                    word += c;
                }
            }
        } else {
            // A quote that does not start the word is an ordinary character here and stays in it.
            while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r') {
                word += line[at++];
            }
        }
        words.push_back(std::move(word));
    }
}

// from_chars accepts a leading minus but no plus sign or blank. Trailing characters and values too
// large for int are refused with the same message.
int parseWholeNumber(std::string_view text, std::string_view what) {
    int value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || status != std::errc() || end != text.data() + text.size()) {
        throw Failure{std::string(what) + " must be a whole number, not \"" + std::string(text) +
                      "\""};
    }
    return value;
}

PixelSize parseSize(std::string_view text) {
    // The first x splits the text, so "16x8x2" leaves "8x2" as the height, which parseWholeNumber
    // refuses.
    const size_t cross = text.find('x');
    if (cross == std::string_view::npos) {
        throw Failure{"size must be WIDTHxHEIGHT, not \"" + std::string(text) + "\""};
    }
    const PixelSize size{parseWholeNumber(text.substr(0, cross), "width"),
                         parseWholeNumber(text.substr(cross + 1), "height")};
    if (size.width < 1 || size.height < 1 || size.width > kLargestSide ||
        size.height > kLargestSide) {
        throw Failure{"size " + std::string(text) + " is outside 1 to " +
                      std::to_string(kLargestSide)};
    }
    return size;
}

double parseNumber(std::string_view text, std::string_view key) {
    double value = 0;
    // from_chars also reads "inf" and "nan" as doubles, which is why the result must pass isfinite
    // as well.
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || status != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        throw Failure{std::string(key) + " must be a number, not \"" + std::string(text) + "\""};
    }
    return value;
}

// The text must be longer than the ending, so a bare ".png" does not match.
bool endsWith(std::string_view text, std::string_view ending) {
    return text.size() > ending.size() && text.substr(text.size() - ending.size()) == ending;
}

// The slash is kept: "ui/fire.plist" gives "ui/", and a path without a folder gives an empty view.
// Callers compare the result as a prefix, and the slash stops "ui/" from matching "uix/a.png".
std::string_view folderOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

void requireAssetPath(std::string_view path, std::string_view extension) {
    // The path is later joined to the pack folder, and a path starting at the root would replace
    // that folder in the join.
    if (path.empty() || path.front() == '/') {
        throw Failure{"\"" + std::string(path) + "\" must be a relative asset path"};
    }
    for (const char c : path) {
        // Where char is signed, the bytes of non-ASCII UTF-8 are negative; without the cast they
        // would count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == '"') {
            throw Failure{"\"" + std::string(path) +
                          "\" holds a control character, backslash or double quote"};
        }
    }
    size_t start = 0;
    // `<=` gives a trailing slash its own round. For "ui/" the first part is "ui" and start
    // becomes 3, equal to the size, so an empty part is found and refused. For "a.png" start
    // becomes 6, past the size of 5, and the loop ends.
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") {
            throw Failure{"\"" + std::string(path) + "\" has an empty, . or .. folder"};
        }
        start = slash + 1;
    }
    if (!endsWith(path, extension)) {
        throw Failure{"\"" + std::string(path) + "\" must end in " + std::string(extension)};
    }
}

// Lets pathFromFolderOf name the texture without climbing out of the folder. "fx/a.plist" may use
// "fx/t/s.png" but not "ui/s.png"; a file with no folder may use a texture in any folder.
void requireBesideOrBelow(std::string_view file, std::string_view texture) {
    const std::string_view folder = folderOf(file);
    if (texture.substr(0, folder.size()) != folder) {
        throw Failure{"texture \"" + std::string(texture) + "\" must be in the folder of \"" +
                      std::string(file) + "\" or below it"};
    }
}

// The counts include the entry kind itself, so `sound PATH` is two words.
void requireWordCount(const std::vector<std::string>& words, size_t least, size_t most,
                      std::string_view form) {
    if (words.size() < least || words.size() > most) {
        throw Failure{"expected: " + std::string(form)};
    }
}

// Must be fed the lines in order, because it remembers the last main entry, for frames and emitter
// settings, and the line that claimed each file. It writes straight into the caller's manifest,
// which must outlive it.
class ManifestParser {
public:
    explicit ManifestParser(Manifest* manifest) : manifest_(*manifest) {}

    // `words` must not be empty, as the first one is read at once; parseManifest passes over lines
    // without words.
    void parseLine(int line, const std::vector<std::string>& words) {
        line_ = line;
        const std::string& kind = words.front();
        if (kind == "image") {
            parseImage(words);
        } else if (kind == "atlas") {
            parseAtlas(words);
        } else if (kind == "frame") {
            parseFrame(words);
        } else if (kind == "font") {
            parseFont(words);
        } else if (kind == "particle") {
            parseParticle(words);
        } else if (kind == "emitter") {
            parseEmitter(words);
        } else if (kind == "sound") {
            parseSound(words);
        } else {
            throw Failure{"unknown entry \"" + kind +
                          "\" (image, atlas, frame, font, particle, emitter or sound)"};
        }
        // Frame and emitter lines leave the kind alone, so the second frame after an atlas still
        // sees "atlas". It is set only after the line parsed, so the matching list already has its
        // entry.
        if (kind != "frame" && kind != "emitter") {
            lastKind_ = kind;
        }
    }

    // Checks that need the whole manifest; returns the line at fault, or 0.
    int checkParticleTextures(std::string* message) const {
        // Run after the last line, since an image may be listed below the particle that uses it.
        // Lines count from 1, which leaves 0 free to mean no fault.
        for (const ParticleEntry& particle : manifest_.particles) {
            if (manifest_.findImage(particle.texture) == nullptr) {
                *message =
                    "particle texture \"" + particle.texture + "\" is not listed as an image";
                return particle.line;
            }
        }
        return 0;
    }

private:
    void claimFile(const std::string& path) {
        // emplace does not replace an existing claim, so the message names the line that made the
        // file first.
        const auto [place, added] = fileLines_.emplace(path, line_);
        if (!added) {
            throw Failure{"\"" + path + "\" is already made by line " +
                          std::to_string(place->second)};
        }
    }

    void parseImage(const std::vector<std::string>& words) {
        requireWordCount(words, 3, 4, "image PATH WIDTHxHEIGHT [disc]");
        ImageEntry image;
        image.line = line_;
        image.path = words[1];
        image.size = parseSize(words[2]);
        requireAssetPath(image.path, ".png");
        if (words.size() == 4) {
            if (words[3] != "disc") {
                throw Failure{"unknown image style \"" + words[3] + "\" (only disc)"};
            }
            image.style = ImageStyle::Disc;
        }
        claimFile(image.path);
        manifest_.images.push_back(std::move(image));
    }

    void parseAtlas(const std::vector<std::string>& words) {
        requireWordCount(words, 4, 4, "atlas PATH TEXTURE WIDTHxHEIGHT");
        AtlasEntry atlas;
        atlas.line = line_;
        atlas.path = words[1];
        atlas.texture = words[2];
        atlas.textureSize = parseSize(words[3]);
        requireAssetPath(atlas.path, ".plist");
        requireAssetPath(atlas.texture, ".png");
        requireBesideOrBelow(atlas.path, atlas.texture);
        claimFile(atlas.path);
        // The atlas makes its own texture, so the claim stops an image line from listing the same
        // file.
        claimFile(atlas.texture);
        manifest_.atlases.push_back(std::move(atlas));
    }

    void parseFrame(const std::vector<std::string>& words) {
        requireWordCount(words, 6, 6, "frame NAME X Y WIDTH HEIGHT");
        if (lastKind_ != "atlas") {
            throw Failure{"a frame must follow an atlas or another frame"};
        }
        // The test above means an atlas was stored and no other main entry followed, so the last
        // atlas exists and is the one this frame belongs to.
        AtlasEntry& atlas = manifest_.atlases.back();
        const AtlasFrame frame{line_,
                               words[1],
                               parseWholeNumber(words[2], "x"),
                               parseWholeNumber(words[3], "y"),
                               parseWholeNumber(words[4], "width"),
                               parseWholeNumber(words[5], "height")};
        if (frame.name.empty()) {
            throw Failure{"a frame needs a name"};
        }
        // The width is subtracted from the texture side instead of added to x, because both come
        // from the manifest as arbitrary ints and their sum could overflow. In a texture 64 wide,
        // a frame 16 wide may start at x 48 at most. The test for a width of at least 1 comes
        // first and keeps the subtraction in range.
        if (frame.x < 0 || frame.y < 0 || frame.width < 1 || frame.height < 1 ||
            frame.x > atlas.textureSize.width - frame.width ||
            frame.y > atlas.textureSize.height - frame.height) {
            throw Failure{"frame \"" + frame.name + "\" does not lie inside its " +
                          std::to_string(atlas.textureSize.width) + "x" +
                          std::to_string(atlas.textureSize.height) + " texture"};
        }
        // Names must be unique within one atlas only; another atlas may use them again.
        for (const AtlasFrame& other : atlas.frames) {
            if (other.name == frame.name) {
                throw Failure{"frame \"" + frame.name + "\" is already listed on line " +
                              std::to_string(other.line)};
            }
        }
        atlas.frames.push_back(frame);
    }

    void parseFont(const std::vector<std::string>& words) {
        requireWordCount(words, 3, 3, "font PATH GLYPHWIDTHxGLYPHHEIGHT");
        FontEntry font{line_, words[1], parseSize(words[2])};
        // Has to pass before pagePath() is called, which relies on a four-character extension.
        requireAssetPath(font.path, ".fnt");
        const PixelSize page = font.pageSize();
        // The page holds the characters in a single row, so a glyph size that parseSize accepts
        // can still make the page too wide.
        if (font.glyphSize.width < 6 || font.glyphSize.height < 8 || page.width > kLargestSide) {
            throw Failure{"glyph size must be at least 6x8 and its page at most " +
                          std::to_string(kLargestSide) + " wide"};
        }
        claimFile(font.path);
        // The page has no manifest line of its own; claiming it keeps an image or atlas from
        // writing the same file.
        claimFile(font.pagePath());
        manifest_.fonts.push_back(std::move(font));
    }

    void parseParticle(const std::vector<std::string>& words) {
        requireWordCount(words, 3, 4, "particle PATH TEXTURE [embed]");
        ParticleEntry particle;
        particle.line = line_;
        particle.path = words[1];
        particle.texture = words[2];
        requireAssetPath(particle.path, ".plist");
        requireAssetPath(particle.texture, ".png");
        requireBesideOrBelow(particle.path, particle.texture);
        if (words.size() == 4) {
            if (words[3] != "embed") {
                throw Failure{"unknown particle option \"" + words[3] + "\" (only embed)"};
            }
            particle.embedTexture = true;
        }
        // Only the description is claimed. The texture is made by its image line, and several
        // particles may share it.
        claimFile(particle.path);
        manifest_.particles.push_back(std::move(particle));
    }

    void parseEmitter(const std::vector<std::string>& words) {
        // SIZE_MAX stands for no upper limit on the settings in one line.
        requireWordCount(words, 2, SIZE_MAX, "emitter KEY=VALUE ...");
        if (lastKind_ != "particle") {
            throw Failure{"emitter settings must follow a particle or other emitter settings"};
        }
        ParticleEntry& particle = manifest_.particles.back();
        for (size_t i = 1; i < words.size(); ++i) {
            // The first '=' splits the setting, so in "speed=1=2" the value is "1=2", which
            // parseNumber refuses.
            const size_t equals = words[i].find('=');
            if (equals == std::string::npos) {
                throw Failure{"emitter setting \"" + words[i] + "\" must be KEY=VALUE"};
            }
            const std::string key = words[i].substr(0, equals);
            const EmitterKey* const known = findEmitterKey(key);
            if (known == nullptr) {
                throw Failure{"unknown emitter key \"" + key + "\""};
            }
            const double value = parseNumber(std::string_view(words[i]).substr(equals + 1), key);
            // Values are stored as doubles in either case: 20.0 passes for a whole number and 20.5
            // does not. The bound of 1e9 keeps such a value within a 32-bit int.
            if (known->value == EmitterValue::WholeNumber &&
                (std::fabs(value) > 1e9 || value != std::trunc(value))) {
                throw Failure{key + " takes a whole number"};
            }
            // The map belongs to the particle, so a repeated key is found even when it stands on a
            // later emitter line.
            if (!particle.settings.emplace(key, value).second) {
                throw Failure{"emitter key \"" + key + "\" is set twice"};
            }
        }
    }

    void parseSound(const std::vector<std::string>& words) {
        requireWordCount(words, 2, 2, "sound PATH");
        SoundEntry sound{line_, words[1]};
        // Tested before the call below, where substr needs at least four characters. That call is
        // then handed the ending just found, so what it adds is the other path rules.
        if (!endsWith(sound.path, ".wav") && !endsWith(sound.path, ".mp3") &&
            !endsWith(sound.path, ".ogg")) {
            throw Failure{"sound \"" + sound.path + "\" must end in .wav, .mp3 or .ogg"};
        }
        requireAssetPath(sound.path, sound.path.substr(sound.path.size() - 4));
        claimFile(sound.path);
        manifest_.sounds.push_back(std::move(sound));
    }

    Manifest& manifest_;
    // The line being parsed, copied into entries and file claims for later messages.
    int line_ = 0;
    // Empty until the first main entry, so a frame or emitter line at the top is refused.
    std::string lastKind_;
    // Each claimed file with the line that makes it.
    std::map<std::string, int> fileLines_;
};

}  // namespace

// Needs a path with a four-character extension, as parseFont ensures: "ui/big.fnt" gives
// "ui/big.png".
std::string FontEntry::pagePath() const {
    return path.substr(0, path.size() - 4) + ".png";
}

// One row of glyphs with spacing before, between and after them, and above and below. Three
// characters 6 wide with a spacing of 1 would take 3 * (6 + 1) + 1 = 22 pixels.
PixelSize FontEntry::pageSize() const {
    const int glyphs = static_cast<int>(kFontCharacters.size());
    return {glyphs * (glyphSize.width + kFontGlyphSpacing) + kFontGlyphSpacing,
            glyphSize.height + 2 * kFontGlyphSpacing};
}

// Particle textures are left out because their image entries already bring them in. Sorting makes
// the result independent of manifest order, and the claims made while parsing keep a parsed
// manifest free of duplicates.
std::vector<std::string> Manifest::files() const {
    std::vector<std::string> all;
    for (const ImageEntry& image : images) {
        all.push_back(image.path);
    }
    for (const AtlasEntry& atlas : atlases) {
        all.push_back(atlas.path);
        all.push_back(atlas.texture);
    }
    for (const FontEntry& font : fonts) {
        all.push_back(font.path);
        all.push_back(font.pagePath());
    }
    for (const ParticleEntry& particle : particles) {
        all.push_back(particle.path);
    }
    for (const SoundEntry& sound : sounds) {
        all.push_back(sound.path);
    }
    std::sort(all.begin(), all.end());
    return all;
}

// The pointer leads into `images`, so it must not be kept once that list changes or the manifest
// is gone.
const ImageEntry* Manifest::findImage(std::string_view path) const {
    for (const ImageEntry& image : images) {
        if (image.path == path) {
            return &image;
        }
    }
    return nullptr;
}

std::string ManifestError::describe() const {
    if (line == 0) {
        return "manifest: " + message;
    }
    return "manifest line " + std::to_string(line) + ": " + message;
}

// Starts from an empty manifest and stops at the first error. On failure the manifest still holds
// the entries parsed so far, so use it only when this returns true.
bool parseManifest(std::string_view text, Manifest* manifest, ManifestError* error) {
    *manifest = Manifest();
    ManifestParser parser(manifest);
    int line = 0;
    size_t start = 0;
    while (start < text.size()) {
        ++line;
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view lineText = text.substr(start, end - start);
        start = end + 1;
        try {
            // splitWords would take a NUL as part of a word, and frame names have no check of
            // their own against it.
            if (lineText.find('\0') != std::string_view::npos) {
                throw Failure{"the line holds a NUL byte"};
            }
            const std::vector<std::string> words = splitWords(lineText);
            // Lines without words are passed over but still counted, so reported numbers match the
            // text.
            if (!words.empty()) {
                parser.parseLine(line, words);
            }
        } catch (const Failure& failure) {
            *error = {line, failure.message};
            return false;
        }
    }
    std::string message;
    if (const int badLine = parser.checkParticleTextures(&message); badLine != 0) {
        *error = {badLine, message};
        return false;
    }
    return true;
}

bool loadManifest(const std::string& path, Manifest* manifest, ManifestError* error) {
    std::error_code ignored;
    std::ifstream file(path, std::ios::binary);
    // The error_code overload gives false instead of throwing when the path cannot be examined, so
    // that case ends in the same message.
    if (!std::filesystem::is_regular_file(path, ignored) || !file) {
        *error = {0, "cannot read \"" + path + "\""};
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        *error = {0, "cannot read \"" + path + "\""};
        return false;
    }
    return parseManifest(text, manifest, error);
}

const std::vector<EmitterKey>& emitterKeys() {
    return kEmitterKeys;
}

// Names must match exactly, case included. The pointer leads into a constant table, so it can be
// kept while the program runs.
const EmitterKey* findEmitterKey(std::string_view name) {
    for (const EmitterKey& key : kEmitterKeys) {
        if (key.name == name) {
            return &key;
        }
    }
    return nullptr;
}

// For file "ui/main.plist", target "ui/tex/a.png" gives "tex/a.png". A target outside the folder
// comes back unchanged, a case parseAtlas and parseParticle rule out through requireBesideOrBelow.
std::string pathFromFolderOf(std::string_view file, std::string_view target) {
    const std::string_view folder = folderOf(file);
    if (target.substr(0, folder.size()) == folder) {
        return std::string(target.substr(folder.size()));
    }
    return std::string(target);
}

}  // namespace assetpack
