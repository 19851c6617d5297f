#pragma once

#include <array>
#include <vector>

#include "app/LoopedEffects.h"
#include "app/Screen.h"
#include "engine/base/Math.h"

namespace engine {
class Animate;
class ParticleSystem;
class Sprite;
class Touch;
}  // namespace engine

// The ironing screen, the job chapter's main task: spray the crumpled cloth
// in three places, iron the three wet spots dry, pick one of two shirt
// designs, trace the pattern with chalk in four strokes and cut the four
// corners off with scissors. A next arrow then leads on to the thread
// choice; a back arrow returns to the roll screen at any time.
class IronScene : public Screen<IronScene> {
public:
    static constexpr std::string_view kScreenName = "IronScene";
    static constexpr int kWetSpotCount = 3;
    static constexpr int kPieceCount = 4;

    // The shirt design picked, 1 or 2; kept across visits.
    static int designNum;

    // The frame animation of the atlas frames named by `format` (one integer
    // placeholder) with 1 to `frameCount`, `delay` seconds each.
    static engine::Animate* Animation(const char* format, int frameCount, float delay);

    bool init() override;
    void onExit() override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    // The back key is enabled here and does nothing.
    void onBackKey() override;

    void setShowerFlag();
    void setChalkFlag();
    void setScissorFlag();
    void showParticle();
    void showParticle1();

private:
    void createBackgroundAndToolBar();
    void createCloth();
    void createTools();
    void createArrowsAndHint();
    void createDesignPopup();

    // The rows of touch began, each tested on every touch.
    void testArrows(engine::Vec2 point);
    void takeShower();
    void pickDesign(int design);
    void spray();
    void takeIron();
    void openDesignPopup();
    void strokeChalk();
    void takeOutScissors();
    void cut();

    void ironAt(engine::Vec2 point);
    void finishIroning();
    void layOutShirtPattern(int design);
    void showHandHintAt(engine::Vec2 position);
    void resetSparkles();

    engine::Size winSize;
    engine::Sprite* background = nullptr;
    engine::Sprite* toolBar = nullptr;
    engine::Sprite* showerIcon = nullptr;
    engine::Sprite* ironIcon = nullptr;
    engine::Sprite* checkBoxIcon = nullptr;
    engine::Sprite* scissorIcon = nullptr;
    engine::Sprite* afterIronCloth = nullptr;
    engine::Sprite* beforeIronCloth = nullptr;
    std::array<engine::Sprite*, kWetSpotCount> wetSpots = {};
    engine::Sprite* showerHead = nullptr;
    engine::Sprite* sprayingShowerHead = nullptr;
    engine::Sprite* iron = nullptr;
    engine::Sprite* chalk = nullptr;
    engine::Sprite* scissors = nullptr;
    engine::Sprite* nextArrow = nullptr;
    engine::Sprite* backArrow = nullptr;
    engine::Sprite* handHint = nullptr;
    engine::Sprite* designPopupBackground = nullptr;
    engine::Sprite* design1Card = nullptr;
    engine::Sprite* design2Card = nullptr;
    engine::ParticleSystem* firstSparkle = nullptr;
    engine::ParticleSystem* secondSparkle = nullptr;

    // Made when a design card is tapped.
    engine::Sprite* colourShirt = nullptr;
    engine::Sprite* outlineShirt = nullptr;
    std::array<engine::Sprite*, kPieceCount> pieces = {};
    std::array<engine::Sprite*, kPieceCount> chalkLines = {};

    bool showerReady = false;
    bool ironReady = false;
    bool checkBoxReady = false;
    bool chalkReady = false;
    bool scissorIconReady = false;
    bool scissorsReady = false;
    bool designChosen = false;
    bool steamPlaying = false;
    int sprayCount = 0;
    int chalkStrokeCount = 0;
    int cutCount = 0;

    // The looped steam, chalk and cutting sounds, stopped by id when their
    // step ends and in any case when the screen is left.
    LoopedEffects loops;
    unsigned steamSoundId = 0;
    unsigned chalkSoundId = 0;
    unsigned cuttingSoundId = 0;
};
