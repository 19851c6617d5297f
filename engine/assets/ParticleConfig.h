#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/BlendFunc.h"

namespace engine {

class AssetRoots;

enum class EmitterType { kGravity = 0, kRadius = 1 };

// The emitter settings of a particle-system property list. Angles are in
// degrees, times in seconds, distances in points, colours 0..1. Keys absent
// from the file keep the values below.
struct ParticleConfig {
    int maxParticles = 100;
    float duration = -1;  // -1: emits until stopped
    EmitterType emitterType = EmitterType::kGravity;

    float particleLifespan = 1;
    float particleLifespanVariance = 0;
    float angle = 90;
    float angleVariance = 0;
    Vec2 sourcePosition;
    Vec2 sourcePositionVariance;

    // Gravity emitters.
    float speed = 0;
    float speedVariance = 0;
    Vec2 gravity;
    float radialAcceleration = 0;
    float radialAccelerationVariance = 0;
    float tangentialAcceleration = 0;
    float tangentialAccelerationVariance = 0;

    // Radius emitters.
    float maxRadius = 0;
    float maxRadiusVariance = 0;
    float minRadius = 0;
    float minRadiusVariance = 0;
    float rotatePerSecond = 0;
    float rotatePerSecondVariance = 0;

    float startParticleSize = 16;
    float startParticleSizeVariance = 0;
    float finishParticleSize = 16;  // when absent: the start size
    float finishParticleSizeVariance = 0;
    float rotationStart = 0;
    float rotationStartVariance = 0;
    float rotationEnd = 0;
    float rotationEndVariance = 0;

    Color4F startColor{1, 1, 1, 1};
    Color4F startColorVariance{0, 0, 0, 0};
    Color4F finishColor{1, 1, 1, 1};
    Color4F finishColorVariance{0, 0, 0, 0};

    BlendFunc blendFunc = BlendFunc::alphaBlend();

    // `textureFileName` as written, and as an asset path relative to the
    // particle file's folder (empty when the file names no texture).
    std::string textureFileName;
    std::string texturePath;
    // The PNG bytes of `textureImageData` (base64 of a gzip- or
    // zlib-compressed PNG), empty when the file embeds no picture.
    std::vector<uint8_t> embeddedPng;
};

// Largest particle count a file may ask for.
constexpr int kMaximumParticles = 10000;
// Largest embedded picture, once inflated.
constexpr size_t kMaximumEmbeddedPngBytes = 16u << 20;

// Parses the property list of the particle file at the asset path
// `configPath`. Malformed numbers, unknown emitter types or blend factors,
// and undecodable embedded pictures give nothing, with the reason in `error`.
std::optional<ParticleConfig> parseParticleConfig(const uint8_t* data, size_t size,
                                                  const std::string& configPath,
                                                  std::string* error);

// Reads and parses the file through the asset roots; a missing or malformed
// file is reported as a missing asset.
std::optional<ParticleConfig> loadParticleConfig(const AssetRoots& roots,
                                                 const std::string& configPath, std::string* error);

}  // namespace engine
