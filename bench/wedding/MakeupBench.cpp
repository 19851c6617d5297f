// The makeup screen's frame drawing time and texture memory after N picks
// of each painted kind (lip colour, cheek shade, eye shade), each pick
// followed by painting, for N = 1 and N = 50. Every pick makes a
// window-sized mask layer; the retired ones are merged, so the figures for
// 50 should stay near those for 1.
//
// Texture memory counts 4 bytes a pixel of every distinct texture: those the
// screen's nodes show (mask layer canvases, merged paint, pictures) and,
// separately, those the texture cache still holds (item, brush and colour
// pictures loaded by the picks).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/AppDelegate.h"
#include "chapters/wedding/MakeupScene.h"
#include "engine/Engine.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

const std::filesystem::path kAssets = QUENNA_DEFAULT_ASSETS;
const std::filesystem::path kData = std::filesystem::temp_directory_path() / "quenna-bench-makeup";

struct PaintedKind {
    float buttonY;  // its category button, at x 30
    const char* itemPattern;
    engine::Vec2 strokeFrom;  // the finger's stroke while the brush is held
    engine::Vec2 strokeTo;
};

// Lips, cheek shade, eye shade: each stroke lies where that kind paints.
constexpr PaintedKind kPaintedKinds[] = {
    {820, "makeupscene/lips/grid/%d.png", {330, 335}, {440, 385}},
    {735, "makeupscene/cheekshade/grid/%d.png", {218, 445}, {262, 535}},
    {650, "makeupscene/eye shade/grid/%d.png", {218, 558}, {292, 602}},
};

void addTextures(engine::Node* node, std::set<engine::Texture2D*>& textures) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node); sprite && sprite->getTexture())
        textures.insert(sprite->getTexture());
    if (auto* canvas = dynamic_cast<engine::RenderTexture*>(node); canvas && canvas->getTexture())
        textures.insert(canvas->getTexture());
    if (auto* particles = dynamic_cast<engine::ParticleSystem*>(node);
        particles && particles->getTexture())
        textures.insert(particles->getTexture());
    for (engine::Node* child : node->getChildren())
        addTextures(child, textures);
}

double bytesOf(const std::set<engine::Texture2D*>& textures) {
    double bytes = 0;
    for (const engine::Texture2D* texture : textures)
        bytes += 4.0 * texture->pixelsWide() * texture->pixelsHigh();
    return bytes;
}

engine::Node* findPicture(engine::Node* node, const std::string& picture) {
    if (node->isShown() && node->shownPicture() == picture)
        return node;
    for (engine::Node* child : node->getChildren()) {
        if (engine::Node* found = findPicture(child, picture))
            return found;
    }
    return nullptr;
}

class MadeUpScreen {
public:
    MadeUpScreen() {
        engine_->setLogsToStandardError(false);
        engine_->assetRoots().setRoots({kAssets});
        engine_->setWritableDirectory(kData);
        engine_->director().setFrameSize({640, 960});
        engine_->director().setDesignResolutionSize(640, 960, engine::ResolutionPolicy::ExactFit);
        engine_->setRendererFactory([] { return engine::makeHeadlessRenderer(640, 960); });
        engine_->director().runWithScene(MakeupScene::scene());
        frames(2);
    }

    bool ready() { return engine_->renderer() != nullptr; }

    // `picks` picks of each painted kind in turn, each item of the first
    // four, each pick painted with a stroke of ten moves.
    bool pickAndPaint(int picks) {
        for (int pick = 0; pick < picks; ++pick) {
            for (const PaintedKind& kind : kPaintedKinds) {
                touch(engine::InputEvent::Kind::TouchBegan, {30, kind.buttonY});
                touch(engine::InputEvent::Kind::TouchEnded, {30, kind.buttonY});
                engine::Node* item =
                    findPicture(scene(), engine::formatString(kind.itemPattern, 1 + pick % 4));
                if (!item)
                    return false;
                touch(engine::InputEvent::Kind::TouchBegan, item->worldBoundingBox().center());
                for (int move = 0; move <= 10; ++move) {
                    const float t = move / 10.0f;
                    touch(engine::InputEvent::Kind::TouchMoved,
                          kind.strokeFrom + (kind.strokeTo - kind.strokeFrom) * t);
                }
                touch(engine::InputEvent::Kind::TouchEnded, kind.strokeTo);
                frames(30);  // the grid settles after the drag
            }
        }
        frames(90);  // the last sparkle ends
        return true;
    }

    void drawFrame() {
        engine_->director().drawFrame();
        glFinish();
    }

    double screenTextureBytes() {
        std::set<engine::Texture2D*> textures;
        addTextures(scene(), textures);
        return bytesOf(textures);
    }

    double cacheTextureBytes() {
        std::set<engine::Texture2D*> textures;
        for (const std::string& path : engine_->textureCache().paths())
            textures.insert(engine_->textureCache().textureForKey(path));
        return bytesOf(textures);
    }

private:
    engine::Scene* scene() { return engine_->director().getRunningScene(); }

    void frames(int count) {
        for (int frame = 0; frame < count; ++frame)
            engine_->director().runFrame();
    }

    void touch(engine::InputEvent::Kind kind, engine::Vec2 designPoint) {
        engine::InputEvent event;
        event.kind = kind;
        event.touchId = 1;
        event.viewPoint = {designPoint.x, 960 - designPoint.y};
        engine_->director().queueInput(event);
        frames(1);
    }

    std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
};

void BM_MakeupFrameAfterPicks(benchmark::State& state) {
    MadeUpScreen screen;
    if (!screen.ready()) {
        state.SkipWithError("no headless EGL context");
        return;
    }
    if (!screen.pickAndPaint(static_cast<int>(state.range(0)))) {
        state.SkipWithError("an item to pick was not found");
        return;
    }
    for (auto _ : state)
        screen.drawFrame();
    state.counters["screen_texture_MB"] = screen.screenTextureBytes() / (1 << 20);
    state.counters["cache_texture_MB"] = screen.cacheTextureBytes() / (1 << 20);
}
BENCHMARK(BM_MakeupFrameAfterPicks)
    ->ArgName("picks_of_each_kind")
    ->Arg(1)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
