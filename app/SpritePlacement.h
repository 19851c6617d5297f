#pragma once

#include "engine/base/Math.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// Makes a sprite of `picture`, places it at `position` in `parent`'s space
// and adds it to `parent` at `z`: the one step every screen's layout table
// repeats row by row.
engine::Sprite* addSprite(engine::Node* parent, const char* picture, engine::Vec2 position,
                          int z = 0);
