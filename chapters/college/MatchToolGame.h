#pragma once

#include <array>
#include <vector>

#include "app/Screen.h"

namespace engine {
class Label;
class Sprite;
class Touch;
}  // namespace engine

// The tool matching game, the first task of the college chapter: nine tools
// lie in a three-by-three grid and keep swapping places while one tool at a
// time is shown as the target above them. Each tap on the grid tool that
// matches the shown target scores a point. After 35 seconds a score of 25 or
// more moves on to the lab; a lower one starts the game over. The next arrow
// moves on to the lab at any time during play.
class MatchToolGame : public Screen<MatchToolGame> {
public:
    static constexpr std::string_view kScreenName = "MatchToolGame";
    static constexpr int kToolCount = 9;
    static constexpr int kPlaySeconds = 35;
    static constexpr int kWinningScore = 25;

    bool init() override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onBackKey() override;

    // The end of the banner's intro: play begins.
    void play();
    // Every 2 s: a new target is drawn.
    void toolsBlink(float dt);
    // The per-frame step: runs one frame, starting one swap of two grid tools.
    void update(float dt) override;
    // The end of a swap: the next swap starts while time is left.
    void tools();
    // Every second: the countdown, and the end of the game.
    void settime(float dt);

private:
    void createTargets();
    void createGrid();
    void createClockAndLabels();
    void createNextArrow();
    void createInstructionBanner();
    void scoreHit(int index);
    void endGame();

    engine::Sprite* background = nullptr;
    std::array<engine::Sprite*, kToolCount> targetList{};
    std::array<engine::Sprite*, kToolCount> gridList{};
    engine::Sprite* swapFirst = nullptr;
    engine::Sprite* swapSecond = nullptr;
    engine::Sprite* clock = nullptr;
    engine::Label* timeLabel = nullptr;
    engine::Label* scoreLabel = nullptr;
    engine::Sprite* nextArrow = nullptr;
    engine::Sprite* instructionBanner = nullptr;
    int secondsLeft = 0;
    int score = 0;
};
