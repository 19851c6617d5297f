#pragma once

#include <vector>

#include "app/LoopedEffects.h"
#include "app/Screen.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

namespace engine {
class ParticleSystem;
class ProgressTimer;
class Touch;
}  // namespace engine

// The effect ids of the looping pencil and rubbing sounds, so that they can
// be stopped; 0 when the lesson is made.
inline int pencilsound = 0;
inline int erazersound = 0;

// The writing lesson, the first task of the school chapter. On a school desk
// the child opens the box and the copy book, slides the glass off the box,
// traces the fat text with the pencil, sharpens it, rubs the fat text out,
// traces the thin text, lays the ruler and draws the base line; 3 s later the
// colouring book follows. Each step is guided by a pulsing object and
// rewarded with a sparkle.
class ClassScene : public Screen<ClassScene> {
public:
    static constexpr std::string_view kScreenName = "ClassScene";

    bool init() override;
    void onExit() override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void onBackKey() override;

    void ShowAd();
    void createText();
    void showParticle1();
    void FlagErazer();
    void changeScene();

private:
    void createDesk();
    void createTools();
    void hideClosedBoxContents();
    void celebrate();

    // Touch began, one test each.
    void openBox(engine::Vec2 point);
    void openCopyBook(engine::Vec2 point);
    void slideGlass(engine::Vec2 point);
    void takePencil(engine::Vec2 point);
    void takeRubber(engine::Vec2 point);
    void takeInHand(engine::Sprite* tool, int& soundId, const char* sound);
    void stopLoop(int soundId);
    void layRuler(engine::Vec2 point);

    // Touch moved, the pencil's steps in order, then the rubber's.
    void movePencil(engine::Vec2 point);
    void traceFatText();
    void finishFatText();
    void sharpenPencil();
    void traceThinText();
    void drawBaseLine();
    void finishBaseLine();
    void rubFatText(engine::Vec2 point);

    engine::Size winSize;
    engine::Sprite* background = nullptr;
    engine::Sprite* eyes = nullptr;
    engine::Sprite* lessonIcon = nullptr;
    engine::Sprite* copyBook = nullptr;
    engine::Sprite* boxIcon = nullptr;
    engine::Sprite* box = nullptr;
    engine::Sprite* rubber = nullptr;
    engine::Sprite* ruler = nullptr;
    engine::Sprite* pencil = nullptr;
    engine::Sprite* sharpener = nullptr;
    engine::Sprite* pencilTip = nullptr;
    engine::Sprite* glass = nullptr;
    engine::Sprite* arrow = nullptr;

    engine::ProgressTimer* thinTextBar = nullptr;
    engine::ProgressTimer* fatTextBar = nullptr;
    engine::ProgressTimer* baseLineBar = nullptr;
    engine::RefPtr<engine::Sprite> thinTextSprite;
    engine::RefPtr<engine::Sprite> fatTextSprite;
    engine::RefPtr<engine::Sprite> baseLineSprite;

    engine::ParticleSystem* sparkle = nullptr;
    LoopedEffects loops;

    bool glassStep = false;
    bool pencilStep = false;
    bool sharpenStep = false;
    bool rubberStep = false;
    bool thinTextStep = false;
    bool rulerStep = false;
    bool baseLineStep = false;
};
