/*
 * Turns a string into textured rectangles, one per visible glyph, and draws them grouped by font
 * page. The font has to be loaded before the first setString(), because layout() places nothing
 * without one and setString() skips a text it has already laid out. layout() fixes positions and
 * texture coordinates in the label's own space; draw() only transforms, colours and batches them.
 */
#include "engine/ui/Label.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/assets/AssetFailure.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/BitmapFontData.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Decodes one UTF-8 sequence at `index`, moving past it. A malformed byte
// reads as itself so that it is skipped like any glyph the font lacks.
uint32_t nextCodePoint(const std::string& text, size_t& index) {
    // The caller must pass an index inside the text. For the bytes C3 A9 the lead leaves 3, and 3
    // shifted by six bits plus 0x29 gives 233, the code point of é.
    const auto lead = static_cast<unsigned char>(text[index++]);
    int following = 0;
    uint32_t codePoint = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
        following = 3;
        codePoint = lead & 0x07;
    } else if (lead >= 0xE0) {
        following = 2;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xC0) {
        following = 1;
        codePoint = lead & 0x1F;
    } else {
        return lead;
    }
    for (int i = 0; i < following; ++i) {
        // A sequence cut short by the end of the text, or below by a byte that does not continue
        // it, gives back the lead. The offending byte is not consumed, so C3 41 reads as C3 and
        // then as 'A'.
        if (index >= text.size())
            return lead;
        const auto next = static_cast<unsigned char>(text[index]);
        if ((next & 0xC0) != 0x80)
            return lead;
        codePoint = (codePoint << 6) | (next & 0x3F);
        ++index;
    }
    return codePoint;
}

}  // namespace

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
}
Label::~Label() = default;

Label* Label::createWithBMFont(const std::string& fntPath, const std::string& text) {
    auto* label = new Label();
    label->loadFont(fntPath);
    label->setString(text);
    label->autorelease();
    return label;
}

bool Label::loadFont(const std::string& fntPath) {
    Engine* engine = Engine::current();
    if (!engine)
        return false;
    std::string error;
    std::optional<BitmapFontData> font = loadBitmapFont(engine->assetRoots(), fntPath, &error);
    if (!font)
        return false;  // reported by the loader
    // Pages are gathered in locals and the members set only after the last one has loaded, so a
    // failure part way leaves font_ null and hasFont() false.
    std::vector<RefPtr<Texture2D>> pages;
    std::vector<PagePixels> pageSizes;
    for (const std::string& pagePath : font->pagePaths) {
        Texture2D* page = engine->textureCache().addImage(pagePath);
        if (!page)
            return false;  // reported by the cache
        pages.emplace_back(page);
        pageSizes.push_back({page->pixelsWide(), page->pixelsHigh()});
    }
    // Needs the sizes of the loaded pages, and has to come before the font data moves behind a
    // pointer to const.
    for (const BlankedGlyph& blank : blankGlyphsOutsidePages(*font, pageSizes))
        warnAboutAsset(fntPath, blank.description);
    font_ = std::make_shared<const BitmapFontData>(std::move(*font));
    pages_ = std::move(pages);
    // One quad list per page, so a glyph's page number indexes both pages_ and pageQuads_.
    pageQuads_.resize(pages_.size());
    return true;
}

void Label::setString(const std::string& text) {
    // laidOut_ lets the first call through even for an empty text, which already equals text_ but
    // still needs its content size set.
    if (laidOut_ && text == text_)
        return;
    text_ = text;
    layout();
    laidOut_ = true;
}

void Label::reportMissingGlyph(uint32_t codePoint) {
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), codePoint) !=
        reportedMissing_.end()) {
        return;
    }
    reportedMissing_.push_back(codePoint);
    logMessage("Label: the font has no glyph for character %u; it is skipped", codePoint);
}

void Label::layout() {
    glyphs_.clear();
    if (!font_) {
        setContentSize({});
        return;
    }
    const BitmapFontData& font = *font_;
    const auto lineHeight = static_cast<float>(font.lineHeight);
    int lines = 1;
    float widest = 0;
    float penX = 0;
    // Zero stands for "no glyph before this one", which keeps kerning from reaching across a line
    // break.
    uint32_t previous = 0;
    // Glyph tops are measured down from the line's top; lines are stacked
    // downwards, and the whole block is lifted once the line count is known.
    for (size_t index = 0; index < text_.size();) {
        const uint32_t codePoint = nextCodePoint(text_, index);
        if (codePoint == '\n') {
            widest = std::max(widest, penX);
            penX = 0;
            previous = 0;
            ++lines;
            continue;
        }
        const BitmapGlyph* glyph = font.glyph(codePoint);
        if (!glyph) {
            reportMissingGlyph(codePoint);
            // `previous` stays as it was, so the glyphs on either side of a skipped character are
            // kerned as neighbours.
            continue;
        }
        if (previous != 0)
            penX += static_cast<float>(font.kerning(previous, codePoint));
        previous = codePoint;
        // A glyph without area, such as a space, is not placed but still advances the pen below.
        // The page check keeps draw() from indexing beyond pageQuads_.
        if (glyph->width > 0 && glyph->height > 0 && glyph->page >= 0 &&
            static_cast<size_t>(glyph->page) < pages_.size()) {
            const Texture2D& page = *pages_[static_cast<size_t>(glyph->page)];
            const auto pageWidth = static_cast<float>(std::max(1, page.pixelsWide()));
            const auto pageHeight = static_cast<float>(std::max(1, page.pixelsHigh()));
            PlacedGlyph placed;
            // With a line height of 20, a glyph on the second line with yOffset 3 and height 10
            // has its top at -23 and its bottom at -33. Two lines make the block 40 high, so the
            // lift at the end puts it between 7 and 17.
            const float top =
                -static_cast<float>(lines - 1) * lineHeight - static_cast<float>(glyph->yOffset);
            placed.rect = {penX + static_cast<float>(glyph->xOffset),
                           top - static_cast<float>(glyph->height),
                           static_cast<float>(glyph->width), static_cast<float>(glyph->height)};
            placed.u0 = static_cast<float>(glyph->x) / pageWidth;
            placed.u1 = static_cast<float>(glyph->x + glyph->width) / pageWidth;
            placed.v0 = static_cast<float>(glyph->y) / pageHeight;
            placed.v1 = static_cast<float>(glyph->y + glyph->height) / pageHeight;
            placed.page = glyph->page;
            glyphs_.push_back(placed);
        }
        penX += static_cast<float>(glyph->xAdvance);
    }
    // The last line has no '\n' to record its width, so it is counted here.
    widest = std::max(widest, penX);
    // An empty text still counts as one line and gets the height of one.
    const float height = lineHeight * static_cast<float>(lines);
    for (PlacedGlyph& placed : glyphs_)
        placed.rect.origin.y += height;
    setContentSize({widest, height});
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // Past this point font_ is set, since layout() places glyphs only when there is a font.
    if (glyphs_.empty())
        return;
    for (std::vector<Quad>& quads : pageQuads_)
        quads.clear();
    const Color4B color = displayColor();
    for (const PlacedGlyph& placed : glyphs_) {
        const Rect& r = placed.rect;
        Quad quad;
        const Vec2 corners[4] = {
            {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
        const float us[4] = {placed.u0, placed.u1, placed.u0, placed.u1};
        // v0 is the glyph's upper edge on the page and v1 its lower one, while the corners run
        // bottom pair first, so the bottom corners take v1.
        const float vs[4] = {placed.v1, placed.v1, placed.v0, placed.v0};
        for (int i = 0; i < 4; ++i) {
            quad.corners[i].position = nodeToWorld.apply(corners[i]);
            quad.corners[i].u = us[i];
            quad.corners[i].v = vs[i];
            quad.corners[i].color = color;
        }
        pageQuads_[static_cast<size_t>(placed.page)].push_back(quad);
    }
    const bool distanceField = font_->distanceField != DistanceField::kNone;
    const DistanceFieldShading shading{font_->distanceField == DistanceField::kMultiChannel,
                                       font_->distanceRange};
    // Each page with glyphs takes one draw call, so glyphs are drawn in page order rather than
    // text order.
    for (size_t page = 0; page < pageQuads_.size(); ++page) {
        if (pageQuads_[page].empty())
            continue;
        if (distanceField) {
            renderer.drawDistanceFieldQuads(pages_[page].get(), pageQuads_[page], blend_, shading);
        } else {
            renderer.drawQuads(pages_[page].get(), pageQuads_[page], blend_);
        }
    }
}

std::string_view Label::shownPicture() const {
    return pages_.empty() ? std::string_view() : std::string_view(pages_.front()->path());
}

}  // namespace engine
