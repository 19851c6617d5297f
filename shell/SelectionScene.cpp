/*
 * Draws the chapters from a table and turns taps into scene changes, with static flags deciding
 * which chapters react. init first raises flags from the stored level and then builds the sprites,
 * because locks and glows read the flags as they are created. A tap goes through onTouchesBegan to
 * startChapter, which raises the next chapter's flag before it replaces the scene. The flags
 * outlive the scene object and stay raised until resetChapterFlags is called.
 */
#include "shell/SelectionScene.h"

#include "app/Progress.h"
#include "app/SpritePlacement.h"
#include "chapters/school/ClassScene.h"
#include "engine/Engine.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "shell/BirthScene.h"
#include "shell/CollegeIntroScene.h"
#include "shell/JobIntroScene.h"
#include "shell/MainScene.h"
#include "shell/PurposalScene.h"

namespace {

// One chapter's images and where each is placed. Rows count from 0 and chapters from 1, so chapter
// 3 is kChapters[2].
struct ChapterLook {
    const char* picture;
    engine::Vec2 picturePosition;
    const char* label;
    engine::Vec2 labelPosition;
    const char* glow;
    engine::Vec2 glowPosition;
};

constexpr ChapterLook kChapters[SelectionScene::kChapterCount] = {
    {"selection/1.png",
     {118, 642},
     "selection/birth.png",
     {111, 456},
     "selection/text glows/birth.png",
     {111, 456}},
    {"selection/2.png",
     {517, 642},
     "selection/school.png",
     {520, 456},
     "selection/text glows/school.png",
     {520, 456}},
    {"selection/3.png",
     {118, 231},
     "selection/college.png",
     {111, 50},
     "selection/text glows/college.png",
     {113, 62}},
    {"selection/4.png",
     {517, 231},
     "selection/job.png",
     {520, 50},
     "selection/text glows/job.png",
     {520, 56}},
    {"selection/5.png",
     {320, 461},
     "selection/wedding.png",
     {318, 280},
     "selection/text glows/wedding.png",
     {318, 280}},
};

// Fades in and out, for ever: the glow of an open chapter's label.
engine::Action* blink() {
    // One cycle lasts 0.5 + 0.2 + 0.5 + 0.2 = 1.4 s. It begins with a wait, so a glow set to
    // opacity 0 stays dark for the first half second.
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::DelayTime::create(0.5f), engine::FadeIn::create(0.2f),
                                  engine::DelayTime::create(0.5f), engine::FadeOut::create(0.2f)}));
}

// Chapter 5 is served by the default case, as is any number outside 1 to 4, so callers must keep
// to the range of chapters.
engine::Scene* firstScreenOf(int chapter) {
    switch (chapter) {
        case 1:
            return BirthScene::scene();
        case 2:
            return ClassScene::scene();
        case 3:
            return CollegeIntroScene::scene();
        case 4:
            return JobIntroScene::scene();
        default:
            return PurposalScene::scene();
    }
}

}  // namespace

// Writes each flag, so chapters opened earlier in the run close again. The value stored is the
// comparison itself: true for chapter 1, false for 2 to 5.
void SelectionScene::resetChapterFlags() {
    for (int chapter = 1; chapter <= kChapterCount; ++chapter)
        chapterFlag(chapter) = chapter == 1;
}

void SelectionScene::openChaptersFromLevel(int level) {
    // A result below 1 makes the loop run zero times and leaves the flags alone. A result of 3
    // raises flags 1 to 3, while 4 and 5 keep the value they had.
    const int lastOpen = Progress::lastChapterOpenedBy(level);
    for (int chapter = 1; chapter <= lastOpen; ++chapter)
        chapterFlag(chapter) = true;
}

// Returns a reference, so the same call serves to read a flag and to assign it. A number outside 1
// to 4 lands on scene5Played.
bool& SelectionScene::chapterFlag(int chapter) {
    switch (chapter) {
        case 1:
            return scene1Played;
        case 2:
            return scene2Played;
        case 3:
            return scene3Played;
        case 4:
            return scene4Played;
        default:
            return scene5Played;
    }
}

bool SelectionScene::init() {
    if (!Layer::init())
        return false;
    runAction(engine::Sequence::create({engine::DelayTime::create(0.2f),
                                        engine::CallFunc::create(this, &SelectionScene::ShowAd)}));

    const int level = Progress::storedLevel();
    engine::logMessage("Total Unlocked Levels are:- %d", level);
    // Must come before createLocks and createLabelsAndGlows: they look at the flags once, and a
    // flag raised later would neither remove a lock nor start a glow.
    openChaptersFromLevel(level);

    setKeypadEnabled(true);
    winSize = engine::Engine::current()->director().getWinSize();

    createBackdrop();
    createChapterPictures();
    createLocks();
    createLabelsAndGlows();

    setTouchEnabled(true);
    return true;
}

void SelectionScene::createBackdrop() {
    background = addSprite(this, "selection/bg.png", {winSize.width / 2, winSize.height / 2});
    background->setOpacity(255);
    ufo = addSprite(this, "selection/Ufo.png", {784, 257});
    // Goes from (784, 257) to (150, 700) in 3 s, then with x unchanged to y 1000 in 2 s. The
    // sequence is not repeated, so each screen shows one flight.
    ufo->runAction(engine::Sequence::create(
        {engine::MoveTo::create(3, {150, 700}), engine::MoveTo::create(2, {150, 1000})}));
    glass = addSprite(this, "selection/glass.png", {318, 387});
    title = addSprite(this, "selection/txt.png", {winSize.width / 2, 847});
}

void SelectionScene::createChapterPictures() {
    for (int i = 0; i < kChapterCount; ++i) {
        chapterPictures[i] = addSprite(this, kChapters[i].picture, kChapters[i].picturePosition);
    }
}

void SelectionScene::createLocks() {
    for (int chapter = 2; chapter <= kChapterCount; ++chapter) {
        if (chapterFlag(chapter))
            continue;
        // Chapter 1 has no lock, so chapter 2 uses slot 0 and chapter 5 slot 3. The lock takes the
        // position of the picture, which was added earlier.
        chapterLocks[chapter - 2] =
            addSprite(this, "selection/Lock.png", kChapters[chapter - 1].picturePosition);
    }
}

// The birth glow always blinks; another chapter's glow blinks only while
// that chapter is open, and stays invisible otherwise.
void SelectionScene::createLabelsAndGlows() {
    for (int chapter = 1; chapter <= kChapterCount; ++chapter) {
        const ChapterLook& look = kChapters[chapter - 1];
        addSprite(this, look.label, look.labelPosition);
        engine::Sprite* const glow = addSprite(this, look.glow, look.glowPosition);
        if (chapter != 1)
            glow->setOpacity(0);
        if (chapter == 1 || chapterFlag(chapter))
            glow->runAction(blink());
    }
}

void SelectionScene::ShowAd() {}

// Chapters are tested in order, each against its flag as it stands then, so
// the flag a tap on one chapter raises is seen by the next test.
void SelectionScene::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty())
        return;
    // Just the first touch of the event counts; other fingers landing with it are ignored.
    const engine::Vec2 point = touches.front()->getLocation();
    for (int chapter = 1; chapter <= kChapterCount; ++chapter) {
        // A tap inside picture 1 raises flag 2 at once, but chapter 2 starts in the same pass only
        // if its own picture also holds the point.
        if (chapterFlag(chapter) &&
            chapterPictures[chapter - 1]->getBoundingBox().containsPoint(point)) {
            startChapter(chapter);
        }
    }
}

void SelectionScene::startChapter(int chapter) {
    engine::Engine::current()->audio().playEffect("sounds/btn_clicksound.mp3", false);
    // Chapter 5 has no successor. Without this check chapterFlag(6) would fall through to chapter
    // 5's flag. The flag changes in memory; the stored level is not written here.
    if (chapter < kChapterCount)
        chapterFlag(chapter + 1) = true;
    engine::Engine::current()->director().replaceScene(firstScreenOf(chapter));
}

void SelectionScene::onBackKey() {
    engine::Engine::current()->director().replaceScene(MainScene::scene());
}
