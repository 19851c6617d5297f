// The makeup screen's painted layers: however many colours are tried, few
// nodes stay, and the screen looks as if every layer had stayed.
#include "chapters/wedding/PaintLayerStack.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/render/RenderTexture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "mechanics/MaskLayer.h"
#include "tests/render/HeadlessEngine.h"

namespace {

using engine::Color4B;
using engine::Sprite;
using engine::Vec2;
using render_test::Image;

// A soft round brush like the game's dot: opaque at the centre, fading to
// transparent at the edge, so that layers are partly painted at stroke edges.
Sprite* softBrush() {
    constexpr int kSide = 32;
    Image image = render_test::solidImage(kSide, kSide, {0, 0, 0, 0});
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float distance = std::hypot(x + 0.5f - kSide / 2.0f, y + 0.5f - kSide / 2.0f);
            const float alpha = std::clamp(1.5f - distance / (kSide / 2.0f) * 1.5f, 0.0f, 1.0f);
            image.pixels[(y * kSide + x) * 4 + 3] = static_cast<uint8_t>(alpha * 255);
        }
    }
    Sprite* brush =
        Sprite::createWithTexture(engine::Texture2D::createWithImage(std::move(image), "brush"));
    brush->setPosition(30, 750);
    return brush;
}

// A picture whose colour changes across it, so that every layer's canvas
// holds many colours.
Sprite* bandedPicture(int width, int height, Vec2 position, uint8_t alpha, int seed) {
    Image image = render_test::solidImage(width, height, {0, 0, 0, alpha});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = &image.pixels[(y * width + x) * 4];
            pixel[0] = static_cast<uint8_t>((x * 3 + seed * 40) % 256);
            pixel[1] = static_cast<uint8_t>((y * 5 + seed * 90) % 256);
            pixel[2] = static_cast<uint8_t>((x + y + seed * 20) % 256);
        }
    }
    Sprite* picture =
        Sprite::createWithTexture(engine::Texture2D::createWithImage(std::move(image), "picture"));
    picture->setPosition(position);
    return picture;
}

// One screen painting as the makeup screen does: a face layer, and a new
// mask layer for each pick, shown with the colour picture of that pick.
struct PaintedScreen {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* screen = engine::Layer::create();
    engine::Layer* faceLayer = engine::Layer::create();
    MaskLayer* current[PaintLayerStack::kKindCount] = {};
    std::vector<MaskLayer*> layers;
    PaintLayerStack stack;
    bool merging;

    explicit PaintedScreen(bool merge) : merging(merge) {
        scene->addChild(screen);
        screen->addChild(faceLayer, 2);
        faceLayer->addChild(bandedPicture(640, 960, {320, 480}, 255, 7));
        if (merging)
            stack.attach(screen, 2);
    }

    void pick(int kind, int colour) {
        Sprite* const tip = softBrush();
        MaskLayer* const layer = MaskLayer::createMaskForObject1(faceLayer, tip);
        screen->addChild(layer, 2);
        layer->mask();
        // Half the colours are partly transparent pictures.
        layer->setObject(bandedPicture(260, 160, {320, 500}, colour % 2 ? 160 : 255, colour));
        layer->setMask(tip);
        layer->maskWithoutClear();
        current[kind] = layer;
        layers.push_back(layer);
        if (merging)
            stack.makeCurrent(kind, layer);
    }

    void paint(int kind, Vec2 at) {
        current[kind]->maskSprite()->setPosition(at);
        current[kind]->reDrawMask();
    }
};

// The same picks and strokes on both screens, from a fixed sequence.
class Strokes {
public:
    explicit Strokes(unsigned seed) : state_(seed) {}
    int next(int below) {
        return static_cast<int>((state_ = state_ * 1103515245u + 12345u) >> 16) % below;
    }

private:
    unsigned state_;
};

class PaintLayerStackTest : public render_test::HeadlessEngineTest {
protected:
    Image draw(PaintedScreen& painted) {
        engine.director().runWithScene(painted.scene);
        engine.director().applyPendingScene();
        return drawAndRead();
    }

    // The largest difference of a colour channel between two frames (the
    // frame's own alpha is never shown).
    // What the screen shows with every layer kept, in exact arithmetic:
    // the frame without the layers, then each layer's canvas c with alpha a
    // as c (1 - a) + behind x a, rounded once at the end.
    Image exactComposite(PaintedScreen& painted) {
        for (MaskLayer* layer : painted.layers)
            layer->setVisible(false);
        const Image behind = draw(painted);
        std::vector<float> shown(behind.pixels.begin(), behind.pixels.end());
        for (MaskLayer* layer : painted.layers) {
            Image canvas;
            EXPECT_TRUE(static_cast<engine::RenderTexture*>(layer->getChildren().front())
                            ->readPixels(canvas));
            for (size_t i = 0; i < shown.size(); i += 4) {
                const float alpha = canvas.pixels[i + 3] / 255.0f;
                for (size_t channel = 0; channel < 3; ++channel)
                    shown[i + channel] =
                        canvas.pixels[i + channel] * (1 - alpha) + shown[i + channel] * alpha;
            }
            layer->setVisible(true);
        }
        Image exact = behind;
        for (size_t i = 0; i < shown.size(); ++i)
            exact.pixels[i] = static_cast<uint8_t>(std::lround(shown[i]));
        return exact;
    }

    // How far `shown` is from `exact` over the colour channels (the frame's
    // own alpha is never seen): the largest difference, and how many
    // channel values miss by more than one step.
    struct Miss {
        int largest = 0;
        int overOneStep = 0;
    };
    static Miss missOf(const Image& shown, const Image& exact) {
        Miss miss;
        for (size_t i = 0; i < shown.pixels.size(); ++i) {
            if (i % 4 == 3)
                continue;
            const int difference = std::abs(int{shown.pixels[i]} - int{exact.pixels[i]});
            miss.largest = std::max(miss.largest, difference);
            miss.overOneStep += difference > 1;
        }
        return miss;
    }

    // The merged screen shows the exact composite of every layer within one
    // 8-bit step, but for a few faint stroke edges where the blending of
    // the shown picture rounds once more (the screen that keeps every layer
    // rounds at each layer, and misses by two steps far more often).
    void expectLooksAsIfEveryLayerHadStayed(PaintedScreen& kept, PaintedScreen& merged) {
        const Image exact = exactComposite(kept);
        const Miss miss = missOf(draw(merged), exact);
        EXPECT_LE(miss.largest, 2);
        EXPECT_LE(miss.overOneStep, exact.width * exact.height * 3 / 10000);
    }
};

TEST_F(PaintLayerStackTest, ManyPicksLeaveFewLayersThatLookAsIfEveryLayerHadStayed) {
    PaintedScreen kept(false);
    PaintedScreen merged(true);
    Strokes strokes(12);
    for (int pickNumber = 0; pickNumber < 60; ++pickNumber) {
        const int kind = strokes.next(PaintLayerStack::kKindCount);
        for (PaintedScreen* painted : {&kept, &merged})
            painted->pick(kind, pickNumber);
        // Strokes on any kind that has a layer, often on one that newer
        // layers of other kinds now cover, in one crowded patch.
        for (int dab = 0; dab < 12; ++dab) {
            const int paintKind = strokes.next(PaintLayerStack::kKindCount);
            const Vec2 at{static_cast<float>(220 + strokes.next(200)),
                          static_cast<float>(420 + strokes.next(160))};
            for (PaintedScreen* painted : {&kept, &merged}) {
                if (painted->current[paintKind])
                    painted->paint(paintKind, at);
            }
        }
        EXPECT_LE(merged.stack.layerCount(), 7u) << "after pick " << pickNumber;
    }
    expectLooksAsIfEveryLayerHadStayed(kept, merged);
}

TEST_F(PaintLayerStackTest, ACurrentLayerUnderNewerOnesStillPaintsUnderThem) {
    PaintedScreen kept(false);
    PaintedScreen merged(true);
    for (PaintedScreen* painted : {&kept, &merged}) {
        painted->pick(0, 1);  // the cheek layer stays current throughout
        for (int lips = 0; lips < 5; ++lips) {
            painted->pick(1, 2 + lips);
            painted->paint(1, {300.0f + 10 * lips, 500});
        }
        // The cheek paints where the lip colours were painted, and beside them.
        for (int x = 250; x <= 380; x += 8)
            painted->paint(0, {static_cast<float>(x), 500});
    }
    EXPECT_EQ(merged.stack.layerCount(), 3u) << "cheek, the merged lip layers, the current lips";
    expectLooksAsIfEveryLayerHadStayed(kept, merged);
}

}  // namespace
