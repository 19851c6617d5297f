#pragma once

#include <vector>

#include "app/LoopedEffects.h"
#include "app/Screen.h"
#include "chapters/job/StitchPaths.h"
#include "engine/base/Math.h"

namespace engine {
class ParticleSystem;
class Sprite;
class Touch;
}  // namespace engine

// Machine stitching, the job chapter's last screen: the cut shirt lies on a
// sewing machine at the right edge. Each of four taps on the wheel button
// spins the wheel, runs the stitching sound and moves the shirt under the
// needle along a path while one seam in the picked thread fades in on it.
// After the fourth seam the wedding chapter opens, a sparkle plays and the
// next arrow leads back to the chapter selection. A back arrow returns to
// thread choice; the back key goes to the selection.
class StitchingScene : public Screen<StitchingScene> {
public:
    static constexpr std::string_view kScreenName = "StitchingScene";
    // The chapter the finished stitching opens.
    static constexpr int kChapterOpened = 5;

    bool init() override;
    void onExit() override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onBackKey() override;
    void setMachBtnFlag();
    void showParticle();
    void showParticle1();

private:
    void createMachine();
    void createShirtAndSeams();
    engine::Sprite* addAtRightEdge(const char* picture, float xPastHalfWidth, float y, int z);
    void startSeam();

    engine::Size winSize;
    engine::Sprite* background = nullptr;
    engine::Sprite* machineBody = nullptr;
    engine::Sprite* machineArm = nullptr;
    engine::Sprite* wheelButton = nullptr;
    engine::Sprite* shirt = nullptr;
    engine::Sprite* seams[kSeamCount] = {};
    engine::Sprite* nextArrow = nullptr;
    engine::Sprite* handHint = nullptr;
    engine::Sprite* backArrow = nullptr;
    engine::ParticleSystem* firstSparkleBurst = nullptr;
    engine::ParticleSystem* secondSparkleBurst = nullptr;
    bool machineReady = false;
    int seamCount = 0;
    unsigned stitchingSoundId = 0;
    // The stitching loop, stopped however the screen is left.
    LoopedEffects loops;
};
