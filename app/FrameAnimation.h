#pragma once

namespace engine {
class Animate;
}

// The frame animation of atlas frames named by `pattern` (one `%d`) with
// 1, 2, ... `frameCount`, each shown for `delayPerFrame` seconds. The atlas
// must be loaded first. A frame the atlas lacks is reported once as a missing
// asset and keeps its slot (the frame before it stays shown), so the
// animation lasts frameCount x delayPerFrame and the sequences timed around
// it keep their rhythm.
engine::Animate* frameAnimation(const char* pattern, int frameCount, float delayPerFrame);
