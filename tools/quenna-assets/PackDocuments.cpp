/*
 * Turns manifest entries into text. Atlas and particle entries go key by key through a
 * PropertyListWriter, whose finish() gives the document, while font descriptions are built up as
 * plain lines; the caller gets a string in each case. Frame rectangles come from the same entries,
 * and glyph cells from the same fontCellLeft and fontCellTop, that the picture code draws with, so
 * a layout change must reach both or the text will point at the wrong pixels.
 */
#include "tools/quenna-assets/PackDocuments.h"

#include <filesystem>

#include "tools/quenna-assets/Compression.h"
#include "tools/quenna-assets/PackPictures.h"
#include "tools/quenna-assets/PropertyListWriter.h"

namespace assetpack {

namespace {

std::string pointText(int x, int y) {
    return "{" + std::to_string(x) + "," + std::to_string(y) + "}";
}

}  // namespace

std::string atlasPropertyList(const AtlasEntry& atlas) {
    PropertyListWriter plist;
    plist.key("frames");
    plist.beginDictionary();
    for (const AtlasFrame& frame : atlas.frames) {
        plist.key(frame.name);
        plist.beginDictionary();
        plist.key("frame");
        // The two points sit in one more pair of braces: a 32 by 16 frame at (4,8) becomes
        // {{4,8},{32,16}}.
        plist.string("{" + pointText(frame.x, frame.y) + "," +
                     pointText(frame.width, frame.height) + "}");
        // Frames are untrimmed and upright, hence a zero offset, no rotation and a source size
        // equal to the frame size.
        plist.key("offset");
        plist.string(pointText(0, 0));
        plist.key("rotated");
        plist.boolean(false);
        plist.key("sourceSize");
        plist.string(pointText(frame.width, frame.height));
        plist.endDictionary();
    }
    plist.endDictionary();
    plist.key("metadata");
    plist.beginDictionary();
    plist.key("format");
    plist.integer(2);
    plist.key("size");
    plist.string(pointText(atlas.textureSize.width, atlas.textureSize.height));
    plist.key("textureFileName");
    plist.string(pathFromFolderOf(atlas.path, atlas.texture));
    plist.endDictionary();
    return plist.finish();
}

std::string particlePropertyList(const ParticleEntry& particle,
                                 const std::vector<uint8_t>* texturePng) {
    PropertyListWriter plist;
    for (const EmitterKey& key : emitterKeys()) {
        // The map is only looked up, so the output keeps the order of emitterKeys(), and a setting
        // not listed there is not written.
        const auto setting = particle.settings.find(std::string(key.name));
        const bool isSet = setting != particle.settings.end();
        if (!isSet && key.presence == EmitterPresence::WhenSet) {
            continue;
        }
        const double value = isSet ? setting->second : 0.0;
        plist.key(key.name);
        if (key.value == EmitterValue::WholeNumber) {
            // The cast cuts any fraction toward zero, so 2.9 would come out as 2.
            plist.integer(static_cast<long long>(value));
        } else {
            plist.real(value);
        }
    }
    plist.key("textureFileName");
    plist.string(pathFromFolderOf(particle.path, particle.texture));
    if (texturePng != nullptr) {
        plist.key("textureImageData");
        // Compression must come first: base64 then turns its binary output into characters a
        // property list string can hold.
        plist.string(base64Encode(gzipCompress(*texturePng)));
    }
    return plist.finish();
}

std::string fontDescription(const FontEntry& font) {
    const PixelSize page = font.pageSize();
    const int glyphWidth = font.glyphSize.width;
    const int glyphHeight = font.glyphSize.height;
    const std::string face = std::filesystem::path(font.path).stem().string();
    const std::string pageFile = pathFromFolderOf(font.path, font.pagePath());
    std::string text;
    text += "info face=\"" + face + "\" size=" + std::to_string(glyphHeight) +
            " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 padding=0,0,0,0"
            " spacing=" +
            std::to_string(kFontGlyphSpacing) + "," + std::to_string(kFontGlyphSpacing) + "\n";
    text += "common lineHeight=" + std::to_string(glyphHeight) +
            " base=" + std::to_string(glyphHeight) + " scaleW=" + std::to_string(page.width) +
            " scaleH=" + std::to_string(page.height) + " pages=1 packed=0\n";
    text += "page id=0 file=\"" + pageFile + "\"\n";
    text += "chars count=" + std::to_string(kFontCharacters.size()) + "\n";
    // Index i is also the cell number in renderFontPage, so both loops must walk kFontCharacters
    // in the same order. With glyphs 10 wide and a spacing of 2, "1" (id 49) gets x=14.
    for (size_t i = 0; i < kFontCharacters.size(); ++i) {
        text += "char id=" + std::to_string(static_cast<int>(kFontCharacters[i])) +
                " x=" + std::to_string(fontCellLeft(font, static_cast<int>(i))) +
                " y=" + std::to_string(fontCellTop()) + " width=" + std::to_string(glyphWidth) +
                " height=" + std::to_string(glyphHeight) +
                " xoffset=0 yoffset=0 xadvance=" + std::to_string(glyphWidth) + " page=0 chnl=15\n";
    }
    // The narrow "1" sits a little closer to another "1", as timer digits usually do.
    text += "kernings count=1\n";
    // With glyphs 10 wide, the second "1" starts 9 pixels after the first instead of 10.
    text += "kerning first=49 second=49 amount=-1\n";
    return text;
}

}  // namespace assetpack
