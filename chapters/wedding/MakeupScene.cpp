/*
 * Runs the makeup screen, where two kinds of choice share one way of picking from a grid.
 * Earrings, lenses, lashes and hair are put on at once by swapping a sprite. Cheek shade, lipstick
 * and eye shade put a brush in hand and create a mask layer, which later touch moves paint into.
 * Both kinds set a done flag for the next arrow and store their number in a static member for the
 * dressing screen. The visible grid decides which layer a move paints, so no more than one grid
 * may be visible at a time.
 */
#include "chapters/wedding/MakeupScene.h"

#include "app/Host.h"
#include "app/SoundEffects.h"
#include "app/SpritePlacement.h"
#include "chapters/wedding/DressupScene.h"
#include "chapters/wedding/VoiceLines.h"
#include "engine/Engine.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "mechanics/MaskLayer.h"
#include "shell/PurposalScene.h"

namespace {

// Mask layers share the z of the face layer and stay below the eyes and lashes (3) and the hair
// (4), so painted colour never covers those. The brush at 6 passes over the table and buttons at
// 5. kGridZ counts only inside the table, the parent of the grids.
constexpr int kFaceLayerZ = 2;
constexpr int kMaskLayerZ = 2;
constexpr int kBrushZ = 6;
constexpr int kGridZ = 5;
constexpr int kArrowZ = 10;
// The table's lower 30 points lie below the screen edge, and each grid view reaches 90 points
// higher than the table picture.
constexpr float kTableOverhang = 30;
constexpr float kGridHeadroom = 90;

// The painted kinds, as the paint layers number them.
enum PaintKind { kCheekPaint, kLipsPaint, kEyeShadePaint };

// The anchor is the middle of the lower edge, so items of different heights stand on one line. In
// a window 640 wide the first one stands at x 64.
constexpr ItemGridShape kGridShape{ItemGridShape::Axis::Horizontal, {0.5f, 0}, 0.1f};

// By MakeupScene::Grid: asset, items, content width in window widths, item
// y in window heights, scale, gap.
constexpr ItemGridTable kGridTables[MakeupScene::kGridCount] = {
    {"makeupscene/cheekshade/grid/%d.png", 15, 3.2f, 0.03f, 0.8f, 80},
    {"makeupscene/lips/grid/%d.png", 18, 3.7f, 0.031f, 0.8f, 90},
    {"makeupscene/eye shade/grid/%d.png", 15, 3.7f, 0.05f, 0.8f, 80},
    {"makeupscene/ear ring/box/%d.png", 16, 4.6f, 0.08f, 0.8f, 80},
    {"makeupscene/hair/grid/%d.png", 15, 4.4f, 0.05f, 0.8f, 80},
    {"makeupscene/lens/grid/%d.png", 15, 4.8f, 0.07f, 0.8f, 80},
    {"makeupscene/lashes/grid/%d.png", 15, 4.8f, 0.06f, 0.8f, 80},
};

// The order in which a touch tests the shown grid's items.
constexpr MakeupScene::Grid kGridTestOrder[] = {
    MakeupScene::kCheekShadeGrid, MakeupScene::kLipsGrid, MakeupScene::kEyeShadeGrid,
    MakeupScene::kEarringGrid,    MakeupScene::kLensGrid, MakeupScene::kLashesGrid,
    MakeupScene::kHairGrid};

// Category buttons in the order they are made and tested: the button's
// number (its picture), its y, and the grid it opens.
struct CategoryButton {
    // The number also gives the button's place in categoryButtons, at number - 1. The rows are not
    // sorted by number, so a row's own index must not be used for that.
    int number;
    float y;
    MakeupScene::Grid grid;
};
constexpr CategoryButton kCategoryButtons[MakeupScene::kCategoryCount] = {
    {2, 735, MakeupScene::kCheekShadeGrid}, {1, 820, MakeupScene::kLipsGrid},
    {3, 650, MakeupScene::kEyeShadeGrid},   {4, 565, MakeupScene::kEarringGrid},
    {5, 395, MakeupScene::kLensGrid},       {6, 480, MakeupScene::kLashesGrid},
    {7, 310, MakeupScene::kHairGrid}};

// The category-done flags.
enum Category {
    // These values index categoryDone and differ from PaintKind, where cheeks are 0 and lips 1;
    // here lips are 0 and cheeks 1.
    kLipsDone,
    kCheekShadeDone,
    kEyeShadeDone,
    kEarringDone,
    kLashesDone,
    kLensDone,
    kHairDone
};

using enum Voice;
constexpr VoiceTable kEarringVoices = {Cool, Awesome, Love, Cool, Awesome, Love, Cool, Awesome};
constexpr VoiceTable kLensVoices = {Cool, Awesome, Love, Cool, Awesome, Love, Cool, Awesome};
constexpr VoiceTable kLashesVoices = {Cool, Pretty, Love, Cool, Pretty, Love, Pretty, Awesome};
constexpr VoiceTable kHairVoices = {Cool, Haircut, Love, Haircut, Awesome, Haircut, Cool, Haircut};

// Makes an invisible rectangle for hit tests. Setting the texture rectangle gives the empty sprite
// its size, and hiding it does not affect its bounding box. With the sprite centred on `position`,
// a zone of 50 by 100 at (240, 490) covers x 215 to 265 and y 440 to 540.
engine::Sprite* hiddenZone(engine::Node* parent, engine::Size size, engine::Vec2 position) {
    engine::Sprite* const zone = engine::Sprite::create();
    zone->setTextureRect({0, 0, size.width, size.height});
    zone->setPosition(position);
    zone->setVisible(false);
    parent->addChild(zone, 3);
    return zone;
}

}  // namespace

bool MakeupScene::init() {
    if (!Layer::init())
        return false;
    // The call goes through an action, so it comes 0.2 seconds into the run of the screen and not
    // during its construction.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.2f), engine::CallFunc::create(this, &MakeupScene::ShowAd)}));
    setKeypadEnabled(true);
    std::fill(std::begin(categoryDone), std::end(categoryDone), false);
    winSize = engine::Engine::current()->director().getWinSize();
    paintLayers.attach(this, kMaskLayerZ);

    faceLayer = engine::Layer::create();
    addChild(faceLayer, kFaceLayerZ);
    createFace();
    // The order of the next calls matters in one place: createGrids takes its sizes from the table
    // and adds the views to it, so createTableAndWornItems has to come first.
    createCategoryButtons();
    createTableAndWornItems();
    createZones();
    createGrids();
    createArrows();
    createStarParticle();

    // The lips view is still hidden here. It is set so that the first tap on a category button has
    // a grid to hide, as testCategoryButtons does not test for null.
    currentGrid = grids[kLipsGrid].view;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

// The background, the face and the dress go into faceLayer, which is handed to each mask layer as
// the picture to work on. Hair and eyes are added to the screen itself, so they are not part of
// that picture and stay above the paint.
void MakeupScene::createFace() {
    const engine::Vec2 centre{winSize.width / 2, winSize.height / 2};
    background = addSprite(faceLayer, "makeupscene/bg.png", centre);
    // A hidden sponge stands in until the first brush is picked, so putBrushInHand can remove the
    // tool in hand without a null test.
    toolInHand = addSprite(this, "sponge2.png", {200, 400}, 4);
    toolInHand->setTag(1);
    toolInHand->setVisible(false);
    face = addSprite(faceLayer, "makeupscene/1.png", centre);
    hair = addSprite(this, "makeupscene/hair/8.png", {320.32f, 490.25f}, 4);
    dress = addSprite(faceLayer, "makeupscene/cloth/1.png", {304, 181});
    eyes = addSprite(this, "makeupscene/eyes/1.png", {centre.x, centre.y + 3}, 3);
}

void MakeupScene::createCategoryButtons() {
    categoryPanel = engine::Sprite::create("makeupscene/btn-grid.png");
    categoryPanel->setPosition(categoryPanel->getContentSize().width / 2 - 10, 565);
    categoryPanel->setScale(0.9f, 0.93f);
    addChild(categoryPanel, 5);
    for (const CategoryButton& row : kCategoryButtons) {
        engine::Sprite* const button =
            engine::Sprite::create(engine::formatString("makeupscene/buttons/%d.png", row.number));
        button->setPosition(button->getContentSize().width / 2 - 20, row.y);
        button->setScale(0.7f);
        addChild(button, 5);
        // Stored by button number, so that testCategoryButtons finds the sprite from the same
        // table row.
        categoryButtons[row.number - 1] = button;
    }
}

// The hidden earring, lens and lashes give wear a sprite to take off at the first pick.
void MakeupScene::createTableAndWornItems() {
    earring = addSprite(this, "makeupscene/ear ring/1.png", {320, 420}, 5);
    earring->setVisible(false);
    lens = addSprite(this, "makeupscene/lens/1.png", {334.09f, 562.29f}, 4);
    lens->setVisible(false);
    lashes = addSprite(this, "makeupscene/lashes/lashes/1.png", {333.09f, 572.42f}, 3);
    lashes->setVisible(false);
    table = engine::Sprite::create("makeupscene/table.png");
    table->setPosition(320, table->getContentSize().height / 2 - kTableOverhang);
    addChild(table, 5);
    // These lips are also the target area for lipstick: onTouchesMoved paints only while the brush
    // tip is inside their bounding box.
    lips = addSprite(this, "makeupscene/lips/3.png", {335, 450}, 2);
}

// The cheek and eye zones limit where a moving finger applies colour, one pair for each kind. The
// eye zones are 80 by 50, so the left one at (255, 580) reaches from x 215 to 295 and from y 555
// to 605.
void MakeupScene::createZones() {
    leftCheekZone = hiddenZone(this, {50, 100}, {240, 490});
    rightCheekZone = hiddenZone(this, {50, 100}, {420, 490});
    leftEyeZone = hiddenZone(this, {80, 50}, {255, 580});
    rightEyeZone = hiddenZone(this, {80, 50}, {410, 580});
}

void MakeupScene::createGrids() {
    const engine::Size tableSize = table->getContentSize();
    const engine::Size viewSize{tableSize.width, tableSize.height + kGridHeadroom};
    for (int grid = 0; grid < kGridCount; ++grid) {
        const ItemGridTable& layout = kGridTables[grid];
        // The content is as high as the table picture and several windows wide: cheek shade takes
        // 3.2 * 640 = 2048 in a window 640 wide.
        grids[grid] = makeItemGrid(layout, kGridShape, winSize, viewSize,
                                   {layout.contentFactor * winSize.width, tableSize.height});
        grids[grid].view->setPosition(0, 0);
        table->addChild(grids[grid].view, kGridZ);
    }
}

void MakeupScene::createArrows() {
    nextArrow = engine::Sprite::create("common/next.png");
    const float halfWidth = nextArrow->getContentSize().width / 2;
    nextArrow->setPosition(640 - halfWidth, 800);
    nextArrow->setVisible(false);
    addChild(nextArrow, kArrowZ);
    // Both arrows use one picture; this one is mirrored and stands 95 to the left of the other.
    backArrow = addSprite(this, "common/next.png", {640 - halfWidth - 95, 800}, kArrowZ);
    backArrow->setFlippedX(true);
}

void MakeupScene::createStarParticle() {
    sparkle = engine::ParticleSystem::create("common/cloth_stars.plist");
    sparkle->setPosition(320, 480);
    addChild(sparkle, kArrowZ);
    sparkle->stopSystem();
}

void MakeupScene::ShowAd() {
    Host::showChartBoostInterstital("mid");
}

// Marks the category and shows the arrow when the last open one is filled. Trying several
// lipsticks sets the same flag again, so the count stays the same. For a painted kind the pick
// alone counts, whether or not anything is painted.
void MakeupScene::showNext(int category) {
    categoryDone[category] = true;
    const int done =
        static_cast<int>(std::count(std::begin(categoryDone), std::end(categoryDone), true));
    engine::logMessage("Next Count is:- %d", done);
    if (done == kCategoryCount)
        nextArrow->setVisible(true);
}

// The new brush takes the place of the tool in hand.
void MakeupScene::putBrushInHand(const char* pattern, int number, engine::Vec2 anchor,
                                 engine::Vec2 position) {
    toolInHand->removeFromParent();
    engine::Sprite* const brush = engine::Sprite::create(engine::formatString(pattern, number));
    // The anchor decides which point of the brush picture follows the finger, because
    // onTouchesMoved places the brush by its position.
    brush->setAnchorPoint(anchor);
    brush->setPosition(position);
    addChild(brush, kBrushZ, number);
    toolInHand = brush;
}

// The item's position is taken in the grid's own space, as if the grid had
// not been scrolled.
void MakeupScene::showLipstick(int number, engine::Sprite* item) {
    showNext(kLipsDone);
    lipsSelected = number;
    putBrushInHand("makeupscene/lips/lipstick/%d.png", number, {0.5f, 0.4f},
                   grids[kLipsGrid].view->convertToWorldSpace(item->getPosition()));
}

void MakeupScene::showCheekShadeBrush(int number, engine::Sprite* item) {
    cheekShadeSelected = number;
    putBrushInHand("makeupscene/cheekshade/brush/%d.png", number, {0.3f, 0.8f},
                   grids[kCheekShadeGrid].view->convertToWorldSpace(item->getPosition()));
    showNext(kCheekShadeDone);
}

// This brush starts at a fixed place in front of the face and not at its item, which is why no
// item is passed in.
void MakeupScene::showEyeshadeBrush(int number) {
    showNext(kEyeShadeDone);
    eyeShadeSelected = number;
    putBrushInHand("makeupscene/eye shade/brush/%d.png", number, {0.2f, 0.8f}, {320, 500});
}

// Takes off `worn` and puts on the picture `pattern` with `number`.
engine::Sprite* MakeupScene::wear(engine::Sprite* worn, const char* pattern, int number,
                                  engine::Vec2 position, int z) {
    // `worn` must not be null. The caller keeps the returned sprite in the same member, so the
    // next pick finds the right one to take off.
    worn->removeFromParent();
    return addSprite(this, engine::formatString(pattern, number).c_str(), position, z);
}

void MakeupScene::showEarRing(int number) {
    showNext(kEarringDone);
    earringSelected = number;
    playEffectOnce(voiceLineFor(kEarringVoices, number));
    earring = wear(earring, "makeupscene/ear ring/%d.png", number, {335, 425}, 5);
}

void MakeupScene::showEyeLashes(int number) {
    showNext(kLashesDone);
    eyeLashesSelected = number;
    playEffectOnce(voiceLineFor(kLashesVoices, number));
    lashes = wear(lashes, "makeupscene/lashes/lashes/%d.png", number, {333.18f, 575.42f}, 3);
}

void MakeupScene::showLens(int number) {
    showNext(kLensDone);
    lensSelected = number;
    lens = wear(lens, "makeupscene/lens/%d.png", number, {334.09f, 567.29f}, 5);
    playEffectOnce(voiceLineFor(kLensVoices, number));
}

void MakeupScene::showHair(int number) {
    showNext(kHairDone);
    hairSelected = number;
    playEffectOnce(voiceLineFor(kHairVoices, number));
    hair = wear(hair, "makeupscene/hair/%d.png", number, {321.32f, 513.25f}, 4);
}

// A new mask layer of the kind whose grid is shown: the face layer with the
// colour picture over it, to be revealed where the brush tip paints.
void MakeupScene::setMaskingParamsForCream(int number) {
    // The tip is a dot at half size. It is handed to the layer as its mask, and later moves get it
    // back through maskSprite() to place it before each redraw.
    engine::Sprite* const brushTip = engine::Sprite::create("dot.png");
    brushTip->setPosition(30, 750);
    brushTip->setScale(0.5f);

    struct Kind {
        PaintKind paint;
        const char* colourPattern;
        engine::Vec2 pointInFace;
        // Points at the member that onTouchesMoved reads for this kind, so the loop can store the
        // new layer without a switch.
        MaskLayer** current;
    };
    const Kind kinds[] = {
        {kCheekPaint, "makeupscene/cheekshade/%d.png", {330, 490}, &cheekMaskLayer},
        {kLipsPaint, "makeupscene/lips/%d.png", {335, 450}, &lipsMaskLayer},
        {kEyeShadePaint, "makeupscene/eye shade/%d.png", {332, 585}, &eyeShadeMaskLayer},
    };
    // Indexed by PaintKind, so the entries must keep the order cheek, lips, eye shade.
    const Grid gridOf[] = {kCheekShadeGrid, kLipsGrid, kEyeShadeGrid};
    for (const Kind& kind : kinds) {
        // The open grid tells which kind was picked, as the item number alone does not. With one
        // grid visible at a time, just one kind passes, and the function returns after it.
        if (!isShown(gridOf[kind.paint]))
            continue;
        engine::Sprite* const colour =
            engine::Sprite::create(engine::formatString(kind.colourPattern, number));
        // The point is given in the face picture and converted to world space, so the colour lands
        // on the same spot of the face wherever that sprite stands.
        colour->setPosition(face->convertToWorldSpace(kind.pointInFace));

        MaskLayer* const layer = MaskLayer::createMaskForObject1(faceLayer, brushTip);
        addChild(layer, kMaskLayerZ);
        layer->mask();
        layer->setObject(colour);
        layer->setMask(brushTip);
        layer->maskWithoutClear();
        *kind.current = layer;
        // The layer is registered under its paint kind, after the member for that kind has been
        // set to it. A new pick of the same kind comes here again with a fresh layer.
        paintLayers.makeCurrent(kind.paint, layer);
        return;
    }
}

bool MakeupScene::isShown(Grid grid) const {
    return grids[grid].view->isVisible();
}

void MakeupScene::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    const engine::Vec2 point = touches.front()->getLocation();
    if (nextArrow->isVisible() && nextArrow->getBoundingBox().containsPoint(point)) {
        playEffectOnce("sounds/btn_clicksound.mp3");
        engine::Engine::current()->director().replaceScene(DressupScene::scene());
    }
    if (backArrow->isVisible() && backArrow->getBoundingBox().containsPoint(point))
        playEffectOnce("sounds/btn_clicksound.mp3");
    // Items are tested before the category buttons. In the reverse order, a tap that opens a grid
    // would also be tested against the items of that grid.
    for (const Grid grid : kGridTestOrder)
        testGrid(grid, point);
    testCategoryButtons(point);
}

// Every item is tested, wherever the grid has scrolled it to.
void MakeupScene::testGrid(Grid grid, engine::Vec2 point) {
    if (!isShown(grid))
        return;
    for (engine::Sprite* const item : grids[grid].items) {
        // The touch is brought into the space of the scrolling container, where the items' boxes
        // are given, so a scrolled grid is hit where it is drawn.
        if (!item->getBoundingBox().containsPoint(item->getParent()->convertToNodeSpace(point)))
            continue;
        playEffectOnce("sounds/sparkle.wav");
        sparkle->resetSystem();
        pickItem(grid, item);
    }
}

void MakeupScene::pickItem(Grid grid, engine::Sprite* item) {
    const int number = item->getTag();
    switch (grid) {
        case kCheekShadeGrid:
            // The item vanishes from the grid while its brush is in hand. onTouchesEnded brings it
            // back through showAllItems.
            item->setVisible(false);
            showCheekShadeBrush(number, item);
            setMaskingParamsForCream(number);
            // Without this flag onTouchesMoved leaves the brush and the layers alone. It is set in
            // the touch that picks the item, so the same drag can go straight on to the face.
            painting = true;
            break;
        case kLipsGrid:
            item->setVisible(false);
            showLipstick(number, item);
            setMaskingParamsForCream(number);
            painting = true;
            break;
        case kEyeShadeGrid:
            // Eye shade works differently from the two kinds above: its item stays in the grid,
            // and the brush remains in hand when the finger is lifted, since onTouchesEnded deals
            // only with lips and cheeks.
            showEyeshadeBrush(number);
            setMaskingParamsForCream(number);
            painting = true;
            break;
        case kEarringGrid:
            showEarRing(number);
            break;
        case kLensGrid:
            showLens(number);
            break;
        case kLashesGrid:
            showEyeLashes(number);
            break;
        case kHairGrid:
            showHair(number);
            break;
        case kGridCount:
            break;
    }
}

void MakeupScene::testCategoryButtons(engine::Vec2 point) {
    for (const CategoryButton& row : kCategoryButtons) {
        if (!categoryButtons[row.number - 1]->getBoundingBox().containsPoint(point))
            continue;
        playEffectOnce("sounds/btn_clicksound.mp3");
        // The tool belongs to the category being left, so it goes out of sight together with that
        // grid. Hiding comes before showing, so a second tap on the same button keeps its grid
        // open.
        toolInHand->setVisible(false);
        currentGrid->setVisible(false);
        currentGrid = grids[row.grid].view;
        currentGrid->setVisible(true);
    }
}

void MakeupScene::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    if (painting) {
        const engine::Vec2 point = touches.front()->getLocation();
        // The brush is held 20 points above the touch, so that the finger does not cover it.
        toolInHand->setPosition(point.x, point.y + 20);
        // The layer pointers are null until the first pick of their kind, so both the open grid
        // and the pointer are tested.
        if (isShown(kCheekShadeGrid) && cheekMaskLayer) {
            paintInZones(cheekMaskLayer, point, leftCheekZone, rightCheekZone);
        } else if (isShown(kLipsGrid) && lipsMaskLayer) {
            engine::Sprite* const tip = lipsMaskLayer->maskSprite();
            // The lipstick tip lies up and to the left of the finger: a finger at (385, 360) puts
            // it at (335, 450), the centre of the lips. The test below uses the tip, not the
            // finger, because the two are so far apart.
            tip->setPosition(point.x - 50, point.y + 90);
            if (lips->getBoundingBox().containsPoint(tip->getPosition()))
                lipsMaskLayer->reDrawMask();
        } else if (isShown(kEyeShadeGrid) && eyeShadeMaskLayer) {
            paintInZones(eyeShadeMaskLayer, point, leftEyeZone, rightEyeZone);
        }
        engine::logMessage("move condition");
    }
    engine::logMessage("move method");
}

// The tip follows 20 points above the finger and paints while the finger is
// in either zone.
void MakeupScene::paintInZones(MaskLayer* layer, engine::Vec2 point, engine::Sprite* leftZone,
                               engine::Sprite* rightZone) {
    // The tip moves even when nothing is painted, so it is in the right place as soon as the
    // finger enters a zone. The finger decides, not the tip: at (240, 435) the tip is at y 455,
    // inside the left cheek zone, but the finger is below its edge at 440 and nothing is painted.
    layer->maskSprite()->setPosition(point.x, point.y + 20);
    if (leftZone->getBoundingBox().containsPoint(point) ||
        rightZone->getBoundingBox().containsPoint(point)) {
        layer->reDrawMask();
    }
}

void MakeupScene::onTouchesEnded(const std::vector<engine::Touch*>& /*touches*/) {
    // Lifting the finger ends a lipstick or cheek stroke: the brush disappears, painting stops and
    // the hidden item returns. Another stroke needs another pick, which also makes a new mask
    // layer.
    for (const Grid grid : {kLipsGrid, kCheekShadeGrid}) {
        if (!isShown(grid))
            continue;
        toolInHand->setVisible(false);
        painting = false;
        showAllItems(grid);
    }
}

void MakeupScene::showAllItems(Grid grid) {
    // Shows every item, which saves keeping track of the one that was hidden; for the others the
    // call changes nothing.
    for (engine::Sprite* const item : grids[grid].items)
        item->setVisible(true);
}

void MakeupScene::onBackKey() {
    engine::Engine::current()->director().replaceScene(PurposalScene::scene());
}
