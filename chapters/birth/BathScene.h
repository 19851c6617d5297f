#pragma once

#include <vector>

#include "app/LoopedEffects.h"
#include "app/Screen.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Animate;
class Node;
class ParticleSystem;
class Touch;
}  // namespace engine

// Bath time, the first task of the birth chapter. A bobbing arrow guides the
// child: shampoo on the baby's head, scrub it into foam with the sponge (she
// cries), rinse it with the hand shower (she is afraid), soap her body (her
// eyes close), rinse again, then dry her with the towel (she giggles). The
// bath water makes her giggle whenever it is tapped. A next arrow then leads
// to the kitchen; the back key returns to the chapter's card.
class BathScene : public Screen<BathScene> {
public:
    static constexpr std::string_view kScreenName = "BathScene";

    // Foam is made one sprite a move; these many end each scrubbing phase.
    static constexpr size_t kShampooFoamsToRinse = 100;
    static constexpr size_t kSoapFoamsToRinse = 200;
    // Scrubbing on after that makes foam up to these many sprites, no more,
    // so that the rinse has a bounded number of foams to test.
    static constexpr size_t kMostShampooFoams = 300;
    static constexpr size_t kMostSoapFoams = 600;

    bool init() override;
    void onExit() override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void onBackKey() override;

    void showParticle();
    void enableSponge();
    void removeShampoo(engine::Node* foam);
    void removeSoap(engine::Node* foam);
    void showParticle1();
    engine::Animate* Animation(const char* pattern, int frameCount, float delayPerFrame);

private:
    void createGirl();
    void createBathThings();
    void createShowerAndTowel();
    void createToysAndArrow();

    void tapShampoo(engine::Vec2 point);
    void pickUpSponge(engine::Vec2 point);
    void pickUpShowerForShampoo(engine::Vec2 point);
    void pickUpShowerForSoap(engine::Vec2 point);
    void pickUpSoap(engine::Vec2 point);
    void unfoldTowel(engine::Vec2 point);
    void pickUpOpenTowel(engine::Vec2 point);
    void tapGiggleArea(engine::Vec2 point);
    void tapNextArrow(engine::Vec2 point);

    void scrubHead(engine::Vec2 point);
    void rubBody(engine::Vec2 point);
    void rinseShampoo(engine::Vec2 point);
    void rinseSoap(engine::Vec2 point);
    void dryBody(engine::Vec2 point);

    void putSpongeBack();
    void putShowerBack();
    void putSoapBack();
    void putOpenTowelDown();
    void endGiggle();

    void takeShower();
    void closeEyes();
    void startSpray();
    void sendShowerHome();
    void rinseFoams(const std::vector<engine::RefPtr<engine::Sprite>>& foams,
                    void (BathScene::*removeFoam)(engine::Node*));
    void playTapSound();
    void playSwoosh();
    void hideArrow();

    bool shampooUsed = false;
    bool spongeEnabled = false;
    bool showerForShampoo = false;
    bool soapEnabled = false;
    bool showerForSoap = false;
    bool eyesClosed = false;
    bool towelEnabled = false;
    bool openTowelEnabled = false;
    bool spongeCrying = false;
    bool soapCrying = false;
    bool towelGiggling = false;
    int spongeCallCount = 0;

    // Foams not yet rinsed, retained here until their fade has ended.
    std::vector<engine::RefPtr<engine::Sprite>> shampooFoamList;
    std::vector<engine::RefPtr<engine::Sprite>> soapFoamList;

    // The cry and the shower loop (and the toy chime) live in `loops`, so
    // whatever way the screen is left stops them.
    LoopedEffects loops;
    unsigned cryId = 0;
    unsigned showerId = 0;
    unsigned towelGiggleId = 0;
    unsigned tapGiggleId = 0;

    engine::Size winSize;
    engine::Sprite* background = nullptr;
    engine::Sprite* girl = nullptr;
    engine::Sprite* normalFace = nullptr;
    engine::Sprite* afraidFace = nullptr;
    engine::Sprite* smileFace = nullptr;
    engine::Sprite* cryFace = nullptr;
    engine::Sprite* closedEyes = nullptr;
    engine::Sprite* shampooBottle = nullptr;
    engine::Sprite* soap = nullptr;
    engine::Sprite* sponge = nullptr;
    engine::Sprite* pouringShampooBottle = nullptr;
    engine::Sprite* shampooDrop = nullptr;
    engine::Sprite* bathWater = nullptr;
    engine::Sprite* headArea = nullptr;
    engine::Sprite* bodyArea = nullptr;
    engine::Sprite* shower = nullptr;
    engine::Sprite* waterArea = nullptr;
    engine::ParticleSystem* showerSpray = nullptr;
    engine::Sprite* waterDrops = nullptr;
    engine::Sprite* towel = nullptr;
    engine::Sprite* towelStand = nullptr;
    engine::Sprite* openTowel = nullptr;
    engine::Sprite* nextArrow = nullptr;
    engine::Sprite* firstToy = nullptr;
    engine::Sprite* secondToy = nullptr;
    engine::Sprite* thirdToy = nullptr;
    engine::Sprite* giggleArea = nullptr;
    engine::Sprite* fourthToy = nullptr;
    engine::Sprite* arrow = nullptr;
};
