#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/scene/Sprite.h"

namespace runner_test {

// A fresh folder under the system's temporary folder, removed with its
// contents at the end of the test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

// The clock text of a frame: "0.017" for frame 1.
std::string clock(long long frame);

// Runs scripts against the test game with a fresh asset folder and a fresh
// writable folder, and no renderer.
class RunnerTest : public ::testing::Test {
protected:
    RunnerTest();

    int run(const std::string& script);

    // Pictures and an atlas in the asset folder.
    void writePicture(const std::string& path, int width, int height) const;
    // "atlas/sheet.plist" on "atlas/sheet.png": frames "leaf.png" (16 x 8)
    // and "stone.png" (10 x 10).
    void writeAtlas() const;

    std::vector<std::string> traceLines() const;
    bool traceHasLine(const std::string& line) const;
    // Lines that contain `text`, in order.
    std::vector<std::string> linesWith(std::string_view text) const;

    TempFolder assets;
    TempFolder data;
    engine::headless::RunnerOptions options;
    std::string trace;
    std::string errors;
};

// A sprite of `path` at (x, y), added to `parent` with z order `z`.
engine::Sprite* addSprite(engine::Node& parent, const std::string& path, float x, float y,
                          int z = 0);

}  // namespace runner_test
