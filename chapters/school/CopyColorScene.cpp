#include "chapters/school/CopyColorScene.h"

#include <string>

#include "app/Progress.h"
#include "app/SoundEffects.h"
#include "app/SpritePlacement.h"
#include "chapters/school/PaintedStrokes.h"
#include "chapters/school/PenColours.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "mechanics/MaskLayer.h"
#include "shell/SelectionScene.h"

namespace {

constexpr char kClickSound[] = "sounds/btn_clicksound.mp3";
constexpr char kSparkleSound[] = "sounds/sparkle.wav";
constexpr char kDrawing[] = "classscene/Dots drawing/object.png";

constexpr int kThisChapter = 3;
constexpr int kInnerLayerZ = 2;
constexpr int kBookZ = 4;
constexpr int kPenInHandZ = 13;
constexpr int kSparkleZ = 100;
// The stroke being painted lies over the finished ones.
constexpr int kLiveStrokeZ = 1;

constexpr int kHeld = 1;
constexpr int kResting = 0;

// The holder pens stand in a row; only their upper parts show over the
// bottom edge.
constexpr float kPenX[CopyColorScene::kPenCount] = {193.9f,  233.06f, 272.12f, 314.05f,
                                                    356.05f, 395.05f, 437.05f};
constexpr float kPenY = -30.46f;
// Where a pen taken from the holder waits for the finger.
constexpr engine::Vec2 kPenInHandPosition{380, 300};
// Where the colour copy of the drawing lies, in the drawing book's own space.
constexpr engine::Vec2 kDrawingInBook{340, 460};
// The paint lands this far above the finger, so that the pen does not hide it.
constexpr float kBrushAboveFinger = 100;

bool hits(const engine::Node* node, engine::Vec2 point) {
    return node->getBoundingBox().containsPoint(point);
}

std::string penPicture(int pen) {
    return engine::formatString("colorscene/%d.png", pen);
}

}  // namespace

bool CopyColorScene::init() {
    setKeypadEnabled(true);
    Progress::raiseLevelTo(kThisChapter);
    tagbrush = 0;
    previousPenIndex = 0;
    penHeld = false;
    winSize = engine::Engine::current()->director().getWinSize();
    if (!Layer::init())
        return false;

    createBook();
    createHolder();
    showParticle1();

    setTouchModeOneByOne();
    setTouchPriority(0);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

// The desk and the open drawing book in a layer of their own (the first
// picture of every stroke), the dotted drawing over them, and the strokes
// over the drawing.
void CopyColorScene::createBook() {
    innerLayer = engine::Layer::create();
    innerLayer->setPosition(0, 0);
    addChild(innerLayer, kInnerLayerZ);
    background =
        addSprite(innerLayer, "classscene/bg.png", {winSize.width / 2, winSize.height / 2});
    drawingBook =
        addSprite(innerLayer, "colorscene/drawing-book.png", {306, winSize.height / 2}, kBookZ);
    outlinePicture = addSprite(this, kDrawing, {335, 535}, kBookZ);
    paintedStrokes = PaintedStrokes::create();
    addChild(paintedStrokes, kBookZ);
}

void CopyColorScene::createHolder() {
    icon = addSprite(this, "colorscene/Icon.png", {311, 58}, kBookZ);
    holderBack = addSprite(this, "colorscene/B1.png", {313, -31}, kBookZ);
    penList.reserve(kPenCount);
    for (int pen = 1; pen <= kPenCount; ++pen) {
        engine::Sprite* const holderPen =
            addSprite(this, penPicture(pen).c_str(), {kPenX[pen - 1], kPenY}, kBookZ);
        holderPen->setTag(pen);
        penList.push_back(holderPen);
    }
    holderFront = addSprite(this, "colorscene/B2.png", {313, -31}, kBookZ);
    penInHand = addSprite(this, penPicture(1).c_str(), {200, 500}, kPenInHandZ);
    penInHand->setTag(kHeld);
    penInHand->setVisible(false);
    nextArrow = addSprite(this, "common/next.png", {580, 801}, kBookZ);
    nextArrow->setVisible(true);
}

// A burst only when reset.
void CopyColorScene::showParticle1() {
    sparkle = engine::ParticleSystem::create("particles/rainbow magicals.plist");
    sparkle->setPosition(winSize.width / 2, winSize.height / 2);
    sparkle->setScale(0.7f);
    sparkle->setLife(0);
    sparkle->setDuration(0.5f);
    addChild(sparkle, kSparkleZ);
    sparkle->stopSystem();
}

// --- Touches: every touch is claimed, every test runs -----------------------------

bool CopyColorScene::onTouchBegan(engine::Touch* touch) {
    const engine::Vec2 point = touch->getLocation();
    if (hits(nextArrow, point)) {
        playEffectOnce(kClickSound);
        engine::Engine::current()->director().replaceScene(SelectionScene::scene());
    }
    if (penInHand->isVisible() && hits(penInHand, point)) {
        engine::logMessage("touch began");
        penInHand->setTag(kHeld);
        setMaskingParamsForCream();
        penHeld = true;
    }
    takePenFromHolder(point);
    return true;
}

// Each holder pen under the finger is taken in turn; the last stays in hand
// and the others go back into the holder.
void CopyColorScene::takePenFromHolder(engine::Vec2 point) {
    for (int index = 0; index < kPenCount; ++index) {
        engine::Sprite* const pen = penList[index];
        if (!pen->isVisible() || !hits(pen, point))
            continue;
        playEffectOnce(kClickSound);
        penList[previousPenIndex]->setVisible(true);
        penInHand->setVisible(true);
        ShowColorPen(pen->getTag());
        pen->setVisible(false);
        previousPenIndex = index;
    }
}

void CopyColorScene::onTouchMoved(engine::Touch* touch) {
    if (penInHand->getTag() != kHeld)
        return;
    engine::logMessage("in condtion");
    if (!penHeld)
        return;
    const engine::Vec2 point = touch->getLocation();
    penInHand->setPosition(point);
    if (!currentCompositor)
        return;
    currentCompositor->maskSprite()->setPosition(point.x, point.y + kBrushAboveFinger);
    currentCompositor->reDrawMask();
}

// Once no finger paints, the stroke joins the finished ones.
void CopyColorScene::onTouchEnded(engine::Touch* /*touch*/) {
    if (penInHand->getTag() == kHeld)
        penInHand->setTag(kResting);
    finishStroke();
}

void CopyColorScene::onBackKey() {
    engine::Engine::current()->director().replaceScene(SelectionScene::scene());
}

// --- Pens and strokes ----------------------------------------------------------------

// The pen `pen` comes into the hand, a new sprite waiting above the holder.
void CopyColorScene::ShowColorPen(int pen) {
    playEffectOnce(kSparkleSound);
    sparkle->resetSystem();
    tagbrush = pen;
    penInHand->removeFromParent();
    penInHand = addSprite(this, penPicture(pen).c_str(), kPenInHandPosition, kPenInHandZ);
    penInHand->setTag(kResting);
}

// A new stroke: a compositor holding the desk and book with the colour copy
// of the drawing over them, shown through the reveal blend so that nothing
// of it shows until the brush passes.
void CopyColorScene::setMaskingParamsForCream() {
    finishStroke();
    engine::Sprite* const brush = engine::Sprite::create("dot.png");
    brush->setScale(0.5f);
    brush->setPosition(0, 0);

    tintedPicture = engine::Sprite::create(kDrawing);
    tintedPicture->setPosition(drawingBook->convertToWorldSpace(kDrawingInBook));
    if (const auto colour = penColour(tagbrush))
        tintedPicture->setColor(*colour);

    currentCompositor = MaskLayer::createMaskForObject1(innerLayer, brush);
    paintedStrokes->addChild(currentCompositor, kLiveStrokeZ);
    currentCompositor->mask();
    currentCompositor->setObject(tintedPicture);
    currentCompositor->setMask(brush);
    currentCompositor->maskWithoutClear();
}

void CopyColorScene::finishStroke() {
    if (!currentCompositor)
        return;
    paintedStrokes->mergeStroke(currentCompositor);
    currentCompositor = nullptr;
    tintedPicture = nullptr;
}
