#include <gtest/gtest.h>

#include <string_view>

#include "chapters/birth/BathScene.h"
#include "engine/assets/AssetRoots.h"
#include "engine/scene/Scene.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engine::InputEvent;
using engine::Vec2;

constexpr std::string_view kShampooFoam = "bathroom/shampooFoam.png";
constexpr std::string_view kSoapFoam = "bathroom/soapFoam.png";

constexpr Vec2 kShampoo{81.67f, 766.88f};
constexpr Vec2 kSponge{81.67f, 627.19f};
constexpr Vec2 kSoap{81.67f, 524.06f};
constexpr Vec2 kShower{282, 200};
constexpr Vec2 kOverHead{314, 685};
constexpr Vec2 kOverBody{330, 490};
// With the finger here, the shower's water area covers every foam made over
// the head (or the body).
constexpr Vec2 kRinsingHead{340, 688};
constexpr Vec2 kRinsingBody{350, 490};
constexpr int kFramesPerSecond = 60;

// A bath on the placeholder pack, played touch by touch.
class BathFoamTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        engine.assetRoots().setRoots({QUENNA_DEFAULT_ASSETS});
        scene = BathScene::scene();
        director().runWithScene(scene);
        runFrames(1);
    }

    void touch(InputEvent::Kind kind, Vec2 point) {
        queueTouch(kind, point);
        runFrames(1);
    }
    void tap(Vec2 point) {
        touch(InputEvent::Kind::TouchBegan, point);
        touch(InputEvent::Kind::TouchEnded, point);
    }
    void wait(float seconds) { runFrames(static_cast<int>(seconds * kFramesPerSecond)); }

    // Picks up what lies at `from` and moves it `moves` times over `at`,
    // without letting go.
    void rub(Vec2 from, Vec2 at, int moves) {
        touch(InputEvent::Kind::TouchBegan, from);
        for (int move = 0; move < moves; ++move)
            touch(InputEvent::Kind::TouchMoved, {at.x + static_cast<float>(move % 2), at.y});
    }
    void letGo(Vec2 point) { touch(InputEvent::Kind::TouchEnded, point); }

    // The shower held over `at` until the rinsed foam has left the list: the
    // phase ends on the move after that.
    void rinse(Vec2 at) {
        rub(kShower, at, 1);
        wait(1.8f);
        touch(InputEvent::Kind::TouchMoved, at);
        letGo(at);
        wait(0.5f);
    }

    int foamsInScene(std::string_view picture) const {
        int count = 0;
        for (const engine::Node* node : scene->getChildren().front()->getChildren())
            count += node->shownPicture() == picture;
        return count;
    }

    void pourShampoo() {
        tap(kShampoo);
        wait(1.1f);
    }

    engine::Scene* scene = nullptr;
};

// Scrubbing on after the hundredth (or two-hundredth) foam makes more foam,
// but only up to a fixed number, so a long scrub cannot flood the scene.
TEST_F(BathFoamTest, ScrubbingMakesFoamUpToAFixedNumberOnly) {
    pourShampoo();
    rub(kSponge, kOverHead, 400);
    EXPECT_EQ(foamsInScene(kShampooFoam), static_cast<int>(BathScene::kMostShampooFoams));
    letGo(kOverHead);
    wait(0.5f);
    rinse(kRinsingHead);

    rub(kSoap, kOverBody, 800);
    EXPECT_EQ(foamsInScene(kSoapFoam), static_cast<int>(BathScene::kMostSoapFoams));
    letGo(kOverBody);
    wait(0.5f);
    rinse(kRinsingBody);
    EXPECT_EQ(foamsInScene(kSoapFoam), 0);
}

// A rinsed foam vanishes at once and leaves the scene 1.7 s later, with
// its place in the list.
TEST_F(BathFoamTest, RinsedFoamLeavesTheSceneWhenItsFadeHasEnded) {
    pourShampoo();
    rub(kSponge, kOverHead, static_cast<int>(BathScene::kShampooFoamsToRinse));
    letGo(kOverHead);
    wait(0.5f);
    ASSERT_EQ(foamsInScene(kShampooFoam), 100);

    rub(kShower, kRinsingHead, 1);
    wait(1.6f);
    EXPECT_EQ(foamsInScene(kShampooFoam), 100);
    wait(0.2f);
    EXPECT_EQ(foamsInScene(kShampooFoam), 0);
}

}  // namespace
