#pragma once

#include <string>

namespace engine {

// The game's sound service: one background music track and any number of
// effects. Effect ids are unique within a run and never 0; an id that names
// no playing effect is ignored.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void stopBackgroundMusic() = 0;

    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;  // 0 to 1
    virtual float effectsVolume() const = 0;

    // The screen changed: decoded effects that are not playing now are let
    // go (the next play reads the file again). Nothing to do for backends
    // that keep no decoded sound.
    virtual void releaseUnusedSounds() {}
};

}  // namespace engine
