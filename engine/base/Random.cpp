#include "engine/base/Random.h"

#include <cstdlib>

namespace engine {

float rand01() {
    return static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0);
}

void seedRandom(long seed) {
    srand48(seed);
}

}  // namespace engine
