// Render textures: drawing into the canvas, showing it, saving it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/assets/PngCodec.h"
#include "engine/base/Trace.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/render/HeadlessEngine.h"

namespace render_test {
namespace {

using engine::RenderTexture;
using engine::Sprite;

// Looks for the text anywhere within a line, so a short prefix can also prove that no such line
// was traced.
bool traceHas(engine::Engine& engine, const std::string& text) {
    const auto& lines = engine.trace().lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

class RenderTextureTest : public HeadlessEngineTest {
protected:
    // A 64 x 32 canvas: blue, with its top half red.
    RenderTexture* paintedCanvas() {
        // The sprite is 16 high and centred on y = 24, so it covers rows 16 to 31 and leaves 0 to
        // 15 in the blue of the clear. It is drawn straight into the canvas and needs no parent or
        // scene.
        RenderTexture* canvas = RenderTexture::create(64, 32);
        Sprite* top = Sprite::createWithTexture(solidTexture(64, 16, kRed));
        top->setPosition(32, 24);
        canvas->beginWithClear(0, 0, 1, 1);
        canvas->drawNode(top);
        canvas->end();
        return canvas;
    }
};

TEST_F(RenderTextureTest, CanvasHoldsWhatWasDrawnAtItsOwnPositions) {
    RenderTexture* canvas = paintedCanvas();
    EXPECT_EQ(canvas->getContentSize(), engine::Size(64, 32));
    Image pixels;
    ASSERT_TRUE(canvas->readPixels(pixels));
    ASSERT_EQ(pixels.width, 64);
    ASSERT_EQ(pixels.height, 32);
    // Rows count from the bottom. Rows 16 and 15 sit on either side of the colour boundary, so a
    // picture off by one row or upside down fails.
    EXPECT_TRUE(colorNear(pixelAt(pixels, 10, 31), kRed, 0));
    EXPECT_TRUE(colorNear(pixelAt(pixels, 10, 16), kRed, 0));
    EXPECT_TRUE(colorNear(pixelAt(pixels, 10, 15), kBlue, 0));
    EXPECT_TRUE(colorNear(pixelAt(pixels, 63, 0), kBlue, 0));
}

TEST_F(RenderTextureTest, ParentTransformsDoNotApplyInsideTheCanvas) {
    RenderTexture* canvas = RenderTexture::create(64, 32);
    engine::Node* parent = engine::Node::create();
    // Were the parent applied, the dot would be centred on 500 + 3 * 10 = 530, far outside the 64
    // x 32 canvas.
    parent->setPosition(500, 500);
    parent->setScale(3);
    Sprite* dot = Sprite::createWithTexture(solidTexture(4, 4, kGreen));
    dot->setPosition(10, 10);
    parent->addChild(dot);
    canvas->beginWithClear(0, 0, 0, 0);
    canvas->drawNode(dot);
    canvas->end();
    Image pixels;
    ASSERT_TRUE(canvas->readPixels(pixels));
    EXPECT_TRUE(colorNear(pixelAt(pixels, 10, 10), kGreen, 0));
    // The dot covers 8 to 12 at its own size. Scaled by three around the same centre it would
    // reach 16 and colour this pixel.
    EXPECT_TRUE(colorNear(pixelAt(pixels, 13, 10), {0, 0, 0, 0}, 0));
}

TEST_F(RenderTextureTest, SpriteShowsTheCanvasUprightCentredOnTheNode) {
    engine::Scene* scene = engine::Scene::create();
    RenderTexture* canvas = paintedCanvas();
    // Centred here, the canvas covers x from 288 to 352 and y from 464 to 496. The samples below
    // lie just within those edges or just beyond them.
    canvas->setPosition(320, 480);
    scene->addChild(canvas);
    engine.director().runWithScene(scene);
    const Image frame = drawAndRead();
    EXPECT_TRUE(colorNear(pixelAt(frame, 289, 495), kRed, 0));    // top half
    EXPECT_TRUE(colorNear(pixelAt(frame, 350, 465), kBlue, 0));   // bottom half
    EXPECT_TRUE(colorNear(pixelAt(frame, 287, 480), kBlack, 0));  // left of it
    EXPECT_TRUE(colorNear(pixelAt(frame, 320, 497), kBlack, 0));  // above it
    EXPECT_EQ(canvas->getBoundingBox(), engine::Rect(288, 464, 64, 32));
}

TEST_F(RenderTextureTest, SavedPictureIsTheCanvasAndIsTraced) {
    const std::filesystem::path directory =
        std::filesystem::path(::testing::TempDir()) / "render_texture_save";
    // A picture left by an earlier run could otherwise pass for the one saved below.
    std::filesystem::remove_all(directory);
    engine.setWritableDirectory(directory);
    RenderTexture* canvas = paintedCanvas();

    // The leading slash does not make the path absolute: it is taken under the writable directory,
    // and the missing "shots" folder is made on the way.
    ASSERT_TRUE(canvas->saveToFile("/shots/canvas.png"));
    std::ifstream file(directory / "shots" / "canvas.png", std::ios::binary);
    // If the file could not be opened this stays empty, and the decoding below fails with a
    // message.
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    std::string error;
    const std::optional<Image> saved = engine::decodePng(bytes.data(), bytes.size(), &error);
    ASSERT_TRUE(saved) << error;
    Image expected;
    ASSERT_TRUE(canvas->readPixels(expected));
    EXPECT_EQ(saved->width, 64);
    EXPECT_EQ(saved->height, 32);
    // PNG loses nothing, so every byte must match, alpha included.
    EXPECT_TRUE(saved->pixels == expected.pixels);
    EXPECT_TRUE(colorNear(pixelAt(*saved, 0, 31), kRed, 0));  // first row is the top
    EXPECT_TRUE(traceHas(engine, "save \"/shots/canvas.png\""));

    // The first two name no file. The other two climb out of the writable directory, the last by
    // going down one level and up two, and both would end at the same "outside.png" beside it.
    for (const std::string bad : {"", "/", "../outside.png", "a/../../outside.png"}) {
        EXPECT_FALSE(canvas->saveToFile(bad)) << bad;
        // The path is searched for with its quotes, because the bare "save " already stands in the
        // trace from the successful save above.
        EXPECT_FALSE(traceHas(engine, "save " + engine::Trace::quote(bad))) << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(directory.parent_path() / "outside.png"));
}

// Zero, a negative side and one past the maximum are each refused with null rather than brought
// into range.
TEST_F(RenderTextureTest, SidesOutsideTheLimitMakeNoCanvas) {
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
    EXPECT_EQ(RenderTexture::create(RenderTexture::kMaximumSide + 1, 10), nullptr);
}

// A plain TEST, since the fixture would install a renderer factory. Creating the canvas still
// succeeds; what fails is drawing, reading and saving.
TEST(RenderTextureWithoutRendererTest, EveryOperationIsHarmless) {
    engine::Engine engine;  // no renderer factory
    engine.setLogsToStandardError(false);
    engine.trace().setEnabled(true);
    engine.setWritableDirectory(std::filesystem::path(::testing::TempDir()) / "no_renderer");
    RenderTexture* canvas = RenderTexture::create(32, 32);
    ASSERT_NE(canvas, nullptr);
    canvas->beginWithClear(1, 0, 0, 1);
    // Beginning has no effect without a renderer, yet the drawNode and end calls that follow must
    // still be accepted, as in a normal sequence.
    EXPECT_FALSE(canvas->isDrawing());
    canvas->drawNode(Sprite::createWithTexture(solidTexture(4, 4, kRed)));
    canvas->end();
    canvas->begin();
    canvas->end();
    Image pixels;
    EXPECT_FALSE(canvas->readPixels(pixels));
    EXPECT_FALSE(canvas->saveToFile("canvas.png"));
    // Here the bare prefix is enough, as no save at all may have been traced.
    EXPECT_FALSE(traceHas(engine, "save "));
}

}  // namespace
}  // namespace render_test
