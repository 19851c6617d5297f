#pragma once

#include <cstdint>

namespace engine {

// Blend factors carry the OpenGL ES 2 constant values so that screens can
// name them as the graphics library does.
namespace blend {
constexpr uint32_t kZero = 0;
constexpr uint32_t kOne = 1;
constexpr uint32_t kSrcColor = 0x0300;
constexpr uint32_t kOneMinusSrcColor = 0x0301;
constexpr uint32_t kSrcAlpha = 0x0302;
constexpr uint32_t kOneMinusSrcAlpha = 0x0303;
constexpr uint32_t kDstAlpha = 0x0304;
constexpr uint32_t kOneMinusDstAlpha = 0x0305;
constexpr uint32_t kDstColor = 0x0306;
constexpr uint32_t kOneMinusDstColor = 0x0307;
}  // namespace blend

struct BlendFunc {
    uint32_t source = blend::kSrcAlpha;
    uint32_t destination = blend::kOneMinusSrcAlpha;

    constexpr bool operator==(const BlendFunc&) const = default;
    static constexpr BlendFunc alphaBlend() { return {blend::kSrcAlpha, blend::kOneMinusSrcAlpha}; }
    static constexpr BlendFunc additive() { return {blend::kSrcAlpha, blend::kOne}; }
};

}  // namespace engine
