#pragma once

#include "engine/base/Math.h"

namespace engine {
class Node;
class ParticleSystem;
}  // namespace engine

// The job chapter's two sparkle bursts, which each of its four screens makes
// for itself (a node has one parent, and the next screen is made while the
// last one still holds its bursts). Both are the engine's explosion preset,
// tuned, placed at the window centre, added to the screen and stopped at
// once; resetting one makes it burst again.

// The first burst (`showParticle`): star-textured, z 3. A hidden sprite of
// the star picture is also added to the screen, at `starSpritePosition`.
engine::ParticleSystem* addFirstSparkleBurst(engine::Node* screen, engine::Vec2 starSpritePosition);

// The second burst (`showParticle1`): z 5.
engine::ParticleSystem* addSecondSparkleBurst(engine::Node* screen);
