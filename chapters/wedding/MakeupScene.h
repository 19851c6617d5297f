#pragma once

#include <vector>

#include "app/Screen.h"
#include "chapters/wedding/ItemGrid.h"
#include "chapters/wedding/PaintLayerStack.h"
#include "engine/base/Math.h"

namespace engine {
class Layer;
class ParticleSystem;
class ScrollView;
class Sprite;
class Touch;
}  // namespace engine
class MaskLayer;

// The first task of the wedding chapter: the bride's face is made up. Seven
// category buttons on the left open, one at a time, a scrolling grid of
// items on the table: lip colours, cheek shades and eye shades are painted
// on with a brush through mask layers; earrings, lenses, lashes and hair
// are put on by a tap. Once every category has had a pick in this visit,
// the next arrow leads to the dress-up screen, which rebuilds the face from
// the class-level selections written here.
class MakeupScene : public Screen<MakeupScene> {
public:
    static constexpr std::string_view kScreenName = "MakeupScene";
    static constexpr int kCategoryCount = 7;

    // The last pick of each kind, for the dress-up screen (0: none yet).
    static inline int hairSelected = 1;
    static inline int lensSelected = 0;
    static inline int eyeLashesSelected = 0;
    static inline int earringSelected = 0;
    static inline int cheekShadeSelected = 0;
    static inline int eyeShadeSelected = 0;
    static inline int lipsSelected = 0;

    bool init() override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void onBackKey() override;

    void ShowAd();
    void createStarParticle();
    void showNext(int category);
    void showLipstick(int number, engine::Sprite* item);
    void showCheekShadeBrush(int number, engine::Sprite* item);
    void showEyeshadeBrush(int number);
    void showEarRing(int number);
    void showEyeLashes(int number);
    void showLens(int number);
    void showHair(int number);
    void setMaskingParamsForCream(int number);

    // The item grids, in the order they are made.
    enum Grid {
        kCheekShadeGrid,
        kLipsGrid,
        kEyeShadeGrid,
        kEarringGrid,
        kHairGrid,
        kLensGrid,
        kLashesGrid,
        kGridCount
    };

private:
    void createFace();
    void createCategoryButtons();
    void createTableAndWornItems();
    void createZones();
    void createGrids();
    void createArrows();
    void testGrid(Grid grid, engine::Vec2 point);
    void pickItem(Grid grid, engine::Sprite* item);
    void testCategoryButtons(engine::Vec2 point);
    void putBrushInHand(const char* pattern, int number, engine::Vec2 anchor,
                        engine::Vec2 position);
    engine::Sprite* wear(engine::Sprite* worn, const char* pattern, int number,
                         engine::Vec2 position, int z);
    void paintInZones(MaskLayer* layer, engine::Vec2 point, engine::Sprite* leftZone,
                      engine::Sprite* rightZone);
    void showAllItems(Grid grid);
    bool isShown(Grid grid) const;

    engine::Size winSize;
    engine::Layer* faceLayer = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* face = nullptr;
    engine::Sprite* hair = nullptr;
    engine::Sprite* dress = nullptr;
    engine::Sprite* eyes = nullptr;
    engine::Sprite* earring = nullptr;
    engine::Sprite* lens = nullptr;
    engine::Sprite* lashes = nullptr;
    engine::Sprite* lips = nullptr;
    engine::Sprite* leftCheekZone = nullptr;
    engine::Sprite* rightCheekZone = nullptr;
    engine::Sprite* leftEyeZone = nullptr;
    engine::Sprite* rightEyeZone = nullptr;
    engine::Sprite* toolInHand = nullptr;
    engine::Sprite* categoryPanel = nullptr;
    engine::Sprite* categoryButtons[kCategoryCount] = {};  // button n at n - 1
    engine::Sprite* table = nullptr;
    ItemGrid grids[kGridCount];
    engine::ScrollView* currentGrid = nullptr;
    MaskLayer* cheekMaskLayer = nullptr;
    MaskLayer* lipsMaskLayer = nullptr;
    MaskLayer* eyeShadeMaskLayer = nullptr;
    PaintLayerStack paintLayers;
    engine::Sprite* nextArrow = nullptr;
    engine::Sprite* backArrow = nullptr;
    engine::ParticleSystem* sparkle = nullptr;
    bool painting = false;
    bool categoryDone[kCategoryCount] = {};
};
