// Selectors: which node `@"PATH"`, `@"PATH"[K]` and `@frame:"NAME"` name,
// and the design point they stand for.
#include <functional>
#include <tuple>

#include "engine/Engine.h"
#include "engine/assets/SpriteFrameCache.h"
#include "tests/runner/RunnerFixture.h"
#include "tests/runner/TestGame.h"

namespace runner_test {
namespace {

// Each check runs the whole test game on a script of one or a few lines and reads the answer from
// its trace, so a selector is judged by the point at which the first screen logs a touch.
class SelectorTest : public RunnerTest {
protected:
    // The sizes matter to the centre checks: the box is 20 wide and 10 high, so its centre lies
    // (10, 5) from its lower left corner.
    SelectorTest() {
        writePicture("pics/star.png", 8, 8);
        writePicture("pics/box.png", 20, 10);
    }
    // Where `tap SELECTOR` touched the first screen.
    std::string tapped(const std::string& selector) {
        const int status = run("tap " + selector + "\n");
        EXPECT_EQ(status, 0) << selector << ": " << errors;
        const std::vector<std::string> began = linesWith("FirstScreen began ");
        // Anything but exactly one touch gives a text that no expected point can equal, so the
        // failed comparison prints the trace.
        if (began.size() != 1)
            return "no touch: " + trace;
        // The 6 is the length of "began ". The trace line ends with the quote that closes the log
        // text, so one character is cut from the end: `FirstScreen began 300.0 300.0"` gives
        // `300.0 300.0`.
        const size_t at = began.front().find("began ") + 6;
        return began.front().substr(at, began.front().size() - at - 1);
    }
    // The builder stays in the test game's state until the next `build`, and every fresh first
    // screen runs it, so several `tapped` calls after one `build` see equal screens.
    static void build(std::function<void(engine::Layer&)> builder) {
        test_game::state().buildFirstScreen = std::move(builder);
    }
};

TEST_F(SelectorTest, PicksTheTopmostShownNode) {
    build([](engine::Layer& screen) {
        addSprite(screen, "pics/star.png", 100, 100);
        addSprite(screen, "pics/star.png", 300, 300);
    });
    EXPECT_EQ(tapped("@\"pics/star.png\""), "300.0 300.0") << "the later drawn";

    build([](engine::Layer& screen) {
        // Added first but with z 1, so it is drawn after its sibling, which keeps the default
        // order.
        addSprite(screen, "pics/star.png", 100, 100, 1);
        addSprite(screen, "pics/star.png", 300, 300);
    });
    EXPECT_EQ(tapped("@\"pics/star.png\""), "100.0 100.0") << "drawn later by its z order";

    build([](engine::Layer& screen) {
        addSprite(screen, "pics/star.png", 100, 100);
        addSprite(screen, "pics/star.png", 300, 300)->setVisible(false);
    });
    EXPECT_EQ(tapped("@\"pics/star.png\""), "100.0 100.0") << "a hidden topmost is passed over";

    build([](engine::Layer& screen) {
        addSprite(screen, "pics/star.png", 100, 100);
        engine::Node* hiddenGroup = engine::Node::create();
        hiddenGroup->setVisible(false);
        screen.addChild(hiddenGroup);
        // The sprite's own visible flag stays on; only the parent's is off.
        addSprite(*hiddenGroup, "pics/star.png", 300, 300);
    });
    EXPECT_EQ(tapped("@\"pics/star.png\""), "100.0 100.0") << "a hidden parent hides it";

    build([](engine::Layer& screen) {
        addSprite(screen, "pics/star.png", 100, 100)->setVisible(false);
        addSprite(screen, "pics/star.png", 300, 300)->setVisible(false);
    });
    // With no shown node to prefer, the selector still names one. That is why `expect notshown`
    // below can pass: it needs a node to look at.
    EXPECT_EQ(tapped("@\"pics/star.png\""), "300.0 300.0") << "all hidden: the topmost";
    EXPECT_EQ(run("expect notshown @\"pics/star.png\"\n"), 0) << errors;
}

// Scene-graph order is drawing order: children with z < 0 before their
// parent. Hidden nodes count.
TEST_F(SelectorTest, IndexCountsInSceneGraphOrderIncludingHiddenNodes) {
    build([](engine::Layer& screen) {
        engine::Sprite* parent = addSprite(screen, "pics/star.png", 10, 10);
        // The parent is 8 x 8 and centred at (10, 10), so its lower left corner is at (6, 6);
        // adding (2, 2) gives (8, 8).
        addSprite(*parent, "pics/star.png", 2, 2, -1);  // world (8, 8)
        addSprite(screen, "pics/star.png", 30, 30)->setVisible(false);
        addSprite(screen, "pics/star.png", 20, 20, -1);
        addSprite(screen, "pics/box.png", 500, 500);
    });
    // The screen's z -1 child comes first, then the parent's own z -1 child, then the parent, and
    // last the hidden sprite, which was added before the first of these but has z 0.
    EXPECT_EQ(tapped("@\"pics/star.png\"[0]"), "20.0 20.0");
    EXPECT_EQ(tapped("@\"pics/star.png\"[1]"), "8.0 8.0");
    EXPECT_EQ(tapped("@\"pics/star.png\"[2]"), "10.0 10.0");
    EXPECT_EQ(tapped("@\"pics/star.png\"[3]"), "30.0 30.0");
    // The index counts only nodes that match the path, so the box is number 0 although four stars
    // are on the screen.
    EXPECT_EQ(tapped("@\"pics/box.png\"[0]"), "500.0 500.0");
    // Four stars match, so 3 is the last valid index and 4 is one past it.
    EXPECT_EQ(run("tap @\"pics/star.png\"[4]\n"), 1);
    EXPECT_EQ(run("expect notshown @\"pics/star.png\"[3]\n"), 0) << errors;
}

TEST_F(SelectorTest, AtlasFramesAreSelectedByFrameName) {
    writeAtlas();
    build([](engine::Layer& screen) {
        // The frames have to be in the cache before sprites are created from their names below.
        engine::Engine::current()->spriteFrameCache().addSpriteFramesWithFile("atlas/sheet.plist");
        for (const auto& [name, x, y] : std::vector<std::tuple<const char*, float, float>>{
                 {"leaf.png", 200, 400}, {"stone.png", 50, 60}, {"leaf.png", 220, 420}}) {
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
            sprite->setPosition(x, y);
            screen.addChild(sprite);
        }
    });
    // Without an index the later added leaf wins, as with plain pictures; with [0] the earlier one
    // does.
    EXPECT_EQ(tapped("@frame:\"leaf.png\""), "220.0 420.0");
    EXPECT_EQ(tapped("@frame:\"leaf.png\"[0]"), "200.0 400.0");
    EXPECT_EQ(tapped("@frame:\"stone.png\""), "50.0 60.0");
    EXPECT_EQ(run("tap @frame:\"pebble.png\"\n"), 1);
    EXPECT_EQ(run("tap @frame:\"stone.png\"[1]\n"), 1);
    EXPECT_EQ(run("expect shown @frame:\"stone.png\"\n"), 0) << errors;
}

// A picture that failed to load still names its sprite, an empty box at its
// position.
TEST_F(SelectorTest, MissingPicturesStillNameTheirSprites) {
    build([](engine::Layer& screen) {
        addSprite(screen, "pics/gone.png", 40, 50);
        addSprite(screen, "pics/gone.png", 70, 80);
    });
    EXPECT_EQ(tapped("@\"pics/gone.png\""), "70.0 80.0");
    EXPECT_EQ(tapped("@\"pics/gone.png\"[0]"), "40.0 50.0");
    // Two sprites ask for the same path, yet the run reports it once. The trace read here is that
    // of the last `tapped` call.
    EXPECT_EQ(linesWith("asset missing"),
              std::vector<std::string>{"0.000 asset missing \"pics/gone.png\""});
}

// The point is the centre of the bounding box in design space.
TEST_F(SelectorTest, ThePointIsTheCentreOfTheBoundingBoxInDesignSpace) {
    build([](engine::Layer& screen) {
        engine::Node* group = engine::Node::create();
        group->setPosition(200, 300);
        group->setScale(2);
        screen.addChild(group);
        // The parent's scale applies to the child's offset: 200 + 2 * 10 = 220 and 300 + 2 * 5 =
        // 310.
        addSprite(*group, "pics/box.png", 10, 5);
    });
    EXPECT_EQ(tapped("@\"pics/box.png\""), "220.0 310.0") << "child of a moved, scaled parent";

    build([](engine::Layer& screen) {
        // The corner now sits at (100, 100), so the centre is at (100 + 20 / 2, 100 + 10 / 2).
        addSprite(screen, "pics/box.png", 100, 100)->setAnchorPoint({0, 0});
    });
    EXPECT_EQ(tapped("@\"pics/box.png\""), "110.0 105.0") << "anchored at its corner";

    build([](engine::Layer& screen) {
        engine::Sprite* box = addSprite(screen, "pics/box.png", 100, 100);
        box->setAnchorPoint({0, 0});
        // The turn is about the corner at (100, 100): the 20 of width now runs down to y 80 and
        // the 10 of height runs right to x 110, which puts the centre at (105, 90).
        box->setRotation(90);
    });
    EXPECT_EQ(tapped("@\"pics/box.png\""), "105.0 90.0") << "turned a quarter clockwise";

    build([](engine::Layer& screen) {
        engine::Node* group = engine::Node::create();
        group->setPosition(300, 400);
        group->setScale(0.5f, 3);
        screen.addChild(group);
        // Anchored at its lower right corner, the box spans x -60 to -40 and y 20 to 30 in the
        // group, with its centre at (-50, 25). Scaled by 0.5 and 3 that is (-25, 75), and moved by
        // (300, 400) it is (275, 475).
        engine::Sprite* box = addSprite(*group, "pics/box.png", -40, 20);
        box->setAnchorPoint({1, 0});
    });
    EXPECT_EQ(tapped("@\"pics/box.png\""), "275.0 475.0") << "scaled unevenly, anchored right";
}

TEST_F(SelectorTest, QuotedPathsTakeEscapes) {
    writePicture("pics/we\"ird\\name.png", 8, 8);
    build([](engine::Layer& screen) { addSprite(screen, "pics/we\"ird\\name.png", 33, 44); });
    // The raw string shows the selector as a script holds it: a backslash before the quote and a
    // doubled backslash, for a name that has one of each.
    EXPECT_EQ(tapped(R"(@"pics/we\"ird\\name.png")"), "33.0 44.0");
}

// A selector that matches nothing fails like an expect, wherever it is used.
TEST_F(SelectorTest, MatchingNothingFailsWithStatus1AndItsLine) {
    build([](engine::Layer& screen) { addSprite(screen, "pics/star.png", 100, 100); });
    // Even `notshown` fails without a node. The star is there but has no second match and is not
    // an atlas frame. The index 4294967296 is 2 to the 32nd, which would become 0 and match if it
    // were cut to 32 bits.
    for (const char* line :
         {"tap @\"pics/none.png\"", "down @\"pics/none.png\"", "move @\"pics/none.png\"",
          "up @\"pics/none.png\"", "drag @\"pics/star.png\" @\"pics/none.png\"",
          "drag @\"pics/none.png\" 5 5 2", "expect shown @\"pics/none.png\"",
          "expect notshown @\"pics/none.png\"", "expect opacity @\"pics/none.png\" 255",
          "tap @\"pics/star.png\"[1]", "tap @frame:\"pics/star.png\"",
          "tap @\"pics/star.png\"[4294967296]"}) {
        EXPECT_EQ(run(std::string("frames 1\n") + line + "\n"), 1) << line << "\n" << errors;
        EXPECT_NE(errors.find("script line 2"), std::string::npos) << line << "\n" << errors;
    }
}

}  // namespace
}  // namespace runner_test
