// `--render` and `screenshot`: refused without a renderer, and with one,
// frames drawn and pictures written where the script says.
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/assets/Image.h"
#include "engine/assets/PngCodec.h"
#include "engine/render/Renderer.h"
#include "tests/runner/RunnerFixture.h"
#include "tests/runner/TestGame.h"

namespace runner_test {
namespace {

// What the fake renderer saw, kept by the test.
struct Drawing {
    std::vector<std::pair<int, int>> frames;  // view size of each frame begun
    bool canRead = true;
};

// Draws nothing; reads back a grey frame of the view's size.
class FakeRenderer : public engine::Renderer {
public:
    // The renderer is handed over to the runner, so what it saw is written to the test's own
    // Drawing, which must outlive it.
    explicit FakeRenderer(Drawing& drawing) : drawing_(drawing) {}
    void beginFrame(int width, int height, engine::Size) override {
        // The size is recorded for the test and also kept for readFrame, which has no size passed
        // to it.
        drawing_.frames.emplace_back(width, height);
        width_ = width;
        height_ = height;
    }
    void endFrame() override {}
    void drawQuad(engine::Texture2D*, const engine::Quad&, engine::BlendFunc) override {}
    void drawQuads(engine::Texture2D*, const std::vector<engine::Quad>&,
                   engine::BlendFunc) override {}
    void setColorMask(bool, bool, bool, bool) override {}
    void pushScissor(const engine::Rect&) override {}
    void popScissor() override {}
    bool readFrame(engine::Image& out) override {
        // Fails before touching the image, as a renderer that cannot read its frame back would.
        if (!drawing_.canRead)
            return false;
        out.width = width_;
        out.height = height_;
        // Four bytes a pixel, each 128: for the 32 by 48 view that is 6144 bytes.
        out.pixels.assign(static_cast<size_t>(width_ * height_ * 4), 128);
        return true;
    }
    int64_t drawCallCount() const override { return 0; }
    void resetDrawCallCount() override {}

private:
    Drawing& drawing_;
    int width_ = 0;
    int height_ = 0;
};

class RenderingTest : public RunnerTest {
protected:
    RenderingTest() {
        // Width and height differ, so a picture with the two swapped would not pass.
        options.viewWidth = 32;
        options.viewHeight = 48;
    }
    // Runs a script as the base fixture's run() does, but with a factory that makes fake
    // renderers. They all write to the same `drawing`, so its frames add up over the runs of one
    // test.
    int runDrawing(const std::string& script) {
        const engine::headless::RendererFactory factory = [this](int, int) {
            return std::make_unique<FakeRenderer>(drawing);
        };
        std::ostringstream traceStream, errorStream;
        const int status = engine::headless::runScript(script, options, test_game::hooks(), factory,
                                                       traceStream, errorStream);
        trace = traceStream.str();
        errors = errorStream.str();
        return status;
    }
    static std::optional<engine::Image> readPicture(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
        std::string error;
        // The error text is dropped; callers only see an empty result when the bytes are not a
        // readable PNG.
        return engine::decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                 &error);
    }
    Drawing drawing;
};

// Without a renderer, --render and `screenshot` are refused with exit 2.
TEST_F(RenderingTest, WithoutARendererRenderAndScreenshotAreRefused) {
    // Two ways to have no renderer: an empty function, and below it a factory that is called but
    // returns null. Both must lead to the same refusals.
    const engine::headless::RendererFactory none;
    const engine::headless::RendererFactory failing = [](int, int) {
        return std::unique_ptr<engine::Renderer>();
    };
    for (const auto* factory : {&none, &failing}) {
        std::ostringstream traceStream, errorStream;
        options.render = true;
        EXPECT_EQ(engine::headless::runScript("frames 1\n", options, test_game::hooks(), *factory,
                                              traceStream, errorStream),
                  2);
        EXPECT_NE(errorStream.str().find("--render"), std::string::npos) << errorStream.str();

        options.render = false;
        std::ostringstream shotTrace, shotErrors;
        EXPECT_EQ(engine::headless::runScript("frames 1\nscreenshot shot.png\n", options,
                                              test_game::hooks(), *factory, shotTrace, shotErrors),
                  2);
        EXPECT_NE(shotErrors.str().find("script line 2"), std::string::npos) << shotErrors.str();
        EXPECT_NE(shotErrors.str().find("rendering is not available"), std::string::npos)
            << shotErrors.str();
        // A refused screenshot must not leave an empty file behind.
        EXPECT_FALSE(std::filesystem::exists(data.path() / "shot.png"));
    }
}

TEST_F(RenderingTest, ScreenshotDrawsTheFrameAndWritesItAsPng) {
    // The script writes one picture to a relative path, which lands in the data folder in a
    // `shots` subfolder the test never makes, and one to an absolute path, which is used as it
    // stands.
    const TempFolder elsewhere;
    const std::string absolute = (elsewhere.path() / "abs.png").string();
    ASSERT_EQ(runDrawing("frames 3\nscreenshot shots/first.png\nexpect file shots/first.png\n"
                         "screenshot " +
                         absolute + "\n"),
              0)
        << errors;
    // Two entries for two screenshots, each at the view's size; the three plain frames before them
    // add none.
    EXPECT_EQ(drawing.frames, (std::vector<std::pair<int, int>>{{32, 48}, {32, 48}}))
        << "frames are drawn only for screenshots without --render";
    for (const std::filesystem::path& path :
         {data.path() / "shots/first.png", elsewhere.path() / "abs.png"}) {
        // Decoding the file shows that it is a real PNG, which `expect file` in the script could
        // not tell.
        const std::optional<engine::Image> picture = readPicture(path);
        ASSERT_TRUE(picture) << path;
        EXPECT_EQ(picture->width, 32);
        EXPECT_EQ(picture->height, 48);
    }
}

TEST_F(RenderingTest, RenderDrawsEveryFrame) {
    options.render = true;
    ASSERT_EQ(runDrawing("frames 3\ntap 1 1\n"), 0) << errors;
    // Three frames from the first line and two from the tap, one for the touch going down and one
    // for it coming up.
    EXPECT_EQ(drawing.frames.size(), 5u);
}

TEST_F(RenderingTest, AFrameThatCannotBeReadIsAScriptError) {
    drawing.canRead = false;
    EXPECT_EQ(runDrawing("frames 1\nscreenshot shot.png\n"), 2);
    EXPECT_NE(errors.find("script line 2"), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(data.path() / "shot.png"));
}

}  // namespace
}  // namespace runner_test
