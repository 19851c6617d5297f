// The quads sprites hand the renderer: built in place or copied in, the same
// to the bit, and made again after any change to what the sprite shows or
// where it stands.

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineTestSupport.h"

namespace engine_test {
namespace {

using engine::BlendFunc;
using engine::Node;
using engine::Quad;
using engine::Sprite;
using engine::SpriteFrame;
using engine::Texture2D;

// A renderer that keeps the quads it is given. Building in place, it hands
// out room in short runs, as the GLES2 renderer hands out its batch, so that
// runs end and start again within a frame; otherwise it takes quads only
// through drawQuad. Room starts filled with 0xff bytes, so a field the
// sprite leaves unwritten shows.
class QuadKeeper : public engine::Renderer {
public:
    // Both are kept as references, so a test can change the flag between frames and read the quads
    // without reaching the renderer itself.
    QuadKeeper(std::vector<Quad>& kept, const bool& inPlace) : kept_(kept), inPlace_(inPlace) {}

    void beginFrame(int, int, engine::Size) override {
        // An open run is closed before the list is cleared. In the other order, its quads would be
        // added to the new frame.
        settle();
        kept_.clear();
    }
    void endFrame() override { settle(); }
    void drawQuad(Texture2D*, const Quad& quad, BlendFunc) override {
        // Quads already built in the open run come first in drawing order, so they are moved to
        // the list before this one is added.
        settle();
        kept_.push_back(quad);
    }
    void drawQuads(Texture2D*, const std::vector<Quad>& quads, BlendFunc) override {
        settle();
        kept_.insert(kept_.end(), quads.begin(), quads.end());
    }
    // A change of drawing state ends the run, as do the scissor calls. Quads built afterwards go
    // into a new run.
    void setColorMask(bool, bool, bool, bool) override { settle(); }
    void pushScissor(const engine::Rect&) override { settle(); }
    void popScissor() override { settle(); }
    bool readFrame(engine::Image&) override { return false; }
    int64_t drawCallCount() const override { return 0; }
    void resetDrawCallCount() override {}

protected:
    // The caller fills the slot returned here, and the open run covers the slots after it. With
    // room for three, data() is returned and the run goes from data() + 1 to data() + 3, which
    // leaves two more quads before another run is needed.
    Quad* startQuadRun(Texture2D* texture, BlendFunc blend) override {
        settle();
        // Null means no room is offered, and the sprite then hands its quad over through drawQuad.
        if (!inPlace_)
            return nullptr;
        room_.resize(kRunLength);
        std::memset(static_cast<void*>(room_.data()), 0xff, room_.size() * sizeof(Quad));
        openQuadRun(texture, blend, room_.data() + 1, room_.data() + room_.size());
        return room_.data();
    }

private:
    // Three is short enough for the twelve quads of the first test to need several runs, so the
    // joins between runs are tested too.
    static constexpr size_t kRunLength = 3;

    void settle() {
        // The next pointer stands just past the last quad built and is null when no run is open.
        // After two quads it is data() + 2, so two are copied and the unused third slot is left
        // out. Closing the run keeps a second call from copying them again.
        if (Quad* next = quadRunNext()) {
            kept_.insert(kept_.end(), room_.data(), next);
            closeQuadRun();
        }
    }

    std::vector<Quad>& kept_;
    const bool& inPlace_;
    std::vector<Quad> room_;
};

// Comparing bytes is stricter than comparing floats: 0.0 and -0.0 count as different here. The
// sizes are checked first, and empty lists skip memcmp because their data pointer may be null.
bool sameBits(const std::vector<Quad>& a, const std::vector<Quad>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Quad)) == 0);
}

// A 64 x 32 picture and two frames of it: the left half upright, and the
// right half stored turned and trimmed inside a larger untrimmed size.
struct Pictures {
    Texture2D* sheet;
    Texture2D* other;
    SpriteFrame* left;
    SpriteFrame* turned;
};

Texture2D* picture(int width, int height, const std::string& name) {
    // Converting the width first makes the whole product a size_t. Each pixel takes four bytes, so
    // the 64 x 32 sheet has 8192, all with the value 200.
    engine::Image image{width, height, std::vector<uint8_t>(size_t(width) * height * 4, 200)};
    return Texture2D::createWithImage(std::move(image), name);
}

Pictures makePictures() {
    Texture2D* sheet = picture(64, 32, "sheet");
    return {sheet, picture(16, 16, "other"),
            SpriteFrame::create(sheet, {0, 0, 32, 32}, false, {0, 0}, {32, 32}, "left"),
            SpriteFrame::create(sheet, {32, 4, 24, 28}, true, {1, -2}, {40, 36}, "turned")};
}

class SpriteQuadTest : public EngineTest {
protected:
    SpriteQuadTest() {
        // The factory passes references to the fixture's own members, so switching inPlace later
        // also affects a renderer that was made earlier.
        engine.setRendererFactory([this] { return std::make_unique<QuadKeeper>(drawn, inPlace); });
    }
    std::vector<Quad> drawFrame() {
        EXPECT_TRUE(director().drawFrame());
        // A copy is returned because the next frame clears the shared list, and the tests compare
        // quads from two frames.
        return drawn;
    }

    std::vector<Quad> drawn;
    bool inPlace = true;
};

TEST_F(SpriteQuadTest, QuadsBuiltInPlaceAreTheQuadsCopiedIn) {
    const Pictures pictures = makePictures();
    engine::Scene* scene = runScene();
    Node* parent = Node::create();
    parent->setPosition(30, 40);
    // Uneven scaling together with rotation gives the children corners that are not round numbers,
    // so a difference in the order of the arithmetic could show in the last bits.
    parent->setScale(1.5f, 0.75f);
    parent->setRotation(17);
    scene->addChild(parent);
    Sprite* solid = Sprite::create();
    solid->setTextureRect({0, 0, 12, 7});
    solid->setColor({10, 20, 30});
    solid->setOpacity(99);
    parent->addChild(solid);
    Sprite* whole = Sprite::createWithTexture(pictures.other);
    whole->setFlippedX(true);
    whole->setPosition(100.25f, 3.5f);
    parent->addChild(whole);
    Sprite* turned = Sprite::createWithSpriteFrame(pictures.turned);
    turned->setRotation(-33);
    turned->setAnchorPoint({0.2f, 0.9f});
    // The order of -1 puts this sprite before its siblings although it is added last, so the quads
    // follow drawing order, not the order of adding.
    parent->addChild(turned, -1);
    Sprite* part = Sprite::createWithTexture(pictures.sheet);
    part->setTextureRect({8, 2, 20, 10});
    part->addChild(Sprite::createWithSpriteFrame(pictures.left));
    scene->addChild(part);
    // Seven sprites with one texture are more than two runs of three can hold, so a run has to end
    // and start again without a change of texture.
    for (int i = 0; i < 7; ++i) {
        Sprite* more = Sprite::createWithTexture(pictures.other);
        more->setPosition(9.0f * i, 500);
        scene->addChild(more);
    }

    const std::vector<Quad> inPlaceQuads = drawFrame();
    // Only the way of handing over changes. The same scene is drawn again untouched, so any
    // difference comes from the path the quads took.
    inPlace = false;
    const std::vector<Quad> copied = drawFrame();
    // Five quads come from solid, whole, turned, part and the child of part, and seven from the
    // loop. The plain parent node draws nothing.
    ASSERT_EQ(copied.size(), 12u);
    EXPECT_TRUE(sameBits(inPlaceQuads, copied));
}

// Each case changes one thing, after the sprite was drawn once, that moves
// or changes its quad.
struct Change {
    const char* name;
    std::function<void(Sprite& sprite, Node& parent, Node& otherParent, const Pictures&)> apply;
};

TEST_F(SpriteQuadTest, ASpriteChangedAfterItWasDrawnDrawsAsOneMadeThatWay) {
    const Pictures pictures = makePictures();
    const std::vector<Change> changes = {
        {"position", [](Sprite& s, Node&, Node&, const Pictures&) { s.setPosition(77, 66); }},
        {"scale", [](Sprite& s, Node&, Node&, const Pictures&) { s.setScale(2, 0.5f); }},
        {"rotation", [](Sprite& s, Node&, Node&, const Pictures&) { s.setRotation(45); }},
        {"anchor",
         [](Sprite& s, Node&, Node&, const Pictures&) {
             s.setAnchorPoint({0, 1});
         }},
        {"parent's position",
         [](Sprite&, Node& p, Node&, const Pictures&) { p.setPosition(5, 6); }},
        {"parent's rotation", [](Sprite&, Node& p, Node&, const Pictures&) { p.setRotation(90); }},
        {"flip", [](Sprite& s, Node&, Node&, const Pictures&) { s.setFlippedX(true); }},
        {"frame", [](Sprite& s, Node&, Node&, const Pictures& p) { s.setSpriteFrame(p.turned); }},
        {"texture", [](Sprite& s, Node&, Node&, const Pictures& p) { s.setTexture(p.other); }},
        {"texture rectangle",
         [](Sprite& s, Node&, Node&, const Pictures&) {
             s.setTextureRect({4, 4, 10, 20});
         }},
        {"content size",
         [](Sprite& s, Node&, Node&, const Pictures&) {
             s.setContentSize({50, 10});
         }},
        {"colour",
         [](Sprite& s, Node&, Node&, const Pictures&) {
             s.setColor({1, 2, 3});
         }},
        {"opacity", [](Sprite& s, Node&, Node&, const Pictures&) { s.setOpacity(7); }},
        {"visibility", [](Sprite& s, Node&, Node&, const Pictures&) { s.setVisible(false); }},
        {"reparenting",
         [](Sprite& s, Node&, Node& other, const Pictures&) {
             // Removal gives up the parent's reference. The extra one keeps the sprite alive until
             // the other parent holds it, and is then given back.
             s.retain();
             s.removeFromParentAndCleanup(false);
             other.addChild(&s);
             s.release();
         }},
    };
    // The sprite in its starting place, drawn first when `drawnBefore`.
    const auto quadsAfter = [&](const Change& change, bool drawnBefore) {
        engine::Scene* scene = runScene();
        director().applyPendingScene();  // in place of the previous case's scene
        Node* parent = Node::create();
        parent->setPosition(100, 200);
        parent->setScale(1.25f);
        Node* otherParent = Node::create();
        otherParent->setPosition(300, 10);
        otherParent->setRotation(-20);
        scene->addChild(parent);
        scene->addChild(otherParent);
        Sprite* sprite = Sprite::createWithSpriteFrame(pictures.left);
        sprite->setPosition(10, 20);
        parent->addChild(sprite);
        const std::vector<Quad> before = drawnBefore ? drawFrame() : std::vector<Quad>{};
        change.apply(*sprite, *parent, *otherParent, pictures);
        const std::vector<Quad> after = drawFrame();
        // A change that left the quads as they were would make the main comparison pass for
        // nothing, so a sprite drawn before must look different after. Hiding it counts, since the
        // list goes from one quad to none. Without a first frame there is nothing to compare.
        EXPECT_FALSE(drawnBefore && sameBits(before, after)) << change.name << " shows";
        return after;
    };
    // Both ways of handing over quads are tried with the full list, because each could keep an old
    // quad for its own reason.
    for (const bool building : {true, false}) {
        inPlace = building;
        for (const Change& change : changes) {
            EXPECT_TRUE(sameBits(quadsAfter(change, true), quadsAfter(change, false)))
                << change.name << (building ? ", built in place" : ", copied in");
        }
    }
}

}  // namespace
}  // namespace engine_test
