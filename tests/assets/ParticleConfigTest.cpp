/*
 * Checks that particle settings in a property list are read into a ParticleConfig, with defaults
 * for absent keys, a picture embedded as text, and refusals that name what is wrong. The small
 * builders put entries together as strings, plist wraps them into a document, and parse hands the
 * result to the parser under one fixed path. Pictures come from the shared pattern helpers, so
 * what comes out of the settings can be compared byte for byte and pixel for pixel with what went
 * in.
 */
#include "engine/assets/ParticleConfig.h"

#include <gtest/gtest.h>

#include "engine/assets/Base64.h"
#include "engine/assets/PngCodec.h"
#include "tests/assets/AssetTestSupport.h"

namespace {

// The entries go in unescaped, so a test can place any element here, valid or not.
std::string plist(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" + entries +
           "\n</dict></plist>\n";
}

// The value is passed as text, so a case can use a number that no float holds, such as 1e300.
std::string real(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key><real>" + value + "</real>\n";
}

std::string text(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key><string>" + value + "</string>\n";
}

// The fixed path matters to the tests: texture names are resolved against its folder, "particles".
std::optional<engine::ParticleConfig> parse(const std::string& file, std::string* error) {
    return engine::parseParticleConfig(reinterpret_cast<const uint8_t*>(file.data()), file.size(),
                                       "particles/fire.plist", error);
}

std::string embedded(const std::vector<uint8_t>& bytes) {
    return engine::encodeBase64(bytes.data(), bytes.size());
}

// Neighbouring keys mostly get different values, so that a key stored in the wrong field is likely
// to show. Numbers are accepted from both real and integer elements.
TEST(ParticleConfig, ReadsTheEmitterKeys) {
    const std::string file =
        plist(real("maxParticles", "250") + real("duration", "2.5") +
              real("particleLifespan", "1.2") + real("particleLifespanVariance", "0.3") +
              real("angle", "45") + real("angleVariance", "10") + real("speed", "120") +
              real("speedVariance", "20") + real("gravityx", "-5") + real("gravityy", "-300") +
              real("radialAcceleration", "7") + real("radialAccelVariance", "1") +
              real("tangentialAcceleration", "8") + real("tangentialAccelVariance", "2") +
              real("startParticleSize", "32") + real("startParticleSizeVariance", "4") +
              real("finishParticleSize", "8") + real("finishParticleSizeVariance", "1") +
              real("rotationStart", "15") + real("rotationStartVariance", "5") +
              real("rotationEnd", "90") + real("rotationEndVariance", "6") +
              real("startColorRed", "1") + real("startColorGreen", "0.5") +
              real("startColorBlue", "0.25") + real("startColorAlpha", "0.75") +
              real("startColorVarianceRed", "0.1") + real("finishColorAlpha", "0") +
              real("finishColorVarianceBlue", "0.2") + real("sourcePositionVariancex", "30") +
              real("sourcePositionVariancey", "40") + "<key>emitterType</key><integer>1</integer>" +
              real("maxRadius", "100") + real("maxRadiusVariance", "11") + real("minRadius", "3") +
              real("rotatePerSecond", "180") + real("rotatePerSecondVariance", "12") +
              "<key>blendFuncSource</key><integer>770</integer>"
              "<key>blendFuncDestination</key><integer>1</integer>" +
              text("textureFileName", "spark.png"));
    std::string error;
    const std::optional<engine::ParticleConfig> config = parse(file, &error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->maxParticles, 250);
    EXPECT_FLOAT_EQ(config->duration, 2.5f);
    EXPECT_FLOAT_EQ(config->particleLifespan, 1.2f);
    EXPECT_FLOAT_EQ(config->particleLifespanVariance, 0.3f);
    EXPECT_FLOAT_EQ(config->angle, 45);
    EXPECT_FLOAT_EQ(config->angleVariance, 10);
    EXPECT_FLOAT_EQ(config->speed, 120);
    EXPECT_FLOAT_EQ(config->speedVariance, 20);
    EXPECT_EQ(config->gravity, engine::Vec2(-5, -300));
    EXPECT_FLOAT_EQ(config->radialAcceleration, 7);
    EXPECT_FLOAT_EQ(config->radialAccelerationVariance, 1);
    EXPECT_FLOAT_EQ(config->tangentialAcceleration, 8);
    EXPECT_FLOAT_EQ(config->tangentialAccelerationVariance, 2);
    EXPECT_FLOAT_EQ(config->startParticleSize, 32);
    EXPECT_FLOAT_EQ(config->startParticleSizeVariance, 4);
    EXPECT_FLOAT_EQ(config->finishParticleSize, 8);
    EXPECT_FLOAT_EQ(config->finishParticleSizeVariance, 1);
    EXPECT_FLOAT_EQ(config->rotationStart, 15);
    EXPECT_FLOAT_EQ(config->rotationStartVariance, 5);
    EXPECT_FLOAT_EQ(config->rotationEnd, 90);
    EXPECT_FLOAT_EQ(config->rotationEndVariance, 6);
    EXPECT_EQ(config->startColor, (engine::Color4F{1, 0.5f, 0.25f, 0.75f}));
    // Color components are read one by one, and those without a key keep their defaults. Only red
    // is given here, so the other variances stay 0; below, only the finish alpha is given, so red,
    // green and blue stay 1.
    EXPECT_EQ(config->startColorVariance, (engine::Color4F{0.1f, 0, 0, 0}));
    EXPECT_EQ(config->finishColor, (engine::Color4F{1, 1, 1, 0}));
    EXPECT_EQ(config->finishColorVariance, (engine::Color4F{0, 0, 0.2f, 0}));
    EXPECT_EQ(config->sourcePositionVariance, engine::Vec2(30, 40));
    EXPECT_EQ(config->emitterType, engine::EmitterType::kRadius);
    EXPECT_FLOAT_EQ(config->maxRadius, 100);
    EXPECT_FLOAT_EQ(config->maxRadiusVariance, 11);
    EXPECT_FLOAT_EQ(config->minRadius, 3);
    EXPECT_FLOAT_EQ(config->rotatePerSecond, 180);
    EXPECT_FLOAT_EQ(config->rotatePerSecondVariance, 12);
    // The two factors are read from separate keys, and the pair 770 and 1 has to equal the
    // engine's additive blending.
    EXPECT_EQ(config->blendFunc, engine::BlendFunc::additive());
    EXPECT_EQ(config->textureFileName, "spark.png");
    // The name is kept as written, while the path has the folder of the settings file put before
    // it.
    EXPECT_EQ(config->texturePath, "particles/spark.png");
    EXPECT_TRUE(config->embeddedPng.empty());
}

// One key is given, so nearly everything comes from defaults. Some are compared with a
// default-constructed config, others with literal values, which also pins what those defaults are.
TEST(ParticleConfig, AbsentKeysKeepTheDefaults) {
    std::string error;
    const std::optional<engine::ParticleConfig> config =
        parse(plist(real("startParticleSize", "12")), &error);
    ASSERT_TRUE(config) << error;
    const engine::ParticleConfig defaults;
    EXPECT_EQ(config->maxParticles, defaults.maxParticles);
    EXPECT_EQ(config->duration, -1);
    EXPECT_EQ(config->emitterType, engine::EmitterType::kGravity);
    EXPECT_EQ(config->finishParticleSize, 12);  // follows the start size
    EXPECT_EQ(config->blendFunc, engine::BlendFunc::alphaBlend());
    EXPECT_EQ(config->startColor, defaults.startColor);
    EXPECT_TRUE(config->texturePath.empty());
}

// The same PNG is embedded as a gzip member, as a zlib stream and uncompressed, and must come out
// identical each time, so the packing has to be told from the bytes themselves.
TEST(ParticleConfig, EmbeddedPictureRoundTripsFromGzipZlibOrPlainPng) {
    const std::vector<uint8_t> png = assets_test::patternPng(5, 4);
    const std::vector<uint8_t> packings[] = {assets_test::compress(png, /*gzip=*/true),
                                             assets_test::compress(png, /*gzip=*/false), png};
    for (const std::vector<uint8_t>& packed : packings) {
        std::string wrapped = embedded(packed);
        // Breaks the base64 text into lines of 60 characters, as property lists often hold it, so
        // the decoder must skip white space. The step is 61 because each inserted newline shifts
        // the rest: breaks go in at 60, 121, 182 and so on. The size is read again on each pass
        // since the string grows.
        for (size_t line = 60; line < wrapped.size(); line += 61)
            wrapped.insert(line, "\n");
        std::string error;
        const std::optional<engine::ParticleConfig> config =
            parse(plist(text("textureImageData", wrapped)), &error);
        ASSERT_TRUE(config) << error;
        // The config keeps the inflated PNG file, not its pixels; decoding it is a separate step,
        // done below.
        EXPECT_EQ(config->embeddedPng, png);
        const std::optional<engine::Image> image =
            engine::decodePng(config->embeddedPng.data(), config->embeddedPng.size(), &error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->pixels, assets_test::patternImage(5, 4).pixels);
    }
}

TEST(ParticleConfig, MalformedSettingsAreRefusedWithTheKey) {
    const std::vector<uint8_t> png = assets_test::patternPng(2, 2);
    std::vector<uint8_t> truncatedGzip = assets_test::compress(png, true);
    // Cut before the base64 step, so the text is still valid and the fault appears only when the
    // data is inflated.
    truncatedGzip.resize(truncatedGzip.size() / 2);
    // One byte over the limit once inflated, yet small when packed because it is all zeros. The
    // limit therefore has to apply to the inflated size, not to the length of the text.
    const std::vector<uint8_t> bomb =
        assets_test::compress(std::vector<uint8_t>(engine::kMaximumEmbeddedPngBytes + 1, 0), true);
    // The cases for embedded data fail one stage after another: the "*" is no base64 character,
    // the five plain bytes decode but are no compressed stream, and the GIF text inflates well but
    // does not hold a PNG. Among the numbers, 1e300 fits a double but not a float, and 10.5, -1
    // and 1e9 show that a particle count must be whole and within range.
    const struct {
        const char* name;
        std::string file;
        const char* reason;
    } cases[] = {
        {"not a property list", "maxParticles = 3", "bad property list"},
        {"not a dictionary", "<plist><array/></plist>", "not a dictionary"},
        {"bad number text", plist(text("speed", "fast")), "\"speed\" is not a number"},
        {"number as a boolean", plist("<key>angle</key><true/>"), "\"angle\" is not a number"},
        {"real too large for the emitter", plist(real("gravityy", "1e300")), "\"gravityy\""},
        {"fractional particle count", plist(real("maxParticles", "10.5")), "whole number"},
        {"negative particle count", plist(real("maxParticles", "-1")), "out of range"},
        {"too many particles", plist(real("maxParticles", "1e9")), "out of range"},
        {"unknown emitter type", plist(real("emitterType", "2")), "\"emitterType\""},
        {"unknown blend factor", plist(real("blendFuncSource", "12345")), "blend factor"},
        {"texture name not text", plist(real("textureFileName", "1")), "not a string"},
        {"image data not base64", plist(text("textureImageData", "H4sI*")), "not base64"},
        {"image data truncated", plist(text("textureImageData", embedded(truncatedGzip))),
         "truncated"},
        {"image data not compressed", plist(text("textureImageData", embedded({1, 2, 3, 4, 5}))),
         "cannot be inflated"},
        {"image data too large once inflated", plist(text("textureImageData", embedded(bomb))),
         "over the limit"},
        {"image data holds no PNG",
         plist(text("textureImageData",
                    embedded(assets_test::compress(assets_test::bytesOf("GIF89a..."), true)))),
         "holds no PNG"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::string error;
        EXPECT_FALSE(parse(testCase.file, &error));
        // The reason is looked for inside the message, and for several cases it includes the
        // quoted key, so a refusal that blames another key fails the test.
        EXPECT_NE(error.find(testCase.reason), std::string::npos) << error;
    }
}

}  // namespace
