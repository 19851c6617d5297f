// The mask compositor: what its canvas holds after each operation, and how
// the two variants look on screen.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "mechanics/MaskLayer.h"
#include "tests/render/HeadlessEngine.h"

namespace {

using engine::BlendFunc;
using engine::RefPtr;
using engine::RenderTexture;
using engine::Sprite;
using render_test::colorNear;
using render_test::Image;
using render_test::kBlue;
using render_test::kRed;
using render_test::pixelAt;
using render_test::solidTexture;
using Color4B = engine::Color4B;

// Three different channel values and full alpha, so that a swapped channel or a change of alpha
// alone can be told apart.
constexpr Color4B kPicture{200, 100, 50, 255};
// Multiplies what is on the canvas by one minus the brush's alpha: under an opaque pixel 255 * (1
// - 1) = 0, under a transparent one 255 * (1 - 0) = 255. The tests expect this of the alpha
// channel, with the colour left as it was.
constexpr BlendFunc kMaskBlend{engine::blend::kZero, engine::blend::kOneMinusSrcAlpha};

// The whole window in one colour.
Sprite* windowPicture(Color4B color) {
    Sprite* picture = Sprite::createWithTexture(solidTexture(4, 4, color));
    // 4 * 160 = 640 and 4 * 240 = 960, centred at half of each, so the picture covers the window
    // exactly.
    picture->setScale(160, 240);
    picture->setPosition(320, 480);
    return picture;
}

// A 32 x 32 brush: an opaque 16 x 16 square in a transparent border.
Sprite* squareBrush(engine::Vec2 position) {
    Image image = render_test::solidImage(32, 32, {0, 0, 0, 0});
    // Sets the alpha byte, the fourth of each pixel, in rows and columns 8 to 23; pixel (8, 8) has
    // it at (8 * 32 + 8) * 4 + 3 = 1059. Centred at (100, 100), the brush starts at 84 and its
    // opaque part covers 92 to 107.
    for (int y = 8; y < 24; ++y) {
        for (int x = 8; x < 24; ++x)
            image.pixels[(y * 32 + x) * 4 + 3] = 255;
    }
    Sprite* brush =
        Sprite::createWithTexture(engine::Texture2D::createWithImage(std::move(image), "brush"));
    brush->setPosition(position);
    return brush;
}

// Gives null unless the layer has exactly one child and that child is a render texture.
RenderTexture* canvasOf(MaskLayer* layer) {
    return layer->getChildren().size() == 1
               ? dynamic_cast<RenderTexture*>(layer->getChildren().front())
               : nullptr;
}

class MaskLayerTest : public render_test::HeadlessEngineTest {
protected:
    // Needs a layer that has its canvas: the result of canvasOf is used without a null check.
    Image canvasPixels(MaskLayer* layer) {
        Image pixels;
        EXPECT_TRUE(canvasOf(layer)->readPixels(pixels));
        return pixels;
    }
    // An erased pixel keeps its colour and loses its alpha, which is why the second variant can
    // still show the picture there.
    Color4B erased(Color4B color) { return {color.r, color.g, color.b, 0}; }
    // Looks for the text anywhere in any line so far. Lines of earlier steps stay in the trace, so
    // a check that something is absent must come before the step that reports it.
    bool traceHas(const std::string& text) {
        const auto& lines = engine.trace().lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }
};

struct Variant {
    const char* name;
    MaskLayer* (*create)(engine::Node*, Sprite*);
    BlendFunc canvasBlend;
};

// The two variants differ in how the canvas is drawn on the screen, and their factors are swapped:
// the first shows the canvas where its alpha is left, the second where the alpha was erased.
const Variant kVariants[] = {
    {"createMaskForObject",
     &MaskLayer::createMaskForObject,
     {engine::blend::kSrcAlpha, engine::blend::kOneMinusSrcAlpha}},
    {"createMaskForObject1",
     &MaskLayer::createMaskForObject1,
     {engine::blend::kOneMinusSrcAlpha, engine::blend::kSrcAlpha}},
};

TEST_F(MaskLayerTest, CanvasIsTheWindowCentredWithTheVariantsBlend) {
    for (const Variant& variant : kVariants) {
        SCOPED_TRACE(variant.name);
        Sprite* brush = squareBrush({100, 100});
        MaskLayer* layer = variant.create(windowPicture(kPicture), brush);
        RenderTexture* canvas = canvasOf(layer);
        ASSERT_NE(canvas, nullptr) << "the canvas is the only child";
        EXPECT_EQ(layer->canvas(), canvas);
        EXPECT_EQ(canvas->getContentSize(), engine::Size(640, 960));
        EXPECT_EQ(canvas->getPosition(), engine::Vec2(320, 480));
        EXPECT_EQ(canvas->getTexture()->pixelsWide(), 640);
        EXPECT_EQ(canvas->getTexture()->pixelsHigh(), 960);
        EXPECT_EQ(canvas->getSprite()->getBlendFunc(), variant.canvasBlend);
        EXPECT_EQ(layer->maskSprite(), brush);
        EXPECT_EQ(brush->getBlendFunc(), kMaskBlend);

        // A replacement brush must get the erasing blend from setMask, since the test does not set
        // it.
        Sprite* other = squareBrush({0, 0});
        layer->setMask(other);
        EXPECT_EQ(layer->maskSprite(), other);
        EXPECT_EQ(other->getBlendFunc(), kMaskBlend);
    }
}

TEST_F(MaskLayerTest, BrushErasesOnlyTheAlphaUnderItsOpaquePixels) {
    MaskLayer* layer =
        MaskLayer::createMaskForObject1(windowPicture(kPicture), squareBrush({100, 100}));
    layer->mask();
    const Image canvas = canvasPixels(layer);
    // The tolerance is 0 throughout: the brush is fully opaque or fully transparent, so no value
    // in between may appear.
    EXPECT_TRUE(colorNear(pixelAt(canvas, 100, 100), erased(kPicture), 0));
    EXPECT_TRUE(colorNear(pixelAt(canvas, 92, 92), erased(kPicture), 0));  // opaque corner
    EXPECT_TRUE(colorNear(pixelAt(canvas, 91, 100), kPicture, 0));         // transparent border
    EXPECT_TRUE(colorNear(pixelAt(canvas, 108, 100), kPicture, 0));
    EXPECT_TRUE(colorNear(pixelAt(canvas, 400, 700), kPicture, 0));
}

TEST_F(MaskLayerTest, StrokesAddUpAndRepeatingOneChangesNothing) {
    Sprite* brush = squareBrush({100, 100});
    MaskLayer* layer = MaskLayer::createMaskForObject1(windowPicture(kPicture), brush);
    layer->mask();
    brush->setPosition(300, 300);
    // Erases at the brush's new place without drawing the picture again, which would bring back
    // the alpha at (100, 100). Doing it twice changes nothing, because an alpha of 0 stays 0 when
    // multiplied.
    layer->reDrawMask();
    const Image once = canvasPixels(layer);
    layer->reDrawMask();
    const Image twice = canvasPixels(layer);
    EXPECT_TRUE(once.pixels == twice.pixels);
    EXPECT_TRUE(colorNear(pixelAt(twice, 100, 100), erased(kPicture), 0));  // earlier stroke kept
    EXPECT_TRUE(colorNear(pixelAt(twice, 300, 300), erased(kPicture), 0));
    EXPECT_TRUE(colorNear(pixelAt(twice, 200, 200), kPicture, 0));

    // mask starts again: the canvas is cleared, rebuilt, and erased once.
    brush->setPosition(500, 500);
    layer->mask();
    const Image fresh = canvasPixels(layer);
    EXPECT_TRUE(colorNear(pixelAt(fresh, 100, 100), kPicture, 0));
    EXPECT_TRUE(colorNear(pixelAt(fresh, 300, 300), kPicture, 0));
    EXPECT_TRUE(colorNear(pixelAt(fresh, 500, 500), erased(kPicture), 0));
}

TEST_F(MaskLayerTest, ClearColourShowsWhereTheObjectDoesNotAndWithoutClearKeepsTheCanvas) {
    // A 100 x 100 object in the lower left corner; the brush away from it.
    Sprite* object = Sprite::createWithTexture(solidTexture(100, 100, kPicture));
    object->setPosition(50, 50);
    Sprite* brush = squareBrush({600, 900});
    MaskLayer* layer = MaskLayer::createMaskForObject1(object, brush);
    // Clears to opaque green, given as floats from 0 to 1. The object covers 0 to 100 on both
    // axes, so (300, 300) stays green, and the brush at (600, 900) erases alpha from the clear
    // colour itself.
    layer->maskWithClear(0, 1, 0, 1);
    Image canvas = canvasPixels(layer);
    EXPECT_TRUE(colorNear(pixelAt(canvas, 50, 50), kPicture, 0));
    EXPECT_TRUE(colorNear(pixelAt(canvas, 300, 300), {0, 255, 0, 255}, 0));
    EXPECT_TRUE(colorNear(pixelAt(canvas, 600, 900), {0, 255, 0, 0}, 0));

    // As the screens do: a second picture over the first, erased under the new brush.
    Sprite* second = Sprite::createWithTexture(solidTexture(100, 100, kBlue));
    second->setPosition(250, 50);
    layer->setObject(second);
    layer->setMask(squareBrush({250, 50}));
    // Draws the second picture, 200 to 300 across, and erases under the new brush, 242 to 257. The
    // point at 220 is in the picture but outside the brush, so it stays opaque blue.
    layer->maskWithoutClear();
    canvas = canvasPixels(layer);
    EXPECT_TRUE(colorNear(pixelAt(canvas, 50, 50), kPicture, 0));          // first picture kept
    EXPECT_TRUE(colorNear(pixelAt(canvas, 600, 900), {0, 255, 0, 0}, 0));  // first stroke kept
    EXPECT_TRUE(colorNear(pixelAt(canvas, 250, 50), erased(kBlue), 0));
    EXPECT_TRUE(colorNear(pixelAt(canvas, 220, 50), kBlue, 0));
}

// The colours the finished frame must have where the brush passed and where it did not.
struct OnScreen {
    const char* name;
    MaskLayer* (*create)(engine::Node*, Sprite*);
    Color4B underBrush;
    Color4B elsewhere;
};

TEST_F(MaskLayerTest, OnScreenErasedPlacesAreHolesOrTheOnlyPlacesThePictureShows) {
    // A blue background and a red picture in the canvas.
    const OnScreen cases[] = {
        {"createMaskForObject: holes", &MaskLayer::createMaskForObject, kBlue, kRed},
        {"createMaskForObject1: painted in", &MaskLayer::createMaskForObject1, kRed, kBlue},
    };
    // Under the brush the canvas alpha is 0. The first variant then weighs the canvas by 0 and the
    // background by 1, which gives blue; the second weighs them 1 and 0, which gives red.
    // Elsewhere the alpha is 1 and the results swap.
    for (const OnScreen& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(kBlue));
        MaskLayer* layer = c.create(windowPicture(kRed), squareBrush({100, 100}));
        scene->addChild(layer);
        layer->mask();
        engine.director().runWithScene(scene);
        // runWithScene leaves the scene pending; it has to be applied before a frame is drawn.
        engine.director().applyPendingScene();
        const Image frame = drawAndRead();
        EXPECT_TRUE(colorNear(pixelAt(frame, 100, 100), c.underBrush, 0));
        EXPECT_TRUE(colorNear(pixelAt(frame, 400, 600), c.elsewhere, 0));
    }
}

TEST_F(MaskLayerTest, MissingObjectOrMaskIsReportedAndHarmless) {
    MaskLayer* noObject = MaskLayer::createMaskForObject1(nullptr, squareBrush({100, 100}));
    EXPECT_TRUE(traceHas("assert \"Invalid sprite for OBJECT\""));
    // Checked before the layer without a mask is made, since that one adds this very line to the
    // trace.
    EXPECT_FALSE(traceHas("assert \"Invalid sprite for mask\""));
    MaskLayer* noMask = MaskLayer::createMaskForObject(windowPicture(kPicture), nullptr);
    EXPECT_TRUE(traceHas("assert \"Invalid sprite for mask\""));
    // A layer is returned even without its object or mask, and the three drawing calls must get
    // through with either one null.
    for (MaskLayer* layer : {noObject, noMask}) {
        ASSERT_NE(layer, nullptr);
        layer->mask();
        layer->maskWithoutClear();
        layer->reDrawMask();
    }
    const Image canvas = canvasPixels(noMask);
    EXPECT_TRUE(colorNear(pixelAt(canvas, 100, 100), kPicture, 0));  // drawn, nothing erased
}

TEST_F(MaskLayerTest, CompositorHoldsObjectAndMaskUntilItGoes) {
    RefPtr<Sprite> object = windowPicture(kPicture);
    RefPtr<Sprite> brush = squareBrush({100, 100});
    RefPtr<Sprite> nextBrush = squareBrush({100, 100});
    // New sprites are also held by the autorelease pool; draining it leaves the RefPtrs as sole
    // owners, so the counts below start from 1.
    engine.autoreleasePool().drain();
    ASSERT_EQ(object->referenceCount(), 1);

    MaskLayer* layer = MaskLayer::createMaskForObject1(object.get(), brush.get());
    EXPECT_EQ(object->referenceCount(), 2);
    EXPECT_EQ(brush->referenceCount(), 2);
    layer->setMask(nextBrush.get());
    // Replacing the brush drops the layer's reference to the old one at once, not when the layer
    // is destroyed.
    EXPECT_EQ(brush->referenceCount(), 1);
    EXPECT_EQ(nextBrush->referenceCount(), 2);

    // The layer is deleted here and its pointer must not be used afterwards; the sprites live on
    // through their RefPtrs.
    engine.autoreleasePool().drain();  // the compositor's only reference
    EXPECT_EQ(object->referenceCount(), 1);
    EXPECT_EQ(nextBrush->referenceCount(), 1);
}

}  // namespace
