// How the scene graph comes out on screen: order, tint, opacity, flips,
// rotation and the design-to-view mapping.
#include <string>
#include <vector>

#include "engine/assets/SpriteFrame.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/render/HeadlessEngine.h"

namespace render_test {
namespace {

using engine::Scene;
using engine::Sprite;

Sprite* solidSprite(Color4B color, float size, engine::Vec2 position) {
    Sprite* sprite = Sprite::createWithTexture(solidTexture(4, 4, color));
    sprite->setScale(size / 4);
    sprite->setPosition(position);
    return sprite;
}

class SceneDrawingTest : public HeadlessEngineTest {};

TEST_F(SceneDrawingTest, SiblingsByZThenInsertionAndNegativeZUnderTheParent) {
    Scene* scene = Scene::create();
    // Parent red over 150..250; its z = -1 child (blue, 200..300) goes under
    // it, its z = 1 child (green, 100..200) over it. Children sit in the
    // parent's own space; the parent's scale is 1 so positions are points.
    Sprite* parent = Sprite::createWithTexture(solidTexture(100, 100, kRed));
    parent->setPosition(200, 200);
    Sprite* under = Sprite::createWithTexture(solidTexture(100, 100, kBlue));
    under->setPosition(100, 100);
    Sprite* over = Sprite::createWithTexture(solidTexture(100, 100, kGreen));
    over->setPosition(0, 0);
    parent->addChild(over, 1);
    parent->addChild(under, -1);
    scene->addChild(parent);
    // Equal z: the later one on top. Higher z wins over insertion.
    scene->addChild(solidSprite(kBlue, 100, {400, 600}), 0);
    scene->addChild(solidSprite(kGreen, 100, {450, 600}), 0);
    scene->addChild(solidSprite(kWhite, 100, {400, 800}), 1);
    scene->addChild(solidSprite(kRed, 100, {450, 800}), 0);
    engine.director().runWithScene(scene);

    const Image frame = drawAndRead();
    EXPECT_TRUE(colorNear(pixelAt(frame, 225, 225), kRed));    // parent over z -1
    EXPECT_TRUE(colorNear(pixelAt(frame, 280, 280), kBlue));   // z -1 child alone
    EXPECT_TRUE(colorNear(pixelAt(frame, 175, 175), kGreen));  // z 1 child over parent
    EXPECT_TRUE(colorNear(pixelAt(frame, 425, 600), kGreen));  // later sibling on top
    EXPECT_TRUE(colorNear(pixelAt(frame, 425, 800), kWhite));  // z 1 over a later z 0
    EXPECT_TRUE(colorNear(pixelAt(frame, 600, 100), kBlack));  // nothing drawn
}

// A 64 x 64 picture of four 32 x 32 quadrants, rows top first.
engine::Texture2D* quadrantTexture() {
    Image image{64, 64, {}};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const Color4B c = y < 32 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kWhite);
            image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return engine::Texture2D::createWithImage(std::move(image), "quadrants");
}

struct Orientation {
    std::string name;
    bool flippedX;
    float rotation;
    Color4B topLeft, topRight, bottomLeft, bottomRight;
};

TEST_F(SceneDrawingTest, PicturesShowUprightAndFlipAndTurnClockwise) {
    const std::vector<Orientation> cases = {
        {"upright", false, 0, kRed, kGreen, kBlue, kWhite},
        {"flipped", true, 0, kGreen, kRed, kWhite, kBlue},
        {"quarter turn clockwise", false, 90, kBlue, kRed, kWhite, kGreen},
        {"half turn", false, 180, kWhite, kBlue, kGreen, kRed},
    };
    for (const Orientation& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::createWithTexture(quadrantTexture());
        sprite->setPosition(320, 480);
        sprite->setFlippedX(c.flippedX);
        sprite->setRotation(c.rotation);
        scene->addChild(sprite);
        engine.director().runWithScene(scene);
        engine.director().applyPendingScene();

        const Image frame = drawAndRead();
        EXPECT_TRUE(colorNear(pixelAt(frame, 304, 496), c.topLeft, 0));
        EXPECT_TRUE(colorNear(pixelAt(frame, 336, 496), c.topRight, 0));
        EXPECT_TRUE(colorNear(pixelAt(frame, 304, 464), c.bottomLeft, 0));
        EXPECT_TRUE(colorNear(pixelAt(frame, 336, 464), c.bottomRight, 0));
    }
}

// A 64 x 32 picture of quadrants (red, green over blue, white) as an atlas
// stores it when rotated: turned 90 degrees clockwise, 32 across, 64 down.
engine::Texture2D* rotatedAtlasTexture() {
    Image image{32, 64, {}};
    for (int storedY = 0; storedY < 64; ++storedY) {
        for (int storedX = 0; storedX < 32; ++storedX) {
            const int uprightX = storedY;
            const int uprightY = 31 - storedX;  // rows from the top
            const Color4B c =
                uprightY < 16 ? (uprightX < 32 ? kRed : kGreen) : (uprightX < 32 ? kBlue : kWhite);
            image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return engine::Texture2D::createWithImage(std::move(image), "atlas");
}

TEST_F(SceneDrawingTest, RotatedAndTrimmedAtlasFramesDrawUprightInTheirPlace) {
    // Untrimmed: the frame fills its 64 x 32 size around the position.
    // Trimmed: 64 x 32 inside 100 x 60, its centre moved by (5, -3).
    const struct {
        std::string name;
        engine::Size original;
        engine::Vec2 offset;
        engine::Vec2 drawnOrigin;  // bottom-left of the picture on screen
    } cases[] = {
        {"untrimmed", {64, 32}, {0, 0}, {288, 464}},
        {"trimmed", {100, 60}, {5, -3}, {293, 461}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SpriteFrame* frame = engine::SpriteFrame::create(
            rotatedAtlasTexture(), {0, 0, 64, 32}, true, c.offset, c.original, "turned");
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setPosition(320, 480);
        scene->addChild(sprite);
        engine.director().runWithScene(scene);
        engine.director().applyPendingScene();
        EXPECT_EQ(sprite->getContentSize(), c.original);

        const Image shown = drawAndRead();
        const int x = static_cast<int>(c.drawnOrigin.x), y = static_cast<int>(c.drawnOrigin.y);
        EXPECT_TRUE(colorNear(pixelAt(shown, x + 16, y + 24), kRed, 0));
        EXPECT_TRUE(colorNear(pixelAt(shown, x + 48, y + 24), kGreen, 0));
        EXPECT_TRUE(colorNear(pixelAt(shown, x + 16, y + 8), kBlue, 0));
        EXPECT_TRUE(colorNear(pixelAt(shown, x + 48, y + 8), kWhite, 0));
    }
}

struct Appearance {
    std::string name;
    engine::Color3B tint;
    uint8_t opacity;
    Color4B expected;  // over black
};

TEST_F(SceneDrawingTest, TintMultipliesAndOpacityBlendsOverWhatIsBehind) {
    const std::vector<Appearance> cases = {
        {"plain", {255, 255, 255}, 255, kWhite},
        {"tinted", {255, 128, 0}, 255, {255, 128, 0, 255}},
        {"half opaque", {255, 255, 255}, 128, {128, 128, 128, 255}},
        {"tinted and half opaque", {0, 0, 255}, 128, {0, 0, 128, 255}},
        {"transparent", {255, 255, 255}, 0, kBlack},
    };
    for (const Appearance& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = Scene::create();
        // The same look for a picture and for an empty sprite given a rectangle.
        Sprite* picture = solidSprite(kWhite, 100, {200, 480});
        Sprite* solid = Sprite::create();
        solid->setTextureRect({0, 0, 100, 100});
        solid->setPosition(440, 480);
        for (Sprite* sprite : {picture, solid}) {
            sprite->setColor(c.tint);
            sprite->setOpacity(c.opacity);
            scene->addChild(sprite);
        }
        engine.director().runWithScene(scene);
        engine.director().applyPendingScene();

        const Image frame = drawAndRead();
        EXPECT_TRUE(colorNear(pixelAt(frame, 200, 480), c.expected));
        EXPECT_TRUE(colorNear(pixelAt(frame, 440, 480), c.expected));
    }
}

TEST_F(SceneDrawingTest, SolidColourLayerCoversTheWindow) {
    Scene* scene = Scene::create();
    scene->addChild(engine::LayerColor::create({10, 20, 30, 255}));
    engine.director().runWithScene(scene);
    const Image frame = drawAndRead();
    for (const auto& [x, y] : {std::pair{0, 0}, {639, 959}, {0, 959}, {639, 0}, {320, 480}}) {
        EXPECT_TRUE(colorNear(pixelAt(frame, x, y), {10, 20, 30, 255}, 0)) << x << "," << y;
    }
}

// A view of another shape: the design space is stretched over it, x and y
// independently, origin bottom-left.
class StretchedViewTest : public HeadlessEngineTest {
protected:
    StretchedViewTest() : HeadlessEngineTest(100, 300) {}
};

TEST_F(StretchedViewTest, DesignSpaceFillsTheWholeView) {
    Scene* scene = Scene::create();
    Sprite* quarter = Sprite::create();
    quarter->setTextureRect({0, 0, 320, 480});
    quarter->setAnchorPoint({0, 0});
    quarter->setColor({255, 0, 0});
    scene->addChild(quarter);
    engine.director().runWithScene(scene);

    const Image frame = drawAndRead();
    ASSERT_EQ(frame.width, 100);
    ASSERT_EQ(frame.height, 300);
    EXPECT_TRUE(colorNear(pixelAt(frame, 0, 0), kRed, 0));
    EXPECT_TRUE(colorNear(pixelAt(frame, 49, 149), kRed, 0));
    EXPECT_TRUE(colorNear(pixelAt(frame, 50, 0), kBlack, 0));
    EXPECT_TRUE(colorNear(pixelAt(frame, 0, 150), kBlack, 0));
}

}  // namespace
}  // namespace render_test
