#include "chapters/wedding/PaintLayerStack.h"

#include <algorithm>
#include <optional>

#include "engine/Engine.h"
#include "engine/assets/Image.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "mechanics/MaskLayer.h"

using engine::BlendFunc;
using engine::Rect;
using engine::RenderTexture;

namespace {

namespace blend = engine::blend;

// A merged canvas on screen: its premultiplied colour plus what lies behind
// weighted by its alpha.
constexpr BlendFunc kMergedShowBlend{blend::kOne, blend::kSrcAlpha};
// Colour channels of a mask layer's canvas over a merged one: c (1 - a) + P a.
constexpr BlendFunc kMaskLayerColourOver{blend::kOneMinusSrcAlpha, blend::kSrcAlpha};
// Colour channels of a merged canvas over another: Q + P B.
constexpr BlendFunc kMergedColourOver{blend::kOne, blend::kSrcAlpha};
// The alpha channel, in both cases: A times the source's alpha.
constexpr BlendFunc kAlphaOver{blend::kZero, blend::kSrcAlpha};

// The compositor's canvas is its only child.
RenderTexture* canvasOf(MaskLayer* layer) {
    const auto& children = layer->getChildren();
    return children.size() == 1 ? dynamic_cast<RenderTexture*>(children.front()) : nullptr;
}

// The whole canvas in design space: it is centred where its node stands in
// a parent placed at the origin.
Rect canvasRect(RenderTexture* canvas, engine::Vec2 centre) {
    const engine::Size size = canvas->getContentSize();
    return {centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
}

Rect unionOf(const Rect& a, const Rect& b) {
    const float minX = std::min(a.minX(), b.minX());
    const float minY = std::min(a.minY(), b.minY());
    return {minX, minY, std::max(a.maxX(), b.maxX()) - minX, std::max(a.maxY(), b.maxY()) - minY};
}

bool encloses(const Rect& outer, const Rect& inner) {
    return outer.minX() <= inner.minX() && outer.minY() <= inner.minY() &&
           outer.maxX() >= inner.maxX() && outer.maxY() >= inner.maxY();
}

// The smallest rectangle of whole canvas pixels holding every pixel whose
// alpha is below opaque, in design space; nothing when there is none. When
// the canvas cannot be read, the whole canvas.
std::optional<Rect> paintedRegion(MaskLayer* layer) {
    RenderTexture* const canvas = canvasOf(layer);
    if (!canvas)
        return std::nullopt;
    const Rect whole = canvasRect(canvas, canvas->getPosition());
    engine::Image pixels;
    if (!canvas->readPixels(pixels))
        return whole;
    int left = pixels.width, right = -1, top = pixels.height, bottom = -1;
    for (int row = 0; row < pixels.height; ++row) {
        const uint8_t* const line =
            pixels.pixels.data() + static_cast<size_t>(row) * pixels.width * 4;
        for (int column = 0; column < pixels.width; ++column) {
            if (line[column * 4 + 3] == 255)
                continue;
            left = std::min(left, column);
            right = std::max(right, column);
            top = std::min(top, row);
            bottom = std::max(bottom, row);
        }
    }
    if (right < 0)
        return std::nullopt;
    // Rows run from the top down.
    return Rect(whole.minX() + static_cast<float>(left),
                whole.minY() + static_cast<float>(pixels.height - 1 - bottom),
                static_cast<float>(right - left + 1), static_cast<float>(bottom - top + 1));
}

void setColorMask(bool colour, bool alpha) {
    if (engine::Engine* engine = engine::Engine::current()) {
        if (engine::Renderer* renderer = engine->renderer())
            renderer->setColorMask(colour, colour, colour, alpha);
    }
}

// A merged canvas covering `region` that shows nothing yet: no colour, and
// all of what lies behind.
RenderTexture* makeMergedCanvas(const Rect& region) {
    RenderTexture* const canvas = RenderTexture::create(static_cast<int>(region.size.width),
                                                        static_cast<int>(region.size.height));
    if (!canvas)
        return nullptr;
    canvas->setPosition(region.center());
    canvas->getSprite()->setBlendFunc(kMergedShowBlend);
    canvas->beginWithClear(0, 0, 0, 1);
    canvas->end();
    return canvas;
}

// Composites `source` (a mask layer's canvas or a merged one, covering
// `sourceRect`) over the merged canvas `target` that covers `targetRect`:
// the colour channels and the alpha channel in two passes, as their
// formulas differ.
void drawOver(RenderTexture* target, const Rect& targetRect, RenderTexture* source,
              const Rect& sourceRect, bool sourceIsMaskLayer) {
    engine::Sprite* const stamp = engine::Sprite::createWithTexture(source->getTexture());
    stamp->setPosition(sourceRect.midX() - targetRect.minX(),
                       sourceRect.midY() - targetRect.minY());
    target->begin();
    setColorMask(true, false);
    stamp->setBlendFunc(sourceIsMaskLayer ? kMaskLayerColourOver : kMergedColourOver);
    target->drawNode(stamp);
    setColorMask(false, true);
    stamp->setBlendFunc(kAlphaOver);
    target->drawNode(stamp);
    setColorMask(true, true);
    target->end();
}

}  // namespace

void PaintLayerStack::attach(engine::Node* parent, int z) {
    parent_ = parent;
    z_ = z;
}

bool PaintLayerStack::isCurrent(const Entry& entry) const {
    return entry.maskLayer && std::find(std::begin(current_), std::end(current_),
                                        entry.maskLayer) != std::end(current_);
}

void PaintLayerStack::makeCurrent(int kind, MaskLayer* layer) {
    if (!parent_ || !layer || kind < 0 || kind >= kKindCount)
        return;
    entries_.push_back({layer, layer, {}});
    MaskLayer* const previous = current_[kind];
    current_[kind] = layer;
    if (previous && previous != layer)
        retire(previous);
    mergeRetiredNeighbours();
}

// A layer no kind paints any more: what it shows is fixed, so its region is
// measured once. A layer that shows nothing leaves at once.
void PaintLayerStack::retire(MaskLayer* layer) {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [layer](const Entry& entry) {
        return entry.maskLayer == layer;
    });
    if (found == entries_.end())
        return;
    const std::optional<Rect> region = paintedRegion(layer);
    if (!region) {
        parent_->removeChild(layer, true);
        entries_.erase(found);
        return;
    }
    found->region = *region;
}

void PaintLayerStack::mergeRetiredNeighbours() {
    for (size_t lower = 0; lower + 1 < entries_.size();) {
        if (isCurrent(entries_[lower]) || isCurrent(entries_[lower + 1]))
            ++lower;
        else
            mergeUpperIntoLower(lower);
    }
}

void PaintLayerStack::mergeUpperIntoLower(size_t lower) {
    const Entry upper = entries_[lower + 1];
    const Rect region = unionOf(entries_[lower].region, upper.region);
    if (entries_[lower].maskLayer || !encloses(entries_[lower].region, region)) {
        // A canvas that holds both: the lower entry is drawn into it first.
        RenderTexture* const merged = makeMergedCanvas(region);
        if (!merged)
            return;
        const Entry& old = entries_[lower];
        RenderTexture* const oldCanvas =
            old.maskLayer ? canvasOf(old.maskLayer) : static_cast<RenderTexture*>(old.node);
        if (oldCanvas) {
            drawOver(merged, region, oldCanvas,
                     old.maskLayer ? canvasRect(oldCanvas, oldCanvas->getPosition()) : old.region,
                     old.maskLayer != nullptr);
        }
        replaceNode(lower, merged);
        entries_[lower].maskLayer = nullptr;
        entries_[lower].region = region;
    }
    RenderTexture* const target = static_cast<RenderTexture*>(entries_[lower].node);
    RenderTexture* const source =
        upper.maskLayer ? canvasOf(upper.maskLayer) : static_cast<RenderTexture*>(upper.node);
    if (source) {
        drawOver(target, entries_[lower].region, source,
                 upper.maskLayer ? canvasRect(source, source->getPosition()) : upper.region,
                 upper.maskLayer != nullptr);
    }
    parent_->removeChild(upper.node, true);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(lower + 1));
}

// Puts `node` in the drawing place of entry `index`: it is added on top,
// and every entry above the place is moved on top after it, in order.
void PaintLayerStack::replaceNode(size_t index, engine::Node* node) {
    engine::Node* const old = entries_[index].node;
    parent_->addChild(node, z_);
    for (size_t above = index + 1; above < entries_.size(); ++above)
        parent_->reorderChild(entries_[above].node, z_);
    parent_->removeChild(old, true);
    entries_[index].node = node;
}
