/*
 * Turns a property list of particle settings into a ParticleConfig. The bytes are parsed into a
 * dictionary, and a small reader then moves one key after another into the config: an absent key
 * leaves the field's default, while a present but unusable value stops everything with a message
 * that names the key. A picture embedded in the settings is unpacked to PNG bytes on the way. The
 * loading function adds reading the file through the asset roots and reporting a failure; it and
 * the parsing function accept a null `error`.
 */
#include "engine/assets/ParticleConfig.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "engine/assets/AssetFailure.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/Base64.h"
#include "engine/assets/Inflate.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/PropertyList.h"

namespace engine {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Compares as double, so a fraction such as 770.5 matches no factor, and the later cast to
// uint32_t is exact.
bool isBlendFactor(double value) {
    const std::initializer_list<uint32_t> factors = {
        blend::kZero,     blend::kOne,
        blend::kSrcColor, blend::kOneMinusSrcColor,
        blend::kSrcAlpha, blend::kOneMinusSrcAlpha,
        blend::kDstAlpha, blend::kOneMinusDstAlpha,
        blend::kDstColor, blend::kOneMinusDstColor,
        0x0308,  // source alpha saturate
    };
    for (const uint32_t factor : factors) {
        if (value == factor)
            return true;
    }
    return false;
}

// Reads typed values out of the settings dictionary. Each reading method returns true when the key
// is absent or its value was taken, and false after recording the reason, so calls can be chained
// with &&. It keeps a reference to the settings, which must outlive it.
class ConfigReader {
public:
    ConfigReader(const PlistValue& settings, std::string* error)
        : settings_(settings), error_(error) {}

    // Reads `key` into `target` when present; the first name found wins, so
    // older spellings can be listed after the usual one.
    bool real(std::initializer_list<const char*> keys, float* target) {
        // The first key present decides: if its value is bad the read fails, without trying the
        // next spelling.
        for (const char* key : keys) {
            const PlistValue* value = settings_.find(key);
            if (value == nullptr)
                continue;
            // The bound is tested before the cast, since a double beyond the float range, such as
            // 1e39, has no float value to convert to.
            const std::optional<double> number = value->asNumber();
            if (!number || std::fabs(*number) > FLT_MAX)
                return fail(key, "is not a number");
            *target = static_cast<float>(*number);
            return true;
        }
        return true;
    }

    // The braces select the list overload, which overload resolution prefers for a braced
    // argument, so this does not call itself.
    bool real(const char* key, float* target) { return real({key}, target); }

    // Gives the number as a double for the caller to cast once the range is known. Both bounds are
    // included: with 0 and 1 as bounds, 0 and 1 pass, 2 is out of range and 0.5 is not whole.
    bool whole(const char* key, double minimum, double maximum, double* target) {
        const PlistValue* value = settings_.find(key);
        if (value == nullptr)
            return true;
        const std::optional<double> number = value->asNumber();
        if (!number || *number != std::floor(*number))
            return fail(key, "is not a whole number");
        if (*number < minimum || *number > maximum)
            return fail(key, "is out of range");
        *target = *number;
        return true;
    }

    // The prefix startColor reads startColorRed, startColorGreen, startColorBlue and
    // startColorAlpha. A missing channel keeps its default while the others are set.
    bool colour(const std::string& prefix, Color4F* target) {
        return real((prefix + "Red").c_str(), &target->r) &&
               real((prefix + "Green").c_str(), &target->g) &&
               real((prefix + "Blue").c_str(), &target->b) &&
               real((prefix + "Alpha").c_str(), &target->a);
    }

    bool blendFactor(const char* key, uint32_t* target) {
        const PlistValue* value = settings_.find(key);
        if (value == nullptr)
            return true;
        const std::optional<double> number = value->asNumber();
        if (!number || !isBlendFactor(*number))
            return fail(key, "is not a blend factor");
        *target = static_cast<uint32_t>(*number);
        return true;
    }

    bool text(const char* key, std::string* target) {
        const PlistValue* value = settings_.find(key);
        if (value == nullptr)
            return true;
        std::optional<std::string> string = value->asString();
        if (!string)
            return fail(key, "is not a string");
        *target = std::move(*string);
        return true;
    }

    // Base64 text (or <data>) of a compressed PNG; a plain PNG is taken too.
    bool embeddedPicture(const char* key, std::vector<uint8_t>* target) {
        const PlistValue* value = settings_.find(key);
        if (value == nullptr)
            return true;
        std::vector<uint8_t> packed;
        // A data value is used as its bytes directly; a string still has to go through base64.
        if (value->type() == PlistValue::Type::kData) {
            packed = value->data();
        } else {
            const std::optional<std::string> text = value->asString();
            if (!text)
                return fail(key, "is neither text nor data");
            std::string reason;
            std::optional<std::vector<uint8_t>> decoded = decodeBase64(*text, &reason);
            if (!decoded)
                return fail(key, "is not base64: " + reason);
            packed = std::move(*decoded);
        }
        // Empty data counts as no picture: the target stays as it was and reading goes on.
        if (packed.empty())
            return true;
        // The size test guards the memcmp. A match means there is nothing to inflate; otherwise
        // the bytes must be gzip or zlib, and their inflated size is capped.
        const bool plainPng = packed.size() >= sizeof kPngSignature &&
                              std::memcmp(packed.data(), kPngSignature, sizeof kPngSignature) == 0;
        if (!plainPng) {
            std::string reason;
            std::optional<std::vector<uint8_t>> inflated =
                inflateGzipOrZlib(packed.data(), packed.size(), kMaximumEmbeddedPngBytes, &reason);
            if (!inflated)
                return fail(key, "cannot be inflated: " + reason);
            packed = std::move(*inflated);
        }
        std::string reason;
        // Only the success of the read matters here, so no width or height is asked for. The
        // target is set after this check, so bytes that failed it do not reach the config.
        if (!readPngSize(packed.data(), packed.size(), nullptr, nullptr, &reason)) {
            return fail(key, "holds no PNG: " + reason);
        }
        *target = std::move(packed);
        return true;
    }

private:
    bool fail(const std::string& key, const std::string& message) {
        if (error_)
            *error_ = "\"" + key + "\" " + message;
        return false;
    }

    const PlistValue& settings_;
    std::string* error_;
};

// The chain of && stops at the first bad value, so the message is about that one. Settings read
// before it stay in `config`, which the caller then drops.
bool readSettings(ConfigReader& read, ParticleConfig& config) {
    // These two go through doubles, since whole() writes a double; they start from the defaults so
    // that absent keys keep them.
    double maxParticles = config.maxParticles;
    double emitterType = static_cast<int>(config.emitterType);
    const bool ok =
        read.whole("maxParticles", 0, kMaximumParticles, &maxParticles) &&
        read.whole("emitterType", 0, 1, &emitterType) && read.real("duration", &config.duration) &&
        read.real("particleLifespan", &config.particleLifespan) &&
        read.real("particleLifespanVariance", &config.particleLifespanVariance) &&
        read.real("angle", &config.angle) && read.real("angleVariance", &config.angleVariance) &&
        read.real("sourcePositionx", &config.sourcePosition.x) &&
        read.real("sourcePositiony", &config.sourcePosition.y) &&
        read.real("sourcePositionVariancex", &config.sourcePositionVariance.x) &&
        read.real("sourcePositionVariancey", &config.sourcePositionVariance.y) &&
        read.real("speed", &config.speed) && read.real("speedVariance", &config.speedVariance) &&
        read.real("gravityx", &config.gravity.x) && read.real("gravityy", &config.gravity.y) &&
        read.real("radialAcceleration", &config.radialAcceleration) &&
        read.real({"radialAccelVariance", "radialAccelerationVariance"},
                  &config.radialAccelerationVariance) &&
        read.real("tangentialAcceleration", &config.tangentialAcceleration) &&
        read.real({"tangentialAccelVariance", "tangentialAccelerationVariance"},
                  &config.tangentialAccelerationVariance) &&
        read.real("maxRadius", &config.maxRadius) &&
        read.real("maxRadiusVariance", &config.maxRadiusVariance) &&
        read.real("minRadius", &config.minRadius) &&
        read.real("minRadiusVariance", &config.minRadiusVariance) &&
        read.real("rotatePerSecond", &config.rotatePerSecond) &&
        read.real("rotatePerSecondVariance", &config.rotatePerSecondVariance) &&
        read.real("startParticleSize", &config.startParticleSize) &&
        read.real("startParticleSizeVariance", &config.startParticleSizeVariance) &&
        read.real("finishParticleSizeVariance", &config.finishParticleSizeVariance) &&
        read.real("rotationStart", &config.rotationStart) &&
        read.real("rotationStartVariance", &config.rotationStartVariance) &&
        read.real("rotationEnd", &config.rotationEnd) &&
        read.real("rotationEndVariance", &config.rotationEndVariance) &&
        read.colour("startColor", &config.startColor) &&
        read.colour("startColorVariance", &config.startColorVariance) &&
        read.colour("finishColor", &config.finishColor) &&
        read.colour("finishColorVariance", &config.finishColorVariance) &&
        read.blendFactor("blendFuncSource", &config.blendFunc.source) &&
        read.blendFactor("blendFuncDestination", &config.blendFunc.destination) &&
        read.text("textureFileName", &config.textureFileName) &&
        read.embeddedPicture("textureImageData", &config.embeddedPng);
    if (!ok)
        return false;
    // The finish size falls back to the start size, so it can be set only after the chain above
    // has read startParticleSize. A file with a start size of 64 and no finish size ends at 64.
    config.finishParticleSize = config.startParticleSize;
    if (!read.real("finishParticleSize", &config.finishParticleSize))
        return false;
    config.maxParticles = static_cast<int>(maxParticles);
    // whole() let through only 0 and 1, so a given value that is not 0 is 1. An absent key brings
    // the default enumerator's own number here, so kGravity has to stay 0 for such a default to
    // survive.
    config.emitterType = emitterType == 0 ? EmitterType::kGravity : EmitterType::kRadius;
    return true;
}

}  // namespace

std::optional<ParticleConfig> parseParticleConfig(const uint8_t* data, size_t size,
                                                  const std::string& configPath,
                                                  std::string* error) {
    std::string reason;
    const std::optional<PlistValue> settings = parsePropertyList(data, size, &reason);
    if (!settings) {
        if (error)
            *error = "bad property list: " + reason;
        return std::nullopt;
    }
    if (!settings->isDictionary()) {
        if (error)
            *error = "the property list is not a dictionary";
        return std::nullopt;
    }
    ParticleConfig config;
    ConfigReader reader(*settings, error);
    if (!readSettings(reader, config))
        return std::nullopt;
    // Without a file name texturePath keeps its default, whether or not a picture is embedded.
    if (!config.textureFileName.empty()) {
        config.texturePath = siblingAssetPath(configPath, config.textureFileName);
    }
    return config;
}

std::optional<ParticleConfig> loadParticleConfig(const AssetRoots& roots,
                                                 const std::string& configPath,
                                                 std::string* error) {
    std::string reason;
    const std::optional<std::vector<uint8_t>> bytes = roots.readFile(configPath, &reason);
    std::optional<ParticleConfig> config;
    // Both steps write to the same `reason`, so the report below fits whichever failed. A read
    // failure skips the parsing and leaves `config` empty.
    if (bytes)
        config = parseParticleConfig(bytes->data(), bytes->size(), configPath, &reason);
    if (!config) {
        reportAssetFailure(configPath, reason);
        if (error)
            *error = reason;
    }
    return config;
}

}  // namespace engine
