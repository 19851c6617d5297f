/*
 * Runs the dressing screen from the first tap to the final picture. A category button makes its
 * grid the visible one, a tap on an item there passes through testGrid and pickItem to the method
 * of that category, and that method swaps the worn sprite and sets the category's done flag. With
 * all flags set the next arrow appears, and takeScreenShot then turns the screen into its final
 * view. The figure has to be built before the worn items and the makeup, because most of these
 * hang on the model.
 */
#include "chapters/wedding/DressupScene.h"

#include <algorithm>
#include <cstdio>

#include "app/Host.h"
#include "app/SoundEffects.h"
#include "app/SpritePlacement.h"
#include "chapters/wedding/MakeupScene.h"
#include "chapters/wedding/VoiceLines.h"
#include "engine/Engine.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "shell/SelectionScene.h"

namespace {

// These values belong to two different parents. The panel (8) and the buttons (10) are children of
// the screen, so a button lies over the panel. The grid views are children of the panel, so their
// 12 counts only inside the panel and does not lift them over the buttons.
constexpr int kPanelZ = 8;
constexpr int kGridZ = 12;
constexpr int kButtonZ = 10;

// Items are placed by their centre, starting at 0.01 of the window height: in a window 960 high,
// item 1 has its centre at 9.6 in the content and the later ones follow above it.
constexpr ItemGridShape kGridShape{ItemGridShape::Axis::Vertical, {0.5f, 0.5f}, 0.01f};

// By DressupScene::Grid: the grid's table (asset, items, content height in
// window heights, item x in window widths, scale, gap) and how much shorter
// than the panel its view is.
struct DressupGrid {
    ItemGridTable table;
    float viewShorterBy;
};
// createGrids uses one index for the row and for the grid, so the rows must keep the order of
// DressupScene::Grid. In a window of 640 by 960 the dress row puts 15 items at x 64 into content
// 3.52 * 960 = 3379.2 high, seen through a view 110 shorter than the panel.
constexpr DressupGrid kGrids[DressupScene::kGridCount] = {
    {{"dress up/dress/grid/%d.png", 15, 3.52f, 0.1f, 0.75f, 80}, 110},
    {{"dress up/shoes/grid/%d.png", 14, 2.52f, 0.11f, 1, 80}, 110},
    {{"dress up/hair/grid/%d.png", 15, 2.5f, 0.115f, 0.8f, 70}, 110},
    {{"dress up/neckless/grid/%d.png", 13, 1.65f, 0.115f, 0.9f, 70}, 110},
    {{"dress up/breslet/%d.png", 15, 1.9f, 0.14f, 1.2f, 70}, 110},
    {{"dress up/hat/grid/%d.png", 15, 2.95f, 0.085f, 1, 70}, 95},
    {{"dress up/glasses/grid/%d.png", 15, 2.85f, 0.09f, 0.9f, 70}, 95},
};

// The grid each category button opens, by button number - 1.
constexpr DressupScene::Grid kButtonGrids[DressupScene::kCategoryCount] = {
    DressupScene::kDressGrid, DressupScene::kHairGrid,     DressupScene::kNecklaceGrid,
    DressupScene::kShoesGrid, DressupScene::kBraceletGrid, DressupScene::kGlassesGrid,
    DressupScene::kHatGrid};

// The order in which a touch tests the shown grid's items.
constexpr DressupScene::Grid kGridTestOrder[] = {
    DressupScene::kDressGrid,    DressupScene::kShoesGrid, DressupScene::kHairGrid,
    DressupScene::kNecklaceGrid, DressupScene::kHatGrid,   DressupScene::kBraceletGrid,
    DressupScene::kGlassesGrid};

// The category-done flags.
enum Category {
    // The values index categoryDone and follow the order of the buttons, not that of Grid: shoes
    // are flag 3 but grid 1. The two enums must not be used in place of each other, and a value
    // must stay below kCategoryCount.
    kDressDone,
    kHairDone,
    kNecklaceDone,
    kShoesDone,
    kBraceletDone,
    kGlassesDone,
    kHatDone
};

using enum Voice;
// The tables are not indexed here, although most grids have more items than a table has entries;
// the table and the item number both go to voiceLineFor, which makes the choice.
constexpr VoiceTable kDressVoices = {Cool, Gorgeous, Love, Gorgeous, Awesome, Love, Cool, Gorgeous};
constexpr VoiceTable kHairVoices = {Cool, Haircut, Love, Cool, Haircut, Love, Haircut, Awesome};
constexpr VoiceTable kNecklaceVoices = {Cool, Awesome, Love, Cool, Awesome, Love, Cool, None};
constexpr VoiceTable kShoesVoices = {Cool, Awesome, Love, Cool, Awesome, Love, Cool, None};
constexpr VoiceTable kBraceletVoices = {Cool, Awesome, Love, Cool, Awesome, Love, Cool, Awesome};
constexpr VoiceTable kGlassesVoices = {Cool, Awesome, Love, Cool, Awesome, Love, Cool, Cool};
constexpr VoiceTable kHatVoices = {Cool, Awesome, Love, Cool, Awesome, Love, Cool, Cool};

// Neither step takes any time, so the picture goes from transparent to opaque without a visible
// fade. A button given this action starts to react to taps once it has run, because opaqueAndHit
// asks for an opacity of 255.
engine::Action* fadeInWithTheNextFrame() {
    return engine::Sequence::create({engine::DelayTime::create(0), engine::FadeIn::create(0)});
}

}  // namespace

bool DressupScene::init() {
    if (!Layer::init())
        return false;
    std::fill(std::begin(categoryDone), std::end(categoryDone), false);
    setKeypadEnabled(true);
    winSize = engine::Engine::current()->director().getWinSize();

    createFigure();
    createWornItems();
    createGrids();
    createButtons();

    // currentGrid must point at a view before the first tap, since showScrollView and
    // takeScreenShot use it without a null test. The dress view is still hidden at this point, so
    // no grid shows until a button is tapped.
    currentGrid = grids[kDressGrid].view;
    setMakeupItems();
    createStarParticle();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

// Builds the bride from separate pictures so that clothes can go between them: the model at z 1,
// hair at 4, hand at 5 and handPart at 9. A picked dress at 2 covers the model but stays under the
// hair and the hand, while a picked bracelet at 6 lies over the hand.
void DressupScene::createFigure() {
    const engine::Vec2 centre{winSize.width / 2, winSize.height / 2};
    background = addSprite(this, "dress up/bg.png", centre);
    finalBackground = addSprite(this, "dress up/last-bg.png", centre);
    finalBackground->setVisible(false);
    model = addSprite(this, "dress up/model/1.png", {323.15f, 484.72f}, 1);
    hand = addSprite(this, "dress up/model/hand.png", {387.76f, 574.99f}, 5);
    hair = addSprite(this, "dress up/hair/1.png", {306.83f, 798.78f}, 4);
    handPart = addSprite(this, "dress up/model/hand-part.png", {165.76f, 736.99f}, 9);
}

// The first dress, shoes, necklace and bracelet are children of the model and are placed by
// fractions of 640 by 960: the dress stands at 0.4947 * 640 = 316.6 and 0.396107 * 960 = 380.3.
// Only the dress starts visible, but the hidden sprites are needed too, since putOn takes the old
// one off without a null test.
void DressupScene::createWornItems() {
    dress = addSprite(model, "dress up/dress/2.png", {0.4947f * 640, 0.396107f * 960}, 6);
    shoes = addSprite(model, "dress up/shoes/1.png", {0.451256f * 640, 0.08953f * 960}, 1);
    shoes->setVisible(false);
    necklace = addSprite(model, "dress up/neckless/1.png", {0.467809f * 640, 0.728606f * 960}, 3);
    necklace->setVisible(false);
    bracelet = addSprite(model, "dress up/breslet/1.png", {0.635325f * 640, 0.59194f * 960}, 6);
    bracelet->setVisible(false);
    hat = addSprite(this, "dress up/hat/1.png", {317, 705}, 0);
    hat->setVisible(false);
    glasses = addSprite(this, "dress up/glasses/2.png", {138.92f, 772.22f}, 6);
    glasses->setVisible(false);
}

void DressupScene::createGrids() {
    gridPanel = engine::Sprite::create("dress up/grid.png");
    const engine::Size panel = gridPanel->getContentSize();
    gridPanel->setPosition(panel.width / 2, 500);
    gridPanel->setVisible(false);
    gridPanel->setScaleX(1.1f);
    gridPanel->setFlippedX(true);
    addChild(gridPanel, kPanelZ);
    for (int grid = 0; grid < kGridCount; ++grid) {
        const DressupGrid& layout = kGrids[grid];
        // The view is 125 wider than the panel picture. The content is as wide as 0.2 of the
        // window, and its height comes from the table row, so a longer list of items needs a
        // larger contentFactor there.
        grids[grid] =
            makeItemGrid(layout.table, kGridShape, winSize,
                         {panel.width + 125, panel.height - layout.viewShorterBy},
                         {0.2f * winSize.width, layout.table.contentFactor * winSize.height});
        // This position is in the panel's own space, so the grid moves with the panel and takes on
        // its horizontal scale of 1.1.
        grids[grid].view->setPosition(-panel.width / 2, 0.07f * panel.height);
        gridPanel->addChild(grids[grid].view, kGridZ);
    }
}

void DressupScene::createButtons() {
    for (int number = 1; number <= kCategoryCount; ++number) {
        // Button 1 stands at y 810 and each next one 100 lower, which puts button 7 at 210.
        engine::Sprite* const button =
            addSprite(this, engine::formatString("dress up/button/%d.png", number).c_str(),
                      {587.04f, 810.0f - 100.0f * static_cast<float>(number - 1)}, kButtonZ);
        // The tag is the only link from a button to its grid: onTouchesBegan hands it to
        // showScrollView, which looks up kButtonGrids[tag - 1].
        button->setTag(number);
        button->setScale(0.8f);
        categoryButtons.push_back(button);
    }
    nextArrow = engine::Sprite::create("common/next.png");
    const engine::Size arrow = nextArrow->getContentSize();
    nextArrow->setPosition(640 - arrow.width / 2, arrow.height / 2 + 20);
    nextArrow->setVisible(false);
    addChild(nextArrow, 0);

    // The three buttons of the final view are in the scene from the start, but with opacity 0,
    // which both hides them and keeps opaqueAndHit from accepting a tap. takeScreenShot brings
    // them in.
    replayButton = engine::Sprite::create("dress up/replaybtn.png");
    replayButton->setPosition(replayButton->getContentSize().width / 2 - 15, 645);
    replayButton->setScale(0.9f);
    replayButton->setOpacity(0);
    addChild(replayButton, kButtonZ);
    moreGamesButton = engine::Sprite::create("mainscene/moregames.png");
    moreGamesButton->setPosition(moreGamesButton->getContentSize().width / 2 - 10, 550);
    moreGamesButton->setOpacity(0);
    moreGamesButton->setScale(0.8f);
    addChild(moreGamesButton, kButtonZ);
    rateButton = engine::Sprite::create("dress up/2.png");
    rateButton->setPosition(rateButton->getContentSize().width / 2 - 15, 450);
    rateButton->setOpacity(0);
    addChild(rateButton, kButtonZ);
}

// A picture of the makeup screen, placed on the model in her own space.
void DressupScene::showOnModel(engine::Sprite*& picture, const char* pattern, int number,
                               engine::Vec2 position, int z, float scale) {
    // Number 0 means that nothing of this kind was chosen. `picture` then keeps its value, null on
    // a new screen, so code that uses it afterwards has to test it first.
    if (number == 0)
        return;
    picture = addSprite(model, engine::formatString(pattern, number).c_str(), position, z);
    picture->setScale(scale);
}

// The colour pictures show whole: the chosen colour, not the strokes.
void DressupScene::setMakeupItems() {
    // The selections are static members of MakeupScene, so they outlive that screen. The pictures
    // are the ones used there at full size on the close-up face; here they shrink to about 0.3 to
    // fit the head of the full figure, with the lips at 0.479167 * 640 = 306.7 and 0.809206 * 960
    // = 776.8 on the model.
    showOnModel(makeupLips, "makeupscene/lips/%d.png", MakeupScene::lipsSelected,
                {0.479167f * 640, 0.809206f * 960}, 0, 0.33f);
    showOnModel(makeupLens, "makeupscene/lens/%d.png", MakeupScene::lensSelected, {306.5f, 809.14f},
                0, 0.29f);
    // The lens alone needs two factors, 0.31 across and 0.29 up, and showOnModel sets just one for
    // both. The test covers a visit without a chosen lens.
    if (makeupLens)
        makeupLens->setScaleX(0.31f);
    showOnModel(makeupEyeShade, "makeupscene/eye shade/%d.png", MakeupScene::eyeShadeSelected,
                {0.477604f * 640, 0.850873f * 960}, 0, 0.3f);
    showOnModel(makeupCheekShade, "makeupscene/cheekshade/%d.png", MakeupScene::cheekShadeSelected,
                {0.478125f * 640, 0.819792f * 960}, 0, 0.3f);
    showOnModel(makeupLashes, "makeupscene/lashes/lashes/%d.png", MakeupScene::eyeLashesSelected,
                {0.476562f * 640, 0.847916f * 960}, 5, 0.3f);
    // Hair chosen on the makeup screen replaces the default hair, and without this line both would
    // be drawn. The default sprite is hidden and not removed, because putOn later expects to find
    // it.
    if (MakeupScene::hairSelected != 0)
        hair->setVisible(false);
    showOnModel(makeupHair, "makeupscene/hair/%d.png", MakeupScene::hairSelected, {302.6f, 793.24f},
                7, 0.3f);
    showOnModel(makeupEarring, "makeupscene/ear ring/%d.png", MakeupScene::earringSelected,
                {0.477812f * 640, 0.8f * 960}, 8, 0.31f);
}

void DressupScene::createStarParticle() {
    sparkle = engine::ParticleSystem::create("common/cloth_stars.plist");
    sparkle->setPosition(320, 480);
    addChild(sparkle, 10);
    // Stopped at once, so that no stars fly when the screen opens. The one system is then
    // restarted with resetSystem for each picked item and for the photo.
    sparkle->stopSystem();
}

// `button` is a button number from 1 to 7 and is not checked. The old grid is hidden before the
// new one is shown, so a tap on the button of the grid already open leaves that grid visible.
void DressupScene::showScrollView(int button) {
    gridPanel->setVisible(true);
    currentGrid->setVisible(false);
    currentGrid = grids[kButtonGrids[button - 1]].view;
    currentGrid->setVisible(true);
}

// Sets a flag where a plain counter would count repeats: three dresses and one hair style make 2,
// not 4. Flags are cleared only in init, so once the arrow has appeared further picks do not take
// it away.
void DressupScene::showNext(int category) {
    categoryDone[category] = true;
    const int done =
        static_cast<int>(std::count(std::begin(categoryDone), std::end(categoryDone), true));
    engine::logMessage("Next Count is:- %d", done);
    if (done == kCategoryCount)
        nextArrow->setVisible(true);
}

// Takes off `worn`, wherever it hangs, and puts on the picture `pattern`
// with `number` on the screen.
engine::Sprite* DressupScene::putOn(engine::Sprite* worn, const char* pattern, int number,
                                    engine::Vec2 position, int z) {
    // The first clothes may hang on the model and later ones hang on the screen; removal through
    // the sprite's own parent serves both. `worn` must not be null, and callers store the result
    // over the old pointer, because the old sprite has left the scene.
    worn->removeFromParent();
    return addSprite(this, engine::formatString(pattern, number).c_str(), position, z);
}

// The position is in screen coordinates, unlike the one in createWornItems: the first dress stands
// at about (316.6, 380.3) on the model, a picked one at (315.94, 393.39) on the screen.
void DressupScene::showCloth(int number) {
    showNext(kDressDone);
    playEffectOnce(voiceLineFor(kDressVoices, number));
    dress = putOn(dress, "dress up/dress/%d.png", number, {315.94f, 393.39f}, 2);
}

void DressupScene::showHair(int number) {
    // The makeup hair is a separate child of the model that putOn does not touch, so it has to be
    // hidden here or it would show together with the new style. It is null when none was chosen.
    if (makeupHair)
        makeupHair->setVisible(false);
    showNext(kHairDone);
    playEffectOnce(voiceLineFor(kHairVoices, number));
    hair = putOn(hair, "dress up/hair/%d.png", number, {306.83f, 798.78f}, 4);
}

void DressupScene::showNeckless(int number) {
    showNext(kNecklaceDone);
    playEffectOnce(voiceLineFor(kNecklaceVoices, number));
    necklace = putOn(necklace, "dress up/neckless/%d.png", number, {302.4f, 703.46f}, 3);
}

void DressupScene::showShoes(int number) {
    showNext(kShoesDone);
    playEffectOnce(voiceLineFor(kShoesVoices, number));
    shoes = putOn(shoes, "dress up/shoes/%d.png", number, {291.8f, 90.95f}, 1);
}

void DressupScene::showBreslet(int number) {
    showNext(kBraceletDone);
    playEffectOnce(voiceLineFor(kBraceletVoices, number));
    bracelet = putOn(bracelet, "dress up/breslet/%d.png", number, {405.99f, 569.88f}, 6);
}

void DressupScene::showGlasses(int number) {
    showNext(kGlassesDone);
    playEffectOnce(voiceLineFor(kGlassesVoices, number));
    glasses = putOn(glasses, "dress up/glasses/%d.png", number, {147.92f, 773.22f}, 6);
}

// The hat goes behind the model; its voice line comes once it is on.
void DressupScene::showHat(int number) {
    showNext(kHatDone);
    hat = putOn(hat, "dress up/hat/%d.png", number, {317, 670}, 0);
    playEffectOnce(voiceLineFor(kHatVoices, number));
}

// Visibility cannot tell whether a final button is in use, since these buttons are never hidden;
// full opacity can. At 254 a button still ignores the tap.
bool DressupScene::opaqueAndHit(engine::Sprite* button, engine::Vec2 point) {
    return button->getOpacity() == 255 && button->getBoundingBox().containsPoint(point);
}

// Only the first touch of the batch is used. The tests follow one another without a return, so
// each works on the state the earlier ones left: once takeScreenShot has hidden the category
// buttons and the current grid, the rest of the same tap finds nothing to pick in the loops below.
void DressupScene::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    const engine::Vec2 point = touches.front()->getLocation();
    engine::Engine& engine = *engine::Engine::current();
    if (nextArrow->isVisible() && nextArrow->getBoundingBox().containsPoint(point)) {
        playEffectOnce("sounds/click.mp3");
        takeScreenShot();
    }
    if (opaqueAndHit(replayButton, point)) {
        engine.director().replaceScene(SelectionScene::scene());
        playEffectOnce("sounds/btn_clicksound.mp3");
        // The key must be the very path makePhoto loaded the picture from. kPhotoName starts with
        // a slash, so it can be joined to the directory as it is.
        engine.textureCache().removeTextureForKey(engine.writableDirectory().string() + kPhotoName);
    }
    if (opaqueAndHit(moreGamesButton, point)) {
        playEffectOnce("sounds/btn_clicksound.mp3");
        openURL(Host::developerPage());
    }
    if (opaqueAndHit(rateButton, point)) {
        playEffectOnce("sounds/btn_clicksound.mp3");
        openURL(Host::storePage());
    }
    for (engine::Sprite* const button : categoryButtons) {
        if (button->isVisible() && button->getBoundingBox().containsPoint(point)) {
            playEffectOnce("sounds/btn_clicksound.mp3");
            showScrollView(button->getTag());
        }
    }
    for (const Grid grid : kGridTestOrder)
        testGrid(grid, point);
}

// Every item is tested, wherever the grid has scrolled it to.
void DressupScene::testGrid(Grid grid, engine::Vec2 point) {
    if (!grids[grid].view->isVisible())
        return;
    for (engine::Sprite* const item : grids[grid].items) {
        // A bounding box is given in the space of the item's parent, here the container that
        // scrolls. Converting the touch into that space takes the scroll offset into account; a
        // comparison in screen coordinates would hit the wrong item after scrolling.
        if (!item->getBoundingBox().containsPoint(item->getParent()->convertToNodeSpace(point)))
            continue;
        playEffectOnce("sounds/sparkle.wav");
        sparkle->resetSystem();
        pickItem(grid, item->getTag());
    }
}

// `number` is the item's tag, counted from 1, and is also the number in the name of the picture to
// wear.
void DressupScene::pickItem(Grid grid, int number) {
    switch (grid) {
        case kDressGrid:
            showCloth(number);
            break;
        case kShoesGrid:
            showShoes(number);
            break;
        case kHairGrid:
            showHair(number);
            break;
        case kNecklaceGrid:
            showNeckless(number);
            break;
        case kBraceletGrid:
            showBreslet(number);
            break;
        case kHatGrid:
            showHat(number);
            break;
        case kGlassesGrid:
            showGlasses(number);
            break;
        case kGridCount:
            break;
    }
}

// The photo: the dressed bride on a transparent background, saved in the
// writable directory and shown on the final background.
void DressupScene::takeScreenShot() {
    // Hiding serves two ends: it keeps the controls out of the photo, and it ends the dressing,
    // because the arrow, the category buttons and testGrid react only while visible. The current
    // grid needs its own call, since testGrid asks the view and not the panel around it.
    gridPanel->setVisible(false);
    currentGrid->setVisible(false);
    nextArrow->setVisible(false);
    for (engine::Sprite* const button : categoryButtons)
        button->setVisible(false);
    background->setVisible(false);

    engine::Engine& engine = *engine::Engine::current();
    engine::RenderTexture* const canvas = engine::RenderTexture::create(
        static_cast<int>(winSize.width), static_cast<int>(winSize.height));
    if (canvas)
        canvas->setPosition(winSize.width / 2, winSize.height / 2);
    const std::string path = engine.writableDirectory().string() + kPhotoName;

    if (canvas) {
        canvas->begin();
        // The whole running scene is drawn, so whatever is still visible ends up in the photo. The
        // final background, the photo sprite and the title therefore come only after this step.
        canvas->drawNode(engine.director().getRunningScene());
        canvas->end();
    }

    // The new photo replaces the old one in a single rename when it is
    // saved, so the old file is not deleted first: a failed save keeps it.
    if (std::FILE* existing = std::fopen(path.c_str(), "r")) {
        // The file is opened just to learn whether it exists, and is closed again before the save
        // writes to the same path.
        std::fclose(existing);
        engine::logMessage("File alreay exist deleting previous first");
    } else {
        engine::logMessage("File doest not exist at path......creating it...");
    }
    const bool saved = canvas && canvas->saveToFile(kPhotoName);
    if (saved) {
        photo = makePhoto(path);
    } else {
        engine::logMessage("The photo could not be saved as %s; the picture just taken is shown",
                           path.c_str());
        // If the save failed, the sprite shows the canvas texture directly. If there was no canvas
        // either, an empty sprite takes its place, so that the placing below has something to work
        // on.
        photo = canvas ? engine::Sprite::createWithTexture(canvas->getTexture())
                       : engine::Sprite::create();
    }
    photo->setPosition(450, 423);
    addChild(photo, 7);

    title = addSprite(this, "dress up/txt.png", {320, 1230}, 15);
    // The title starts at y 1230, waits 3 seconds and then drops to 130 in 2 seconds with a
    // bounce, so it rests 5 seconds after the photo.
    title->runAction(engine::Sequence::create(
        {engine::DelayTime::create(3),
         engine::EaseBounceOut::create(engine::MoveTo::create(2, {320, 130}))}));

    sparkle->resetSystem();
    finalBackground->setVisible(true);
    // The live figure gives way to its photo. The makeup pictures are not in this list because
    // they are children of the model and disappear with it.
    for (engine::Sprite* const worn :
         {model, hair, hand, dress, shoes, necklace, hat, bracelet, glasses, handPart})
        worn->setVisible(false);

    for (engine::Sprite* const button : {replayButton, moreGamesButton, rateButton})
        button->runAction(fadeInWithTheNextFrame());
    // With the resetSystem call above, these two delayed calls give three bursts of stars, at 0, 1
    // and 2 seconds. They are two separate actions, so both delays count from now.
    runAction(
        engine::Sequence::create({engine::DelayTime::create(1),
                                  engine::CallFunc::create(this, &DressupScene::showParticles)}));
    runAction(
        engine::Sequence::create({engine::DelayTime::create(2),
                                  engine::CallFunc::create(this, &DressupScene::showParticles)}));
}

// The picture just saved, read from the file: whatever the texture cache
// held under the same path (an earlier photo) is dropped first.
engine::Sprite* DressupScene::makePhoto(const std::string& path) {
    engine::Engine::current()->textureCache().removeTextureForKey(path);
    return engine::Sprite::create(path);
}

void DressupScene::showParticles() {
    sparkle->resetSystem();
}

void DressupScene::openURL(const std::string& address) {
    Host::openURL(address);
}

void DressupScene::onBackKey() {
    engine::Engine::current()->director().replaceScene(SelectionScene::scene());
}
