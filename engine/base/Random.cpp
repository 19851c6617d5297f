/*
 * Draws from the C library's lrand48 generator, whose state is shared by the whole process, so one
 * seed repeats the same sequence.
 */
#include "engine/base/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

float unitFromDraw(long draw) {
    const float quotient = static_cast<float>(static_cast<double>(draw) / 2147483648.0);
    return std::min(quotient, std::nextafter(1.0f, 0.0f));
}

float rand01() {
    return unitFromDraw(lrand48());
}

void seedRandom(long seed) {
    srand48(seed);
}

}  // namespace engine
