#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

#include "engine/base/Random.h"

namespace sfml_bench {

// The frame both sides draw, in pixels (our design space maps 1:1 onto it).
constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 960;
constexpr int kBunnySide = 16;

// Where the bunnies are: positions in the frame with the origin bottom-left
// (our engine's space), moved a little every frame and bouncing off the
// edges. Every side of the benchmark steps its own herd from the same seed,
// so all of them draw the same pictures frame after frame.
class BunnyHerd {
public:
    struct Bunny {
        float x, y;    // the centre
        float vx, vy;  // pixels per frame
    };

    BunnyHerd(int count, long seed) {
        engine::seedRandom(seed);
        bunnies_.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const float x = engine::rand01() * kFrameWidth;
            const float y = engine::rand01() * kFrameHeight;
            const float vx = (engine::rand01() - 0.5f) * 6.0f;
            const float vy = (engine::rand01() - 0.5f) * 6.0f;
            bunnies_.push_back({x, y, vx, vy});
        }
    }

    void step() {
        for (Bunny& bunny : bunnies_) {
            bunny.x += bunny.vx;
            bunny.y += bunny.vy;
            if (bunny.x < 0 || bunny.x > kFrameWidth)
                bunny.vx = -bunny.vx;
            if (bunny.y < 0 || bunny.y > kFrameHeight)
                bunny.vy = -bunny.vy;
        }
    }

    const std::vector<Bunny>& bunnies() const { return bunnies_; }

private:
    std::vector<Bunny> bunnies_;
};

// The bunny picture as RGBA rows: a lilac disc, transparent in the corners,
// so the blending does real work.
inline std::vector<uint8_t> bunnyPixels() {
    std::vector<uint8_t> pixels;
    pixels.reserve(kBunnySide * kBunnySide * 4);
    const float radius = kBunnySide / 2.0f;
    for (int y = 0; y < kBunnySide; ++y) {
        for (int x = 0; x < kBunnySide; ++x) {
            const float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
            const bool inside = dx * dx + dy * dy <= radius * radius;
            pixels.insert(pixels.end(), {240, 200, 255, static_cast<uint8_t>(inside ? 255 : 0)});
        }
    }
    return pixels;
}

// The share of the current context's frame that is not the black clear
// colour: both sides must cover about the same area, or they are not
// drawing the same scene.
inline double coveredShare() {
    std::vector<uint8_t> pixels(static_cast<size_t>(kFrameWidth) * kFrameHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kFrameWidth, kFrameHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    size_t covered = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        if (pixels[i] != 0 || pixels[i + 1] != 0 || pixels[i + 2] != 0)
            ++covered;
    }
    return static_cast<double>(covered) / (static_cast<double>(kFrameWidth) * kFrameHeight);
}

// What drew the frame, for the report.
inline const char* glRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "unknown";
}

}  // namespace sfml_bench
