#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class Engine;

// Plays sound through SDL_mixer. Files are read through the engine's asset
// roots and decoded by content (WAV, OGG or MP3, whatever the name says).
// Effects are cached by path; each play gets an id of its own that maps to
// the mixer channel playing it, so a stale id never stops a later effect
// that reuses the channel. A missing or undecodable file is reported once as
// a missing asset; its id stops nothing. Without a sound device the same
// calls run silently and hand out the same ids.
class MixerAudio final : public AudioEngine {
public:
    explicit MixerAudio(Engine& engine);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic() override;

    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return volume_; }
    // Frees the decoded effects that no channel is playing or holding paused.
    void releaseUnusedSounds() override;
    size_t decodedEffectCount() const { return chunks_.size(); }

    // False when no sound device could be opened: everything is silent.
    bool hasDevice() const { return deviceOpen_; }
    // The effect with this id is on a mixer channel, playing or paused.
    bool isEffectPlaying(unsigned id) const;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct MusicDeleter {
        void operator()(Mix_Music* music) const;
    };
    using ChunkHandle = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    using MusicHandle = std::unique_ptr<Mix_Music, MusicDeleter>;

    // The file's bytes, or nothing after reporting it missing.
    std::unique_ptr<std::vector<uint8_t>> readSound(const std::string& path);
    // The cached chunk for `path`; null when the file is missing or broken.
    Mix_Chunk* chunkFor(const std::string& path);
    int playOnFreeChannel(Mix_Chunk* chunk, bool loop);
    int channelOf(unsigned id) const;
    bool isChunkOnAChannel(const Mix_Chunk* chunk) const;
    unsigned nextEffectId();

    Engine& engine_;
    bool audioSubsystemStarted_ = false;
    bool deviceOpen_ = false;
    std::unordered_map<std::string, ChunkHandle> chunks_;   // null: missing or broken
    std::unordered_map<std::string, bool> silentReadable_;  // without a device
    std::unordered_map<unsigned, int> effectChannels_;      // effect id -> channel
    std::vector<unsigned> channelEffects_;                  // channel -> effect id (0: none)
    // The music streams from its bytes: they live as long as it does.
    MusicHandle music_;
    std::unique_ptr<std::vector<uint8_t>> musicBytes_;
    unsigned nextId_ = 1;
    float volume_ = 1.0f;
};

}  // namespace engine
