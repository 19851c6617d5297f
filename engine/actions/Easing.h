#pragma once

#include <cstdint>

namespace engine {

// Easing curves, f(0) = 0 and f(1) = 1.
float bounceOut(float t);
float backInOut(float t);

enum class Easing : uint8_t { Linear, BounceOut, BackInOut };

// The progress an eased action hands to what it eases: the curve's value,
// and exactly 1 at the end whatever the curve rounds to there.
inline float eased(Easing easing, float progress) {
    switch (easing) {
        case Easing::Linear:
            return progress;
        case Easing::BounceOut:
            return progress >= 1 ? 1.0f : bounceOut(progress);
        case Easing::BackInOut:
            return progress >= 1 ? 1.0f : backInOut(progress);
    }
    return progress;
}

}  // namespace engine
