#pragma once

#include "engine/base/Math.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

// Paints a picture in by finger. The object's picture is drawn into a canvas
// the size of the window; the brush (mask sprite) then erases the canvas's
// alpha under it, stroke by stroke, while the colour channels stay as they
// were. Shown with the blend of initWithObject the erased places are holes;
// with the blend of initWithObject1 they are the only places where the
// canvas colour replaces what lies behind.
//
// The object and the brush are drawn at their own positions, in design
// space; they are not children of the compositor.
class MaskLayer : public engine::Node {
public:
    static MaskLayer* createMaskForObject(engine::Node* object, engine::Sprite* mask);
    static MaskLayer* createMaskForObject1(engine::Node* object, engine::Sprite* mask);

    bool initWithObject(engine::Node* object, engine::Sprite* mask);
    bool initWithObject1(engine::Node* object, engine::Sprite* mask);

    void maskWithClear(float r, float g, float b, float a);
    void mask();
    void maskWithoutClear();
    void reDrawMask();

    void setObject(engine::Node* object);
    void setMask(engine::Sprite* mask);
    engine::Sprite* maskSprite() { return _mask; }
    // The canvas the object and the brush are drawn into (null when it could
    // not be made), for drawing a finished picture on into another canvas.
    engine::RenderTexture* canvas() const { return _canvas; }

protected:
    MaskLayer() = default;
    ~MaskLayer() override;

private:
    bool initWithBlend(engine::Node* object, engine::Sprite* mask, engine::BlendFunc canvasBlend);
    void drawObjectAndMask();
    void drawMaskAlphaOnly();

    engine::Size _winSize;
    engine::Sprite* _mask = nullptr;
    engine::Node* _object = nullptr;
    engine::RenderTexture* _canvas = nullptr;
};
