/*
 * Draws a node's picture into a window-sized canvas, then stamps a brush sprite over it with
 * colour writes switched off, so that the brush wears away only the canvas's alpha. Both create
 * functions share one set-up and differ just in the blend with which the canvas is shown. A full
 * pass (mask, maskWithClear or maskWithoutClear) puts the picture in; further strokes need only
 * the brush moved and reDrawMask called.
 */
#include "mechanics/MaskLayer.h"

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

using engine::BlendFunc;
using engine::Node;
using engine::Sprite;

namespace {

// The brush keeps the canvas alpha where it is transparent and removes it
// where it is opaque: alpha * (1 - brush alpha).
constexpr BlendFunc kMaskBlend{engine::blend::kZero, engine::blend::kOneMinusSrcAlpha};
// initWithObject: the canvas as an ordinary picture.
constexpr BlendFunc kCanvasBlend{engine::blend::kSrcAlpha, engine::blend::kOneMinusSrcAlpha};
// initWithObject1: the canvas colour weighted by (1 - alpha), the screen
// behind by alpha.
constexpr BlendFunc kCanvasBlend1{engine::blend::kOneMinusSrcAlpha, engine::blend::kSrcAlpha};

engine::Renderer* currentRenderer() {
    engine::Engine* engine = engine::Engine::current();
    return engine ? engine->renderer() : nullptr;
}

void setColorMask(bool red, bool green, bool blue, bool alpha) {
    if (engine::Renderer* renderer = currentRenderer()) {
        renderer->setColorMask(red, green, blue, alpha);
    }
}

MaskLayer* createWith(bool (MaskLayer::*init)(Node*, Sprite*), MaskLayer* layer, Node* object,
                      Sprite* mask) {
    // A failed check has been reported; the compositor is still returned so
    // that the screen goes on (its operations skip what is missing).
    (layer->*init)(object, mask);
    layer->autorelease();
    return layer;
}

}  // namespace

MaskLayer* MaskLayer::createMaskForObject(Node* object, Sprite* mask) {
    return createWith(&MaskLayer::initWithObject, new MaskLayer(), object, mask);
}

MaskLayer* MaskLayer::createMaskForObject1(Node* object, Sprite* mask) {
    return createWith(&MaskLayer::initWithObject1, new MaskLayer(), object, mask);
}

bool MaskLayer::initWithObject(Node* object, Sprite* mask) {
    return initWithBlend(object, mask, kCanvasBlend);
}

// With this blend, canvas alpha 1 shows only what lies behind; worn down to 0.25 it shows 0.75 of
// the canvas colour and 0.25 of the background.
bool MaskLayer::initWithObject1(Node* object, Sprite* mask) {
    return initWithBlend(object, mask, kCanvasBlend1);
}

bool MaskLayer::initWithBlend(Node* object, Sprite* mask, BlendFunc canvasBlend) {
    ENGINE_ASSERT(object != nullptr, "Invalid sprite for OBJECT");
    ENGINE_ASSERT(mask != nullptr, "Invalid sprite for mask");
    setObject(object);
    if (engine::Engine* engine = engine::Engine::current()) {
        _winSize = engine->director().getWinSize();
    }
    setMask(mask);
    if (!_canvas) {
        _canvas = engine::RenderTexture::create(static_cast<int>(_winSize.width),
                                                static_cast<int>(_winSize.height));
        if (_canvas) {
            _canvas->setPosition(_winSize.width / 2, _winSize.height / 2);
            addChild(_canvas);
        }
    }
    if (_canvas)
        _canvas->getSprite()->setBlendFunc(canvasBlend);
    return object != nullptr && mask != nullptr && _canvas != nullptr;
}

// The canvas is held through the child list, so _canvas is a borrowed pointer, cleared once the
// children are gone. The object and the brush have references of their own to give back.
MaskLayer::~MaskLayer() {
    removeAllChildrenWithCleanup(true);
    _canvas = nullptr;
    if (_mask)
        _mask->release();
    if (_object)
        _object->release();
}

// Retaining the new node before releasing the old one keeps it alive when the same node is set
// again.
void MaskLayer::setObject(Node* object) {
    if (object)
        object->retain();
    if (_object)
        _object->release();
    _object = object;
}

void MaskLayer::setMask(Sprite* mask) {
    if (mask) {
        mask->retain();
        mask->setBlendFunc(kMaskBlend);
    }
    if (_mask)
        _mask->release();
    _mask = mask;
}

// Stamps multiply: alpha 1 under a brush alpha of 0.25 becomes 0.75, and a second stamp there
// gives 0.5625. The colour mask is renderer state, so it is put back; otherwise later drawing
// would write no colour.
void MaskLayer::drawMaskAlphaOnly() {
    setColorMask(false, false, false, true);
    _canvas->drawNode(_mask);
    setColorMask(true, true, true, true);
}

// Ends the canvas pass that its caller opened, so it must follow exactly one begin or
// beginWithClear.
void MaskLayer::drawObjectAndMask() {
    _canvas->drawNode(_object);
    drawMaskAlphaOnly();
    _canvas->end();
}

void MaskLayer::maskWithClear(float r, float g, float b, float a) {
    if (!_canvas)
        return;
    _canvas->beginWithClear(r, g, b, a);
    drawObjectAndMask();
}

void MaskLayer::mask() {
    maskWithClear(0, 0, 0, 0);
}

void MaskLayer::maskWithoutClear() {
    if (!_canvas)
        return;
    _canvas->begin();
    drawObjectAndMask();
}

// The object is not drawn again, so earlier strokes are not painted over.
void MaskLayer::reDrawMask() {
    if (!_canvas)
        return;
    _canvas->begin();
    drawMaskAlphaOnly();
    _canvas->end();
}
