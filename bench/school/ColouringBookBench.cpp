// The colouring book after 1 stroke and after 200: the time to draw one
// frame and the texture memory the screen holds (every distinct texture its
// scene shows, render-texture canvases included, and those of the texture
// cache, which holds the brush and the drawing the strokes are made of).
// Beside it, for scale, the same frame with the strokes' compositors left
// stacked one over another, one window-sized canvas a stroke.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "chapters/school/CopyColorScene.h"
#include "engine/Engine.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ProgressTimer.h"
#include "mechanics/MaskLayer.h"

namespace {

using engine::InputEvent;
using engine::Vec2;

const std::filesystem::path kAssets = QUENNA_DEFAULT_ASSETS;

// Strokes 34 points apart in rows over the drawing, wrapping round.
Vec2 strokeEnd(int stroke) {
    return {110 + 34.0f * static_cast<float>(stroke % 13),
            130 + 34.0f * static_cast<float>((stroke / 13) % 17)};
}

class ColouringBook {
public:
    ColouringBook() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quenna-bench-XXXXXX");
        if (mkdtemp(pattern.data()))
            data_ = pattern;
        engine_.setLogsToStandardError(false);
        engine_.assetRoots().setRoots({kAssets});
        engine_.setWritableDirectory(data_);
        engine_.setRendererFactory([] { return engine::makeHeadlessRenderer(640, 960); });
        engine_.director().setFrameSize({640, 960});
        engine_.director().setDesignResolutionSize(640, 960, engine::ResolutionPolicy::ExactFit);
    }
    ~ColouringBook() {
        std::error_code ignored;
        std::filesystem::remove_all(data_, ignored);
    }

    bool open() {
        if (!engine_.renderer())
            return false;
        engine_.director().runWithScene(CopyColorScene::scene());
        engine_.director().applyPendingScene();
        engine_.director().runFrame();
        return true;
    }

    // Takes pen 5 and paints `count` strokes, each a drag of three moves
    // from the pen in hand.
    void paint(int count) {
        tap({356.05f, 40});
        Vec2 pen{380, 300};
        for (int stroke = 0; stroke < count; ++stroke) {
            const Vec2 end = strokeEnd(stroke);
            touch(InputEvent::Kind::TouchBegan, pen);
            for (int move = 1; move <= 3; ++move)
                touch(InputEvent::Kind::TouchMoved, pen + (end - pen) * (move / 3.0f));
            touch(InputEvent::Kind::TouchEnded, end);
            pen = end;
        }
        // The sparkle of the pen has long finished: it draws nothing.
        for (int frame = 0; frame < 120; ++frame)
            engine_.director().runFrame();
    }

    engine::Scene* scene() { return engine_.director().getRunningScene(); }

    void drawFrame() {
        engine_.director().drawFrame();
        glFinish();
    }

    // Bytes of RGBA texture storage behind everything the screen draws.
    int64_t textureBytes() {
        std::set<engine::Texture2D*> textures;
        std::function<void(engine::Node*)> visit = [&](engine::Node* node) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(node))
                textures.insert(sprite->getTexture());
            if (auto* bar = dynamic_cast<engine::ProgressTimer*>(node))
                textures.insert(bar->getSprite()->getTexture());
            if (auto* particles = dynamic_cast<engine::ParticleSystem*>(node))
                textures.insert(particles->getTexture());
            if (auto* canvas = dynamic_cast<engine::RenderTexture*>(node))
                textures.insert(canvas->getTexture());
            for (engine::Node* child : node->getChildren())
                visit(child);
        };
        visit(scene());
        for (const std::string& path : engine_.textureCache().paths())
            textures.insert(engine_.textureCache().textureForKey(path));
        int64_t bytes = 0;
        for (const engine::Texture2D* texture : textures) {
            if (texture)
                bytes += int64_t{texture->pixelsWide()} * texture->pixelsHigh() * 4;
        }
        return bytes;
    }

    // Render-texture canvases in the scene.
    int canvases() {
        int count = 0;
        std::function<void(engine::Node*)> visit = [&](engine::Node* node) {
            count += dynamic_cast<engine::RenderTexture*>(node) != nullptr;
            for (engine::Node* child : node->getChildren())
                visit(child);
        };
        visit(scene());
        return count;
    }

    int64_t drawCalls() {
        engine_.renderer()->resetDrawCallCount();
        drawFrame();
        return engine_.renderer()->drawCallCount();
    }

private:
    void touch(InputEvent::Kind kind, Vec2 point) {
        engine_.director().queueInput({kind, 0, engine_.director().convertToUI(point)});
        engine_.director().runFrame();
    }
    void tap(Vec2 point) {
        touch(InputEvent::Kind::TouchBegan, point);
        touch(InputEvent::Kind::TouchEnded, point);
    }

    std::filesystem::path data_;
    engine::Engine engine_;
};

void reportFrames(benchmark::State& state, ColouringBook& book) {
    for (auto _ : state)
        book.drawFrame();
    state.counters["texture_bytes"] = static_cast<double>(book.textureBytes());
    state.counters["draw_calls"] = static_cast<double>(book.drawCalls());
    state.counters["canvases"] = book.canvases();
}

void BM_ColouringBookFrame(benchmark::State& state) {
    ColouringBook book;
    if (!book.open()) {
        state.SkipWithError("no headless EGL context");
        return;
    }
    book.paint(static_cast<int>(state.range(0)));
    reportFrames(state, book);
}
BENCHMARK(BM_ColouringBookFrame)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);

// The frame the screen would draw if every stroke kept its compositor: the
// same screen after one stroke, with range(0) - 1 more window-sized
// compositors (each with its dab revealed) laid over the strokes.
void BM_StackedCompositorsFrame(benchmark::State& state) {
    ColouringBook book;
    if (!book.open()) {
        state.SkipWithError("no headless EGL context");
        return;
    }
    book.paint(1);
    engine::Node* const screen = book.scene()->getChildren().front();
    engine::Layer* const desk = engine::Layer::create();
    engine::Sprite* const background = engine::Sprite::create("classscene/bg.png");
    background->setPosition(320, 480);
    desk->addChild(background);
    for (int stroke = 1; stroke < state.range(0); ++stroke) {
        engine::Sprite* const brush = engine::Sprite::create("dot.png");
        brush->setScale(0.5f);
        MaskLayer* const layer = MaskLayer::createMaskForObject1(desk, brush);
        screen->addChild(layer, 4);
        const Vec2 end = strokeEnd(stroke);
        brush->setPosition(end.x, end.y + 100);
        layer->mask();
    }
    reportFrames(state, book);
}
BENCHMARK(BM_StackedCompositorsFrame)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
