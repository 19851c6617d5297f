/*
 * Runs play scripts inside the test process against the test game and keeps the resulting text for
 * searching. A test fills the asset folder, adjusts the options, calls run() and then queries the
 * trace. Each run replaces the trace and errors of the one before, while the folders, the options
 * and the game's global state carry over between runs of one test.
 */
#include "tests/runner/RunnerFixture.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/assets/Image.h"
#include "engine/assets/PngCodec.h"
#include "tests/runner/TestGame.h"

namespace runner_test {

TempFolder::TempFolder() {
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string; after
    // the call it holds the real folder name.
    std::string pattern = std::filesystem::temp_directory_path() / "quenna-runner-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // With an error code, remove_all reports a file system failure instead of throwing it, which
    // from a destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::write(const std::string& name, std::string_view bytes) const {
    // An ofstream does not create missing folders, so names like "atlas/sheet.plist" need theirs
    // made first.
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream(path_ / name, std::ios::binary) << bytes;
}

std::string clock(long long frame) {
    char text[32];
    // The clock counts 60 frames a second: frame 3 gives "0.050".
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(frame) / 60.0);
    return text;
}

RunnerTest::RunnerTest() {
    // The game's state is global and outlives a test. Resetting it here, in the base constructor,
    // lets derived fixtures install their handlers afterwards without losing them.
    test_game::resetState();
    options.assetsDirectory = assets.path().string();
    options.dataDirectory = data.path().string();
}

int RunnerTest::run(const std::string& script) {
    std::ostringstream traceStream, errorStream;
    const int status = engine::headless::runScript(script, options, test_game::hooks(), {},
                                                   traceStream, errorStream);
    trace = traceStream.str();
    errors = errorStream.str();
    return status;
}

void RunnerTest::writePicture(const std::string& path, int width, int height) const {
    engine::Image image;
    image.width = width;
    image.height = height;
    // Four bytes a pixel: 32 x 16 takes 2048 bytes.
    image.pixels.assign(static_cast<size_t>(width * height * 4), 200);
    std::filesystem::create_directories((assets.path() / path).parent_path());
    std::string error;
    // A failed ASSERT returns from this function only; the calling test goes on.
    ASSERT_TRUE(engine::writePngFile(image, (assets.path() / path).string(), &error)) << error;
}

void RunnerTest::writeAtlas() const {
    writePicture("atlas/sheet.png", 32, 16);
    auto frame = [](const std::string& name, const std::string& rect, const std::string& size) {
        return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
               "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
               "<key>sourceSize</key><string>" +
               size + "</string></dict>";
    };
    // Both frames must lie inside the 32 x 16 sheet: the leaf covers columns 0 to 15, the stone 16
    // to 25.
    assets.write("atlas/sheet.plist",
                 R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>)" +
                     frame("leaf.png", "{{0,0},{16,8}}", "{16,8}") +
                     frame("stone.png", "{{16,0},{10,10}}", "{10,10}") +
                     R"(</dict><key>metadata</key><dict><key>format</key><integer>2</integer>
<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>)");
}

std::vector<std::string> RunnerTest::traceLines() const {
    std::vector<std::string> lines;
    std::istringstream input(trace);
    for (std::string line; std::getline(input, line);)
        lines.push_back(line);
    return lines;
}

bool RunnerTest::traceHasLine(const std::string& line) const {
    for (const std::string& candidate : traceLines()) {
        if (candidate == line)
            return true;
    }
    return false;
}

std::vector<std::string> RunnerTest::linesWith(std::string_view text) const {
    std::vector<std::string> found;
    for (const std::string& line : traceLines()) {
        if (line.find(text) != std::string::npos)
            found.push_back(line);
    }
    return found;
}

engine::Sprite* addSprite(engine::Node& parent, const std::string& path, float x, float y, int z) {
    engine::Sprite* sprite = engine::Sprite::create(path);
    sprite->setPosition(x, y);
    parent.addChild(sprite, z);
    return sprite;
}

}  // namespace runner_test
