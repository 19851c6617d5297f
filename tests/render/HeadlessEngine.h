/*
 * Gives the render tests a fixture that owns an engine drawing without a window, with helpers that
 * make one-colour pictures and judge single pixels. The constructor sets the engine up, SetUp
 * checks that it has a renderer, and a test then runs a scene through the director. drawAndRead
 * turns that scene into an Image, which pixelAt samples in bottom-left coordinates and colorNear
 * compares within a tolerance.
 */
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/Engine.h"
#include "engine/assets/Image.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Math.h"
#include "engine/base/Trace.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {
// Found by GoogleTest through the argument's namespace, so it has to live in engine. The channels
// are widened to int because bytes would print as characters.
inline void PrintTo(const Color4B& color, std::ostream* out) {
    *out << "(" << int{color.r} << ", " << int{color.g} << ", " << int{color.b} << ", "
         << int{color.a} << ")";
}
}  // namespace engine

namespace render_test {

using engine::Color4B;
using engine::Image;

// An engine drawing through the headless EGL renderer: a 640 x 960 view
// showing the 640 x 960 design space, as the game sets it up.
class HeadlessEngineTest : public ::testing::Test {
protected:
    // Only the frame size follows the arguments. The design space stays 640 x 960 and is stretched
    // to fit: in a 100 x 300 view, design x = 320 lands on column 50.
    explicit HeadlessEngineTest(int viewWidth = 640, int viewHeight = 960) {
        engine.setLogsToStandardError(false);
        engine.trace().setEnabled(true);
        engine.setRendererFactory([] { return engine::makeHeadlessRenderer(640, 960); });
        engine.director().setFrameSize(
            {static_cast<float>(viewWidth), static_cast<float>(viewHeight)});
        engine.director().setDesignResolutionSize(640, 960, engine::ResolutionPolicy::ExactFit);
    }

    // A fatal failure here keeps the test body from running, so renderer() can dereference without
    // a check. An override has to call this one first.
    void SetUp() override {
        // No skipping: the headless context works with Mesa's llvmpipe.
        ASSERT_NE(engine.renderer(), nullptr)
            << "the headless EGL context could not be made (Mesa surfaceless platform)";
    }

    engine::Renderer& renderer() { return *engine.renderer(); }

    // Draws the running scene and reads the frame back.
    Image drawAndRead() {
        Image frame;
        // EXPECT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(engine.director().drawFrame());
        EXPECT_TRUE(renderer().readFrame(frame));
        return frame;
    }

    engine::Engine engine;
};

inline Image solidImage(int width, int height, Color4B color) {
    Image image{width, height, {}};
    image.pixels.reserve(static_cast<size_t>(width) * height * 4);
    for (int i = 0; i < width * height; ++i) {
        image.pixels.insert(image.pixels.end(), {color.r, color.g, color.b, color.a});
    }
    return image;
}

inline engine::Texture2D* solidTexture(int width, int height, Color4B color) {
    return engine::Texture2D::createWithImage(solidImage(width, height, color), "solid");
}

// The pixel at (x, y) counted from the bottom-left, as design space counts.
inline Color4B pixelAt(const Image& image, int x, int y) {
    // Rows are stored top first, four bytes a pixel, so y = 0 of a 960-high image is row 959.
    // Neither coordinate is checked against the image's sides.
    const size_t offset = (static_cast<size_t>(image.height - 1 - y) * image.width + x) * 4;
    const uint8_t* p = image.pixels.data() + offset;
    return {p[0], p[1], p[2], p[3]};
}

// The default tolerance of 1 absorbs rounding in blends, so 127 passes for 128; 0 asks for the
// exact bytes.
inline ::testing::AssertionResult colorNear(Color4B actual, Color4B expected, int tolerance = 1) {
    const auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << ::testing::PrintToString(actual) << " is not " << ::testing::PrintToString(expected);
}

// Also what an undrawn pixel of the frame must equal, opaque alpha included.
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

}  // namespace render_test
