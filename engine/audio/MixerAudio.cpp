/*
 * Plays music and effects through SDL_mixer, with files read through the engine's asset roots. An
 * effect goes from path to decoded chunk in chunks_, then to a mixer channel, while
 * effectChannels_ and channelEffects_ record which id owns which channel and have to change
 * together. Music is a single track that is read anew for each play and streams from musicBytes_.
 * If the audio device did not open, play calls still read each path once and use up ids, but no
 * mixer call is made.
 */
#include "engine/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Engine.h"
#include "engine/assets/AssetRoots.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkSamples = 1024;
constexpr int kFirstMixChannels = 16;
constexpr int kMostMixChannels = 256;
constexpr int kLoopForever = -1;

int mixVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

void MixerAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}
void MixerAudio::MusicDeleter::operator()(Mix_Music* music) const {
    Mix_FreeMusic(music);
}

// A failure at either step leaves deviceOpen_ false, which the other methods take as the sign to
// stay off the mixer.
MixerAudio::MixerAudio(Engine& engine) : engine_(engine) {
    audioSubsystemStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!audioSubsystemStarted_) {
        logMessage("no sound: %s", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSamples) != 0) {
        logMessage("no sound: %s", Mix_GetError());
        return;
    }
    deviceOpen_ = true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    // Sized by the count the mixer returns, so that each channel number it hands out is an index
    // here.
    channelEffects_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstMixChannels)), 0);
}

// Playback is halted and the music and chunks are freed while the mixer is still open, because
// they must not be freed after Mix_CloseAudio. The subsystem is released only if the constructor
// started it, as SDL counts the starts.
MixerAudio::~MixerAudio() {
    if (deviceOpen_) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        music_.reset();
        chunks_.clear();
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (audioSubsystemStarted_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Reports the failure itself, so callers only check for null. An empty file counts as a failure,
// so a non-null result holds at least one byte.
std::unique_ptr<std::vector<uint8_t>> MixerAudio::readSound(const std::string& path) {
    std::string error;
    std::optional<std::vector<uint8_t>> bytes = engine_.assetRoots().readFile(path, &error);
    if (!bytes || bytes->empty()) {
        engine_.reportMissingAsset(path, bytes ? "the file is empty" : error);
        return nullptr;
    }
    return std::make_unique<std::vector<uint8_t>>(std::move(*bytes));
}

Mix_Chunk* MixerAudio::chunkFor(const std::string& path) {
    const auto cached = chunks_.find(path);
    if (cached != chunks_.end())
        return cached->second.get();
    // Stays null if reading or decoding fails and is stored all the same, so later plays of a
    // broken path neither read nor report it again.
    ChunkHandle chunk;
    if (const auto bytes = readSound(path)) {
        // The chunk is decoded in full: the bytes may go once it is made.
        SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        // The 1 makes the mixer close the stream, whether or not the load succeeds.
        chunk.reset(stream ? Mix_LoadWAV_RW(stream, 1) : nullptr);
        if (!chunk)
            engine_.reportMissingAsset(path, std::string("cannot decode: ") + Mix_GetError());
    }
    return chunks_.emplace(path, std::move(chunk)).first->second.get();
}

// The old track stops before the new file is read, so a path that cannot be played leaves silence
// rather than the previous music.
void MixerAudio::playBackgroundMusic(const std::string& path, bool loop) {
    stopBackgroundMusic();
    if (!deviceOpen_) {
        if (!silentReadable_.contains(path))
            silentReadable_[path] = readSound(path) != nullptr;
        return;
    }
    std::unique_ptr<std::vector<uint8_t>> bytes = readSound(path);
    if (!bytes)
        return;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    MusicHandle music(stream ? Mix_LoadMUS_RW(stream, 1) : nullptr);
    if (!music) {
        engine_.reportMissingAsset(path, std::string("cannot decode: ") + Mix_GetError());
        return;
    }
    // On failure the local handles clean up in reverse order: the music goes first, then the bytes
    // it reads from.
    if (Mix_PlayMusic(music.get(), loop ? kLoopForever : 0) != 0) {
        logMessage("music \"%s\" does not play: %s", path.c_str(), Mix_GetError());
        return;
    }
    music_ = std::move(music);
    // Only the owning pointer moves; the buffer keeps its address, which the music's stream still
    // points to.
    musicBytes_ = std::move(bytes);
}

void MixerAudio::pauseBackgroundMusic() {
    if (music_)
        Mix_PauseMusic();
}

void MixerAudio::resumeBackgroundMusic() {
    if (music_)
        Mix_ResumeMusic();
}

void MixerAudio::stopBackgroundMusic() {
    if (!music_)
        return;
    Mix_HaltMusic();
    // The music has to go before the bytes it streams from.
    music_.reset();
    musicBytes_.reset();
}

unsigned MixerAudio::nextEffectId() {
    const unsigned id = nextId_++;
    // Skips 0 when the counter wraps, since channelEffects_ uses 0 for a channel without an
    // effect.
    if (nextId_ == 0)
        nextId_ = 1;
    return id;
}

// Gives the channel now playing the chunk, or -1. When none is free the channel count doubles, 16
// to 32 and so on up to 256, and the play is tried again; it gives up early if the mixer adds no
// channels.
int MixerAudio::playOnFreeChannel(Mix_Chunk* chunk, bool loop) {
    const int loops = loop ? kLoopForever : 0;
    int channel = Mix_PlayChannel(-1, chunk, loops);
    while (channel < 0 && static_cast<int>(channelEffects_.size()) < kMostMixChannels) {
        // Every channel is busy: open more and try again.
        const int wanted = static_cast<int>(channelEffects_.size()) * 2;
        const int now = Mix_AllocateChannels(wanted);
        if (now <= static_cast<int>(channelEffects_.size()))
            break;
        channelEffects_.resize(static_cast<size_t>(now), 0);
        channel = Mix_PlayChannel(-1, chunk, loops);
    }
    return channel;
}

unsigned MixerAudio::playEffect(const std::string& path, bool loop) {
    // Taken before anything can fail, so the id sequence does not depend on the device or the
    // files. An id whose play failed never enters effectChannels_, and stopping it does nothing.
    const unsigned id = nextEffectId();
    if (!deviceOpen_) {
        if (!silentReadable_.contains(path))
            silentReadable_[path] = readSound(path) != nullptr;
        return id;
    }
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk)
        return id;
    const int channel = playOnFreeChannel(chunk, loop);
    if (channel < 0 || channel >= static_cast<int>(channelEffects_.size())) {
        logMessage("effect \"%s\" does not play: %s", path.c_str(), Mix_GetError());
        return id;
    }
    // Set on each play because a channel opened since the last setEffectsVolume has not been given
    // that volume.
    Mix_Volume(channel, mixVolume(volume_));
    // The channel's previous effect has finished: its id no longer names it.
    effectChannels_.erase(channelEffects_[static_cast<size_t>(channel)]);
    // If channel 3 last played id 7 and now gets id 9, 7 has just been erased and both tables pair
    // 9 with 3, so a late stopEffect(7) cannot cut off 9.
    channelEffects_[static_cast<size_t>(channel)] = id;
    effectChannels_[id] = channel;
    return id;
}

int MixerAudio::channelOf(unsigned id) const {
    const auto found = effectChannels_.find(id);
    return found == effectChannels_.end() ? -1 : found->second;
}

bool MixerAudio::isEffectPlaying(unsigned id) const {
    const int channel = channelOf(id);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

// An effect that ended by itself keeps its entry until its channel is reused; halting that idle
// channel is harmless.
void MixerAudio::stopEffect(unsigned id) {
    const int channel = channelOf(id);
    if (channel < 0)
        return;
    Mix_HaltChannel(channel);
    effectChannels_.erase(id);
    channelEffects_[static_cast<size_t>(channel)] = 0;
}

void MixerAudio::stopAllEffects() {
    if (deviceOpen_)
        Mix_HaltChannel(-1);
    effectChannels_.clear();
    std::fill(channelEffects_.begin(), channelEffects_.end(), 0u);
}

void MixerAudio::pauseAllEffects() {
    if (deviceOpen_)
        Mix_Pause(-1);
}

void MixerAudio::resumeAllEffects() {
    if (deviceOpen_)
        Mix_Resume(-1);
}

bool MixerAudio::isChunkOnAChannel(const Mix_Chunk* chunk) const {
    const int channels = static_cast<int>(channelEffects_.size());
    for (int channel = 0; channel < channels; ++channel) {
        // The playing state is tested first because Mix_GetChunk still returns the last chunk of a
        // channel that has finished.
        if ((Mix_Playing(channel) != 0 || Mix_Paused(channel) != 0) &&
            Mix_GetChunk(channel) == chunk)
            return true;
    }
    return false;
}

void MixerAudio::releaseUnusedSounds() {
    if (!deviceOpen_)
        return;
    // Files that did not decode stay remembered (their null chunk): they are
    // not read again.
    std::erase_if(chunks_, [this](const auto& entry) {
        // Freeing a chunk that is in use would cut its sound off, so those stay for a later call.
        return entry.second && !isChunkOnAChannel(entry.second.get());
    });
}

void MixerAudio::setEffectsVolume(float volume) {
    // Not-a-number reads as silence; anything else is held to 0..1.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (deviceOpen_)
        Mix_Volume(-1, mixVolume(volume_));
}

}  // namespace engine
