#pragma once

#include <functional>
#include <span>
#include <string>

#include "engine/base/Math.h"

namespace engine {
class ScrollView;
class Sprite;
}  // namespace engine

// The strip at the bottom of the roll and thread screens: a picture holding a
// clipped view that scrolls its numbered items sideways, with a bounce.

// Adds to `strip`, at `viewPosition` in the strip's own space, a view 65
// points narrower and 90 points taller than the strip, over a content 2.5
// windows wide and as tall as the strip.
engine::ScrollView* addStripScrollView(engine::Sprite* strip, engine::Size window,
                                       engine::Vec2 viewPosition);

// Fills the view's content with the items 1 to items.size(), `pictureOf(n)`
// each, tagged n and standing on their bottom edge at height `y`: item 1 at
// `firstX`, each next one 60 points past the right edge of the one before,
// whatever the pictures' widths. The sprites go into `items` in order.
void lineUpStripItems(engine::ScrollView* view, std::span<engine::Sprite*> items,
                      const std::function<std::string(int)>& pictureOf, float firstX, float y);
