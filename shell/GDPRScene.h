#pragma once

#include <string>

#include "app/Screen.h"
#include "engine/base/Math.h"

namespace engine {
class Ref;
class Scene;
class Sprite;
}  // namespace engine

// Tag of the privacy-policy page the consent popup opens, 1 to 5 (the launch
// passes 1). Written by GDPRScene::scene before the screen is made.
extern int currentAccountTag;
// The scene the consent screen hands over to. GDPRScene::scene keeps a
// reference on it until the hand-over.
extern engine::Scene* sceneName;

// The consent screen, first of every run. Until the privacy policy has been
// agreed to it slides in a popup with a privacy button and an agree button;
// once agreed, it passes straight through after 0.2 s. Either way it asks
// the host for the banner as it hands over to the wrapped scene.
class GDPRScene : public Screen<GDPRScene> {
public:
    static constexpr std::string_view kScreenName = "GDPRScene";
    static constexpr float kPassThroughDelay = 0.2f;
    static constexpr float kPopupSlideDuration = 0.7f;

    // Keeps `accountTag` and `next` in the globals, then makes the screen.
    static engine::Scene* scene(int accountTag, engine::Scene* next);
    // Drops the reference kept on the wrapped scene, if it is still held.
    static void releaseNextScene();

    bool init() override;

    void isAgreeButtonClicked();
    void onAgreeButtonClicked(engine::Ref* sender);
    void onPrivacyPolicyButtonClicked(engine::Ref* sender);
    void openURL(const std::string& address);
    void getUserConsent();
    void showAdmobBannerAd();

private:
    engine::Size winSize;
    engine::Sprite* backdrop = nullptr;
    engine::Sprite* popup = nullptr;
};
