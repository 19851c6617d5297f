/*
 * Builds the engine's services in dependency order and takes them down again in stages. The
 * constructor makes this object the current engine and the destructor puts the previous one back,
 * so engines must nest: the last made is destroyed first. The store and the renderer are made when
 * first asked for, whereas audio and host start as recording backends that can be replaced.
 */
#include "engine/Engine.h"

#include <cstdio>
#include <cstdlib>

#include "engine/actions/ActionManager.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/PictureDecoding.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/RecordingHostBridge.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {

// The engine that nodes and the log reach. Set while an Engine lives; the
// only process-wide pointer the engine keeps.
Engine* currentEngine = nullptr;

// Tries XDG_DATA_HOME, then HOME, then the temporary directory; a variable set to an empty string
// counts as unset.
std::filesystem::path defaultWritableDirectory() {
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome) {
        return std::filesystem::path(dataHome) / "quenna";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "quenna";
    }
    return std::filesystem::temp_directory_path() / "quenna";
}

int decodeWorkersWanted() {
    if (const char* wanted = std::getenv("QUENNA_DECODE_WORKERS"); wanted && *wanted) {
        char* end = nullptr;
        const long workers = std::strtol(wanted, &end, 10);
        // The whole text must be a number from 0 to 16: "4" gives 4, while "4x" and "17" fall back
        // to the default count.
        if (*end == '\0' && workers >= 0 && workers <= 16)
            return static_cast<int>(workers);
    }
    return PictureDecoding::defaultWorkerCount();
}

}  // namespace

Engine::Engine()
    : trace_(std::make_unique<Trace>()),
      autoreleasePool_(std::make_unique<AutoreleasePool>()),
      scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      assetRoots_(std::make_unique<AssetRoots>()),
      pictureDecoding_(std::make_unique<PictureDecoding>(decodeWorkersWanted())),
      writableDirectory_(defaultWritableDirectory()) {
    previous_ = currentEngine;
    currentEngine = this;
    assetRoots_->setWritableDirectory(writableDirectory_);
    // The order matters: the frame cache is given the texture cache, which is given the roots and
    // the decoding.
    textureCache_ = std::make_unique<TextureCache>(*assetRoots_, *pictureDecoding_);
    spriteFrameCache_ = std::make_unique<SpriteFrameCache>(*assetRoots_, *textureCache_);
    auto audio = std::make_unique<RecordingAudio>(*trace_);
    audio->setPlayedPathCheck([this](const std::string& path) {
        if (!assetRoots_->contains(path))
            reportMissingAsset(path, "no such sound file");
    });
    audio_ = std::move(audio);
    host_ = std::make_unique<RecordingHostBridge>(*trace_);
    director_ = std::make_unique<Director>(*this);
}

Engine::~Engine() {
    // Scenes first (their nodes stop their actions and timers), then what
    // they referenced, then the services.
    director_.reset();
    // The pool is drained again after later stages too, since each teardown step may leave more
    // objects in it.
    autoreleasePool_->drain();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    autoreleasePool_->drain();
    spriteFrameCache_->removeSpriteFrames();
    textureCache_->removeAllTextures();
    autoreleasePool_->drain();
    renderer_.reset();
    // Restored last, so that destructors run by the steps above still find this engine through
    // current().
    currentEngine = previous_;
}

Engine* Engine::current() {
    return currentEngine;
}

void Engine::setAudio(std::unique_ptr<AudioEngine> audio) {
    // A null backend is ignored, because audio() dereferences the pointer without a check.
    if (audio)
        audio_ = std::move(audio);
}

void Engine::setHost(std::unique_ptr<HostBridge> host) {
    if (host)
        host_ = std::move(host);
}

void Engine::setWritableDirectory(std::filesystem::path directory) {
    writableDirectory_ = std::move(directory);
    assetRoots_->setWritableDirectory(writableDirectory_);
    // Closes an open store, so the next store() call opens one in the new directory; references
    // from earlier calls end here.
    store_.reset();
}

KeyValueStore& Engine::store() {
    if (!store_) {
        store_ = std::make_unique<KeyValueStore>(writableDirectory_);
        store_->setObserver([this](const std::string& event) { trace_->event("store " + event); });
    }
    return *store_;
}

void Engine::setRendererFactory(std::function<std::unique_ptr<Renderer>()> factory) {
    rendererFactory_ = std::move(factory);
    // Gives the new factory a try of its own, even after an earlier one failed; a renderer that
    // already exists stays in use.
    rendererTried_ = false;
}

Renderer* Engine::renderer() {
    if (!renderer_ && !rendererTried_ && rendererFactory_) {
        // Marked before the factory runs: after a failure, later calls return null without trying
        // or logging again.
        rendererTried_ = true;
        renderer_ = rendererFactory_();
        if (!renderer_)
            logMessage("no graphics context: drawing is skipped");
    }
    return renderer_.get();
}

void Engine::releaseUnusedAssets() {
    // Frames first: an atlas's frames hold its texture.
    spriteFrameCache_->removeUnusedAtlases();
    textureCache_->removeUnusedTextures();
    audio_->releaseUnusedSounds();
}

void Engine::returnFreedMemory() {
    pictureDecoding_->returnFreedMemory();
}

void Engine::reportMissingAsset(const std::string& path, const std::string& reason) {
    // Paths stay in the set for the engine's life, so a repeat is dropped even when its reason
    // differs.
    if (!missingAssets_.insert(path).second)
        return;
    // The trace gets the path alone; the reason goes only to standard error.
    trace_->event("asset missing " + Trace::quote(path));
    if (logsToStandardError_) {
        std::fprintf(stderr, "asset missing \"%s\": %s\n", path.c_str(), reason.c_str());
    }
}

}  // namespace engine
