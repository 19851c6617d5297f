#pragma once

#include <vector>

#include "app/Screen.h"
#include "engine/base/Math.h"

namespace engine {
class ParticleSystem;
class ScrollView;
class Sprite;
class Touch;
}  // namespace engine

// Thread choice: the cut shirt of the chosen cloth and design stands in the
// middle; a strip at the bottom scrolls ten thread spools sideways. A tap on
// a spool keeps its thread for the stitching, sparkles and shows the next
// arrow to the sewing machine. The back key returns to the roll screen.
class ThreadSelectionScene : public Screen<ThreadSelectionScene> {
public:
    static constexpr std::string_view kScreenName = "ThreadSelectionScene";
    static constexpr int kSpoolCount = 10;

    // The thread number of the spool picked last, 1 to 10; kept across visits.
    static int threadSelected;

    bool init() override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onBackKey() override;
    void showRoll(int thread);
    void showParticle();
    void showParticle1();

private:
    void createSpools();

    engine::Size winSize;
    engine::Sprite* background = nullptr;
    engine::Sprite* spoolStrip = nullptr;
    engine::ScrollView* scrollView = nullptr;
    engine::Sprite* spoolList[kSpoolCount] = {};
    engine::Sprite* nextArrow = nullptr;
    engine::Sprite* shirt = nullptr;
    engine::ParticleSystem* firstSparkleBurst = nullptr;
    engine::ParticleSystem* secondSparkleBurst = nullptr;
};
