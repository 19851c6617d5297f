/*
 * Traces each audio call, updates its own record of music and looping effects, then passes the
 * call to the backend if there is one. Callers see only ids made here, and backendIds_ translates
 * them to the backend's own when an effect is stopped. The trace line is written before the path
 * check and the backend run, so anything they trace comes after it.
 */
#include "engine/audio/RecordingAudio.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace engine {

RecordingAudio::RecordingAudio(Trace& trace, std::unique_ptr<AudioEngine> backend)
    : trace_(trace), backend_(std::move(backend)) {}

RecordingAudio::~RecordingAudio() = default;

void RecordingAudio::playBackgroundMusic(const std::string& path, bool loop) {
    trace_.event(formatString("music play %s loop=%d", Trace::quote(path).c_str(), loop ? 1 : 0));
    // Set without knowing whether the backend could play the file, so the state follows the calls
    // made and not the sound heard.
    musicPlaying_ = true;
    musicPaused_ = false;
    if (playedPathCheck_)
        playedPathCheck_(path);
    if (backend_)
        backend_->playBackgroundMusic(path, loop);
}

void RecordingAudio::pauseBackgroundMusic() {
    trace_.event("music pause");
    musicPaused_ = true;
    if (backend_)
        backend_->pauseBackgroundMusic();
}

void RecordingAudio::resumeBackgroundMusic() {
    trace_.event("music resume");
    musicPaused_ = false;
    if (backend_)
        backend_->resumeBackgroundMusic();
}

void RecordingAudio::stopBackgroundMusic() {
    trace_.event("music stop");
    musicPlaying_ = false;
    musicPaused_ = false;
    if (backend_)
        backend_->stopBackgroundMusic();
}

unsigned RecordingAudio::playEffect(const std::string& path, bool loop) {
    const unsigned id = nextId_++;
    if (nextId_ == 0)
        nextId_ = 1;  // never hand out 0, even after wrapping
    trace_.event(
        formatString("effect play %s loop=%d id=%u", Trace::quote(path).c_str(), loop ? 1 : 0, id));
    // Only loops are remembered: nothing here learns when a one-shot effect ends, whereas a loop
    // runs until it is stopped.
    if (loop)
        loopingEffects_.insert(id);
    if (playedPathCheck_)
        playedPathCheck_(path);
    if (backend_)
        backendIds_[id] = backend_->playEffect(path, loop);
    return id;
}

// The stop is traced even for an unknown or already stopped id; only the backend call depends on
// finding the id.
void RecordingAudio::stopEffect(unsigned id) {
    trace_.event(formatString("effect stop id=%u", id));
    loopingEffects_.erase(id);
    if (!backend_)
        return;
    const auto found = backendIds_.find(id);
    if (found == backendIds_.end())
        return;
    backend_->stopEffect(found->second);
    backendIds_.erase(found);
}

void RecordingAudio::stopAllEffects() {
    trace_.event("effect stop-all");
    loopingEffects_.clear();
    backendIds_.clear();
    if (backend_)
        backend_->stopAllEffects();
}

void RecordingAudio::pauseAllEffects() {
    trace_.event("effect pause-all");
    if (backend_)
        backend_->pauseAllEffects();
}

void RecordingAudio::resumeAllEffects() {
    trace_.event("effect resume-all");
    if (backend_)
        backend_->resumeAllEffects();
}

void RecordingAudio::setEffectsVolume(float volume) {
    // Trace, getter and backend all get the clamped value: 1.7 is stored as 1 and traced as 1.00.
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    trace_.event(formatString("effect volume %.2f", volume_));
    if (backend_)
        backend_->setEffectsVolume(volume_);
}

}  // namespace engine
