/*
 * Builds a whole engine for one test and drives it by hand, frame by frame. The constructor
 * prepares an empty asset folder and the engine's settings, and the write helpers fill that folder
 * before a test loads from it. The touch helpers queue an event and run a frame so that the
 * director can deliver it. drawFrame() hands back the renderer that the engine got from the
 * factory, with the draws it recorded.
 */
#include "tests/ui/SceneTestSupport.h"

#include <fstream>

#include "engine/assets/AssetRoots.h"
#include "engine/assets/Image.h"
#include "engine/assets/PngCodec.h"
#include "engine/base/Trace.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace scene_test {

using engine::InputEvent;
using engine::Vec2;

RecordingScreen* RecordingScreen::create() {
    auto* screen = new RecordingScreen();
    screen->init();
    screen->setTouchEnabled(true);
    screen->autorelease();
    return screen;
}

void RecordingScreen::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    // Notes just the first touch of the batch, so the lists count calls, not fingers; front()
    // needs a batch that is not empty.
    began.push_back(touches.front()->getLocation());
}
void RecordingScreen::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    moved.push_back(touches.front()->getLocation());
}
void RecordingScreen::onTouchesEnded(const std::vector<engine::Touch*>& touches) {
    ended.push_back(touches.front()->getLocation());
}

SceneTest::SceneTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
        // Parameterised tests have slashes in their names, which would turn one folder into nested
        // ones: Sizes/Case becomes Sizes_Case.
        if (c == '/')
            c = '_';
    }
    folder_ = std::filesystem::temp_directory_path() / ("quenna_scene_test_" + name);
    // Clears what an earlier run that was cut short may have left.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    engine_.assetRoots().setRoots({folder_});
    engine_.trace().setEnabled(true);
    engine_.setLogsToStandardError(false);
    engine_.director().setFrameSize({640, 960});
    engine_.director().setDesignResolutionSize(640, 960, engine::ResolutionPolicy::ExactFit);
    // The engine gets the ownership; renderer_ just points at the same object and stays null until
    // this factory is called.
    engine_.setRendererFactory([this] {
        auto renderer = std::make_unique<RecordingRenderer>();
        renderer_ = renderer.get();
        return renderer;
    });
}

SceneTest::~SceneTest() {
    // The error code overload reports a failed removal without throwing, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void SceneTest::writeText(const std::string& assetPath, std::string_view text) const {
    const std::filesystem::path path = folder_ / assetPath;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so a test can load the file right
    // away.
    std::ofstream(path, std::ios::binary) << text;
}

void SceneTest::writePicture(const std::string& assetPath, int width, int height) const {
    engine::Image image;
    image.width = width;
    image.height = height;
    // Four channels of 255 for each pixel give plain white; 100 x 40 takes 16000 bytes.
    image.pixels.assign(static_cast<size_t>(width * height * 4), 255);
    const std::filesystem::path path = folder_ / assetPath;
    std::filesystem::create_directories(path.parent_path());
    std::string error;
    ASSERT_TRUE(engine::writePngFile(image, path.string(), &error)) << error;
}

RecordingScreen* SceneTest::runScreen() {
    engine::Scene* scene = engine::Scene::create();
    RecordingScreen* screen = RecordingScreen::create();
    scene->addChild(screen);
    engine_.director().runWithScene(scene);
    return screen;
}

void SceneTest::frames(int count) {
    for (int i = 0; i < count; ++i)
        engine_.director().runFrame();
}

namespace {
Vec2 viewPoint(Vec2 design) {
    // Input has y running down from the top, design points have it running up: 150 becomes 810.
    // The 960 is the height set in the constructor and must change with it.
    return {design.x, 960 - design.y};
}
}  // namespace

void SceneTest::down(Vec2 point, int id) {
    engine_.director().queueInput({InputEvent::Kind::TouchBegan, id, viewPoint(point)});
    frames(1);
}
void SceneTest::move(Vec2 point, int id) {
    engine_.director().queueInput({InputEvent::Kind::TouchMoved, id, viewPoint(point)});
    frames(1);
}
void SceneTest::up(Vec2 point, int id) {
    engine_.director().queueInput({InputEvent::Kind::TouchEnded, id, viewPoint(point)});
    frames(1);
}
void SceneTest::tap(Vec2 point, int id) {
    down(point, id);
    up(point, id);
}

void SceneTest::drag(Vec2 from, Vec2 to, int steps, bool lift) {
    down(from);
    for (int i = 1; i <= steps; ++i) {
        // Starts at i = 1 since down() has already touched `from`, and ends at t = 1, on `to`.
        // Each step takes one frame.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        move(from + (to - from) * t);
    }
    if (lift)
        up(to);
}

RecordingRenderer& SceneTest::drawFrame() {
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(engine_.director().drawFrame());
    return *renderer_;
}

int SceneTest::traceLinesWith(std::string_view text) {
    int count = 0;
    for (const std::string& line : engine_.trace().lines()) {
        // A line counts once, however often the text occurs in it.
        if (line.find(text) != std::string::npos)
            ++count;
    }
    return count;
}

}  // namespace scene_test
