#pragma once

#include <string>
#include <vector>

#include "app/Screen.h"
#include "chapters/wedding/ItemGrid.h"
#include "engine/base/Math.h"

namespace engine {
class ParticleSystem;
class ScrollView;
class Sprite;
class Touch;
}  // namespace engine

// The last screen of the wedding chapter: the bride in full figure, wearing
// the makeup chosen on the makeup screen, is dressed. Seven category buttons
// on the right open, one at a time, a scrolling grid of items on a panel on
// the left; a tap on an item puts it on with a voice line. Once every
// category has had a pick, the next arrow takes a photo: the bride is drawn
// into an off-screen canvas, saved as "/screenshot.png" in the writable
// directory and shown on a final background with replay, more-games and
// rate buttons.
class DressupScene : public Screen<DressupScene> {
public:
    static constexpr std::string_view kScreenName = "DressupScene";
    static constexpr int kCategoryCount = 7;
    // The photo's name in the writable directory.
    static constexpr char kPhotoName[] = "/screenshot.png";

    bool init() override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onBackKey() override;

    void setMakeupItems();
    void createStarParticle();
    void showScrollView(int button);
    void showNext(int category);
    void showCloth(int number);
    void showHair(int number);
    void showNeckless(int number);
    void showShoes(int number);
    void showBreslet(int number);
    void showGlasses(int number);
    void showHat(int number);
    void takeScreenShot();
    void showParticles();
    void openURL(const std::string& address);

    // The item grids, in the order they are made.
    enum Grid {
        kDressGrid,
        kShoesGrid,
        kHairGrid,
        kNecklaceGrid,
        kBraceletGrid,
        kHatGrid,
        kGlassesGrid,
        kGridCount
    };

private:
    void createFigure();
    void createWornItems();
    void createGrids();
    void createButtons();
    void testGrid(Grid grid, engine::Vec2 point);
    void pickItem(Grid grid, int number);
    engine::Sprite* putOn(engine::Sprite* worn, const char* pattern, int number,
                          engine::Vec2 position, int z);
    engine::Sprite* makePhoto(const std::string& path);
    void showOnModel(engine::Sprite*& picture, const char* pattern, int number,
                     engine::Vec2 position, int z, float scale);
    static bool opaqueAndHit(engine::Sprite* button, engine::Vec2 point);

    engine::Size winSize;
    engine::Sprite* background = nullptr;
    engine::Sprite* finalBackground = nullptr;
    engine::Sprite* model = nullptr;
    engine::Sprite* hand = nullptr;
    engine::Sprite* handPart = nullptr;
    engine::Sprite* dress = nullptr;
    engine::Sprite* hair = nullptr;
    engine::Sprite* necklace = nullptr;
    engine::Sprite* shoes = nullptr;
    engine::Sprite* bracelet = nullptr;
    engine::Sprite* glasses = nullptr;
    engine::Sprite* hat = nullptr;
    engine::Sprite* makeupLips = nullptr;
    engine::Sprite* makeupLens = nullptr;
    engine::Sprite* makeupEyeShade = nullptr;
    engine::Sprite* makeupCheekShade = nullptr;
    engine::Sprite* makeupLashes = nullptr;
    engine::Sprite* makeupHair = nullptr;
    engine::Sprite* makeupEarring = nullptr;
    engine::Sprite* gridPanel = nullptr;
    ItemGrid grids[kGridCount];
    engine::ScrollView* currentGrid = nullptr;
    std::vector<engine::Sprite*> categoryButtons;
    engine::Sprite* nextArrow = nullptr;
    engine::Sprite* photo = nullptr;
    engine::Sprite* title = nullptr;
    engine::Sprite* replayButton = nullptr;
    engine::Sprite* moreGamesButton = nullptr;
    engine::Sprite* rateButton = nullptr;
    engine::ParticleSystem* sparkle = nullptr;
    bool categoryDone[kCategoryCount] = {};
};
