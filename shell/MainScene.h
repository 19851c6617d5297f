#pragma once

#include <string>
#include <vector>

#include "app/Screen.h"
#include "engine/base/Math.h"

namespace engine {
class MenuItemImage;
class ParticleSystem;
class Ref;
class Sprite;
class Touch;
}  // namespace engine

// The title screen: the game's title over a background of gently moving
// toys, the play button to the chapter selection, the more-games and rate
// buttons and the privacy button that open pages through the host, and the
// quit dialog that the back key opens. A sparkle follows a moving finger.
class MainScene : public Screen<MainScene> {
public:
    static constexpr std::string_view kScreenName = "MainScene";

    bool init() override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void onBackKey() override;

    void showParticle();
    void CreatePrivacyPolicyButton();
    void OnPrivacyPolicyButtonClicked(engine::Ref* sender);
    void openURL(const std::string& address);

private:
    void createBackground();
    void createButtons();
    void createToys();
    void createQuitDialog();
    void testMenuButtons(engine::Vec2 point);
    void testQuitDialog(engine::Vec2 point);

    engine::Size winSize;
    engine::Sprite* background = nullptr;
    engine::Sprite* title = nullptr;
    engine::Sprite* playButton = nullptr;
    engine::Sprite* moreGamesButton = nullptr;
    engine::Sprite* rateButton = nullptr;
    engine::Sprite* books = nullptr;
    engine::Sprite* colors = nullptr;
    engine::Sprite* crayon = nullptr;
    engine::Sprite* pacifier = nullptr;
    engine::Sprite* flower = nullptr;
    engine::Sprite* quitDialog = nullptr;
    engine::Sprite* quitNo = nullptr;
    engine::Sprite* quitYes = nullptr;
    engine::ParticleSystem* starParticle = nullptr;
    engine::MenuItemImage* privacyPolicyItem = nullptr;
    bool menuActive = false;
};
