// Labels in distance-field fonts: the field turned into a sharp edge at a
// large scale, by alpha (SDF) or by the median of the colours (MSDF), and
// the same page drawn as a plain bitmap when the descriptor says nothing.
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetRoots.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Label.h"
#include "tests/render/HeadlessEngine.h"

namespace render_test {
namespace {

// One glyph 'O': a disc of radius 12 on a 32 x 32 page, its field running
// over 8 pixels.
constexpr int kPage = 32;
constexpr float kRadius = 12;
constexpr float kRange = 8;
constexpr int kScale = 8;

enum class PageKind { kAlphaField, kColourField };

Image fieldPage(PageKind kind) {
    Image page{kPage, kPage, {}};
    for (int y = 0; y < kPage; ++y) {
        for (int x = 0; x < kPage; ++x) {
            const float inside = kRadius - std::hypot(x + 0.5f - kPage / 2, y + 0.5f - kPage / 2);
            const auto value = static_cast<uint8_t>(
                std::lround(255 * std::clamp(0.5f + inside / kRange, 0.f, 1.f)));
            if (kind == PageKind::kAlphaField) {
                page.pixels.insert(page.pixels.end(), {255, 255, 255, value});
            } else {
                // Two channels agree, the third lies: the median is the field.
                page.pixels.insert(page.pixels.end(), {value, value, 255, 255});
            }
        }
    }
    return page;
}

std::string fontXml(const std::string& distanceField) {
    return "<?xml version=\"1.0\"?>\r\n<font>\r\n"
           "  <info face=\"Disc\" size=\"32\" bold=\"0\" italic=\"0\" charset=\"\" unicode=\"1\" "
           "stretchH=\"100\" smooth=\"1\" aa=\"1\" padding=\"4,4,4,4\" spacing=\"0,0\"/>\r\n"
           "  <common lineHeight=\"32\" base=\"28\" scaleW=\"32\" scaleH=\"32\" pages=\"1\" "
           "packed=\"0\"/>\r\n"
           "  <pages>\r\n    <page id=\"0\" file=\"disc.png\"/>\r\n  </pages>\r\n" +
           distanceField +
           "  <chars count=\"1\">\r\n    <char id=\"79\" x=\"0\" y=\"0\" width=\"32\" "
           "height=\"32\" "
           "xoffset=\"0\" yoffset=\"0\" xadvance=\"32\" page=\"0\" chnl=\"15\"/>\r\n  </chars>\r\n"
           "</font>\r\n";
}

class DistanceFieldLabelTest : public HeadlessEngineTest {
protected:
    DistanceFieldLabelTest() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quenna-fields-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        engine.assetRoots().setRoots({folder_});
    }
    ~DistanceFieldLabelTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The disc drawn white, eight times its size, centred on (320, 480).
    Image drawDisc(PageKind kind, const std::string& distanceField) {
        std::string error;
        EXPECT_TRUE(engine::writePngFile(fieldPage(kind), (folder_ / "disc.png").string(), &error))
            << error;
        std::ofstream(folder_ / "disc.fnt", std::ios::binary) << fontXml(distanceField);
        engine.textureCache().removeAllTextures();
        engine::Scene* scene = engine::Scene::create();
        engine::Label* label = engine::Label::createWithBMFont("disc.fnt", "O");
        EXPECT_TRUE(label->hasFont());
        label->setPosition(320, 480);
        label->setScale(kScale);
        scene->addChild(label);
        // Drawn after the label: a picture again, with the picture shading.
        engine::Sprite* after = engine::Sprite::createWithTexture(solidTexture(20, 20, kRed));
        after->setPosition(50, 50);
        scene->addChild(after);
        engine.director().runWithScene(scene);
        engine.director().applyPendingScene();
        return drawAndRead();
    }

    std::filesystem::path folder_;
};

// Pixels of the middle row that are neither background nor ink.
int softPixelsAcross(const Image& frame) {
    int soft = 0;
    for (int x = 320 - kPage / 2 * kScale; x < 320 + kPage / 2 * kScale; ++x) {
        const int red = pixelAt(frame, x, 480).r;
        soft += red > 25 && red < 230 ? 1 : 0;
    }
    return soft;
}

// The first ink pixel of the middle row, from the left.
int leftEdge(const Image& frame) {
    for (int x = 320 - kPage / 2 * kScale; x < 320; ++x) {
        if (pixelAt(frame, x, 480).r >= 128)
            return x;
    }
    return -1;
}

TEST_F(DistanceFieldLabelTest, FieldsDrawAsASharpDiscAtEightTimesTheirSize) {
    const int edge = 320 - static_cast<int>(kRadius) * kScale;
    const struct {
        const char* name;
        PageKind page;
        const char* entry;
    } cases[] = {
        {"sdf", PageKind::kAlphaField, R"(  <distanceField fieldType="sdf" distanceRange="8"/>)"},
        {"msdf", PageKind::kColourField,
         R"(  <distanceField fieldType="msdf" distanceRange="8"/>)"},
    };
    // Case names go into the messages rather than a scoped trace: with one
    // here, the sanitizer build's leak check crashes at exit as it scans the
    // GL driver's thread-local storage.
    for (const auto& c : cases) {
        const Image frame = drawDisc(c.page, std::string(c.entry) + "\r\n");
        EXPECT_LE(softPixelsAcross(frame), 4) << c.name;
        EXPECT_NEAR(leftEdge(frame), edge, 2) << c.name;
        EXPECT_TRUE(colorNear(pixelAt(frame, 320, 480), kWhite, 0)) << c.name;
        // Outside the disc, within the glyph's box, nothing is drawn.
        EXPECT_TRUE(colorNear(pixelAt(frame, 320 - 120, 480 - 120), kBlack, 0)) << c.name;
        EXPECT_TRUE(colorNear(pixelAt(frame, 50, 50), kRed, 0)) << c.name;
    }
}

TEST_F(DistanceFieldLabelTest, WithoutTheEntryThePageIsAPlainBitmap) {
    // The alpha field shown as it is: a soft blob.
    const Image alpha = drawDisc(PageKind::kAlphaField, "");
    EXPECT_GE(softPixelsAcross(alpha), 40);
    // The colour field: an opaque picture, shown as it is, a box.
    const Image colour = drawDisc(PageKind::kColourField, "");
    EXPECT_FALSE(colorNear(pixelAt(colour, 320 - 120, 480 - 120), kBlack, 0));
}

}  // namespace
}  // namespace render_test
