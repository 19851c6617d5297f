/*
 * Simulates an emitter's particles and draws each as a textured quad. A configuration sizes the
 * pool and sets the emission rate; update() then runs step(), which spawns what is due, ages the
 * living and drops the dead. Live particles fill the first `count_` slots of `particles_`, and the
 * slots beyond hold leftovers that spawn() overwrites. A particle stores the emitter's world
 * position at its birth and an offset in the emitter's own axes, which draw() combines and maps to
 * the target.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/assets/AssetFailure.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Random.h"

namespace engine {
namespace {

// Uniform in [-1, 1).
float randomMinus1To1() {
    return rand01() * 2 - 1;
}

float varied(float base, float variance) {
    // A base of 70 with a variance of 40 gives values between 30 and 110.
    return base + variance * randomMinus1To1();
}

float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

Color4F variedColor(Color4F base, Color4F variance) {
    // One draw per channel in a fixed order, so a given seed gives the same colours again.
    const float r = clamp01(varied(base.r, variance.r));
    const float g = clamp01(varied(base.g, variance.g));
    const float b = clamp01(varied(base.b, variance.b));
    const float a = clamp01(varied(base.a, variance.a));
    return {r, g, b, a};
}

uint8_t toByte(float channel) {
    // Adding 0.5 rounds to nearest: 0.5 becomes 128, and 1 becomes 255.5, cut to 255. The clamp is
    // needed because a colour can overshoot its range in the last step of a particle's life.
    return static_cast<uint8_t>(clamp01(channel) * 255 + 0.5f);
}

// The linear part of a transform (no translation).
Vec2 applyLinear(const AffineTransform& t, Vec2 p) {
    return {t.a * p.x + t.c * p.y, t.b * p.x + t.d * p.y};
}

}  // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

// Returns an object even when there is no engine or the configuration fails to load; that system
// has an empty pool, and resetSystem() cannot activate it.
ParticleSystem* ParticleSystem::create(const std::string& plistPath) {
    auto* system = new ParticleSystem();
    system->autorelease();
    Engine* engine = Engine::current();
    std::string error;
    const std::optional<ParticleConfig> config =
        engine ? loadParticleConfig(engine->assetRoots(), plistPath, &error) : std::nullopt;
    if (!config) {
        // Reported by the loader: an empty system that never emits.
        ParticleConfig empty;
        empty.maxParticles = 0;
        system->applyConfig(empty);
        system->active_ = false;
        return system;
    }
    system->applyConfig(*config);
    system->loadTexture(*config, plistPath);
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto* system = new ParticleSystem();
    system->autorelease();
    system->applyConfig(config);
    system->loadTexture(config, {});
    return system;
}

ParticleSystem* ParticleSystem::createExplosion() {
    ParticleConfig burst;
    burst.maxParticles = 350;
    burst.duration = 0.1f;
    burst.emitterType = EmitterType::kGravity;
    burst.gravity = {0, 0};
    burst.speed = 70;
    burst.speedVariance = 40;
    burst.angle = 90;
    burst.angleVariance = 360;
    burst.particleLifespan = 1;
    // Lifespans run from 0 to 2 seconds, so the burst thins out gradually.
    burst.particleLifespanVariance = 1;
    burst.startParticleSize = 15;
    burst.startParticleSizeVariance = 10;
    burst.finishParticleSize = kStartSizeEqualToEndSize;
    burst.startColor = {1, 1, 1, 1};
    burst.finishColor = {1, 1, 1, 0};
    burst.blendFunc = BlendFunc::alphaBlend();
    ParticleSystem* system = createWithConfig(burst);
    // Every particle comes out within the burst's duration.
    system->setEmissionRate(static_cast<float>(system->getTotalParticles()) / burst.duration);
    return system;
}

void ParticleSystem::applyConfig(const ParticleConfig& config) {
    settings_ = config;
    // The picture's bytes are not kept for the system's lifetime; loadTexture() reads them from
    // the caller's configuration instead.
    settings_.embeddedPng.clear();
    settings_.embeddedPng.shrink_to_fit();
    setPosition(config.sourcePosition);
    setTotalParticles(config.maxParticles);
    const float life = config.particleLifespan;
    // Uses the clamped pool size, so setTotalParticles() comes first. Emitting one pool per
    // average life keeps the pool about full: 100 particles living 2 seconds give 50 per second. A
    // life of zero counts as one second.
    emissionRate_ = static_cast<float>(totalParticles_) / (life > 0 ? life : 1);
}

void ParticleSystem::loadTexture(const ParticleConfig& config, const std::string& configPath) {
    Engine* engine = Engine::current();
    texturePath_ = !config.texturePath.empty() ? config.texturePath : configPath;
    if (!engine)
        return;
    // The named file wins; the embedded picture stands in when it is absent.
    const bool fileExists =
        !config.texturePath.empty() && engine->assetRoots().contains(config.texturePath);
    // A named file that is absent still goes to the cache when there is no embedded picture to
    // replace it. With neither a name nor a picture, the texture is left as it was.
    if (fileExists || (config.embeddedPng.empty() && !config.texturePath.empty())) {
        setTexture(engine->textureCache().addImage(config.texturePath));
        return;
    }
    if (config.embeddedPng.empty())
        return;
    std::string error;
    std::optional<Image> image =
        decodePng(config.embeddedPng.data(), config.embeddedPng.size(), &error);
    if (!image) {
        reportAssetFailure(texturePath_, "bad embedded particle picture: " + error);
        return;
    }
    setTexture(Texture2D::createWithImage(std::move(*image), texturePath_));
}

void ParticleSystem::setTexture(Texture2D* texture) {
    texture_ = texture;
    // A null texture leaves the last path in place.
    if (texture)
        texturePath_ = texture->path();
}

void ParticleSystem::setTotalParticles(int count) {
    // Resizing discards every live particle. The quads get room for the whole pool here, so draw()
    // can refill them each frame without allocating.
    totalParticles_ = std::clamp(count, 0, kMaximumParticles);
    particles_.assign(static_cast<size_t>(totalParticles_), Particle{});
    quads_.clear();
    quads_.reserve(static_cast<size_t>(totalParticles_));
    count_ = 0;
}

void ParticleSystem::resetSystem() {
    // An empty pool stays inactive. Setting `count_` to zero drops the particles still alive, so
    // the effect restarts from nothing.
    active_ = totalParticles_ > 0;
    elapsed_ = 0;
    emitCounter_ = 0;
    count_ = 0;
}

void ParticleSystem::stopSystem() {
    // Only emission ends: particles already alive go on moving and ageing in step() until their
    // time runs out.
    active_ = false;
    elapsed_ = settings_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::emitterWorldFrame(Vec2& position, AffineTransform& linear) const {
    // Splits the node's world transform into the place of its origin and the part that turns and
    // scales. Particles keep the place from their birth while the linear part is read afresh, so
    // moving the node leaves them behind but turning or scaling it affects them all.
    linear = nodeToWorldTransform();
    position = linear.apply({0, 0});
    linear.tx = 0;
    linear.ty = 0;
}

void ParticleSystem::spawn(Particle& particle, Vec2 emitterWorld) {
    const ParticleConfig& s = settings_;
    const float life = std::max(0.0f, varied(s.particleLifespan, s.particleLifespanVariance));
    particle.timeToLive = life;
    // Turns a total change into a rate: with a life of 2 seconds, a size going from 15 to 5
    // changes by -10 * 0.5 = -5 per second. A life of zero gives rate 0 instead of a division by
    // zero, and step() drops that particle in the same step.
    const float perSecond = life > 0 ? 1 / life : 0;
    particle.origin = emitterWorld;
    const float offsetX = s.sourcePositionVariance.x * randomMinus1To1();
    const float offsetY = s.sourcePositionVariance.y * randomMinus1To1();
    particle.offset = {offsetX, offsetY};

    const Color4F start = variedColor(s.startColor, s.startColorVariance);
    const Color4F end = variedColor(s.finishColor, s.finishColorVariance);
    particle.color = start;
    particle.deltaColor = {(end.r - start.r) * perSecond, (end.g - start.g) * perSecond,
                           (end.b - start.b) * perSecond, (end.a - start.a) * perSecond};

    const float startSize =
        std::max(0.0f, varied(s.startParticleSize, s.startParticleSizeVariance));
    particle.size = startSize;
    // This marker value means the size never changes, and no random number is drawn for an end
    // size.
    if (s.finishParticleSize == kStartSizeEqualToEndSize) {
        particle.deltaSize = 0;
    } else {
        const float endSize =
            std::max(0.0f, varied(s.finishParticleSize, s.finishParticleSizeVariance));
        particle.deltaSize = (endSize - startSize) * perSecond;
    }

    const float startSpin = varied(s.rotationStart, s.rotationStartVariance);
    const float endSpin = varied(s.rotationEnd, s.rotationEndVariance);
    particle.rotation = startSpin;
    particle.deltaRotation = (endSpin - startSpin) * perSecond;

    const float direction = degreesToRadians(varied(s.angle, s.angleVariance));
    if (s.emitterType == EmitterType::kGravity) {
        const float speed = varied(s.speed, s.speedVariance);
        particle.velocity = Vec2{std::cos(direction), std::sin(direction)} * speed;
        particle.radialAccel = varied(s.radialAcceleration, s.radialAccelerationVariance);
        particle.tangentialAccel =
            varied(s.tangentialAcceleration, s.tangentialAccelerationVariance);
    } else {
        // A particle starts at the maximum radius and reaches the minimum at the end of its life,
        // so it spirals inwards when the maximum is the larger.
        const float startRadius = varied(s.maxRadius, s.maxRadiusVariance);
        const float endRadius = varied(s.minRadius, s.minRadiusVariance);
        particle.radius = startRadius;
        particle.deltaRadius = (endRadius - startRadius) * perSecond;
        particle.angle = direction;
        // Holds radians per second despite its name, as advance() adds it to an angle in radians.
        particle.degreesPerSecond =
            degreesToRadians(varied(s.rotatePerSecond, s.rotatePerSecondVariance));
        // Replaces the offset drawn from the position variance above: in this mode the place
        // follows from angle and radius alone.
        particle.offset = Vec2{std::cos(direction), std::sin(direction)} * startRadius;
    }
}

void ParticleSystem::advance(Particle& particle, float dt) const {
    if (settings_.emitterType == EmitterType::kGravity) {
        Vec2 radial;
        const float distance = particle.offset.length();
        // At the emitter's exact centre there is no outward direction; `radial` stays zero and
        // only gravity acts.
        if (distance > 0)
            radial = particle.offset / distance;
        // The outward direction turned a quarter counter-clockwise: (1, 0) gives (0, 1).
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 acceleration = radial * particle.radialAccel +
                                  tangential * particle.tangentialAccel + settings_.gravity;
        // Velocity changes first and the move uses the new value: from rest, an acceleration of
        // -100 over 0.1 seconds gives velocity -10 and a move of -1.
        particle.velocity += acceleration * dt;
        particle.offset += particle.velocity * dt;
    } else {
        particle.angle += particle.degreesPerSecond * dt;
        particle.radius += particle.deltaRadius * dt;
        particle.offset =
            Vec2{std::cos(particle.angle), std::sin(particle.angle)} * particle.radius;
    }
    particle.color.r += particle.deltaColor.r * dt;
    particle.color.g += particle.deltaColor.g * dt;
    particle.color.b += particle.deltaColor.b * dt;
    particle.color.a += particle.deltaColor.a * dt;
    // Floored at zero because the last step can overshoot; colour is left unclamped here and
    // limited when converted to bytes.
    particle.size = std::max(0.0f, particle.size + particle.deltaSize * dt);
    particle.rotation += particle.deltaRotation * dt;
}

void ParticleSystem::emit(int count) {
    if (count <= 0)
        return;
    Vec2 emitterWorld;
    AffineTransform linear;
    // Taken once, as the node does not move between the particles of one batch.
    emitterWorldFrame(emitterWorld, linear);
    for (int i = 0; i < count && count_ < totalParticles_; ++i) {
        spawn(particles_[static_cast<size_t>(count_)], emitterWorld);
        ++count_;
    }
}

void ParticleSystem::step(float dt) {
    if (active_ && emissionRate_ > 0) {
        const float interval = 1 / emissionRate_;
        // Time does not build up while the pool is full; otherwise a backlog would burst out as
        // soon as slots came free.
        if (count_ < totalParticles_)
            emitCounter_ += dt;
        int due = 0;
        // At 50 per second the interval is 0.02: a step of 0.05 makes two particles due and
        // carries 0.01 over to the next step.
        while (count_ + due < totalParticles_ && emitCounter_ > interval) {
            ++due;
            emitCounter_ -= interval;
        }
        emit(due);
        elapsed_ += dt;
        if (settings_.duration != kDurationInfinity && settings_.duration < elapsed_)
            stopSystem();
    }
    // `i` does not advance after a death, because the particle moved into the slot has not been
    // aged yet. Particles spawned above are aged by the whole step too.
    for (int i = 0; i < count_;) {
        Particle& particle = particles_[static_cast<size_t>(i)];
        particle.timeToLive -= dt;
        if (particle.timeToLive > 0) {
            advance(particle, dt);
            ++i;
        } else {
            // The last live particle takes the dead one's place.
            particle = particles_[static_cast<size_t>(count_ - 1)];
            --count_;
        }
    }
}

void ParticleSystem::finishIfDone() {
    // Waits for both the end of emission and the last particle, so a stopped effect fades out
    // before it leaves the scene.
    if (autoRemoveOnFinish_ && !active_ && count_ == 0 && getParent())
        removeFromParent();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    step(dt);
    // Kept last: removal from the parent may drop the final reference to this object, so no member
    // may be used after it.
    finishIfDone();
}

ParticleSystem::ParticleView ParticleSystem::particleAt(int index) const {
    // An index beyond the live particles gives a default view instead of a leftover slot.
    if (index < 0 || index >= count_)
        return {};
    const Particle& particle = particles_[static_cast<size_t>(index)];
    Vec2 emitterWorld;
    AffineTransform linear;
    emitterWorldFrame(emitterWorld, linear);
    // The determinant is the area factor, so its root is an average scale: 4 by 1 gives 2. The
    // absolute value allows for mirrored nodes.
    const float scale = std::sqrt(std::fabs(linear.a * linear.d - linear.b * linear.c));
    return {particle.origin + applyLinear(linear, particle.offset), particle.size * scale,
            particle.color};
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (count_ == 0)
        return;
    // Particles are kept in world space; the target may be another (a
    // render texture's canvas), so map world to it through this node.
    Vec2 emitterWorld;
    AffineTransform linear;
    emitterWorldFrame(emitterWorld, linear);
    // The inverse takes a world point back into the node's space and `nodeToWorld` takes it on to
    // the target. When both transforms are the same they cancel out, up to rounding.
    const AffineTransform worldToTarget = nodeToWorld.after(nodeToWorldTransform().inverted());
    quads_.clear();
    for (int i = 0; i < count_; ++i) {
        const Particle& particle = particles_[static_cast<size_t>(i)];
        const Vec2 centre = particle.origin + applyLinear(linear, particle.offset);
        const float half = particle.size / 2;
        // Spin is clockwise, as node rotation.
        const float spin = degreesToRadians(particle.rotation);
        const float cosine = std::cos(spin);
        const float sine = std::sin(spin);
        // Corners run bottom left, bottom right, top left, top right, and the texture coordinates
        // below follow the same order. v is 1 at the bottom because it grows downwards while y
        // grows upwards.
        const Vec2 local[4] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
        const float us[4] = {0, 1, 0, 1};
        const float vs[4] = {1, 1, 0, 0};
        const Color4B color{toByte(particle.color.r), toByte(particle.color.g),
                            toByte(particle.color.b), toByte(particle.color.a)};
        Quad quad;
        for (int corner = 0; corner < 4; ++corner) {
            const Vec2 p = local[corner];
            // At 90 degrees the point (half, 0) turns to (0, -half). The spin comes before the
            // node's linear part, so a stretched node also stretches the turned quad.
            const Vec2 turned{p.x * cosine + p.y * sine, -p.x * sine + p.y * cosine};
            QuadVertex& vertex = quad.corners[corner];
            vertex.position = worldToTarget.apply(centre + applyLinear(linear, turned));
            vertex.u = us[corner];
            vertex.v = vs[corner];
            vertex.color = color;
        }
        quads_.push_back(quad);
    }
    renderer.drawQuads(texture_.get(), quads_, settings_.blendFunc);
}

std::string_view ParticleSystem::shownPicture() const {
    return texturePath_;
}

}  // namespace engine
