/*
 * Starts loops on the engine's audio and keeps their ids in a set, so that a later sweep stops
 * those and no others.
 */
#include "app/LoopedEffects.h"

#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"

namespace {

engine::AudioEngine& audio() {
    return engine::Engine::current()->audio();
}

}  // namespace

LoopedEffects::~LoopedEffects() {
    // The object may outlive the engine, and audio() needs one, so the engine is checked first.
    if (!playing_.empty() && engine::Engine::current())
        stopPlaying();
}

unsigned LoopedEffects::play(const std::string& path) {
    const unsigned id = audio().playEffect(path, true);
    playing_.insert(id);
    return id;
}

void LoopedEffects::stop(unsigned id) {
    audio().stopEffect(id);
    playing_.erase(id);
}

void LoopedEffects::stopAll() {
    // This also silences effects that were not started here.
    audio().stopAllEffects();
    playing_.clear();
}

void LoopedEffects::stopPlaying() {
    // Ascending ids: the loops stop in the order they were started.
    for (const unsigned id : playing_)
        audio().stopEffect(id);
    playing_.clear();
}
