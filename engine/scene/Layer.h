#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A full-window node: at (0, 0) with the window's size. Screens are layers.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    std::string_view typeName() const override { return "Layer"; }

    // Touch delivery: multi-touch sets by default, one-by-one claims if asked.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchMode() != TouchMode::None; }
    void setTouchModeOneByOne() { setTouchMode(TouchMode::OneByOne); }
    // The mode touches come in once touch is enabled (None disables touch).
    void setTouchMode(TouchMode mode) override;
    void setKeypadEnabled(bool enabled) { setBackKeyEnabled(enabled); }

protected:
    Layer() = default;

private:
    void refreshTouchMode();

    TouchMode preferredMode_ = TouchMode::AllAtOnce;
    bool touchEnabled_ = false;
};

// A solid full-window colour layer.
class LayerColor : public Layer {
public:
    static LayerColor* create(Color4B color);
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string_view typeName() const override { return "LayerColor"; }

private:
    LayerColor() = default;
};

}  // namespace engine
