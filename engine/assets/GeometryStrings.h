#pragma once

#include <optional>
#include <string_view>

#include "engine/base/Math.h"

namespace engine {

// Geometry as property lists write it: a point "{x,y}", a size "{w,h}", a
// rectangle "{{x,y},{w,h}}". Spaces may surround each part; anything else,
// a missing number, or a number that is not finite gives nothing. Sizes may
// not be negative.
std::optional<Vec2> parsePointString(std::string_view text);
std::optional<Size> parseSizeString(std::string_view text);
std::optional<Rect> parseRectString(std::string_view text);

}  // namespace engine
