#pragma once

namespace engine {

// Random numbers in [0, 1): the C library's 48-bit generator over 2^31.
float rand01();
void seedRandom(long seed);

// Maps one draw of lrand48() (0 to 2^31 - 1) into [0, 1). The quotient
// draw / 2^31 rounds to exactly 1.0f for the 64 largest draws, so those
// give the largest float below 1 instead: `int(rand01() * n)` stays below n.
float unitFromDraw(long draw);

}  // namespace engine
