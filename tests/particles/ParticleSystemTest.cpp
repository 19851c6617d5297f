/*
 * Runs particle systems in a scene, frame by frame at 60 frames a second, and checks how many
 * particles live, where they are and how they are drawn. The fixture writes a star picture and
 * starts a screen; tests add systems made from a config, from a plist file they write themselves,
 * or from the built-in explosion. Counts are worked out as rate times time, with a small margin
 * where births fall between frames. Random numbers come from a shared generator, so tests that
 * compare runs seed it first.
 */
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/Base64.h"
#include "engine/assets/Image.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Random.h"
#include "tests/ui/SceneTestSupport.h"

namespace {

using engine::ParticleConfig;
using engine::ParticleSystem;
using engine::Vec2;

// A plist dictionary with the given key/value entries (values as XML).
std::string plist(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Keys and values go in as they are, without XML escaping, so they must not hold a bare < or
    // &.
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : entries)
        text += "<key>" + key + "</key>" + value + "\n";
    return text + "</dict>\n</plist>\n";
}
std::string real(float value) {
    // std::to_string writes six decimals, so 30 becomes 30.000000.
    return "<real>" + std::to_string(value) + "</real>";
}
std::string text(const std::string& value) {
    return "<string>" + value + "</string>";
}

// A steady emitter: 100 particles a second (100 over a 1 s life), straight up at 60.
ParticleConfig steadyEmitter() {
    ParticleConfig config;
    config.maxParticles = 100;
    config.particleLifespan = 1;
    config.speed = 60;
    config.angle = 90;
    return config;
}

class ParticleSystemTest : public scene_test::SceneTest {
protected:
    ParticleSystemTest() {
        writePicture("particles/star.png", 8, 8);
        screen_ = runScreen();
    }

    ParticleSystem* add(ParticleSystem* system, Vec2 at = {320, 480}) {
        // The place is set before the system joins the scene, so that its first particles are born
        // there. The default is the middle of a 640 x 960 screen.
        system->setPosition(at);
        screen_->addChild(system);
        return system;
    }

    // Positions of the live particles after `frameCount` frames.
    std::vector<Vec2> positionsAfter(ParticleSystem* system, int frameCount) {
        // Steps the whole screen, so other systems still on it move on as well.
        frames(frameCount);
        std::vector<Vec2> positions;
        for (int i = 0; i < system->getParticleCount(); ++i) {
            positions.push_back(system->particleAt(i).position);
        }
        return positions;
    }

    scene_test::RecordingScreen* screen_ = nullptr;
};

TEST_F(ParticleSystemTest, CountFollowsTheEmissionRateAndTheParticlesLives) {
    ParticleConfig config = steadyEmitter();
    config.duration = 0.5f;
    ParticleSystem* system = add(ParticleSystem::createWithConfig(config));
    // No rate is given in the config: it follows from 100 particles over a life of 1 second.
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 100);
    struct Checkpoint {
        int frames;  // since the start
        int low, high;
    };
    int framesRun = 0;
    // Births stop after 0.5 s. Frame 15 is 0.25 s, so 25 particles; frame 30 gives 50; at frame 60
    // the oldest are just reaching their 1 s; at 75 those of the first 0.25 s are gone, leaving
    // 25; at 100, past 0.5 + 1 s, none is left.
    for (const Checkpoint& c :
         {Checkpoint{15, 24, 25}, Checkpoint{30, 49, 50}, Checkpoint{60, 49, 51},
          Checkpoint{75, 24, 26}, Checkpoint{100, 0, 0}}) {
        SCOPED_TRACE(c.frames);
        // Checkpoints count from the start, so just the difference is run: from 15 to 30 that is
        // 15 more frames.
        frames(c.frames - framesRun);
        framesRun = c.frames;
        EXPECT_GE(system->getParticleCount(), c.low);
        EXPECT_LE(system->getParticleCount(), c.high);
    }
    EXPECT_FALSE(system->isActive()) << "its duration is over";
}

TEST_F(ParticleSystemTest, NeverExceedsItsTotalAndWaitsUntilItRuns) {
    ParticleConfig config = steadyEmitter();
    config.maxParticles = 10;
    config.particleLifespan = 5;
    // Held by a reference of the test, because the system has no parent while the first frames
    // run.
    const engine::RefPtr<ParticleSystem> system(ParticleSystem::createWithConfig(config));
    // Three frames at this rate ask for 1000 * 3 / 60 = 50 births, well above the limit of 10, and
    // with a life of 5 s none dies in between.
    system->setEmissionRate(1000);
    frames(3);
    EXPECT_EQ(system->getParticleCount(), 0) << "not in the running scene yet";
    add(system.get());
    frames(3);
    EXPECT_EQ(system->getParticleCount(), 10);
    EXPECT_TRUE(system->isFull());
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishAndResetEmitsAgain) {
    ParticleSystem* system = add(ParticleSystem::createWithConfig(steadyEmitter()));
    frames(30);
    const int alive = system->getParticleCount();
    // About 50 are expected after half a second; the bound just makes sure there are particles to
    // outlive the stop.
    ASSERT_GT(alive, 40);
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    frames(1);
    EXPECT_LE(system->getParticleCount(), alive);
    // With the frame before, this is longer than the 1 s life, so the last one born before the
    // stop is gone too.
    frames(60);
    EXPECT_EQ(system->getParticleCount(), 0);
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    frames(30);
    EXPECT_GE(system->getParticleCount(), 49);
}

TEST_F(ParticleSystemTest, TheExplosionBurstsOnceWhenReset) {
    ParticleSystem* burst = add(ParticleSystem::createExplosion());
    // Stopped before its first frame, so the burst does not start until resetSystem.
    burst->stopSystem();  // as the screens make their sparkles
    frames(10);
    EXPECT_EQ(burst->getParticleCount(), 0);
    // A long life without variance keeps all particles alive until they are counted, and without
    // gravity they do not drift to one side.
    burst->setLife(5);
    burst->setLifeVar(0);
    burst->setGravity({0, 0});
    burst->resetSystem();
    frames(8);  // a little past its 0.1 s
    EXPECT_EQ(burst->getParticleCount(), burst->getTotalParticles());
    EXPECT_FALSE(burst->isActive());
    // Spread all round: particles on both sides of the emitter on both axes.
    int left = 0, right = 0, below = 0, above = 0;
    for (int i = 0; i < burst->getParticleCount(); ++i) {
        const Vec2 p = burst->particleAt(i).position;
        // Comparisons add 0 or 1. A particle exactly on an axis counts for neither side.
        left += p.x < 320;
        right += p.x > 320;
        below += p.y < 480;
        above += p.y > 480;
    }
    // An even spread puts about half on each side; a fifth leaves room for chance.
    EXPECT_GT(std::min({left, right, below, above}), burst->getTotalParticles() / 5);
    // Six seconds, past the fixed life of five.
    frames(60 * 6);
    EXPECT_EQ(burst->getParticleCount(), 0);
    // A system that ran out by itself must start again, not just one that was stopped.
    burst->resetSystem();
    frames(2);
    EXPECT_GT(burst->getParticleCount(), 0) << "bursts again";
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSamePositions) {
    ParticleConfig config = steadyEmitter();
    // Gives all directions, and with the variances below makes each particle depend on several
    // random numbers.
    config.angleVariance = 180;
    config.speedVariance = 30;
    config.sourcePositionVariance = {10, 10};
    config.gravity = {0, -50};
    // Seeds right before the system is made and removes it after copying the positions: a system
    // left on the screen would go on drawing from the same random sequence and disturb the next
    // run.
    auto run = [&](long seed) {
        engine::seedRandom(seed);
        ParticleSystem* system = add(ParticleSystem::createWithConfig(config));
        std::vector<Vec2> positions = positionsAfter(system, 20);
        system->removeFromParent();
        return positions;
    };
    const std::vector<Vec2> first = run(7);
    ASSERT_FALSE(first.empty());
    // Compared exactly, without tolerance, since the same seed must repeat the same arithmetic.
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST_F(ParticleSystemTest, ParticlesStayWhereTheyWereBornWhenTheEmitterMoves) {
    ParticleConfig config = steadyEmitter();
    // Without speed a particle stays at its birthplace, so its position tells where the emitter
    // stood. The rate is 50 / 0.5 = 100 a second, or 1.67 a frame, and the ten frames are shorter
    // than the 0.5 s life, so no part of the trail has vanished.
    config.speed = 0;
    config.maxParticles = 50;
    config.particleLifespan = 0.5f;
    ParticleSystem* system = add(ParticleSystem::createWithConfig(config), {100, 100});
    for (int i = 0; i < 10; ++i) {
        // Moves before the frame runs, so births take place at 100, 110 and so on up to 100 + 10 *
        // 9 = 190.
        system->setPosition(100 + 10.0f * static_cast<float>(i), 100);
        frames(1);
    }
    // A trail: one particle or two born at each place the emitter stood.
    float minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < system->getParticleCount(); ++i) {
        minX = std::min(minX, system->particleAt(i).position.x);
        maxX = std::max(maxX, system->particleAt(i).position.x);
        EXPECT_FLOAT_EQ(system->particleAt(i).position.y, 100);
    }
    EXPECT_FLOAT_EQ(minX, 100);
    EXPECT_FLOAT_EQ(maxX, 190);
}

TEST_F(ParticleSystemTest, TheEmittersScaleShrinksTheSpreadAndTheSize) {
    ParticleConfig config = steadyEmitter();
    config.startParticleSize = 20;
    // Returns the particle at index 0 after half a second. Both runs use the same seed, so it is
    // the same particle apart from the scale, and 30 frames are within its 1 s life.
    auto farthest = [&](float scale) {
        engine::seedRandom(3);
        ParticleSystem* system = ParticleSystem::createWithConfig(config);
        // Set before the first frame, so that the particle is born at this scale.
        system->setScale(scale);
        add(system, {300, 300});
        frames(30);
        // Copied out before the system is removed.
        const ParticleSystem::ParticleView first = system->particleAt(0);
        system->removeFromParent();
        return first;
    };
    const ParticleSystem::ParticleView whole = farthest(1);
    const ParticleSystem::ParticleView half = farthest(0.5f);
    // A rise of about 30 at full scale must come out as about 15 at half scale.
    EXPECT_NEAR(half.position.y - 300, (whole.position.y - 300) / 2, 1e-3);
    EXPECT_FLOAT_EQ(half.size, whole.size / 2);
}

TEST_F(ParticleSystemTest, AllParticlesAreDrawnInOneCallWithTheTexture) {
    // The picture is named without its folder; it is looked up beside the plist, as the shown path
    // below confirms.
    writeText("particles/star.plist", plist({{"maxParticles", "<integer>40</integer>"},
                                             {"particleLifespan", real(2)},
                                             {"duration", real(-1)},
                                             {"speed", real(30)},
                                             {"startParticleSize", real(16)},
                                             {"finishParticleSize", real(4)},
                                             {"blendFuncSource", "<integer>770</integer>"},
                                             {"blendFuncDestination", "<integer>1</integer>"},
                                             {"textureFileName", text("star.png")}}));
    ParticleSystem* system = add(ParticleSystem::create("particles/star.plist"));
    EXPECT_EQ(system->shownPicture(), "particles/star.png");
    EXPECT_EQ(system->getTotalParticles(), 40);
    frames(30);
    const int count = system->getParticleCount();
    ASSERT_GT(count, 0);
    const auto& draws = drawFrame().draws;
    // One draw for the whole frame, with one quad per live particle, not one draw per particle.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].batch);
    EXPECT_EQ(draws[0].quads.size(), static_cast<size_t>(count));
    ASSERT_NE(draws[0].texture, nullptr);
    EXPECT_EQ(draws[0].texture->path(), "particles/star.png");
    // The factors 770 and 1 in the file must come out as the additive blend.
    EXPECT_EQ(draws[0].blend, engine::BlendFunc::additive());
    // Each quad is a square of the particle's size around its centre.
    const ParticleSystem::ParticleView view = system->particleAt(0);
    const engine::Quad& quad = draws[0].quads[0];
    // The size shrinks from 16 to 4 over the life, so the quad is compared with the particle's
    // present size. Corners 0 and 3 are opposite ones: their distance across is the size, and the
    // mean of their heights is the centre.
    EXPECT_NEAR(quad.corners[3].position.x - quad.corners[0].position.x, view.size, 1e-3);
    EXPECT_NEAR((quad.corners[0].position.y + quad.corners[3].position.y) / 2, view.position.y,
                1e-3);
    EXPECT_EQ(traceLinesWith("asset missing"), 0);
}

TEST_F(ParticleSystemTest, AnEmbeddedPictureStandsInForAnAbsentTextureFile) {
    // A 4 x 4 picture of four bytes a pixel, packed as PNG and then base64, the form in which the
    // plist carries it.
    engine::Image image;
    image.width = image.height = 4;
    image.pixels.assign(4 * 4 * 4, 200);
    const std::vector<uint8_t> png = engine::encodePng(image);
    writeText("particles/embedded.plist",
              plist({{"maxParticles", "<integer>5</integer>"},
                     {"textureFileName", text("not_shipped.png")},
                     {"textureImageData", text(engine::encodeBase64(png.data(), png.size()))}}));
    ParticleSystem* system = add(ParticleSystem::create("particles/embedded.plist"));
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->pixelsWide(), 4);
    // The system keeps the name of the absent file although the pixels came from the plist, and
    // the absence is not reported, because a picture was found.
    EXPECT_EQ(system->shownPicture(), "particles/not_shipped.png");
    EXPECT_EQ(traceLinesWith("asset missing"), 0);
}

TEST_F(ParticleSystemTest, AnUnusableFileGivesASystemThatEmitsNothing) {
    writeText("particles/garbage.plist", "<plist><dict><key>maxParticles</key>");
    // One value of the wrong kind makes the whole file unusable: the valid maxParticles does not
    // save it.
    writeText("particles/badnumber.plist",
              plist({{"maxParticles", "<integer>40</integer>"}, {"speed", text("fast")}}));
    writeText("particles/nopicture.plist", plist({{"maxParticles", "<integer>40</integer>"},
                                                  {"textureFileName", text("absent.png")}}));
    for (const char* path :
         {"particles/missing.plist", "particles/garbage.plist", "particles/badnumber.plist"}) {
        SCOPED_TRACE(path);
        ParticleSystem* system = add(ParticleSystem::create(path));
        // Even an explicit start must not make an empty system emit.
        system->resetSystem();
        frames(30);
        EXPECT_EQ(system->getParticleCount(), 0);
        // Each path is reported exactly once, however long the system then runs.
        EXPECT_EQ(traceLinesWith(std::string("asset missing \"") + path + "\""), 1);
    }
    // A picture that cannot be found: reported; the particles still live, untextured.
    ParticleSystem* system = add(ParticleSystem::create("particles/nopicture.plist"));
    frames(10);
    EXPECT_GT(system->getParticleCount(), 0);
    EXPECT_EQ(system->getTexture(), nullptr);
    EXPECT_EQ(traceLinesWith("asset missing \"particles/absent.png\""), 1);
    // Drawing with a null texture has to get through; there is no result to compare.
    drawFrame();
}

TEST_F(ParticleSystemTest, AutoRemoveTakesAFinishedSystemOffItsParent) {
    ParticleSystem* burst = ParticleSystem::createExplosion();
    burst->setAutoRemoveOnFinish(true);
    // Once off its parent the system could be destroyed, so the test holds its own reference to be
    // able to ask for the parent.
    const engine::RefPtr<ParticleSystem> keep(burst);
    add(burst);
    // Three seconds cover the short burst and the lives of its particles; the system is finished
    // when the last of them is gone.
    frames(60 * 3);
    EXPECT_EQ(burst->getParent(), nullptr);
}

}  // namespace
