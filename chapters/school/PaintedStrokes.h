#pragma once

#include "engine/scene/Node.h"

namespace engine {
class RenderTexture;
}  // namespace engine

class MaskLayer;

// The strokes of the colouring book, in one place of the drawing order: the
// stroke being painted, a compositor added as a child, over every finished
// stroke, merged into a single canvas the size of the window. So however
// many strokes the child paints, at most two canvases are alive.
//
// A stroke's compositor shows its canvas through the reveal blend: colour
// weighted by (1 - alpha) over the screen weighted by alpha. Stacked
// strokes therefore show sum(colour_i (1 - a_i) prod_{j > i} a_j) over the
// screen weighted by prod a_i. The merged canvas keeps exactly that: the sum
// in its colour channels and the product in its alpha (cleared to (0, 0, 0,
// 1), nothing painted), and adds itself to the screen behind as
// colour + screen * alpha.
class PaintedStrokes : public engine::Node {
public:
    static PaintedStrokes* create();
    std::string_view typeName() const override { return "PaintedStrokes"; }

    // Draws a finished stroke into the merged canvas, over the strokes
    // before it, and removes its compositor.
    void mergeStroke(MaskLayer* stroke);

    // The canvas of the finished strokes; null until the first is merged.
    engine::RenderTexture* mergedCanvas() const { return canvas_; }

private:
    PaintedStrokes() = default;
    bool makeCanvas(int pixelsWide, int pixelsHigh);

    engine::RenderTexture* canvas_ = nullptr;
};
