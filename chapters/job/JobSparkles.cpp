/*
 * Builds two particle bursts from one recipe. addBurst takes the engine's explosion, overrides
 * part of its settings with a BurstLook and leaves it stopped in the screen; the caller keeps the
 * pointer and resets the system when it wants a burst.
 */
#include "chapters/job/JobSparkles.h"

#include "engine/Engine.h"
#include "engine/assets/TextureCache.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr char kFirstBurstPicture[] = "common/star.png";
constexpr char kSecondBurstPicture[] = "common/1-1.png";

// Holds what differs between the two bursts; the settings they share are written out in addBurst.
struct BurstLook {
    const char* picture;
    float scale;
    float startSize;
    float endSize;
    int z;
};

constexpr BurstLook kFirstBurst = {kFirstBurstPicture, 0.45f, 30, 30, 3};
// These particles grow from 20 to 40, while the first burst's stay at 30. At z 5 they are drawn
// over the first burst at 3.
constexpr BurstLook kSecondBurst = {kSecondBurstPicture, 0.8f, 20, 40, 5};

engine::Vec2 windowCentre() {
    const engine::Size window = engine::Engine::current()->director().getWinSize();
    return {window.width / 2, window.height / 2};
}

engine::ParticleSystem* addBurst(engine::Node* screen, const BurstLook& look) {
    engine::ParticleSystem* const burst = engine::ParticleSystem::createExplosion();
    burst->setTexture(engine::Engine::current()->textureCache().addImage(look.picture));
    burst->setScale(look.scale);
    burst->setStartColor({1, 1, 1, 1});
    burst->setEndColor({1, 1, 1, 1});
    burst->setGravity({0, 0});
    burst->setStartSize(look.startSize);
    burst->setEndSize(look.endSize);
    // Life 0; the preset's life variance stays, so each particle lives up to it.
    burst->setLife(0);
    burst->setSpeed(200);
    // A spread as large as the speed itself gives speeds from 0 to 400, so particles fill the
    // burst instead of forming a ring.
    burst->setSpeedVar(200);
    burst->setPosition(windowCentre());
    screen->addChild(burst, look.z);
    burst->stopSystem();
    return burst;
}

}  // namespace

engine::ParticleSystem* addFirstSparkleBurst(engine::Node* screen,
                                             engine::Vec2 starSpritePosition) {
    engine::Sprite* const star = engine::Sprite::create(kFirstBurstPicture);
    star->setPosition(starSpritePosition);
    star->setVisible(false);
    screen->addChild(star, 0);
    return addBurst(screen, kFirstBurst);
}

engine::ParticleSystem* addSecondSparkleBurst(engine::Node* screen) {
    return addBurst(screen, kSecondBurst);
}
