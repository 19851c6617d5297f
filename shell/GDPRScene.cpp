/*
 * Stands in front of the scene it wraps, holding a reference on that scene in a global until the
 * hand-over. The tag and the scene must be stored before the screen is made, because init may
 * build the popup, which reads the tag. Stored consent leads by a short delay, and the agree
 * button by a tap, to the same isAgreeButtonClicked.
 */
#include "shell/GDPRScene.h"

#include <utility>

#include "app/Host.h"
#include "app/Progress.h"
#include "engine/Engine.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

int currentAccountTag = 0;
engine::Scene* sceneName = nullptr;

engine::Scene* GDPRScene::scene(int accountTag, engine::Scene* next) {
    currentAccountTag = accountTag;
    // The new scene is retained before the old one is released, so passing the scene already held
    // does not destroy it.
    if (next)
        next->retain();
    releaseNextScene();
    sceneName = next;
    engine::Scene* const scene = engine::Scene::create();
    if (GDPRScene* const screen = create())
        scene->addChild(screen, 0);
    return scene;
}

void GDPRScene::releaseNextScene() {
    // The global is emptied before the release, so a second call finds nothing to drop.
    if (sceneName)
        std::exchange(sceneName, nullptr)->release();
}

bool GDPRScene::init() {
    if (!Layer::init())
        return false;
    winSize = engine::Engine::current()->director().getWinSize();
    if (Progress::hasUserConsent()) {
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(kPassThroughDelay),
             engine::CallFunc::create(this, &GDPRScene::isAgreeButtonClicked)}));
    } else {
        getUserConsent();
    }
    setTouchEnabled(true);
    return true;
}

void GDPRScene::getUserConsent() {
    backdrop = engine::Sprite::create();
    backdrop->setTextureRect({0, 0, winSize.width, winSize.height});
    backdrop->setPosition(winSize.width / 2, winSize.height / 2);
    backdrop->setColor(engine::Color3B::black());
    addChild(backdrop, 0);

    const engine::Size backdropSize = backdrop->getContentSize();
    popup = engine::Sprite::create("GDPRView/gdpr_popup.png");
    // Starts one window height above the centre: in a window 960 high, at 480 + 960 = 1440, from
    // where it slides down to 480.
    popup->setPosition(backdropSize.width / 2, backdropSize.height / 2 + winSize.height);
    backdrop->addChild(popup, 0);

    const engine::Size popupSize = popup->getContentSize();
    engine::MenuItemImage* const privacyButton =
        engine::MenuItemImage::create("GDPRView/privacy_policy.png", "GDPRView/privacy_policy.png",
                                      this, &GDPRScene::onPrivacyPolicyButtonClicked);
    privacyButton->setPosition(0.3f * popupSize.width, 0.15f * popupSize.height);
    privacyButton->setTag(currentAccountTag);

    engine::MenuItemImage* const agreeButton = engine::MenuItemImage::create(
        "GDPRView/i_agree.png", "GDPRView/i_agree.png", this, &GDPRScene::onAgreeButtonClicked);
    agreeButton->setPosition(0.7f * popupSize.width, 0.15f * popupSize.height);

    engine::Menu* const menu = engine::Menu::create({privacyButton, agreeButton});
    // With the menu at the popup's origin, the buttons' fractions of the popup size are places on
    // the popup itself.
    menu->setPosition(0, 0);
    popup->addChild(menu);

    popup->runAction(engine::EaseBackInOut::create(engine::MoveTo::create(
        kPopupSlideDuration, {backdropSize.width / 2, backdropSize.height / 2})));
}

void GDPRScene::showAdmobBannerAd() {
    Host::setAdmobBannerVisibility("true");
}

void GDPRScene::isAgreeButtonClicked() {
    showAdmobBannerAd();
    // After a hand-over sceneName is null, so a repeated tap does not replace the scene again.
    if (!sceneName)
        return;
    engine::Engine::current()->director().replaceScene(sceneName);
    // The director holds the wrapped scene from here on.
    releaseNextScene();
}

void GDPRScene::onAgreeButtonClicked(engine::Ref* /*sender*/) {
    // Stored first, so that the next init finds the consent and passes straight through.
    Progress::storeUserConsent();
    isAgreeButtonClicked();
}

void GDPRScene::onPrivacyPolicyButtonClicked(engine::Ref* sender) {
    // Tags 1 to 5 each name a page; any other tag opens nothing.
    const std::string page = Host::privacyPolicyPageOf(sender);
    if (!page.empty())
        openURL(page);
}

void GDPRScene::openURL(const std::string& address) {
    Host::openURL(address);
}
