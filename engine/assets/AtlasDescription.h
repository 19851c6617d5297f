#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

// One frame of an atlas as its property list describes it, in the sprite
// frame's terms (see SpriteFrame).
struct AtlasFrameEntry {
    std::string name;
    Rect rect;
    std::string rectText;  // the rectangle as the file writes it, for messages
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::optional<Vec2> anchor;
    // Other names of the same frame.
    std::vector<std::string> aliases;
};

// A frame or alias left out of an atlas: its name and a line saying why.
struct SkippedFrame {
    std::string name;
    std::string description;  // `frame "NAME" skipped: WHY`, `alias "NAME" of frame ...`
};

// What an atlas property list holds. Packers write two key sets for a frame:
// `frame` / `offset` / `rotated` / `sourceSize` (formats 0 to 2), and
// `textureRect` / `spriteOffset` / `textureRotated` / `spriteSourceSize`
// with optional `spriteSize`, `aliases`, `anchor` and polygon data (format
// 3). Each frame is read in the key set it uses; polygon data is not used.
struct AtlasDescription {
    std::string textureFileName;  // as the file names it, relative to the atlas's folder
    std::vector<AtlasFrameEntry> frames;
    std::vector<SkippedFrame> skipped;
};

// Reads the property list of an atlas. A file that is no property list, or
// lacks the `frames` dictionary or `metadata.textureFileName`, gives
// nothing with the reason in `error`; a frame that cannot be read is left
// out with a line in `skipped`.
std::optional<AtlasDescription> parseAtlas(const uint8_t* data, size_t size, std::string* error);

// Moves the frames that do not lie wholly on a texture of `textureSize`
// pixels from `frames` to `skipped`, with their aliases.
void skipFramesOutsideTexture(AtlasDescription& atlas, Size textureSize);

}  // namespace engine
