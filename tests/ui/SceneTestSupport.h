#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

namespace scene_test {

// A renderer that keeps what the scene asks it to draw.
class RecordingRenderer : public engine::Renderer {
public:
    struct Draw {
        engine::Texture2D* texture = nullptr;
        std::vector<engine::Quad> quads;
        engine::BlendFunc blend;
        bool batch = false;
        int scissorDepth = 0;  // clips open when it was drawn
    };

    void beginFrame(int, int, engine::Size) override {
        draws.clear();
        scissors.clear();
    }
    void endFrame() override {}
    void drawQuad(engine::Texture2D* texture, const engine::Quad& quad,
                  engine::BlendFunc blend) override {
        draws.push_back({texture, {quad}, blend, false, openScissors});
    }
    void drawQuads(engine::Texture2D* texture, const std::vector<engine::Quad>& quads,
                   engine::BlendFunc blend) override {
        draws.push_back({texture, quads, blend, true, openScissors});
    }
    void setColorMask(bool, bool, bool, bool) override {}
    void pushScissor(const engine::Rect& rect) override {
        scissors.push_back(rect);
        ++openScissors;
    }
    void popScissor() override { --openScissors; }
    bool readFrame(engine::Image&) override { return false; }
    int64_t drawCallCount() const override { return static_cast<int64_t>(draws.size()); }
    void resetDrawCallCount() override {}

    std::vector<Draw> draws;
    std::vector<engine::Rect> scissors;
    int openScissors = 0;
};

// A screen with multi-touch handlers that notes the touches it is given.
class RecordingScreen : public engine::Layer {
public:
    static RecordingScreen* create();
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;

    std::vector<engine::Vec2> began, moved, ended;

private:
    RecordingScreen() = default;
};

// An engine on a 640 x 960 view and design space whose assets come from a
// fresh temporary folder, a recording renderer and an enabled trace.
class SceneTest : public ::testing::Test {
protected:
    SceneTest();
    ~SceneTest() override;

    void writeText(const std::string& assetPath, std::string_view text) const;
    void writePicture(const std::string& assetPath, int width, int height) const;

    // Runs a new scene holding a new recording screen; returns the screen.
    RecordingScreen* runScreen();
    void frames(int count);
    // One touch event at a design point, then one frame.
    void down(engine::Vec2 point, int id = 1);
    void move(engine::Vec2 point, int id = 1);
    void up(engine::Vec2 point, int id = 1);
    void tap(engine::Vec2 point, int id = 1);
    // Down at `from`, `steps` evenly spaced moves to `to`, up at `to`.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 10, bool lift = true);

    // Draws one frame through the recording renderer.
    RecordingRenderer& drawFrame();
    // Trace lines that contain `text`.
    int traceLinesWith(std::string_view text);

    std::filesystem::path folder_;
    engine::Engine engine_;
    RecordingRenderer* renderer_ = nullptr;
};

}  // namespace scene_test
