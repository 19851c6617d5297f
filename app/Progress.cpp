/*
 * Reads and writes the child's progress and the consent in the running engine's key-value store.
 * Without an engine, reads give 0 or false and writes do nothing.
 */
#include "app/Progress.h"

#include "engine/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace {

engine::KeyValueStore* runningStore() {
    engine::Engine* const engine = engine::Engine::current();
    return engine ? &engine->store() : nullptr;
}

}  // namespace

int Progress::storedLevel() {
    const engine::KeyValueStore* const store = runningStore();
    return store ? store->getIntegerForKey(kLevelKey) : 0;
}

void Progress::raiseLevelTo(int chapter) {
    engine::KeyValueStore* const store = runningStore();
    if (!store)
        return;
    const int level = store->getIntegerForKey(kLevelKey);
    // The level never goes down: with 2 stored, chapter 3 is written; with 3 or more stored,
    // chapter 3 changes nothing.
    if (level > chapter - 1)
        return;
    store->setIntegerForKey(kLevelKey, chapter);
    store->flush();
}

int Progress::lastChapterOpenedBy(int level) {
    // Level 5 gives 5, while 0 and 6 both give 0.
    return level >= 1 && level <= kChapterCount ? level : 0;
}

bool Progress::hasUserConsent() {
    const engine::KeyValueStore* const store = runningStore();
    return store && store->getBoolForKey(kUserConsentKey);
}

void Progress::storeUserConsent() {
    if (engine::KeyValueStore* const store = runningStore()) {
        store->setBoolForKey(kUserConsentKey, true);
    }
}
