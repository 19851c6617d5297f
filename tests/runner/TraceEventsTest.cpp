// The trace: one event a line, "T EVENT", in the formats QA scripts match.
#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "tests/runner/RunnerFixture.h"
#include "tests/runner/TestGame.h"

namespace runner_test {
namespace {

// Asks for the current engine on each call, so a handler reaches the one that is running when it
// fires, not one from the time the test was set up.
engine::Engine& engineNow() {
    return *engine::Engine::current();
}
engine::AudioEngine& audio() {
    return engineNow().audio();
}

TEST_F(RunnerTest, TheLaunchIsAtClockZero) {
    ASSERT_EQ(run("frames 1\n"), 0) << errors;
    // "first screen 1" precedes the scene event because the screen is built, and logs from its
    // `init`, before `runWithScene` is called with it.
    EXPECT_EQ(traceLines(), (std::vector<std::string>{"0.000 log \"launch startLevel=0 stored=0\"",
                                                      "0.000 log \"first screen 1\"",
                                                      "0.000 scene FirstScreen"}));
}

// Each handler runs on the tap's touch end, in the tap's second frame.
TEST_F(RunnerTest, EventsHaveTheirFormats) {
    // The events are listed without their clock, which the loop below puts in front. Each row runs
    // in a game of its own, which is why effect ids start at 1 again in every row that plays one.
    const struct {
        const char* name;
        std::function<void()> handler;
        std::vector<std::string> events;
    } cases[] = {
        {"effect play",
         [] { audio().playEffect("sounds/click.mp3", false); },
         {"effect play \"sounds/click.mp3\" loop=0 id=1"}},
        {"effect ids count up",
         [] {
             audio().playEffect("sounds/a.wav", true);
             audio().playEffect("sounds/b.ogg", false);
         },
         {"effect play \"sounds/a.wav\" loop=1 id=1", "effect play \"sounds/b.ogg\" loop=0 id=2"}},
        {"effect stop",
         [] { audio().stopEffect(audio().playEffect("sounds/a.wav", true)); },
         {"effect play \"sounds/a.wav\" loop=1 id=1", "effect stop id=1"}},
        {"effect stop-all", [] { audio().stopAllEffects(); }, {"effect stop-all"}},
        {"effect pause-all", [] { audio().pauseAllEffects(); }, {"effect pause-all"}},
        {"effect resume-all", [] { audio().resumeAllEffects(); }, {"effect resume-all"}},
        {"effect volume",
         [] {
             // Whole numbers keep two decimals as well: 1 is traced as 1.00.
             audio().setEffectsVolume(0.3f);
             audio().setEffectsVolume(1);
             audio().setEffectsVolume(0);
         },
         {"effect volume 0.30", "effect volume 1.00", "effect volume 0.00"}},
        {"music play",
         [] {
             // Starting a second piece of music over the first traces no stop in between.
             audio().playBackgroundMusic("music/theme.ogg", true);
             audio().playBackgroundMusic("music/jingle.mp3", false);
         },
         {"music play \"music/theme.ogg\" loop=1", "music play \"music/jingle.mp3\" loop=0"}},
        {"music stop, pause, resume",
         [] {
             audio().pauseBackgroundMusic();
             audio().resumeBackgroundMusic();
             audio().stopBackgroundMusic();
         },
         {"music pause", "music resume", "music stop"}},
        {"host method",
         [] {
             // The trace carries the method name and its argument but not the class path.
             engineNow().host().callStaticVoidMethod("org/quenna/game/Ads", "showBanner", "top");
         },
         {"host showBanner \"top\""}},
        {"host openURL",
         [] { engineNow().host().openURL("https://example.org/a?b=\"c\"\\d"); },
         {"host openURL \"https://example.org/a?b=\\\"c\\\"\\\\d\""}},
        {"log",
         [] { engine::logMessage("say \"hi\" \\ %d", 3); },
         {"log \"say \\\"hi\\\" \\\\ 3\""}},
        {"store set",
         [] {
             // Booleans are traced as 1 and 0, the same form as integers, and keys stand without
             // quotes.
             engineNow().store().setIntegerForKey("coins", 12);
             engineNow().store().setBoolForKey("music", true);
             engineNow().store().setBoolForKey("sound", false);
         },
         {"store set coins 12", "store set music 1", "store set sound 0"}},
        {"store flush", [] { engineNow().store().flush(); }, {"store flush"}},
        {"asset missing",
         [] {
             // The second request for the same path adds no event, while the third, for another
             // path, does. Its quote and backslash are escaped in the trace.
             engine::Sprite::create("pics/gone.png");
             engine::Sprite::create("pics/gone.png");
             engine::Sprite::create("pics/odd\"name\\.png");
         },
         {"asset missing \"pics/gone.png\"", "asset missing \"pics/odd\\\"name\\\\.png\""}},
        {"app end", [] { engineNow().director().end(); }, {"app end"}},
    };
    // Sounds that exist, so that only the events under test are traced.
    for (const char* sound : {"sounds/click.mp3", "sounds/a.wav", "sounds/b.ogg", "music/theme.ogg",
                              "music/jingle.mp3"}) {
        // The content is no playable sound; a file at the path is all these rows need.
        assets.write(sound, "RIFF");
    }
    for (const auto& row : cases) {
        // Clears the previous row's handler and counts, so that rows do not affect each other.
        test_game::resetState();
        // The handler refers to the row instead of copying it. That holds because `run` plays the
        // whole game before this iteration ends.
        test_game::state().onTouchEnded = [&row](engine::Vec2) { row.handler(); };
        ASSERT_EQ(run("tap 1 1\n"), 0) << row.name << ": " << errors;
        std::vector<std::string> expected;
        // The touch ends in the second frame, and two frames of 1/60 second are 0.033.
        for (const std::string& event : row.events)
            expected.push_back("0.033 " + event);
        const std::vector<std::string> lines = traceLines();
        // Has to come before the slice below: with fewer lines than expected, `lines.end()` minus
        // the count would point before the start.
        ASSERT_GE(lines.size(), expected.size()) << row.name;
        // Compares only the tail of the trace. The launch and the touch's own log lines come
        // before it, and an extra event after the expected ones fails the row.
        EXPECT_EQ(
            std::vector<std::string>(lines.end() - static_cast<long>(expected.size()), lines.end()),
            expected)
            << row.name << "\n"
            << trace;
    }
}

TEST_F(RunnerTest, ASoundNoAssetRootHoldsIsReportedOnceAfterItsPlay) {
    // Playing a missing sound still traces the play and uses up an id, so the second play gets id
    // 2. Its missing report follows the first play only.
    test_game::state().onTouchEnded = [](engine::Vec2) {
        audio().playEffect("sounds/gone.mp3", false);
        audio().playEffect("sounds/gone.mp3", false);
        audio().playBackgroundMusic("sounds/gone-too.mp3", true);
    };
    ASSERT_EQ(run("tap 1 1\n"), 0) << errors;
    // The filter "gone" also matches "gone-too", so one list shows the order of effects and music
    // together.
    EXPECT_EQ(linesWith("gone"),
              (std::vector<std::string>{"0.033 effect play \"sounds/gone.mp3\" loop=0 id=1",
                                        "0.033 asset missing \"sounds/gone.mp3\"",
                                        "0.033 effect play \"sounds/gone.mp3\" loop=0 id=2",
                                        "0.033 music play \"sounds/gone-too.mp3\" loop=1",
                                        "0.033 asset missing \"sounds/gone-too.mp3\""}));
}

TEST_F(RunnerTest, AMissingAssetIsReportedOncePerPathForTheWholeRun) {
    test_game::state().buildFirstScreen = [](engine::Layer& screen) {
        addSprite(screen, "pics/gone.png", 1, 1);
    };
    // The handler asks again for the picture that the builder has already asked for, and for a new
    // one.
    test_game::state().onTouchEnded = [](engine::Vec2) {
        engine::Sprite::create("pics/gone.png");
        engine::Sprite::create("pics/other.png");
    };
    // `goto` builds a second first screen, which asks for the missing picture again, and the
    // second tap repeats both requests. None of these adds a line, so the two reports keep the
    // clocks of the first requests.
    ASSERT_EQ(run("tap 1 1\ngoto FirstScreen\ntap 1 1\n"), 0) << errors;
    EXPECT_EQ(linesWith("asset missing"),
              (std::vector<std::string>{"0.000 asset missing \"pics/gone.png\"",
                                        "0.033 asset missing \"pics/other.png\""}));
}

// A replacement asked for in a frame happens at the start of the next; the
// scene event carries that frame's clock.
TEST_F(RunnerTest, AReplacedSceneIsTracedInTheNextFrame) {
    test_game::state().onTouchEnded = [](engine::Vec2) {
        // The second screen is built here, during the touch end at 0.033, but its scene event
        // waits for the next frame.
        engineNow().director().replaceScene(test_game::SecondScreen::scene());
    };
    // `frames 1` gives the run that next frame, the third, at 3/60 = 0.050; the tap itself ends
    // with the second.
    ASSERT_EQ(run("tap 1 1\nframes 1\nexpect scene SecondScreen\n"), 0) << errors;
    EXPECT_EQ(linesWith("scene "),
              (std::vector<std::string>{"0.000 scene FirstScreen", "0.050 scene SecondScreen"}));
}

}  // namespace
}  // namespace runner_test
