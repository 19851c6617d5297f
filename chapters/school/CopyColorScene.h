#pragma once

#include <vector>

#include "app/Screen.h"
#include "engine/base/Math.h"

namespace engine {
class Layer;
class ParticleSystem;
class Sprite;
class Touch;
}  // namespace engine

class MaskLayer;
class PaintedStrokes;

// The number, 1 to 7, of the pen in hand; 0 when the colouring book is made.
// A new stroke takes its colour from it.
inline int tagbrush = 0;

// The colouring book, the last screen of the school chapter: a dotted
// drawing in an open drawing book and seven coloured pens in a holder. The
// child takes a pen from the holder, then drags the pen in hand over the
// drawing; the drawing shows in the pen's colour 100 points above the
// finger. Opening the book opens the college chapter for good; the next
// arrow returns to the chapter selection.
class CopyColorScene : public Screen<CopyColorScene> {
public:
    static constexpr std::string_view kScreenName = "CopyColorScene";
    static constexpr int kPenCount = 7;

    bool init() override;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onBackKey() override;

    void showParticle1();
    void ShowColorPen(int pen);
    void setMaskingParamsForCream();

private:
    void createBook();
    void createHolder();
    void takePenFromHolder(engine::Vec2 point);
    // Merges the stroke painted last into the finished strokes.
    void finishStroke();

    engine::Size winSize;
    engine::Layer* innerLayer = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* drawingBook = nullptr;
    engine::Sprite* outlinePicture = nullptr;
    engine::Sprite* icon = nullptr;
    engine::Sprite* holderBack = nullptr;
    engine::Sprite* holderFront = nullptr;
    engine::Sprite* nextArrow = nullptr;
    std::vector<engine::Sprite*> penList;
    engine::Sprite* penInHand = nullptr;
    int previousPenIndex = 0;
    bool penHeld = false;
    PaintedStrokes* paintedStrokes = nullptr;
    MaskLayer* currentCompositor = nullptr;
    engine::Sprite* tintedPicture = nullptr;
    engine::ParticleSystem* sparkle = nullptr;
};
