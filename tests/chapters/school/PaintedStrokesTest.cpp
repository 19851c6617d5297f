// The colouring book's strokes: merged into one canvas they look exactly as
// the compositors stacked one over another, and the screen keeps at most two
// canvases however many strokes are painted.
#include "chapters/school/PaintedStrokes.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "chapters/school/CopyColorScene.h"
#include "engine/assets/AssetRoots.h"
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
using render_test::solidTexture;

// A brush like the game's dot: opaque at the centre, fading to nothing at
// its edge, so that strokes blend into what lies under them.
Sprite* softBrush() {
    constexpr int kSide = 32;
    Image image = render_test::solidImage(kSide, kSide, {0, 0, 0, 0});
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const double distance =
                std::hypot(x + 0.5 - kSide / 2.0, y + 0.5 - kSide / 2.0) / (kSide / 2.0);
            const double strength = std::clamp(1.0 - distance, 0.0, 1.0);
            image.pixels[(y * kSide + x) * 4 + 3] =
                static_cast<uint8_t>(std::lround(255 * strength * (2 - strength)));
        }
    }
    return Sprite::createWithTexture(engine::Texture2D::createWithImage(std::move(image), "dot"));
}

Sprite* picture(int width, int height, Color4B color, Vec2 position) {
    Sprite* sprite = Sprite::createWithTexture(solidTexture(width, height, color));
    sprite->setPosition(position);
    return sprite;
}

// One stroke as the colouring book paints it: the desk (two colours, so
// that the screen behind differs from place to place) with a coloured
// drawing over its middle, revealed along `path`.
struct Stroke {
    Color4B colour;
    std::vector<Vec2> path;
};

MaskLayer* paint(const Stroke& stroke) {
    engine::Layer* desk = engine::Layer::create();
    desk->addChild(picture(640, 960, {90, 140, 200, 255}, {320, 480}));
    desk->addChild(picture(640, 300, {230, 200, 120, 255}, {320, 150}));
    Sprite* brush = softBrush();
    MaskLayer* layer = MaskLayer::createMaskForObject1(desk, brush);
    layer->mask();
    layer->setObject(picture(400, 500, stroke.colour, {320, 480}));
    layer->setMask(brush);
    layer->maskWithoutClear();
    for (const Vec2 point : stroke.path) {
        brush->setPosition(point);
        layer->reDrawMask();
    }
    return layer;
}

// A line of dabs from `from` to `to`, 6 points apart.
std::vector<Vec2> line(Vec2 from, Vec2 to) {
    std::vector<Vec2> points;
    const int steps = static_cast<int>(std::hypot(to.x - from.x, to.y - from.y) / 6);
    for (int i = 0; i <= steps; ++i)
        points.push_back(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    return points;
}

// Overlapping strokes in several colours, over the drawing and beside it,
// over both desk colours, and a tap that reveals only the dab the brush
// leaves at its start.
const std::vector<Stroke>& strokes() {
    static const std::vector<Stroke> kStrokes = {
        {{255, 0, 0, 255}, line({150, 480}, {500, 480})},
        {{0, 255, 0, 255}, line({320, 200}, {320, 800})},
        {{0, 128, 255, 255}, line({100, 100}, {560, 860})},
        {{255, 247, 0, 255}, {}},
        {{204, 0, 204, 255}, line({330, 470}, {340, 490})},
    };
    return kStrokes;
}

int largestDifference(const Image& a, const Image& b) {
    int largest = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        largest = std::max(largest, std::abs(int{a.pixels[i]} - int{b.pixels[i]}));
    return largest;
}

class PaintedStrokesTest : public render_test::HeadlessEngineTest {
protected:
    // The frame of a scene: a backdrop, the strokes' node, and a bar over them.
    Image frameWith(const std::function<engine::Node*()>& makeStrokes) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(picture(640, 960, {90, 140, 200, 255}, {320, 480}));
        scene->addChild(picture(640, 300, {230, 200, 120, 255}, {320, 150}));
        scene->addChild(makeStrokes());
        scene->addChild(picture(60, 960, {20, 20, 20, 255}, {600, 480}));
        engine.director().runWithScene(scene);
        engine.director().applyPendingScene();
        return drawAndRead();
    }
};

TEST_F(PaintedStrokesTest, MergedStrokesLookAsTheCompositorsStacked) {
    const Image stacked = frameWith([] {
        engine::Node* node = engine::Node::create();
        for (const Stroke& stroke : strokes())
            node->addChild(paint(stroke));
        return node;
    });
    // Every stroke merged, and every stroke but the last with the last still live.
    for (const bool lastLive : {false, true}) {
        SCOPED_TRACE(lastLive ? "last stroke live" : "all merged");
        const Image merged = frameWith([lastLive] {
            PaintedStrokes* painted = PaintedStrokes::create();
            for (const Stroke& stroke : strokes()) {
                MaskLayer* layer = paint(stroke);
                painted->addChild(layer, 1);
                if (!lastLive || &stroke != &strokes().back())
                    painted->mergeStroke(layer);
            }
            return painted;
        });
        ASSERT_EQ(merged.pixels.size(), stacked.pixels.size());
        // Only 8-bit rounding apart, which the two ways round at different stages.
        EXPECT_LE(largestDifference(merged, stacked), 3);
    }
}

TEST_F(PaintedStrokesTest, NothingMergedShowsNothingAndMergingDropsTheCompositor) {
    const Image bare = frameWith([] { return engine::Node::create(); });
    PaintedStrokes* kept = nullptr;
    const Image empty = frameWith([&kept] {
        kept = PaintedStrokes::create();
        return kept;
    });
    EXPECT_EQ(kept->mergedCanvas(), nullptr);
    EXPECT_EQ(largestDifference(bare, empty), 0);

    MaskLayer* layer = paint({{255, 0, 0, 255}, {}});
    kept->addChild(layer, 1);
    kept->mergeStroke(layer);
    ASSERT_NE(kept->mergedCanvas(), nullptr);
    ASSERT_EQ(kept->getChildren().size(), 1u);
    EXPECT_EQ(kept->getChildren().front(), kept->mergedCanvas());
    EXPECT_EQ(kept->mergedCanvas()->getContentSize(), engine::Size(640, 960));
    EXPECT_EQ(kept->mergedCanvas()->getPosition(), Vec2(320, 480));
    kept->mergeStroke(nullptr);  // harmless
}

// The real screen with the placeholder pictures: strokes, taps on the pen
// and pen swaps never leave more than the merged canvas and the live stroke.
class ColouringBookCanvasesTest : public render_test::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "quenna-school-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        data_ = pattern;
        engine.setWritableDirectory(data_);
        engine.assetRoots().setRoots({QUENNA_DEFAULT_ASSETS});
        engine.director().runWithScene(CopyColorScene::scene());
        engine.director().applyPendingScene();
        engine.director().runFrame();
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(data_, ignored);
    }

    void touch(engine::InputEvent::Kind kind, Vec2 point) {
        engine.director().queueInput({kind, 0, engine.director().convertToUI(point)});
        engine.director().runFrame();
    }
    void stroke(Vec2 from, Vec2 to, int moves) {
        touch(engine::InputEvent::Kind::TouchBegan, from);
        for (int i = 1; i <= moves; ++i)
            touch(engine::InputEvent::Kind::TouchMoved, from + (to - from) * (float(i) / moves));
        touch(engine::InputEvent::Kind::TouchEnded, to);
    }
    int canvases() {
        int count = 0;
        std::function<void(engine::Node*)> visit = [&](engine::Node* node) {
            count += dynamic_cast<engine::RenderTexture*>(node) != nullptr;
            for (engine::Node* child : node->getChildren())
                visit(child);
        };
        visit(engine.director().getRunningScene());
        return count;
    }

    std::filesystem::path data_;
};

TEST_F(ColouringBookCanvasesTest, AtMostTwoCanvasesWhateverTheStrokes) {
    EXPECT_EQ(canvases(), 0);
    const Vec2 penInHand{380, 300};
    const Vec2 holderPen5{356.05f, 40};
    touch(engine::InputEvent::Kind::TouchBegan, holderPen5);
    touch(engine::InputEvent::Kind::TouchEnded, holderPen5);
    Vec2 pen = penInHand;
    for (int i = 0; i < 30; ++i) {
        const Vec2 next{150 + 12.0f * i, 200 + 9.0f * (i % 7)};
        stroke(pen, next, 3);
        pen = next;
        EXPECT_LE(canvases(), 1) << "after stroke " << i;
        // A tap on the pen: a stroke without a move.
        touch(engine::InputEvent::Kind::TouchBegan, pen);
        EXPECT_LE(canvases(), 2) << "during the tap after stroke " << i;
        touch(engine::InputEvent::Kind::TouchEnded, pen);
        EXPECT_LE(canvases(), 1) << "after the tap after stroke " << i;
    }
    // A second touch on the pen while one paints merges the first stroke.
    touch(engine::InputEvent::Kind::TouchBegan, pen);
    touch(engine::InputEvent::Kind::TouchMoved, pen + Vec2{5, 5});
    touch(engine::InputEvent::Kind::TouchBegan, pen + Vec2{5, 5});
    EXPECT_LE(canvases(), 2);
    touch(engine::InputEvent::Kind::TouchEnded, pen);
    EXPECT_EQ(canvases(), 1);
}

}  // namespace
