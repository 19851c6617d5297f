#pragma once

#include <vector>

#include "app/LoopedEffects.h"
#include "app/Screen.h"
#include "engine/base/Math.h"

namespace engine {
class Animate;
class Sprite;
class Touch;
}  // namespace engine

// The kitchen, the birth chapter's hub. The baby sits at the table with a
// raw egg (or, once boiled, an egg in its bowl), a bottle (empty, or full
// once made), a milkshake glass, a banana and a tissue box. The raw egg, the
// empty bottle and the glass open their preparation screens, which come back
// here; prepared food is dragged to her mouth and fed, and the tissue wipes
// the crumbs and drops off her face while she cries. When the three
// preparations are done and the banana and a tissue have been picked up, a
// next arrow leads to the chapter selection and the school chapter opens.
class KitchenScene : public Screen<KitchenScene> {
public:
    static constexpr std::string_view kScreenName = "KitchenScene";

    // What crosses screens: the preparations done and the feeding's two pick-ups.
    static bool eggFlag;
    static bool eggFlag1;
    static bool milkFlag;
    static bool milksakeFlag;
    static int nextCount;
    static bool TissFlag;
    static bool banFlag;

    bool init() override;
    void onExit() override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void onBackKey() override;

    void ShowAd();
    void checkNext(float dt);
    void eggFlagTrue();
    void touchFalgTrue();
    void enableTissueTouch();
    void stopExpression();
    void eatingBananaSound();
    void playSmile();
    void playDrinkingSound();
    engine::Animate* Animation(const char* pattern, int frameCount, float delayPerFrame);
    engine::Animate* Animation1(const char* pattern, int frameCount, float delayPerFrame);

private:
    void createGirl();
    void createBananaAndTissues();
    void createMouthMarkers();
    void createBottle();
    void createMilkshake();
    void createEgg();
    void createFaceCrumbsAndFeedingBottle();
    void createHitBoxesAndNextArrow();

    void openEggBoil(engine::Vec2 point);
    void openMilkMaking(engine::Vec2 point);
    void openMilkShakeMaking(engine::Vec2 point);
    void pickUpEgg(engine::Vec2 point);
    void pickUpBottle(engine::Vec2 point);
    void pickUpTissue(engine::Vec2 point);
    void pickUpMilkshake(engine::Vec2 point);
    void pickUpBanana(engine::Vec2 point);
    void tapNextArrow(engine::Vec2 point);

    void moveClosedTissue(engine::Vec2 point);
    void wipeWithOpenTissue(engine::Vec2 point);
    void moveEgg(engine::Vec2 point);
    void moveBottle(engine::Vec2 point);
    void moveBanana(engine::Vec2 point);
    void moveMilkshake(engine::Vec2 point);

    void putClosedTissueBack();
    void putEggBack();
    void putOpenTissueAway();
    void putBottleBack();
    void putMilkshakeBack();
    void putBananaBack();

    void startEggFeeding();
    void startBananaFeeding();
    void startMilkFeeding();
    void startMilkshakeFeeding();

    void wipe(engine::Sprite* target);
    void cryAtCrumb();
    void playTapSound();

    bool busy = false;
    bool crying = false;
    unsigned cryId = 0;
    bool emptyBottleLock = false;
    // The cry loop, stopped however the kitchen is left.
    LoopedEffects loops;

    engine::Sprite* background = nullptr;
    engine::Sprite* chair = nullptr;
    engine::Sprite* girlBody = nullptr;
    engine::Sprite* table = nullptr;
    engine::Sprite* normalFace = nullptr;
    engine::Sprite* smileFace = nullptr;
    engine::Sprite* cryFace = nullptr;
    engine::Sprite* feedingFace = nullptr;
    engine::Sprite* secondFeedingFace = nullptr;
    engine::Sprite* closedEyes = nullptr;
    engine::Sprite* wholeBanana = nullptr;
    engine::Sprite* peeledBanana = nullptr;
    engine::Sprite* tissueBox = nullptr;
    engine::Sprite* closedTissue = nullptr;
    engine::Sprite* openTissue = nullptr;
    engine::Sprite* bananaMouthMarker = nullptr;
    engine::Sprite* eggMouthMarker = nullptr;
    engine::Sprite* milkMouthPoint = nullptr;
    // Made only once the milk is made.
    engine::Sprite* fullBottle = nullptr;
    engine::Sprite* teatMarker = nullptr;
    engine::Sprite* milkDrops = nullptr;
    // Made only while the milk is not yet made.
    engine::Sprite* emptyBottle = nullptr;
    engine::Sprite* emptyBottleCap = nullptr;
    engine::Sprite* milkshakeGlass = nullptr;
    engine::Sprite* milkshakeDrops = nullptr;
    engine::Sprite* strawMarker = nullptr;
    engine::Sprite* milkshakeMouthPoint = nullptr;
    // Made only once the egg is boiled.
    engine::Sprite* eggBowlBack = nullptr;
    engine::Sprite* boiledEgg = nullptr;
    engine::Sprite* eggPieceInBowl = nullptr;
    engine::Sprite* eggBowlFront = nullptr;
    // Made only while the egg is not yet boiled.
    engine::Sprite* rawEgg = nullptr;
    engine::Sprite* firstEggCrumb = nullptr;
    engine::Sprite* secondEggCrumb = nullptr;
    engine::Sprite* feedingBottle = nullptr;
    engine::Sprite* feedingBottleMilk = nullptr;
    engine::Sprite* feedingBottleFront = nullptr;
    engine::Sprite* feedingBottleCap = nullptr;
    engine::Sprite* tissueOpeningStrip = nullptr;
    engine::Sprite* bottleGrabBox = nullptr;
    engine::Sprite* nextArrow = nullptr;
};
