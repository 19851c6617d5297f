/*
 * Turns an atlas property list into frame entries, tolerating bad frames but not a bad file.
 * parseAtlas checks the parts the whole atlas needs, then gives each dictionary entry to its own
 * FrameReader, which picks a key set and fills one AtlasFrameEntry. Whatever is rejected on the
 * way ends up in the atlas's skipped list with a reason. Aliases are settled only after the last
 * frame is read, because they must be compared with every frame name. skipFramesOutsideTexture is
 * a separate later step, since it needs the size of the texture.
 */
#include "engine/assets/AtlasDescription.h"

#include <algorithm>
#include <unordered_map>

#include "engine/assets/GeometryStrings.h"
#include "engine/assets/PropertyList.h"

namespace engine {
namespace {

// The keys one frame is written with.
struct FrameKeys {
    const char* rect;
    const char* offset;
    const char* rotated;
    const char* sourceSize;
};

constexpr FrameKeys kClassicKeys = {"frame", "offset", "rotated", "sourceSize"};
constexpr FrameKeys kFormat3Keys = {"textureRect", "spriteOffset", "textureRotated",
                                    "spriteSourceSize"};

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::optional<std::string> stringOf(const PlistValue* value) {
    return value ? value->asString() : std::nullopt;
}

class FrameReader {
public:
    // The key set is chosen per entry: "textureRect" selects the format 3 keys whatever the file
    // says, and a format 3 file still has an entry with only "frame" read with the classic keys.
    // An entry with neither follows the file's format, which decides the key named in the error.
    // The entry is held by reference and must outlive the reader.
    FrameReader(const PlistValue& entry, bool format3File)
        : entry_(entry),
          format3_(entry.find("textureRect") || (format3File && !entry.find("frame"))),
          keys_(format3_ ? kFormat3Keys : kClassicKeys) {}

    // The frame, or nothing with the reason in `error`.
    std::optional<AtlasFrameEntry> read(std::string name, std::string* error) {
        AtlasFrameEntry frame;
        frame.name = std::move(name);
        const PlistValue* rectValue = entry_.find(keys_.rect);
        if (rectValue == nullptr)
            return fail(error, "no " + quoted(keys_.rect) + " rectangle");
        frame.rectText = rectValue->asString().value_or("");
        const std::optional<Rect> rect = parseRectString(frame.rectText);
        if (!rect)
            return fail(error,
                        "bad " + quoted(keys_.rect) + " rectangle " + quoted(frame.rectText));
        frame.rect = *rect;

        // An absent flag leaves the frame upright, while one that is present but not a boolean
        // rejects the frame.
        if (const PlistValue* rotated = entry_.find(keys_.rotated)) {
            const std::optional<bool> flag = rotated->asBool();
            if (!flag)
                return fail(error, quoted(keys_.rotated) + " is not a boolean");
            frame.rotated = *flag;
        }
        if (!readPoint(keys_.offset, &frame.offset, error))
            return std::nullopt;
        // Set after the rectangle and before readSize, which leaves its target alone when the key
        // is missing: a frame without a source size then counts as untrimmed, with the rectangle's
        // size as its original size.
        frame.originalSize = frame.rect.size;
        if (!readSize(keys_.sourceSize, &frame.originalSize, error))
            return std::nullopt;
        if (format3_) {
            // The trimmed size repeats the rectangle's; it must still read.
            Size spriteSize;
            if (!readSize("spriteSize", &spriteSize, error))
                return std::nullopt;
            // readPoint also succeeds when the key is missing, so without this test every format 3
            // frame lacking an anchor would be given a default one.
            if (entry_.find("anchor")) {
                Vec2 anchor;
                if (!readPoint("anchor", &anchor, error))
                    return std::nullopt;
                frame.anchor = anchor;
            }
        }
        return frame;
    }

    // The names in `aliases`, each a string; a value that is not is
    // described in `problems`.
    std::vector<std::string> aliases(const std::string& frameName,
                                     std::vector<SkippedFrame>* problems) const {
        // A bad alias costs only itself: the frame and its other aliases stay. The index in the
        // message counts from zero.
        std::vector<std::string> names;
        const PlistValue* list = entry_.find("aliases");
        if (list == nullptr)
            return names;
        if (!list->isArray()) {
            problems->push_back({frameName, "aliases of frame " + quoted(frameName) +
                                                " skipped: \"aliases\" is not an array"});
            return names;
        }
        for (size_t index = 0; index < list->size(); ++index) {
            const std::optional<std::string> alias = list->at(index).asString();
            if (!alias || alias->empty()) {
                problems->push_back({frameName, "alias " + std::to_string(index) + " of frame " +
                                                    quoted(frameName) + " skipped: not a name"});
                continue;
            }
            names.push_back(*alias);
        }
        return names;
    }

private:
    // Returns false only for a value that is present and does not parse. A missing key is a
    // success that leaves the target untouched, so callers put the default there first.
    bool readPoint(const char* key, Vec2* point, std::string* error) const {
        const PlistValue* value = entry_.find(key);
        if (value == nullptr)
            return true;
        const std::optional<std::string> text = stringOf(value);
        const std::optional<Vec2> parsed = text ? parsePointString(*text) : std::nullopt;
        if (!parsed) {
            *error = "bad " + quoted(key) + " " + quoted(text.value_or(""));
            return false;
        }
        *point = *parsed;
        return true;
    }

    bool readSize(const char* key, Size* size, std::string* error) const {
        const PlistValue* value = entry_.find(key);
        if (value == nullptr)
            return true;
        const std::optional<std::string> text = stringOf(value);
        const std::optional<Size> parsed = text ? parseSizeString(*text) : std::nullopt;
        if (!parsed) {
            *error = "bad " + quoted(key) + " " + quoted(text.value_or(""));
            return false;
        }
        *size = *parsed;
        return true;
    }

    // Returns nullopt itself so that read can reject a frame in one statement. The error pointer
    // is written without a test and must not be null.
    static std::nullopt_t fail(std::string* error, std::string reason) {
        *error = std::move(reason);
        return std::nullopt;
    }

    // The order of these members matters: keys_ is chosen from format3_, so format3_ must be
    // declared, and thereby initialised, before it.
    const PlistValue& entry_;
    const bool format3_;
    const FrameKeys& keys_;
};

SkippedFrame skippedFrame(const std::string& name, const std::string& reason) {
    return {name, "frame " + quoted(name) + " skipped: " + reason};
}

// Keeps each alias that names no frame and no earlier alias.
void settleAliases(AtlasDescription& atlas) {
    // A null owner marks the name of a real frame. The other pointers refer to names inside
    // atlas.frames, so that vector must not grow or shrink while this map is in use.
    std::unordered_map<std::string, const std::string*> owners;  // name -> frame it names
    // All frame names go in before any alias, so a frame wins over an alias even when it comes
    // later. With frame "a" aliased to "b" and "c", and frame "b" aliased to "c", "a" keeps only
    // "c" and "b" keeps nothing.
    for (const AtlasFrameEntry& frame : atlas.frames)
        owners.emplace(frame.name, nullptr);
    for (AtlasFrameEntry& frame : atlas.frames) {
        std::vector<std::string> kept;
        for (std::string& alias : frame.aliases) {
            // The map copies the alias as its key, which leaves the string free to be moved into
            // the kept list.
            const auto [owner, fresh] = owners.emplace(alias, &frame.name);
            if (fresh) {
                kept.push_back(std::move(alias));
                continue;
            }
            const std::string reason =
                owner->second == nullptr ? "a frame has that name"
                                         : "it names frame " + quoted(*owner->second) + " already";
            atlas.skipped.push_back({alias, "alias " + quoted(alias) + " of frame " +
                                                quoted(frame.name) + " skipped: " + reason});
        }
        frame.aliases = std::move(kept);
    }
}

}  // namespace

std::optional<AtlasDescription> parseAtlas(const uint8_t* data, size_t size, std::string* error) {
    std::string reason;
    const std::optional<PlistValue> plist = parsePropertyList(data, size, &reason);
    if (!plist) {
        *error = "bad property list: " + reason;
        return std::nullopt;
    }
    const PlistValue* frames = plist->find("frames");
    if (frames == nullptr || !frames->isDictionary()) {
        *error = "atlas without a \"frames\" dictionary";
        return std::nullopt;
    }
    const PlistValue* metadata = plist->find("metadata");
    AtlasDescription atlas;
    atlas.textureFileName = metadata ? metadata->stringFor("textureFileName") : std::string();
    // This also covers a missing metadata entry, which gave an empty name above; past this point
    // metadata is not null.
    if (atlas.textureFileName.empty()) {
        *error = "atlas without \"metadata\" / \"textureFileName\"";
        return std::nullopt;
    }
    const bool format3File = metadata->numberFor("format", -1) == 3;

    for (size_t index = 0; index < frames->size(); ++index) {
        const std::string& name = frames->keyAt(index);
        const PlistValue& entry = frames->at(index);
        if (!entry.isDictionary()) {
            atlas.skipped.push_back(skippedFrame(name, "not a dictionary"));
            continue;
        }
        FrameReader reader(entry, format3File);
        // The name is passed by copy because the skip message and the alias messages still need
        // it.
        std::optional<AtlasFrameEntry> frame = reader.read(name, &reason);
        if (!frame) {
            atlas.skipped.push_back(skippedFrame(name, reason));
            continue;
        }
        // Read only for an accepted frame, so a skipped one adds a single line and claims no alias
        // names.
        frame->aliases = reader.aliases(name, &atlas.skipped);
        atlas.frames.push_back(std::move(*frame));
    }
    settleAliases(atlas);
    return atlas;
}

void skipFramesOutsideTexture(AtlasDescription& atlas, Size textureSize) {
    // The predicate also records the skip, which works because remove_if calls it exactly once per
    // frame. Touching the edge is allowed: a rotated 30 x 10 frame at x=90 on a 100 x 100 texture
    // covers 10 across and ends at 100, so it stays, while unrotated it would end at 120 and go.
    const auto outside = [&](const AtlasFrameEntry& frame) {
        // A rotated frame lies on its side in the texture.
        const float wide = frame.rotated ? frame.rect.size.height : frame.rect.size.width;
        const float high = frame.rotated ? frame.rect.size.width : frame.rect.size.height;
        const bool lies = frame.rect.origin.x < 0 || frame.rect.origin.y < 0 ||
                          frame.rect.origin.x + wide > textureSize.width ||
                          frame.rect.origin.y + high > textureSize.height;
        if (lies) {
            atlas.skipped.push_back(skippedFrame(
                frame.name, "rectangle " + frame.rectText + " lies outside the " +
                                std::to_string(static_cast<int>(textureSize.width)) + " x " +
                                std::to_string(static_cast<int>(textureSize.height)) + " texture"));
        }
        return lies;
    };
    atlas.frames.erase(std::remove_if(atlas.frames.begin(), atlas.frames.end(), outside),
                       atlas.frames.end());
}

}  // namespace engine
