/*
 * Plays one-shot effects; a non-null sound needs a current engine.
 */
#include "app/SoundEffects.h"

#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"

void playEffectOnce(const char* sound) {
    if (sound)
        engine::Engine::current()->audio().playEffect(sound, false);
}
