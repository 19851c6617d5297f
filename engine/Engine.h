#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

namespace engine {

class ActionManager;
class AssetRoots;
class AudioEngine;
class AutoreleasePool;
class Director;
class PictureDecoding;
class HostBridge;
class KeyValueStore;
class Renderer;
class Scheduler;
class SpriteFrameCache;
class TextureCache;
class TouchDispatcher;
class Trace;

// The engine's services for one run of the game. The platform (desktop
// window, headless runner, a test) makes one Engine; while it lives it is
// the current engine that nodes, sprites and the log reach. Everything the
// engine keeps lives here, not in globals, so each test starts clean.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();

    Director& director() { return *director_; }
    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actionManager() { return *actionManager_; }
    TouchDispatcher& touchDispatcher() { return *touchDispatcher_; }
    AssetRoots& assetRoots() { return *assetRoots_; }
    TextureCache& textureCache() { return *textureCache_; }
    SpriteFrameCache& spriteFrameCache() { return *spriteFrameCache_; }
    // The workers decoding pictures. Their number comes from
    // QUENNA_DECODE_WORKERS when it is set (0 decodes each picture at once
    // on the main thread), else from the machine's cores.
    PictureDecoding& pictureDecoding() { return *pictureDecoding_; }
    AutoreleasePool& autoreleasePool() { return *autoreleasePool_; }
    Trace& trace() { return *trace_; }

    // Audio: a recording backend unless the platform installs another.
    AudioEngine& audio() { return *audio_; }
    void setAudio(std::unique_ptr<AudioEngine> audio);

    // The host activity: a recording bridge unless the platform installs another.
    HostBridge& host() { return *host_; }
    void setHost(std::unique_ptr<HostBridge> host);

    // The writable directory; the store opens there on first use.
    void setWritableDirectory(std::filesystem::path directory);
    const std::filesystem::path& writableDirectory() const { return writableDirectory_; }
    KeyValueStore& store();

    // The renderer is made on first use by the platform's factory; without
    // one (or when it fails) drawing is skipped and `renderer` is null.
    void setRendererFactory(std::function<std::unique_ptr<Renderer>()> factory);
    Renderer* renderer();
    bool hasRenderer() const { return renderer_ != nullptr; }

    bool logsToStandardError() const { return logsToStandardError_; }
    void setLogsToStandardError(bool enabled) { logsToStandardError_ = enabled; }

    // The screen changed: the pictures, atlases and sounds that nothing of
    // the new screen holds are let go.
    void releaseUnusedAssets();
    // A while after, once the new screen runs: the memory they took is given
    // back to the system (by a worker, see PictureDecoding).
    void returnFreedMemory();

    // Logs `asset missing "PATH"` the first time a path fails to load.
    void reportMissingAsset(const std::string& path, const std::string& reason);

private:
    std::unique_ptr<Trace> trace_;
    std::unique_ptr<AutoreleasePool> autoreleasePool_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<AssetRoots> assetRoots_;
    std::unique_ptr<PictureDecoding> pictureDecoding_;
    std::unique_ptr<TextureCache> textureCache_;
    std::unique_ptr<SpriteFrameCache> spriteFrameCache_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<HostBridge> host_;
    std::unique_ptr<Renderer> renderer_;
    std::function<std::unique_ptr<Renderer>()> rendererFactory_;
    bool rendererTried_ = false;
    std::unique_ptr<Director> director_;
    std::filesystem::path writableDirectory_;
    std::unordered_set<std::string> missingAssets_;
    bool logsToStandardError_ = true;
    Engine* previous_ = nullptr;
};

}  // namespace engine
