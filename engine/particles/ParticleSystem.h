#pragma once

#include <string>
#include <vector>

#include "engine/assets/ParticleConfig.h"
#include "engine/base/Ref.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

// A particle emitter: gravity or radius mode, as a property-list file sets
// it or as code tunes it.
//
// Particles are free: each one remembers where the emitter stood (in world
// space) when it was born, and moves from there in the emitter's own units,
// drawn through the emitter's current scale and rotation. An emitter moved
// every frame (a sparkle under the finger) therefore leaves a trail, and a
// scaled emitter makes a smaller burst.
//
// The system steps in its per-frame update, scheduled when it enters the
// running scene, so it only moves while running. All randomness comes from
// engine::rand01(), so a seeded run repeats exactly. Particles live in a
// pool sized by the total particle count: nothing is allocated per frame.
// All live particles are drawn in one call.
class ParticleSystem : public Node {
public:
    // Duration that never ends: emits until stopped.
    static constexpr float kDurationInfinity = -1;
    // End size (or end spin) equal to the start one.
    static constexpr float kStartSizeEqualToEndSize = -1;

    // A missing or malformed file is reported as a missing asset and gives
    // a system that emits nothing.
    static ParticleSystem* create(const std::string& plistPath);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    // The explosion preset: one burst (0.1 s, every particle at once),
    // spread all round, no gravity.
    static ParticleSystem* createExplosion();
    std::string_view typeName() const override { return "ParticleSystem"; }

    // --- Life -------------------------------------------------------------------
    // Clears the particles and emits again from the start.
    void resetSystem();
    // No new particles; the live ones finish their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return count_; }
    bool isFull() const { return count_ >= totalParticles_; }
    // When on, the system leaves its parent once stopped and empty.
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    // --- Emission ---------------------------------------------------------------
    void setDuration(float seconds) { settings_.duration = seconds; }
    float getDuration() const { return settings_.duration; }
    // Resizes the pool and clears the particles.
    void setTotalParticles(int count);
    int getTotalParticles() const { return totalParticles_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    float getEmissionRate() const { return emissionRate_; }
    void setEmitterMode(EmitterType mode) { settings_.emitterType = mode; }
    EmitterType getEmitterMode() const { return settings_.emitterType; }
    void setPosVar(Vec2 variance) { settings_.sourcePositionVariance = variance; }
    Vec2 getPosVar() const { return settings_.sourcePositionVariance; }
    void setAngle(float degrees) { settings_.angle = degrees; }
    float getAngle() const { return settings_.angle; }
    void setAngleVar(float degrees) { settings_.angleVariance = degrees; }
    float getAngleVar() const { return settings_.angleVariance; }
    void setLife(float seconds) { settings_.particleLifespan = seconds; }
    float getLife() const { return settings_.particleLifespan; }
    void setLifeVar(float seconds) { settings_.particleLifespanVariance = seconds; }
    float getLifeVar() const { return settings_.particleLifespanVariance; }

    // --- Gravity mode -------------------------------------------------------------
    void setGravity(Vec2 gravity) { settings_.gravity = gravity; }
    Vec2 getGravity() const { return settings_.gravity; }
    void setSpeed(float speed) { settings_.speed = speed; }
    float getSpeed() const { return settings_.speed; }
    void setSpeedVar(float variance) { settings_.speedVariance = variance; }
    float getSpeedVar() const { return settings_.speedVariance; }
    void setRadialAccel(float accel) { settings_.radialAcceleration = accel; }
    float getRadialAccel() const { return settings_.radialAcceleration; }
    void setRadialAccelVar(float variance) { settings_.radialAccelerationVariance = variance; }
    void setTangentialAccel(float accel) { settings_.tangentialAcceleration = accel; }
    float getTangentialAccel() const { return settings_.tangentialAcceleration; }
    void setTangentialAccelVar(float variance) {
        settings_.tangentialAccelerationVariance = variance;
    }

    // --- Radius mode --------------------------------------------------------------
    void setStartRadius(float radius) { settings_.maxRadius = radius; }
    void setStartRadiusVar(float variance) { settings_.maxRadiusVariance = variance; }
    void setEndRadius(float radius) { settings_.minRadius = radius; }
    void setEndRadiusVar(float variance) { settings_.minRadiusVariance = variance; }
    void setRotatePerSecond(float degrees) { settings_.rotatePerSecond = degrees; }
    void setRotatePerSecondVar(float degrees) { settings_.rotatePerSecondVariance = degrees; }

    // --- Look -------------------------------------------------------------------
    void setStartSize(float size) { settings_.startParticleSize = size; }
    float getStartSize() const { return settings_.startParticleSize; }
    void setStartSizeVar(float variance) { settings_.startParticleSizeVariance = variance; }
    float getStartSizeVar() const { return settings_.startParticleSizeVariance; }
    void setEndSize(float size) { settings_.finishParticleSize = size; }
    float getEndSize() const { return settings_.finishParticleSize; }
    void setEndSizeVar(float variance) { settings_.finishParticleSizeVariance = variance; }
    float getEndSizeVar() const { return settings_.finishParticleSizeVariance; }
    void setStartSpin(float degrees) { settings_.rotationStart = degrees; }
    void setStartSpinVar(float degrees) { settings_.rotationStartVariance = degrees; }
    void setEndSpin(float degrees) { settings_.rotationEnd = degrees; }
    void setEndSpinVar(float degrees) { settings_.rotationEndVariance = degrees; }
    void setStartColor(Color4F color) { settings_.startColor = color; }
    Color4F getStartColor() const { return settings_.startColor; }
    void setStartColorVar(Color4F variance) { settings_.startColorVariance = variance; }
    Color4F getStartColorVar() const { return settings_.startColorVariance; }
    void setEndColor(Color4F color) { settings_.finishColor = color; }
    Color4F getEndColor() const { return settings_.finishColor; }
    void setEndColorVar(Color4F variance) { settings_.finishColorVariance = variance; }
    Color4F getEndColorVar() const { return settings_.finishColorVariance; }
    void setBlendFunc(BlendFunc blend) { settings_.blendFunc = blend; }
    BlendFunc getBlendFunc() const { return settings_.blendFunc; }
    // Null draws solid squares in the particle colours.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }

    // --- Inspection (tests, benchmarks) --------------------------------------------
    // A live particle's centre in world space and its size in world units.
    struct ParticleView {
        Vec2 position;
        float size = 0;
        Color4F color;
    };
    ParticleView particleAt(int index) const;
    // One frame's physics without the scheduler.
    void step(float dt);

    // --- Node -------------------------------------------------------------------
    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string_view shownPicture() const override;

protected:
    ParticleSystem();
    ~ParticleSystem() override;

private:
    // One particle. `origin` is the emitter's world position at birth;
    // `offset` its displacement from there in the emitter's own units.
    struct Particle {
        Vec2 origin;
        Vec2 offset;
        Vec2 velocity;  // gravity mode
        float radialAccel = 0;
        float tangentialAccel = 0;
        float angle = 0;  // radius mode, radians
        float degreesPerSecond = 0;
        float radius = 0;
        float deltaRadius = 0;
        Color4F color;
        Color4F deltaColor;
        float size = 0;
        float deltaSize = 0;
        float rotation = 0;
        float deltaRotation = 0;
        float timeToLive = 0;
    };

    void applyConfig(const ParticleConfig& config);
    void loadTexture(const ParticleConfig& config, const std::string& configPath);
    void emit(int count);
    void spawn(Particle& particle, Vec2 emitterWorld);
    void advance(Particle& particle, float dt) const;
    void finishIfDone();
    void emitterWorldFrame(Vec2& position, AffineTransform& linear) const;

    ParticleConfig settings_;
    RefPtr<Texture2D> texture_;
    std::string texturePath_;
    std::vector<Particle> particles_;  // the pool; the first count_ are alive
    std::vector<Quad> quads_;          // reused each frame
    int totalParticles_ = 0;
    int count_ = 0;
    float emissionRate_ = 0;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
};

}  // namespace engine
