#pragma once

namespace engine {

// Random numbers in [0, 1): the C library's 48-bit generator over 2^31.
float rand01();
void seedRandom(long seed);

}  // namespace engine
