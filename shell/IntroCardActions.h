#pragma once

#include "engine/base/Math.h"

namespace engine {
class Action;
class Node;
class Sprite;
}  // namespace engine

// What the chapter intro cards share: how a title drops in and how an
// overlay blinks.

// Where a card's title starts, above the top edge of the design space.
inline constexpr float kCardTitleStartY = 1230;

// The title drops from where it stands to (width / 2, 100) over 2 s with a bounce.
void dropCardTitle(engine::Sprite* title, const engine::Size& winSize);

// Repeats for ever: shown 0.5 s, fade-out over 0.1 s, hidden `hiddenFor`
// seconds, fade-in over 0.1 s.
engine::Action* cardBlink(float hiddenFor);
