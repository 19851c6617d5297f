#include "chapters/wedding/PaintLayerStack.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Image.h"
#include "engine/assets/Texture2D.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "mechanics/MaskLayer.h"

using engine::Rect;
using engine::RenderTexture;

namespace {

// A merged canvas on screen: its premultiplied colour plus what lies behind
// weighted by its alpha.
constexpr engine::BlendFunc kMergedShowBlend{engine::blend::kOne, engine::blend::kSrcAlpha};

// The compositor's canvas is its only child.
RenderTexture* canvasOf(MaskLayer* layer) {
    const auto& children = layer->getChildren();
    return children.size() == 1 ? dynamic_cast<RenderTexture*>(children.front()) : nullptr;
}

// The whole canvas in design space: centred where it stands in a compositor
// placed at the origin.
Rect canvasRect(RenderTexture* canvas) {
    const engine::Size size = canvas->getContentSize();
    const engine::Vec2 centre = canvas->getPosition();
    return {centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
}

Rect unionOf(const Rect& a, const Rect& b) {
    const float minX = std::min(a.minX(), b.minX());
    const float minY = std::min(a.minY(), b.minY());
    return {minX, minY, std::max(a.maxX(), b.maxX()) - minX, std::max(a.maxY(), b.maxY()) - minY};
}

Rect intersectionOf(const Rect& a, const Rect& b) {
    const float minX = std::max(a.minX(), b.minX());
    const float minY = std::max(a.minY(), b.minY());
    return {minX, minY, std::max(0.0f, std::min(a.maxX(), b.maxX()) - minX),
            std::max(0.0f, std::min(a.maxY(), b.maxY()) - minY)};
}

bool encloses(const Rect& outer, const Rect& inner) {
    return outer.minX() <= inner.minX() && outer.minY() <= inner.minY() &&
           outer.maxX() >= inner.maxX() && outer.maxY() >= inner.maxY();
}

int whole(float value) {
    return static_cast<int>(std::lround(value));
}

// Where `pixels`, a canvas covering `rect`, is not opaque: the smallest
// rectangle of whole points holding every such pixel; empty when the canvas
// is opaque everywhere.
Rect paintedRegion(const engine::Image& pixels, const Rect& rect) {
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
        return {};
    // Rows run from the top down.
    return Rect(rect.minX() + static_cast<float>(left),
                rect.minY() + static_cast<float>(pixels.height - 1 - bottom),
                static_cast<float>(right - left + 1), static_cast<float>(bottom - top + 1));
}

struct CompositeView {
    int left, bottom, width, height;
    float* at(std::vector<float>& values, int x, int y) const {
        return values.data() + (static_cast<size_t>(y - bottom) * width + (x - left)) * 4;
    }
};

CompositeView viewOf(const Rect& region) {
    return {whole(region.minX()), whole(region.minY()), whole(region.size.width),
            whole(region.size.height)};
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
    Entry entry;
    entry.node = layer;
    entry.maskLayer = layer;
    entries_.push_back(entry);
    MaskLayer* const previous = current_[kind];
    current_[kind] = layer;
    if (previous && previous != layer)
        retire(previous);
    mergeRetiredNeighbours();
}

// A layer no kind paints any more: what it shows is fixed, so its canvas is
// read once. A layer that shows nothing leaves at once.
void PaintLayerStack::retire(MaskLayer* layer) {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [layer](const Entry& entry) {
        return entry.maskLayer == layer;
    });
    if (found == entries_.end())
        return;
    RenderTexture* const canvas = canvasOf(layer);
    auto pixels = std::make_shared<engine::Image>();
    if (!canvas || !canvas->readPixels(*pixels)) {
        // Without a renderer nothing was drawn, and nothing shows.
        parent_->removeChild(layer, true);
        entries_.erase(found);
        return;
    }
    found->region = paintedRegion(*pixels, canvasRect(canvas));
    if (found->region.size.width <= 0) {
        parent_->removeChild(layer, true);
        entries_.erase(found);
        return;
    }
    found->pixels = std::move(pixels);
}

void PaintLayerStack::mergeRetiredNeighbours() {
    for (size_t lower = 0; lower + 1 < entries_.size();) {
        if (isCurrent(entries_[lower]) || isCurrent(entries_[lower + 1]))
            ++lower;
        else
            mergeUpperIntoLower(lower);
    }
}

namespace {

// Over the composite: a mask layer's canvas `pixels` covering `rect`,
// showing c (1 - a) + behind x a.
void compositeLayer(std::vector<float>& values, const Rect& region, const engine::Image& pixels,
                    const Rect& rect) {
    const CompositeView view = viewOf(region);
    const Rect overlap = intersectionOf(region, rect);
    const int top = whole(rect.maxY());
    const int left = whole(rect.minX());
    for (int y = whole(overlap.minY()); y < whole(overlap.maxY()); ++y) {
        const uint8_t* const line =
            pixels.pixels.data() + static_cast<size_t>(top - 1 - y) * pixels.width * 4;
        for (int x = whole(overlap.minX()); x < whole(overlap.maxX()); ++x) {
            const uint8_t* const pixel = line + static_cast<size_t>(x - left) * 4;
            const float alpha = pixel[3] / 255.0f;
            float* const value = view.at(values, x, y);
            for (int channel = 0; channel < 3; ++channel)
                value[channel] = pixel[channel] / 255.0f * (1 - alpha) + value[channel] * alpha;
            value[3] *= alpha;
        }
    }
}

// Over the composite: another composite, showing Q + behind x B.
void compositeMerged(std::vector<float>& values, const Rect& region,
                     std::vector<float>& upperValues, const Rect& upperRegion) {
    const CompositeView view = viewOf(region);
    const CompositeView upper = viewOf(upperRegion);
    for (int y = upper.bottom; y < upper.bottom + upper.height; ++y) {
        for (int x = upper.left; x < upper.left + upper.width; ++x) {
            const float* const source = upper.at(upperValues, x, y);
            float* const value = view.at(values, x, y);
            for (int channel = 0; channel < 3; ++channel)
                value[channel] = source[channel] + value[channel] * source[3];
            value[3] *= source[3];
        }
    }
}

// A composite over `region` showing nothing: no colour, and all of what
// lies behind.
std::vector<float> emptyComposite(const Rect& region) {
    const CompositeView view = viewOf(region);
    std::vector<float> values(static_cast<size_t>(view.width) * view.height * 4, 0.0f);
    for (size_t i = 3; i < values.size(); i += 4)
        values[i] = 1;
    return values;
}

}  // namespace

void PaintLayerStack::mergeUpperIntoLower(size_t lower) {
    const Entry upper = entries_[lower + 1];
    Entry& merged = entries_[lower];
    const Rect region = unionOf(merged.region, upper.region);
    if (merged.maskLayer) {
        // The lower layer becomes a merged canvas in its place.
        auto composite = std::make_shared<Composite>();
        composite->region = region;
        composite->values = emptyComposite(region);
        compositeLayer(composite->values, region, *merged.pixels,
                       canvasRect(canvasOf(merged.maskLayer)));
        engine::Sprite* const sprite = engine::Sprite::create();
        sprite->setBlendFunc(kMergedShowBlend);
        replaceNode(lower, sprite);
        merged.maskLayer = nullptr;
        merged.pixels.reset();
        merged.composite = std::move(composite);
    } else if (!encloses(merged.composite->region, region)) {
        // Grown to hold the upper one too.
        std::vector<float> grown = emptyComposite(region);
        compositeMerged(grown, region, merged.composite->values, merged.composite->region);
        merged.composite->values = std::move(grown);
        merged.composite->region = region;
    }
    merged.region = region;
    if (upper.maskLayer) {
        compositeLayer(merged.composite->values, region, *upper.pixels,
                       canvasRect(canvasOf(upper.maskLayer)));
    } else {
        compositeMerged(merged.composite->values, region, upper.composite->values,
                        upper.composite->region);
    }
    showComposite(static_cast<engine::Sprite*>(merged.node), *merged.composite);
    parent_->removeChild(upper.node, true);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(lower + 1));
}

// The composite's picture, rounded to 8 bits per channel.
void PaintLayerStack::showComposite(engine::Sprite* sprite, const Composite& composite) {
    const CompositeView view = viewOf(composite.region);
    engine::Image image{view.width, view.height, {}};
    image.pixels.resize(static_cast<size_t>(view.width) * view.height * 4);
    for (int row = 0; row < view.height; ++row) {
        const int y = view.bottom + view.height - 1 - row;
        for (int x = view.left; x < view.left + view.width; ++x) {
            const float* const value =
                composite.values.data() +
                (static_cast<size_t>(y - view.bottom) * view.width + (x - view.left)) * 4;
            uint8_t* const pixel =
                image.pixels.data() + (static_cast<size_t>(row) * view.width + (x - view.left)) * 4;
            // The share behind is rounded first; the colour takes half of
            // that rounding back, so that whatever lies behind (0 to 255)
            // the shown value misses the exact one by the least.
            const float behind = std::clamp(value[3], 0.0f, 1.0f) * 255;
            const float behindRounded = std::round(behind);
            pixel[3] = static_cast<uint8_t>(behindRounded);
            for (int channel = 0; channel < 3; ++channel) {
                const float colour = value[channel] * 255 + (behind - behindRounded) / 2;
                pixel[channel] =
                    static_cast<uint8_t>(std::lround(std::clamp(colour, 0.0f, 255.0f)));
            }
        }
    }
    sprite->setTexture(engine::Texture2D::createWithImage(std::move(image), "merged paint"));
    sprite->setPosition(composite.region.center());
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
