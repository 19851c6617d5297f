#pragma once

// A launched game in a headless engine, for the screen benchmarks: consent
// already stored, the graphics context made, the main menu drawn once. Files
// read through the asset roots are recorded, so a benchmark can decode the
// same pictures with libpng alone.
#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/GameRegistry.h"
#include "engine/Engine.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/AssetSource.h"
#include "engine/platform/headless/GameHooks.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"

namespace screens_bench {

using Clock = std::chrono::steady_clock;

inline double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The asset folder, with every picture read through it remembered.
class RecordingFolder final : public engine::AssetSource {
public:
    RecordingFolder(std::filesystem::path folder, std::vector<std::string>& pictures,
                    const bool& recording)
        : folder_(std::move(folder)), pictures_(pictures), recording_(recording) {}

    bool contains(const std::string& path) const override { return folder_.contains(path); }
    std::optional<std::vector<uint8_t>> read(const std::string& path, size_t maximumBytes,
                                             std::string* error) const override {
        if (recording_ && path.ends_with(".png"))
            pictures_.push_back(path);
        return folder_.read(path, maximumBytes, error);
    }

private:
    engine::FolderAssetSource folder_;
    std::vector<std::string>& pictures_;
    const bool& recording_;
};

class ScreenSession {
public:
    ScreenSession(const std::filesystem::path& assets, const std::filesystem::path& data)
        : hooks_(makeGameHooks()) {
        engine_->setLogsToStandardError(false);
        std::vector<std::unique_ptr<engine::AssetSource>> sources;
        sources.push_back(std::make_unique<RecordingFolder>(assets, picturesRead, recording));
        engine_->assetRoots().setSources(std::move(sources));
        std::filesystem::create_directories(data);
        engine_->setWritableDirectory(data);
        engine_->store().setBoolForKey("UserConsent", true);
        engine_->director().setFrameSize({640, 960});
        engine_->setRendererFactory([] { return engine::makeHeadlessRenderer(640, 960); });
        engine_->director().setApplication(&application_);
        engine_->director().setDrawsFrames(true);
    }
    ~ScreenSession() {
        engine_->director().setApplication(nullptr);
        if (hooks_.releaseGlobals)
            hooks_.releaseGlobals();
    }
    ScreenSession(const ScreenSession&) = delete;
    ScreenSession& operator=(const ScreenSession&) = delete;

    bool hasRenderer() { return engine_->renderer() != nullptr; }
    engine::Engine& engine() { return *engine_; }

    // Launches and runs frames until the main menu has been drawn.
    bool launchToMainMenu() {
        if (!application_.applicationDidFinishLaunching())
            return false;
        for (int frame = 0; frame < 120; ++frame) {
            engine_->director().runFrame();
            if (runningScreen() == "MainScene") {
                glFinish();
                return true;
            }
        }
        return false;
    }

    std::string runningScreen() const {
        const engine::Scene* scene = engine_->director().getRunningScene();
        return scene ? std::string(scene->screenName()) : std::string();
    }

    std::vector<std::string> screenNames() const {
        std::vector<std::string> names;
        for (const auto& [name, make] : hooks_.scenes)
            names.push_back(name);
        return names;
    }

    // Makes the screen, as a touch asking for it does, and runs the frame
    // that first draws it; the time until the GPU has finished that frame.
    std::optional<double> enter(const std::string& screen) {
        const auto make = hooks_.scenes.find(screen);
        if (make == hooks_.scenes.end())
            return std::nullopt;
        const Clock::time_point start = Clock::now();
        engine::Scene* scene = make->second();
        if (!scene)
            return std::nullopt;
        engine_->director().replaceScene(scene);
        engine_->director().runFrame();
        glFinish();
        return millisecondsSince(start);
    }

    // One frame of the running screen, finished on the GPU.
    double frame() {
        const Clock::time_point start = Clock::now();
        engine_->director().runFrame();
        glFinish();
        return millisecondsSince(start);
    }

    // The pictures read while `recording` is on (a long tour turns it off).
    std::vector<std::string> picturesRead;
    bool recording = true;

private:
    std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
    AppDelegate application_;
    engine::GameHooks hooks_;
};

inline double percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

}  // namespace screens_bench
