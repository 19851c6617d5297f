// Atlases: any property list loads as an atlas or is refused as a missing
// asset; every frame loaded lies inside its texture, on its side when it is
// rotated.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/Engine.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/PropertyList.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/ScratchFolder.h"

namespace {

constexpr int kTextureWidth = 64;
constexpr int kTextureHeight = 32;

// libFuzzer calls the harness as a plain function: the folder the atlas is
// written into lives for the whole run, beside its texture. Each input gets
// an engine of its own, so no cache carries from one input to the next.
struct AtlasBench {
    AtlasBench() {
        folder = makeScratchFolder("quenna-fuzz-atlas");
        engine::Image texture;
        texture.width = kTextureWidth;
        texture.height = kTextureHeight;
        texture.pixels.assign(kTextureWidth * kTextureHeight * 4, 128);
        std::string error;
        if (!engine::writePngFile(texture, (folder / "sheet.png").string(), &error))
            std::abort();
    }
    ~AtlasBench() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
};

AtlasBench& bench() {
    static AtlasBench instance;
    return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AtlasBench& atlas = bench();
    std::ofstream(atlas.folder / "atlas.plist", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::Engine engine;
    engine.setLogsToStandardError(false);
    engine.assetRoots().setRoots({atlas.folder});
    engine::SpriteFrameCache& frames = engine.spriteFrameCache();
    frames.addSpriteFramesWithFile("atlas.plist");

    std::string error;
    const std::optional<engine::PlistValue> plist = engine::parsePropertyList(data, size, &error);
    const engine::PlistValue* entries = plist ? plist->find("frames") : nullptr;
    if (entries == nullptr || !entries->isDictionary())
        return 0;
    for (size_t i = 0; i < entries->size(); ++i) {
        const engine::SpriteFrame* frame = frames.spriteFrameByName(entries->keyAt(i));
        if (frame == nullptr)
            continue;
        const engine::Size textureSize = frame->texture()->contentSize();
        const engine::Rect& rect = frame->rect();
        const float wide = frame->rotated() ? rect.size.height : rect.size.width;
        const float high = frame->rotated() ? rect.size.width : rect.size.height;
        FUZZ_CHECK(rect.size.width >= 0 && rect.size.height >= 0);
        FUZZ_CHECK(rect.origin.x >= 0 && rect.origin.y >= 0);
        FUZZ_CHECK(rect.origin.x + wide <= textureSize.width);
        FUZZ_CHECK(rect.origin.y + high <= textureSize.height);
        FUZZ_CHECK(frame->originalSize().width >= 0 && frame->originalSize().height >= 0);
    }
    return 0;
}
