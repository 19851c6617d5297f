// The renderer benchmarks, then the bunnymark against its raw GLES2 peer.
#include "bench/PeerRatios.h"

int main(int argc, char** argv) {
    return bench::runWithPeerRatios(argc, argv,
                                    {{"BM_BunnyMark/2000", "BM_RawGles2Quads/2000", 1.05},
                                     {"BM_BunnyMark/10000", "BM_RawGles2Quads/10000", 1.05}});
}
