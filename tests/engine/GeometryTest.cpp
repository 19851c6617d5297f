// Geometry: bounding boxes through scale, rotation, anchor and parents;
// conversions between spaces; rectangle tests on their edges; and the order
// and colours in which a scene's nodes are drawn.

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineTestSupport.h"

namespace engine_test {
namespace {

using engine::Color4B;
using engine::Layer;
using engine::Node;
using engine::Quad;
using engine::Rect;
using engine::Sprite;
using engine::Vec2;

using EngineGeometry = EngineTest;

// Sines and cosines in float leave small errors, so each side is compared within a thousandth of a
// unit. The label tells failures apart when one test checks many boxes.
void expectRectNear(const Rect& actual, const Rect& expected, const char* what) {
    constexpr float kTolerance = 1e-3f;
    EXPECT_NEAR(actual.origin.x, expected.origin.x, kTolerance) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, kTolerance) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, kTolerance) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, kTolerance) << what;
}

void expectPointNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// No texture is needed: the texture rectangle alone gives the sprite its size, and the anchor
// stays at the centre unless a test moves it.
Sprite* solidSprite(float width, float height) {
    Sprite* sprite = Sprite::create();
    sprite->setTextureRect({0, 0, width, height});
    return sprite;
}

struct BoxCase {
    const char* name;
    std::function<void(Sprite&)> prepare;
    Rect expected;
};

// Each box is in the space of the sprite's parent and keeps a positive size even when a scale is
// negative. Scaled by -2 and 0.5, the 100 by 50 sprite covers 200 by 25 around its centre, so the
// box starts at 200 - 100 = 100 and 300 - 12.5 = 287.5.
TEST_F(EngineGeometry, BoundingBoxOfA100By50SpriteAt200And300) {
    // About 106.07. At 45 degrees sine and cosine are equal, so the box is square, and it starts
    // half a side from the centre, at about (146.97, 246.97).
    const float diagonal = 150 / std::sqrt(2.0f);  // 100 cos 45 + 50 sin 45
    const std::vector<BoxCase> cases = {
        {"as made, anchored at its centre", [](Sprite&) {}, {150, 275, 100, 50}},
        {"scaled by 2", [](Sprite& s) { s.setScale(2); }, {100, 250, 200, 100}},
        {"mirrored in x", [](Sprite& s) { s.setScaleX(-1); }, {150, 275, 100, 50}},
        {"scaled by -2 and 0.5", [](Sprite& s) { s.setScale(-2, 0.5f); }, {100, 287.5f, 200, 25}},
        {"turned 90", [](Sprite& s) { s.setRotation(90); }, {175, 250, 50, 100}},
        {"turned -90", [](Sprite& s) { s.setRotation(-90); }, {175, 250, 50, 100}},
        {"turned 180", [](Sprite& s) { s.setRotation(180); }, {150, 275, 100, 50}},
        {"turned 45",
         [](Sprite& s) { s.setRotation(45); },
         {200 - diagonal / 2, 300 - diagonal / 2, diagonal, diagonal}},
        {"anchored bottom-left",
         [](Sprite& s) {
             s.setAnchorPoint({0, 0});
         },
         {200, 300, 100, 50}},
        {"anchored top-right",
         [](Sprite& s) {
             // The position now marks the top-right corner, so the box ends at (200, 300) and
             // starts one full size before it.
             s.setAnchorPoint({1, 1});
         },
         {100, 250, 100, 50}},
        // Clockwise about the bottom-left corner: the sprite swings below its position.
        {"anchored bottom-left, turned 90 clockwise",
         [](Sprite& s) {
             // A clockwise quarter turn takes (x, y) to (y, -x). The far corner (100, 50) lands at
             // (50, -100) from the position, so the box spans x from 200 to 250 and y from 200 to
             // 300.
             s.setAnchorPoint({0, 0});
             s.setRotation(90);
         },
         {200, 200, 50, 100}},
        {"anchored bottom-left, scaled by 2, turned 90",
         [](Sprite& s) {
             // The size is doubled before the turn: the far corner (200, 100) goes to (100, -200),
             // which puts the bottom of the box at 300 - 200 = 100.
             s.setAnchorPoint({0, 0});
             s.setScale(2);
             s.setRotation(90);
         },
         {200, 100, 100, 200}},
    };
    for (const BoxCase& boxCase : cases) {
        // A new sprite for every case keeps one case's scale, turn or anchor out of the next.
        Sprite* sprite = solidSprite(100, 50);
        sprite->setPosition(200, 300);
        boxCase.prepare(*sprite);
        expectRectNear(sprite->getBoundingBox(), boxCase.expected, boxCase.name);
    }
}

// Unlike a sprite, these types are not shifted by half their size: the box starts at the position
// itself. The layer and the scene are given no size here and must take the 640 x 960 design size.
TEST_F(EngineGeometry, NodesLayersAndScenesSitAtTheirBottomLeft) {
    Node* node = Node::create();
    node->setContentSize({30, 40});
    node->setPosition(10, 20);
    expectRectNear(node->getBoundingBox(), {10, 20, 30, 40}, "node");
    expectRectNear(Layer::create()->getBoundingBox(), {0, 0, 640, 960}, "layer");
    expectRectNear(runScene()->getBoundingBox(), {0, 0, 640, 960}, "scene");
}

TEST_F(EngineGeometry, NestedTransformsPlaceChildrenInTheScene) {
    engine::Scene* scene = runScene();
    // Grandparent: at (50, 50), half size. Parent: at (100, 100) in it, turned 90.
    Node* grandparent = Node::create();
    grandparent->setPosition(50, 50);
    grandparent->setScale(0.5f);
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setRotation(90);
    Sprite* child = solidSprite(20, 10);
    child->setPosition(0, 40);
    scene->addChild(grandparent);
    grandparent->addChild(parent);
    parent->addChild(child);

    // (0, 40) turned clockwise is (40, 0); then (140, 100) halved plus (50, 50).
    expectPointNear(child->convertToWorldSpace({10, 5}), {120, 100}, "centre");
    // This box ignores the parent's own turn and the grandparent's scale: it is just the 20 by 10
    // sprite centred on its position (0, 40).
    expectRectNear(child->getBoundingBox(), {-10, 35, 20, 10}, "box in the parent");
    // The quarter turn makes 20 by 10 into 10 by 20 and the half scale makes that 5 by 10. Centred
    // on (120, 100), it starts at (117.5, 95).
    expectRectNear(child->worldBoundingBox(), {117.5f, 95, 5, 10}, "box in the scene");

    // A mirrored parent mirrors where its children are.
    Node* mirror = Node::create();
    mirror->setPosition(300, 0);
    mirror->setScaleX(-1);
    Sprite* mirrored = solidSprite(10, 10);
    mirrored->setPosition(50, 0);
    scene->addChild(mirror);
    mirror->addChild(mirrored);
    // The child's x of 50 counts leftwards from the mirror at 300, giving 250. Its box still has a
    // positive width and reaches 5 units to each side of that centre.
    expectPointNear(mirrored->convertToWorldSpace({5, 5}), {250, 0}, "mirrored centre");
    expectRectNear(mirrored->worldBoundingBox(), {245, -5, 10, 10}, "mirrored box");
}

// The values are chosen so that no part of the transform is trivial. Unequal scales on the parent
// together with a turned child produce a shear, so the way back must invert the whole matrix;
// undoing one turn and one scale would not be enough. The negative y scale adds a reflection.
TEST_F(EngineGeometry, ConversionsBetweenSpacesRoundTrip) {
    engine::Scene* scene = runScene();
    Node* parent = Node::create();
    parent->setPosition(321, -17);
    parent->setScale(1.5f, -0.75f);
    parent->setRotation(33);
    parent->setContentSize({40, 60});
    parent->setAnchorPoint({0.25f, 0.8f});
    // Half of this size, (32, 16), is the anchor in the child's own space, which the last check
    // maps back to the position (12, 34).
    Sprite* child = solidSprite(64, 32);
    child->setPosition(12, 34);
    child->setRotation(-71);
    child->setScale(0.6f);
    scene->addChild(parent);
    parent->addChild(child);
    // Each point is used both as a world point and as a node point, and may lie far outside the
    // node: conversion is not limited to its content.
    for (const Vec2 point : {Vec2{0, 0}, Vec2{13, -7}, Vec2{640, 960}, Vec2{-250.5f, 88}}) {
        expectPointNear(child->convertToWorldSpace(child->convertToNodeSpace(point)), point,
                        "world to node to world");
        expectPointNear(child->convertToNodeSpace(child->convertToWorldSpace(point)), point,
                        "node to world to node");
    }
    // The anchor of the child is its position in the parent's space.
    expectPointNear(parent->convertToNodeSpace(child->convertToWorldSpace({32, 16})), {12, 34},
                    "anchor in the parent");
}

// Edges and corners count as inside on all four sides, not just at the origin, so two rectangles
// that merely touch also intersect.
TEST(EngineRect, ContainsAndIntersectsIncludeTheEdges) {
    const Rect square{0, 0, 10, 10};
    struct PointCase {
        Vec2 point;
        bool inside;
    };
    // The outside points miss one edge each by 0.01, so a test that dropped or loosened a single
    // comparison would fail on its own row.
    for (const PointCase& c : std::vector<PointCase>{{{5, 5}, true},
                                                     {{0, 0}, true},
                                                     {{10, 10}, true},
                                                     {{10, 5}, true},
                                                     {{5, 0}, true},
                                                     {{10.01f, 5}, false},
                                                     {{-0.01f, 5}, false},
                                                     {{5, 10.01f}, false},
                                                     {{5, -0.01f}, false}}) {
        EXPECT_EQ(square.containsPoint(c.point), c.inside) << c.point.x << "," << c.point.y;
    }
    struct RectCase {
        Rect other;
        bool meets;
    };
    // The rectangle at (10, 10) shares a single corner point with the square, and the one of zero
    // height lies along its top edge; both meet it. An empty area is therefore no reason to
    // refuse.
    for (const RectCase& c : std::vector<RectCase>{{{2, 2, 3, 3}, true},
                                                   {{-5, -5, 20, 20}, true},
                                                   {{5, 5, 10, 10}, true},
                                                   {{10, 0, 5, 10}, true},
                                                   {{10, 10, 5, 5}, true},
                                                   {{-5, -5, 5, 5}, true},
                                                   {{0, 10, 10, 0}, true},
                                                   {{10.01f, 0, 5, 5}, false},
                                                   {{0, -5.01f, 5, 5}, false},
                                                   {{20, 20, 1, 1}, false}}) {
        const Rect& r = c.other;
        EXPECT_EQ(square.intersectsRect(r), c.meets)
            << r.origin.x << "," << r.origin.y << " " << r.size.width << "x" << r.size.height;
        // Intersection must not depend on which rectangle is asked.
        EXPECT_EQ(r.intersectsRect(square), c.meets) << "the other way round";
    }
}

// A renderer that keeps the quads it is asked to draw.
class RecordingRenderer : public engine::Renderer {
public:
    explicit RecordingRenderer(std::vector<Quad>& drawn) : drawn_(drawn) {}
    // Clearing here leaves only the latest frame in the vector, so a test can draw, reorder nodes
    // and draw again without the old quads mixing in.
    void beginFrame(int, int, engine::Size) override { drawn_.clear(); }
    void endFrame() override {}
    void drawQuad(engine::Texture2D*, const Quad& quad, engine::BlendFunc) override {
        drawn_.push_back(quad);
    }
    // Batched quads are appended one by one, like single ones, so the recorded order is the same
    // however the engine groups its drawing.
    void drawQuads(engine::Texture2D*, const std::vector<Quad>& quads, engine::BlendFunc) override {
        drawn_.insert(drawn_.end(), quads.begin(), quads.end());
    }
    void setColorMask(bool, bool, bool, bool) override {}
    void pushScissor(const Rect&) override {}
    void popScissor() override {}
    bool readFrame(engine::Image&) override { return false; }
    int64_t drawCallCount() const override { return static_cast<int64_t>(drawn_.size()); }
    void resetDrawCallCount() override {}

private:
    std::vector<Quad>& drawn_;
};

// Draws through the recording renderer and identifies sprites by colour. The vector belongs to
// this derived class and so is destroyed before the engine in its base; renderer code that runs at
// teardown must not touch it.
class EngineDrawing : public EngineTest {
protected:
    EngineDrawing() {
        engine.setRendererFactory([this] { return std::make_unique<RecordingRenderer>(drawn); });
    }
    // The red channel of each drawn quad: the sprites' ids in drawing order.
    std::vector<int> drawnIds() {
        // Drawing happens here, so drawn holds the current scene only after this call. Tests that
        // look at corners or colours call drawnIds first.
        EXPECT_TRUE(director().drawFrame());
        std::vector<int> ids;
        for (const Quad& quad : drawn)
            ids.push_back(quad.corners[0].color.r);
        return ids;
    }
    // The id is stored in one byte of colour, so it must lie between 0 and 255, and ids within a
    // test must differ to be told apart.
    Sprite* sprite(int id) {
        Sprite* made = solidSprite(10, 10);
        made->setColor({static_cast<uint8_t>(id), 255, 255});
        return made;
    }

    std::vector<Quad> drawn;
};

// Children with negative z come before their parent and the rest after it, each group by rising z
// and then by insertion. So 5 (z -5), 4 and 6 (both -1) precede 10, and 1 comes last at z 1 though
// it was added before 3. The rule applies at every level: 7 is drawn just before its own parent 2.
TEST_F(EngineDrawing, SiblingsByZThenInsertionAndNegativeZBeforeTheParent) {
    engine::Scene* scene = runScene();
    Sprite* root = sprite(10);
    scene->addChild(root);
    Sprite* b = sprite(2);
    root->addChild(b);
    root->addChild(sprite(1), 1);
    Sprite* c = sprite(3);
    root->addChild(c);
    root->addChild(sprite(4), -1);
    root->addChild(sprite(5), -5);
    root->addChild(sprite(6), -1);
    b->addChild(sprite(7), -1);
    // A hidden node hides its children.
    Sprite* hidden = sprite(8);
    // Neither 8 nor its child 9, which is itself visible, may appear in any of the lists below.
    hidden->setVisible(false);
    hidden->addChild(sprite(9));
    root->addChild(hidden, 2);

    EXPECT_EQ(drawnIds(), (std::vector<int>{5, 4, 6, 10, 7, 2, 3, 1}));
    // Reordering at the same z puts a node after its equals.
    root->reorderChild(b, 0);
    // Sprite 2 moves behind 3 and takes its child along, so the pair 7, 2 stays together.
    EXPECT_EQ(drawnIds(), (std::vector<int>{5, 4, 6, 10, 3, 7, 2, 1}));
    // With z -2, sprite 3 now falls between 5 at -5 and 4 at -1, and so is drawn before the
    // parent.
    root->reorderChild(c, -2);
    EXPECT_EQ(drawnIds(), (std::vector<int>{5, 3, 4, 6, 10, 7, 2, 1}));
}

TEST_F(EngineDrawing, NeitherOpacityNorColourCascadesToChildren) {
    engine::Scene* scene = runScene();
    Sprite* parent = sprite(10);
    // Red stays 10 so the id still reads correctly, while zero green and blue would show up in the
    // child if colour were multiplied down the tree.
    parent->setColor({10, 0, 0});
    parent->setOpacity(100);
    Sprite* child = sprite(20);
    scene->addChild(parent);
    parent->addChild(child);
    // An assertion that stops the test, because the checks below index two quads.
    ASSERT_EQ(drawnIds(), (std::vector<int>{10, 20}));
    // Opacity goes into alpha alone: red is still 10 at opacity 100, not scaled down by it.
    EXPECT_EQ(drawn[0].corners[0].color, (Color4B{10, 0, 0, 100}));
    EXPECT_EQ(drawn[1].corners[0].color, (Color4B{20, 255, 255, 255}));
}

TEST_F(EngineDrawing, QuadCornersFollowTheClockwiseTurn) {
    Sprite* turned = solidSprite(100, 50);
    turned->setPosition(320, 480);
    turned->setRotation(90);
    runScene()->addChild(turned);
    ASSERT_EQ(drawnIds().size(), 1u);
    // Bottom-left, bottom-right, top-left, top-right of the picture: turned
    // clockwise, its left edge runs along the top.
    expectPointNear(drawn[0].corners[0].position, {295, 530}, "bottom-left");
    // From the centre (320, 480) this corner lies at (50, -25). The clockwise turn takes that to
    // (-25, -50), which gives (295, 430).
    expectPointNear(drawn[0].corners[1].position, {295, 430}, "bottom-right");
    expectPointNear(drawn[0].corners[2].position, {345, 530}, "top-left");
    expectPointNear(drawn[0].corners[3].position, {345, 430}, "top-right");
    // An untouched sprite is drawn opaque white.
    EXPECT_EQ(drawn[0].corners[0].color, (Color4B{255, 255, 255, 255}));
}

}  // namespace
}  // namespace engine_test
