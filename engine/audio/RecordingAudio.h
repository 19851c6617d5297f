#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "engine/audio/AudioEngine.h"

namespace engine {

class Trace;

// Writes every audio call into the trace ("music play ...", "effect play ...
// id=N", ...) and forwards it to an optional real backend. Ids are handed
// out here, 1, 2, 3, ..., so the trace is the same whichever backend plays.
class RecordingAudio : public AudioEngine {
public:
    explicit RecordingAudio(Trace& trace, std::unique_ptr<AudioEngine> backend = nullptr);
    ~RecordingAudio() override;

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

    // Called with every sound path played, after its trace event: the engine
    // uses it to report sounds that no asset root holds.
    void setPlayedPathCheck(std::function<void(const std::string&)> check) {
        playedPathCheck_ = std::move(check);
    }

    // What the recording knows: looped effects still running, the music state.
    bool isEffectPlaying(unsigned id) const { return loopingEffects_.count(id) != 0; }
    bool musicPlaying() const { return musicPlaying_; }
    bool musicPaused() const { return musicPaused_; }

private:
    Trace& trace_;
    std::unique_ptr<AudioEngine> backend_;
    std::function<void(const std::string&)> playedPathCheck_;
    std::map<unsigned, unsigned> backendIds_;
    std::set<unsigned> loopingEffects_;
    unsigned nextId_ = 1;
    float volume_ = 1.0f;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
};

}  // namespace engine
