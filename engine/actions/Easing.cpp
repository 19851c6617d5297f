#include "engine/actions/Easing.h"

namespace engine {

float bounceOut(float t) {
    // Four parabolic arcs of shrinking height, landing at 1.
    constexpr float kStrength = 7.5625f;
    if (t < 1 / 2.75f)
        return kStrength * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return kStrength * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return kStrength * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return kStrength * t * t + 0.984375f;
}

float backInOut(float t) {
    // Pulls back a little before leaving and overshoots a little before arriving.
    constexpr float kOvershoot = 1.70158f * 1.525f;
    t *= 2;
    if (t < 1)
        return t * t * ((kOvershoot + 1) * t - kOvershoot) / 2;
    t -= 2;
    return (t * t * ((kOvershoot + 1) * t + kOvershoot)) / 2 + 1;
}

}  // namespace engine
