// The graphics context through a phone's pause and resume, fed the events
// SDL sends on Android, in its order, with the engine drawing through a
// headless context that the test destroys and makes again.
#include "engine/platform/desktop/SdlGraphicsLife.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/assets/Image.h"
#include "engine/assets/Texture2D.h"
#include "engine/render/EglContext.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using engine::Image;

// Starts from a zeroed union, so fields a test does not set have known values. The windowEvent
// argument matters for SDL_WINDOWEVENT; the application events leave it 0.
SDL_Event sdlEvent(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event event{};
    event.type = type;
    event.window.event = windowEvent;
    return event;
}

// Window event first, then the two application events. The order is part of what is tested, so
// keep it when adding to the list.
const std::vector<SDL_Event> kPause = {
    sdlEvent(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED),
    sdlEvent(SDL_APP_WILLENTERBACKGROUND),
    sdlEvent(SDL_APP_DIDENTERBACKGROUND),
};
const std::vector<SDL_Event> kResume = {
    sdlEvent(SDL_APP_WILLENTERFOREGROUND),
    sdlEvent(SDL_APP_DIDENTERFOREGROUND),
    sdlEvent(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED),
};

// Sets up an engine that draws 64x64 frames without a window. Frame and design size are equal, so
// one design unit is one pixel. The tests take a picture before the pause and compare it with one
// taken after the resume.
class SdlGraphicsLifeTest : public testing::Test {
protected:
    SdlGraphicsLifeTest() {
        engine_.setLogsToStandardError(false);
        engine_.setRendererFactory([] { return engine::makeHeadlessRenderer(64, 64); });
        engine_.director().setFrameSize({64, 64});
        engine_.director().setDesignResolutionSize(64, 64, engine::ResolutionPolicy::ExactFit);
    }

    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test's body, so no test goes on to draw
        // without a renderer.
        ASSERT_NE(engine_.renderer(), nullptr) << "no headless EGL context";
        // A canvas painted half red, half its clear blue, filling the frame.
        engine::Scene* scene = engine::Scene::create();
        canvas_ = engine::RenderTexture::create(64, 64);
        // All bytes start at 255, which is opaque white; clearing green and blue leaves opaque
        // red.
        Image red{64, 32, std::vector<uint8_t>(64 * 32 * 4, 255)};
        for (size_t i = 0; i < red.pixels.size(); i += 4)
            red.pixels[i + 1] = red.pixels[i + 2] = 0;
        engine::Sprite* top =
            engine::Sprite::createWithTexture(engine::Texture2D::createWithImage(red, "red"));
        // Centred on y 48 and 32 high, the picture covers y 32 to 64, one half of the canvas.
        top->setPosition(32, 48);
        // The canvas is painted here once, and the sprite never joins the scene. No later frame
        // paints it again, so if its texture is lost with the context, the contents must be
        // brought back from a copy.
        canvas_->beginWithClear(0, 0, 1, 1);
        canvas_->drawNode(top);
        canvas_->end();
        canvas_->setPosition(32, 32);
        scene->addChild(canvas_);
        engine_.director().runWithScene(scene);
        // Counts how often the game is told of the foreground, which the tests expect after a
        // restored context but not after a plain resume.
        engine_.director().addComeToForegroundListener([this] { ++toldOfForeground_; });
    }

    // Draws one frame and reads it back. The checks are not fatal, so after a failure the image
    // may be empty.
    Image frame() {
        Image out;
        EXPECT_TRUE(engine_.director().drawFrame());
        EXPECT_TRUE(engine_.renderer()->readFrame(out));
        return out;
    }

    // One poll's worth of events.
    void poll(engine::SdlGraphicsLife& life, const std::vector<SDL_Event>& events) {
        for (const SDL_Event& event : events)
            life.handle(event);
        // Closes the batch. A reset pushed onto the resume events is in the same batch, so by this
        // call it is known whether the context was lost or kept.
        life.eventsHandled();
    }

    // What SDL does when the old context cannot be made current again: a
    // new one is made, current, and handed over through the reset.
    static std::unique_ptr<engine::GraphicsContext> freshContext() {
        std::string error;
        return engine::EglContext::create(64, 64, &error);
    }

    engine::Engine engine_;
    // Not owned here; the scene holds it as a child.
    engine::RenderTexture* canvas_ = nullptr;
    int toldOfForeground_ = 0;
};

// The context is replaced in the same poll as the resume. The picture must match the one from
// before the pause, and the game must be told exactly once.
TEST_F(SdlGraphicsLifeTest, AResetAfterTheResumeRestoresTheCanvas) {
    const Image before = frame();
    engine::SdlGraphicsLife life(engine_.director(), freshContext);
    poll(life, kPause);
    // A copy, because kResume is shared by the tests and stays without the reset.
    std::vector<SDL_Event> resume = kResume;
    resume.push_back(sdlEvent(SDL_RENDER_DEVICE_RESET));
    poll(life, resume);

    EXPECT_FALSE(life.restoreFailed());
    EXPECT_EQ(toldOfForeground_, 1);
    EXPECT_TRUE(frame().pixels == before.pixels) << "the canvas did not come back";
}

// No reset comes, so the old texture is still good. The pixels read back at the pause are then
// spare memory and must be let go, and the game is not told, as it has nothing to rebuild.
TEST_F(SdlGraphicsLifeTest, AResumeWithTheContextKeptLetsTheReadBackGo) {
    const Image before = frame();
    engine::SdlGraphicsLife life(engine_.director(), freshContext);
    poll(life, kPause);
    EXPECT_FALSE(canvas_->getTexture()->keptPixels.empty());
    poll(life, kResume);
    EXPECT_TRUE(canvas_->getTexture()->keptPixels.empty());
    EXPECT_EQ(toldOfForeground_, 0);
    EXPECT_TRUE(frame().pixels == before.pixels);
}

TEST_F(SdlGraphicsLifeTest, AResetWithNoContextToTakeIsReported) {
    // A factory that yields no context. The reset must end in restoreFailed(), and the foreground
    // listener must not be called, since there is nothing to draw with.
    engine::SdlGraphicsLife life(engine_.director(), [] { return nullptr; });
    poll(life, kPause);
    std::vector<SDL_Event> resume = kResume;
    resume.push_back(sdlEvent(SDL_RENDER_DEVICE_RESET));
    poll(life, resume);
    EXPECT_TRUE(life.restoreFailed());
    EXPECT_EQ(toldOfForeground_, 0);
}

}  // namespace
