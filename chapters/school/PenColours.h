#pragma once

#include <optional>

#include "engine/base/Math.h"

// The colour each pen of the colouring book paints in, pens 1 to 7.
inline constexpr engine::Color3B kPenColours[] = {
    {0, 128, 255},  // 1 blue
    {110, 18, 18},  // 2 dark red
    {0, 255, 0},    // 3 green
    {204, 0, 204},  // 4 purple
    {255, 0, 0},    // 5 red
    {255, 247, 0},  // 6 yellow
    {255, 119, 0},  // 7 orange
};

// The colour of pen `pen`; nothing for a number that names no pen.
inline std::optional<engine::Color3B> penColour(int pen) {
    constexpr int kPens = static_cast<int>(std::size(kPenColours));
    if (pen < 1 || pen > kPens)
        return std::nullopt;
    return kPenColours[pen - 1];
}
