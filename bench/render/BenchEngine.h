/*
 * Shared setup and pictures for the render benchmarks. A benchmark passes its own engine to
 * setUpHeadless and must return at once when that gives false, since the state is then already
 * marked as skipped. The picture helpers build plain RGBA images in memory, so no asset files are
 * needed; roundBrush starts from a clear filledImage and raises alpha alone.
 */
#pragma once

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/assets/Image.h"
#include "engine/assets/Texture2D.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace render_bench {

// An engine drawing 640 x 960 frames through the headless EGL renderer.
inline bool setUpHeadless(engine::Engine& engine, benchmark::State& state) {
    engine.setLogsToStandardError(false);
    engine.setRendererFactory([] { return engine::makeHeadlessRenderer(640, 960); });
    engine.director().setFrameSize({640, 960});
    engine.director().setDesignResolutionSize(640, 960, engine::ResolutionPolicy::ExactFit);
    // Asked for only after the factory is set, so that a missing EGL context shows up here, before
    // any timing.
    if (!engine.renderer()) {
        state.SkipWithError("no headless EGL context");
        return false;
    }
    return true;
}

inline engine::Image filledImage(int width, int height, uint8_t r, uint8_t g, uint8_t b,
                                 uint8_t a) {
    engine::Image image{width, height, {}};
    for (int i = 0; i < width * height; ++i)
        image.pixels.insert(image.pixels.end(), {r, g, b, a});
    return image;
}

// A round brush: opaque inside the circle, transparent outside.
inline engine::Image roundBrush(int side) {
    engine::Image image = filledImage(side, side, 0, 0, 0, 0);
    const float radius = side / 2.0f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Distances are taken from pixel centres, which keeps the circle symmetric: with side
            // 64, columns 0 and 63 lie at -31.5 and +31.5.
            const float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
            if (dx * dx + dy * dy <= radius * radius)
                image.pixels[(y * side + x) * 4 + 3] = 255;
        }
    }
    return image;
}

}  // namespace render_bench
