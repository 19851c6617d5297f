/*
 * Routes asset problems to the running engine or to standard error. Failures go to the engine when
 * there is one, while warnings are printed here and only ask it whether printing is wanted.
 */
#include "engine/assets/AssetFailure.h"

#include <cstdio>

#include "engine/Engine.h"

namespace engine {

void reportAssetFailure(const std::string& path, const std::string& reason) {
    if (Engine* engine = Engine::current()) {
        engine->reportMissingAsset(path, reason);
    } else {
        std::fprintf(stderr, "asset missing \"%s\": %s\n", path.c_str(), reason.c_str());
    }
}

void warnAboutAsset(const std::string& path, const std::string& problem) {
    const Engine* engine = Engine::current();
    // Without an engine nothing can silence the warning, so it is printed.
    if (engine && !engine->logsToStandardError())
        return;
    std::fprintf(stderr, "asset \"%s\": %s\n", path.c_str(), problem.c_str());
}

}  // namespace engine
