#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/base/Math.h"

namespace engine {
class Node;
class Sprite;
struct Image;
}  // namespace engine
class MaskLayer;

// The painted mask layers of the makeup screen, kept few however many
// colours the child tries. Each pick of a painted kind makes a new
// window-sized mask layer and the one it replaces is painted no more; such
// retired layers are merged, neighbour into neighbour in drawing order,
// into merged canvases that show exactly what the layers showed. A layer
// that is still current for its kind is never merged, so it can go on being
// painted under newer layers (a cheek layer under later lip layers). So at
// most one merged canvas lies between two current layers, below the lowest
// or above the highest: seven nodes for three kinds.
//
// Each merged canvas covers only the rectangle where its layers were
// painted (where their canvas alpha is below opaque), and holds their
// composite premultiplied: colour P and, in alpha, the share A of what lies
// behind that still shows, drawn as P + behind x A. A mask layer of colour c
// and alpha a shows c (1 - a) + behind x a, so it merges over a canvas as
// P' = c (1 - a) + P a, A' = A a; a merged canvas (Q, B) as P' = Q + P B,
// A' = A B. The composite is kept in floating point and only its picture
// is rounded to 8 bits: merged in 8-bit steps, faint stroke edges painted
// over and over would drift away from their colours, since each layer's
// small share rounds away.
class PaintLayerStack {
public:
    static constexpr int kKindCount = 3;

    // The layers live in `parent` at `z`, each newer one above the earlier
    // ones, and nothing is added to the parent at `z` after them.
    void attach(engine::Node* parent, int z);

    // `layer`, just added to the parent at z, becomes the current layer of
    // `kind` (0 to kKindCount - 1). The layer it replaces keeps showing what
    // was painted on it, merged with its retired neighbours.
    void makeCurrent(int kind, MaskLayer* layer);

    // The nodes kept on the parent: mask layers and merged canvases.
    size_t layerCount() const { return entries_.size(); }

private:
    // A merged composite over a rectangle of whole design points: per
    // point, premultiplied red, green, blue and the share of what lies
    // behind, rows from the bottom up.
    struct Composite {
        engine::Rect region;
        std::vector<float> values;
    };
    struct Entry {
        engine::Node* node = nullptr;
        MaskLayer* maskLayer = nullptr;         // a mask layer, or
        std::shared_ptr<Composite> composite;   // a merged canvas (its node a sprite)
        std::shared_ptr<engine::Image> pixels;  // a retired mask layer's canvas, read back
        engine::Rect region;                    // where it may show anything, in design space
    };

    bool isCurrent(const Entry& entry) const;
    void retire(MaskLayer* layer);
    void mergeRetiredNeighbours();
    void mergeUpperIntoLower(size_t lower);
    void replaceNode(size_t index, engine::Node* node);
    static void showComposite(engine::Sprite* sprite, const Composite& composite);

    engine::Node* parent_ = nullptr;
    int z_ = 0;
    std::vector<Entry> entries_;  // in drawing order, lowest first
    MaskLayer* current_[kKindCount] = {};
};
