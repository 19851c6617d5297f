// Particle emitters: any property list gives settings within the engine's
// limits or an error; numbers are finite, an embedded picture stays within
// its size limit and decodes.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/assets/ParticleConfig.h"
#include "engine/assets/PngCodec.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// One NaN or infinite channel is enough to make this false. Range is not looked at, so a channel
// of 2 or -1 passes.
bool finite(const engine::Color4F& colour) {
    return std::isfinite(colour.r) && std::isfinite(colour.g) && std::isfinite(colour.b) &&
           std::isfinite(colour.a);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::optional<engine::ParticleConfig> config =
        engine::parseParticleConfig(data, size, "particles/fuzzed.plist", &error);
    if (!config) {
        // A refusal has to say why: an empty result with an empty message counts as a finding.
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    // Both ends are allowed, so an emitter with zero particles passes, and so does one with
    // exactly the maximum.
    FUZZ_CHECK(config->maxParticles >= 0 && config->maxParticles <= engine::kMaximumParticles);
    // The braces form one list, which compiles only while its entries share a single type. A
    // numeric setting added to the configuration goes unchecked until it is listed here too. The
    // four colours are checked separately below, channel by channel.
    for (const float number : {config->duration,
                               config->particleLifespan,
                               config->particleLifespanVariance,
                               config->angle,
                               config->angleVariance,
                               config->speed,
                               config->speedVariance,
                               config->gravity.x,
                               config->gravity.y,
                               config->radialAcceleration,
                               config->tangentialAcceleration,
                               config->maxRadius,
                               config->minRadius,
                               config->rotatePerSecond,
                               config->startParticleSize,
                               config->finishParticleSize,
                               config->rotationStart,
                               config->rotationEnd,
                               config->sourcePosition.x,
                               config->sourcePosition.y,
                               config->sourcePositionVariance.x,
                               config->sourcePositionVariance.y}) {
        FUZZ_CHECK(std::isfinite(number));
    }
    FUZZ_CHECK(finite(config->startColor) && finite(config->finishColor) &&
               finite(config->startColorVariance) && finite(config->finishColorVariance));
    // The size is checked before the picture is decoded, so an oversized one stops here and not
    // inside the decoder.
    FUZZ_CHECK(config->embeddedPng.size() <= engine::kMaximumEmbeddedPngBytes);
    // Empty bytes mean the list embeds no picture. That is a valid configuration, so decoding is
    // tried only when there is something to decode.
    if (!config->embeddedPng.empty()) {
        FUZZ_CHECK(engine::decodePng(config->embeddedPng.data(), config->embeddedPng.size(), &error)
                       .has_value());
    }
    return 0;
}
