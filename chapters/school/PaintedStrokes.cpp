/*
 * Flattens finished paint strokes into one canvas, so that the number of live compositors does not
 * grow with each stroke. The first merge makes the canvas at that stroke's pixel size, and later
 * merges reuse it. Each stroke is drawn in twice, once for colour and once for alpha, then leaves
 * the scene.
 */
#include "chapters/school/PaintedStrokes.h"

#include "engine/Engine.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "mechanics/MaskLayer.h"

namespace {

using engine::BlendFunc;
namespace blend = engine::blend;

// A stroke's colour goes in as its compositor shows it over the screen:
// colour (1 - alpha) + what lay behind * alpha.
constexpr BlendFunc kStrokeColourBlend{blend::kOneMinusSrcAlpha, blend::kSrcAlpha};
// What still lets the screen through: the product of the strokes' alphas.
constexpr BlendFunc kStrokeAlphaBlend{blend::kZero, blend::kSrcAlpha};
// The merged canvas over the screen: colour + screen * alpha.
constexpr BlendFunc kMergedBlend{blend::kOne, blend::kSrcAlpha};

void setColorMask(bool red, bool green, bool blue, bool alpha) {
    engine::Engine* const engine = engine::Engine::current();
    if (engine::Renderer* const renderer = engine ? engine->renderer() : nullptr)
        renderer->setColorMask(red, green, blue, alpha);
}

}  // namespace

PaintedStrokes* PaintedStrokes::create() {
    auto* strokes = new PaintedStrokes();
    strokes->autorelease();
    return strokes;
}

bool PaintedStrokes::makeCanvas(int pixelsWide, int pixelsHigh) {
    canvas_ = engine::RenderTexture::create(pixelsWide, pixelsHigh);
    if (!canvas_)
        return false;
    canvas_->getSprite()->setBlendFunc(kMergedBlend);
    // Black with alpha 1 adds nothing and lets the whole screen through; from alpha 0 the product
    // of alphas would stay 0.
    canvas_->beginWithClear(0, 0, 0, 1);
    canvas_->end();
    addChild(canvas_, 0);
    return true;
}

void PaintedStrokes::mergeStroke(MaskLayer* stroke) {
    if (!stroke)
        return;
    engine::RenderTexture* const strokeCanvas = stroke->canvas();
    if (strokeCanvas && (canvas_ || makeCanvas(strokeCanvas->getTexture()->pixelsWide(),
                                               strokeCanvas->getTexture()->pixelsHigh()))) {
        canvas_->setPosition(strokeCanvas->getPosition());
        engine::Sprite* const strokeSprite = strokeCanvas->getSprite();
        canvas_->begin();
        // Colour and alpha need different blends, hence two masked passes. Strokes of alpha 0.25,
        // then 0.5, leave alpha 0.125 and colour 0.375 of the first plus 0.5 of the second.
        setColorMask(true, true, true, false);
        strokeSprite->setBlendFunc(kStrokeColourBlend);
        canvas_->drawNode(strokeSprite);
        setColorMask(false, false, false, true);
        strokeSprite->setBlendFunc(kStrokeAlphaBlend);
        canvas_->drawNode(strokeSprite);
        // The mask is renderer state; left alone, later drawing would write only alpha.
        setColorMask(true, true, true, true);
        canvas_->end();
    }
    // Runs even if no canvas could be made, so callers must drop their pointer.
    stroke->removeFromParent();
}
