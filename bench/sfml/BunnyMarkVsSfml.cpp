// Bunnymark side by side with SFML: 10,000 sprites of one 16 x 16 texture,
// each moved a little every frame, whole 640 x 960 frames drawn into an X
// window and shown, with glFinish so the GPU's work is counted. Three cases
// in one process, on the same display and GL driver:
//   - our engine: Director::drawFrame through the GLES2 renderer on the
//     desktop SDL window's GL ES 2 context;
//   - SFML, one sf::Sprite draw call per bunny;
//   - SFML, all bunnies in one sf::VertexArray of quads, one draw call.
// Same texture, positions, motion and frame size on every side; vsync off.
// After the runs the frame-time ratios are printed against our goals. Run it
// with bench/sfml/run-under-xvfb.sh.
#include <GLES2/gl2.h>
#include <SDL.h>

#include <benchmark/benchmark.h>
#include <SFML/Graphics.hpp>

#include <memory>
#include <string>
#include <vector>

#include "bench/PeerRatios.h"
#include "bench/sfml/BunnyHerd.h"
#include "engine/Engine.h"
#include "engine/assets/Image.h"
#include "engine/assets/Texture2D.h"
#include "engine/platform/desktop/SdlWindow.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using sfml_bench::BunnyHerd;
using sfml_bench::kBunnySide;
using sfml_bench::kFrameHeight;
using sfml_bench::kFrameWidth;

constexpr long kSeed = 7;
constexpr int kBunnies = 10000;

// SDL's video for the length of one case.
class SdlVideo {
public:
    SdlVideo() : ready_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~SdlVideo() {
        if (ready_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    bool ready() const { return ready_; }

private:
    const bool ready_;
};

void reportFrame(benchmark::State& state, double coveredShare) {
    state.counters["covered%"] = 100.0 * coveredShare;
    state.counters["sprites/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}

void BM_OurEngine(benchmark::State& state) {
    const SdlVideo video;
    if (!video.ready()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    std::string error;
    // The window outlives the engine, whose renderer owns the window's context.
    const std::unique_ptr<engine::SdlWindow> window =
        engine::SdlWindow::create("bunnymark: our engine", kFrameWidth, kFrameHeight, &error);
    if (!window) {
        state.SkipWithError(("no SDL window: " + error).c_str());
        return;
    }
    if (window->drawableSize() != engine::Size(kFrameWidth, kFrameHeight)) {
        state.SkipWithError("the SDL window is not 640 x 960 pixels");
        return;
    }
    std::unique_ptr<engine::SdlGLContext> context = engine::SdlGLContext::create(*window, &error);
    if (!context) {
        state.SkipWithError(("no GL ES 2 context: " + error).c_str());
        return;
    }
    SDL_GL_SetSwapInterval(0);

    engine::Engine engine;
    engine.setRendererFactory([&context]() -> std::unique_ptr<engine::Renderer> {
        auto renderer =
            std::make_unique<engine::GLES2Renderer>(std::move(context), kFrameWidth, kFrameHeight);
        if (!renderer->valid())
            return nullptr;
        return renderer;
    });
    engine.director().setFrameSize({kFrameWidth, kFrameHeight});
    engine.director().setDesignResolutionSize(kFrameWidth, kFrameHeight,
                                              engine::ResolutionPolicy::ExactFit);
    engine::Renderer* const renderer = engine.renderer();
    if (!renderer) {
        state.SkipWithError("the GLES2 renderer could not be made");
        return;
    }

    engine::Texture2D* const texture = engine::Texture2D::createWithImage(
        engine::Image{kBunnySide, kBunnySide, sfml_bench::bunnyPixels()}, "bunny");
    engine::Scene* const scene = engine::Scene::create();
    BunnyHerd herd(static_cast<int>(state.range(0)), kSeed);
    std::vector<engine::Sprite*> sprites;
    sprites.reserve(herd.bunnies().size());
    for (size_t i = 0; i < herd.bunnies().size(); ++i) {
        sprites.push_back(engine::Sprite::createWithTexture(texture));
        scene->addChild(sprites.back());
    }
    engine.director().runWithScene(scene);
    const auto place = [&] {
        const std::vector<BunnyHerd::Bunny>& bunnies = herd.bunnies();
        for (size_t i = 0; i < bunnies.size(); ++i)
            sprites[i]->setPosition(bunnies[i].x, bunnies[i].y);
    };

    // A first frame, untimed: uploads the texture and checks what is drawn.
    place();
    engine.director().drawFrame();
    const double covered = sfml_bench::coveredShare();
    window->swap();
    state.SetLabel(sfml_bench::glRenderer());

    renderer->resetDrawCallCount();
    for (auto _ : state) {
        herd.step();
        place();
        engine.director().drawFrame();
        window->swap();
        glFinish();
    }
    state.counters["drawCalls/frame"] =
        static_cast<double>(renderer->drawCallCount()) / static_cast<double>(state.iterations());
    reportFrame(state, covered);
}

// A 640 x 960 SFML window with vsync off and the bunny texture; SFML's y
// axis points down, so bunnies are placed at (x, height - y).
struct SfmlScene {
    sf::RenderWindow window;
    sf::Texture texture;

    bool open(const char* title) {
        window.create(sf::VideoMode(kFrameWidth, kFrameHeight), title,
                      sf::Style::Titlebar | sf::Style::Close);
        if (!window.isOpen() || window.getSize() != sf::Vector2u(kFrameWidth, kFrameHeight))
            return false;
        window.setVerticalSyncEnabled(false);
        window.setFramerateLimit(0);
        sf::Image image;
        image.create(kBunnySide, kBunnySide, sfml_bench::bunnyPixels().data());
        if (!texture.loadFromImage(image))
            return false;
        texture.setSmooth(true);  // linear filtering, as our renderer samples
        return true;
    }
};

// The timed part both SFML cases share: a first frame checks what is
// covered, then every frame moves the herd, places, draws and finishes.
template <typename Place, typename Draw>
void runSfmlFrames(benchmark::State& state, SfmlScene& sfml, BunnyHerd& herd, Place place,
                   Draw draw) {
    place();
    draw();
    const double covered = sfml_bench::coveredShare();
    sfml.window.display();
    state.SetLabel(sfml_bench::glRenderer());

    for (auto _ : state) {
        herd.step();
        place();
        draw();
        sfml.window.display();
        glFinish();
    }
    reportFrame(state, covered);
}

void BM_SfmlSprites(benchmark::State& state) {
    SfmlScene sfml;
    if (!sfml.open("bunnymark: SFML sprites")) {
        state.SkipWithError("no 640 x 960 SFML window");
        return;
    }
    BunnyHerd herd(static_cast<int>(state.range(0)), kSeed);
    std::vector<sf::Sprite> sprites(herd.bunnies().size(), sf::Sprite(sfml.texture));
    for (sf::Sprite& sprite : sprites)
        sprite.setOrigin(kBunnySide / 2.0f, kBunnySide / 2.0f);
    const auto place = [&] {
        const std::vector<BunnyHerd::Bunny>& bunnies = herd.bunnies();
        for (size_t i = 0; i < bunnies.size(); ++i)
            sprites[i].setPosition(bunnies[i].x, kFrameHeight - bunnies[i].y);
    };
    const auto draw = [&] {
        sfml.window.clear(sf::Color::Black);
        for (const sf::Sprite& sprite : sprites)
            sfml.window.draw(sprite);
    };

    runSfmlFrames(state, sfml, herd, place, draw);
}

void BM_SfmlVertexArray(benchmark::State& state) {
    SfmlScene sfml;
    if (!sfml.open("bunnymark: SFML vertex array")) {
        state.SkipWithError("no 640 x 960 SFML window");
        return;
    }
    BunnyHerd herd(static_cast<int>(state.range(0)), kSeed);
    sf::VertexArray quads(sf::Quads, herd.bunnies().size() * 4);
    constexpr float side = kBunnySide;
    for (size_t i = 0; i < herd.bunnies().size(); ++i) {
        quads[i * 4 + 0].texCoords = {0, 0};
        quads[i * 4 + 1].texCoords = {side, 0};
        quads[i * 4 + 2].texCoords = {side, side};
        quads[i * 4 + 3].texCoords = {0, side};
    }
    const auto place = [&] {
        const std::vector<BunnyHerd::Bunny>& bunnies = herd.bunnies();
        constexpr float half = side / 2;
        for (size_t i = 0; i < bunnies.size(); ++i) {
            const float left = bunnies[i].x - half, top = kFrameHeight - bunnies[i].y - half;
            quads[i * 4 + 0].position = {left, top};
            quads[i * 4 + 1].position = {left + side, top};
            quads[i * 4 + 2].position = {left + side, top + side};
            quads[i * 4 + 3].position = {left, top + side};
        }
    };
    const auto draw = [&] {
        sfml.window.clear(sf::Color::Black);
        sfml.window.draw(quads, sf::RenderStates(&sfml.texture));
    };

    runSfmlFrames(state, sfml, herd, place, draw);
}

// Frames take milliseconds and the rasteriser runs on its own threads: wall
// time is what counts.
BENCHMARK(BM_OurEngine)->Arg(kBunnies)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SfmlSprites)->Arg(kBunnies)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SfmlVertexArray)->Arg(kBunnies)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// After the runs, our frame time against SFML's, with the goals: at most
// half SFML's per-sprite frame time, at most 1.2 times its vertex-array frame
// time. With repetitions, medians are compared.
int main(int argc, char** argv) {
    const std::string size = "/" + std::to_string(kBunnies);
    return bench::runWithPeerRatios(argc, argv,
                                    {{"BM_OurEngine" + size, "BM_SfmlSprites" + size, 0.5},
                                     {"BM_OurEngine" + size, "BM_SfmlVertexArray" + size, 1.2}});
}
