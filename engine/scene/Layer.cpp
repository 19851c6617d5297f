/*
 * Builds window-sized layers and decides which touch mode the node underneath sees. The enabled
 * flag and the preferred mode are kept apart, and both setters end in refreshTouchMode, which
 * combines them. LayerColor adds one untextured, alpha-blended quad over its content size.
 */
#include "engine/scene/Layer.h"

#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

Layer* Layer::create() {
    auto* layer = new Layer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Layer::init() {
    Engine* engine = Engine::current();
    if (engine)
        setContentSize(engine->director().getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    refreshTouchMode();
}

void Layer::setTouchMode(TouchMode mode) {
    // None clears only the flag, so enabling touch later brings the preferred mode back.
    if (mode == TouchMode::None) {
        touchEnabled_ = false;
    } else {
        preferredMode_ = mode;
    }
    refreshTouchMode();
}

void Layer::refreshTouchMode() {
    // The qualified call skips the override, which would call back here without end.
    Node::setTouchMode(touchEnabled_ ? preferredMode_ : TouchMode::None);
}

LayerColor* LayerColor::create(Color4B color) {
    auto* layer = new LayerColor();
    layer->init();
    layer->setColor({color.r, color.g, color.b});
    layer->setOpacity(color.a);
    layer->autorelease();
    return layer;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size size = getContentSize();
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    Quad quad;
    for (int i = 0; i < 4; ++i) {
        quad.corners[i].position = nodeToWorld.apply(corners[i]);
        quad.corners[i].color = displayColor();
    }
    renderer.drawQuad(nullptr, quad, BlendFunc::alphaBlend());
}

}  // namespace engine
