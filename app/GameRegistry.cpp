/*
 * Builds the table through which front ends reach the game: how to make the application, how to
 * make each screen by name, where the named variables live, and what to release at the end. One
 * function per chapter or group adds its entries to the same hooks object, and makeGameHooks calls
 * them all. Building the table makes no screen and no application; it stores functions that do so
 * when called.
 */
#include "app/GameRegistry.h"

#include "app/AppDelegate.h"
#include "chapters/birth/BathScene.h"
#include "chapters/birth/EggBoilScene.h"
#include "chapters/birth/KitchenScene.h"
#include "chapters/birth/MilkMakingScene.h"
#include "chapters/birth/MilkShakeMakingScene.h"
#include "chapters/college/LabScene.h"
#include "chapters/college/MatchToolGame.h"
#include "chapters/job/IronScene.h"
#include "chapters/job/StitchingScene.h"
#include "chapters/job/TailorScene.h"
#include "chapters/job/ThreadSelectionScene.h"
#include "chapters/school/ClassScene.h"
#include "chapters/school/CopyColorScene.h"
#include "chapters/wedding/DressupScene.h"
#include "chapters/wedding/MakeupScene.h"
#include "shell/BirthScene.h"
#include "shell/CollegeIntroScene.h"
#include "shell/GDPRScene.h"
#include "shell/JobIntroScene.h"
#include "shell/MainScene.h"
#include "shell/PurposalScene.h"
#include "shell/SelectionScene.h"

namespace {

// Files a screen under its own kScreenName. The stored function captures nothing, since the class
// is fixed by the template argument, and each call to it makes a new scene. It suits only classes
// whose `scene` can be called without arguments. The name is a string_view, which turns into a
// std::string only when asked explicitly.
template <typename ScreenClass>
void addScreen(engine::GameHooks& hooks) {
    hooks.scenes.emplace(std::string(ScreenClass::kScreenName),
                         [] { return ScreenClass::scene(); });
}

// A class-level variable or global, by the name the runner's lines use.
template <typename Value>
void addVariable(engine::GameHooks& hooks, const char* name, Value& value) {
    // The variable comes in by non-const reference because the runner's `set var` has to change
    // the game's own variable, not a copy.
    hooks.variables.emplace(name, engine::NamedVariable::of(value));
}

// GDPRScene is entered by hand because its `scene` is given a tag and a following scene, which
// addScreen cannot pass. The main menu is made inside the stored function, so each call wraps a
// fresh one.
void addShellScreens(engine::GameHooks& hooks) {
    // The consent screen as the launch makes it: tag 1, wrapping a new main menu.
    hooks.scenes.emplace("GDPRScene", [] { return GDPRScene::scene(1, MainScene::scene()); });
    addScreen<MainScene>(hooks);
    addScreen<SelectionScene>(hooks);
    addScreen<BirthScene>(hooks);
    addScreen<CollegeIntroScene>(hooks);
    addScreen<JobIntroScene>(hooks);
    addScreen<PurposalScene>(hooks);
}

// The names are plain strings that the compiler does not check against the variables. After
// renaming a variable, change its string and the scripts that use it together.
void addShellVariables(engine::GameHooks& hooks) {
    addVariable(hooks, "SelectionScene::scene1Played", SelectionScene::scene1Played);
    addVariable(hooks, "SelectionScene::scene2Played", SelectionScene::scene2Played);
    addVariable(hooks, "SelectionScene::scene3Played", SelectionScene::scene3Played);
    addVariable(hooks, "SelectionScene::scene4Played", SelectionScene::scene4Played);
    addVariable(hooks, "SelectionScene::scene5Played", SelectionScene::scene5Played);
    // A global outside any class, so its name has no qualifier.
    addVariable(hooks, "currentAccountTag", currentAccountTag);
}

// ---- the birth chapter

void addBirthChapter(engine::GameHooks& hooks) {
    addScreen<BathScene>(hooks);
    addScreen<KitchenScene>(hooks);
    // These are static members, so a script can set or check them while no kitchen exists.
    addVariable(hooks, "KitchenScene::eggFlag", KitchenScene::eggFlag);
    addVariable(hooks, "KitchenScene::eggFlag1", KitchenScene::eggFlag1);
    addVariable(hooks, "KitchenScene::milkFlag", KitchenScene::milkFlag);
    // The key repeats the member's spelling exactly, and scripts must write it the same way.
    addVariable(hooks, "KitchenScene::milksakeFlag", KitchenScene::milksakeFlag);
    addVariable(hooks, "KitchenScene::nextCount", KitchenScene::nextCount);
    addVariable(hooks, "KitchenScene::TissFlag", KitchenScene::TissFlag);
    addVariable(hooks, "KitchenScene::banFlag", KitchenScene::banFlag);
}

// ---- the kitchen's preparations

void addKitchenPreparations(engine::GameHooks& hooks) {
    // Screens only: this group has no variables to offer.
    addScreen<EggBoilScene>(hooks);
    addScreen<MilkMakingScene>(hooks);
    addScreen<MilkShakeMakingScene>(hooks);
}

// ---- the school chapter

void addSchoolChapter(engine::GameHooks& hooks) {
    addScreen<ClassScene>(hooks);
    addScreen<CopyColorScene>(hooks);
    // Globals again, listed by their bare names.
    addVariable(hooks, "pencilsound", pencilsound);
    addVariable(hooks, "erazersound", erazersound);
    addVariable(hooks, "tagbrush", tagbrush);
}

// ---- the college chapter

void addCollegeChapter(engine::GameHooks& hooks) {
    addScreen<MatchToolGame>(hooks);
    addScreen<LabScene>(hooks);
    addVariable(hooks, "arrowcount", arrowcount);
}

// ---- the job chapter

void addJobChapter(engine::GameHooks& hooks) {
    addScreen<TailorScene>(hooks);
    addScreen<IronScene>(hooks);
    // Static choices, which can be set without a TailorScene or IronScene object.
    addVariable(hooks, "TailorScene::colorSelected", TailorScene::colorSelected);
    addVariable(hooks, "IronScene::designNum", IronScene::designNum);
}

// ---- the job chapter's sewing

void addJobSewing(engine::GameHooks& hooks) {
    addScreen<ThreadSelectionScene>(hooks);
    addScreen<StitchingScene>(hooks);
    addVariable(hooks, "ThreadSelectionScene::threadSelected",
                ThreadSelectionScene::threadSelected);
}

// ---- the wedding chapter

void addWeddingChapter(engine::GameHooks& hooks) {
    addScreen<MakeupScene>(hooks);
    addScreen<DressupScene>(hooks);
    // The seven choices all belong to MakeupScene; DressupScene adds only its screen.
    addVariable(hooks, "MakeupScene::hairSelected", MakeupScene::hairSelected);
    addVariable(hooks, "MakeupScene::lensSelected", MakeupScene::lensSelected);
    addVariable(hooks, "MakeupScene::eyeLashesSelected", MakeupScene::eyeLashesSelected);
    addVariable(hooks, "MakeupScene::earringSelected", MakeupScene::earringSelected);
    addVariable(hooks, "MakeupScene::cheekShadeSelected", MakeupScene::cheekShadeSelected);
    addVariable(hooks, "MakeupScene::eyeShadeSelected", MakeupScene::eyeShadeSelected);
    addVariable(hooks, "MakeupScene::lipsSelected", MakeupScene::lipsSelected);
}

}  // namespace

engine::GameHooks makeGameHooks() {
    engine::GameHooks hooks;
    // Each call makes a new application, owned by the caller.
    hooks.makeApplication = [] { return std::make_unique<AppDelegate>(); };
    addShellScreens(hooks);
    addShellVariables(hooks);
    addBirthChapter(hooks);
    addKitchenPreparations(hooks);
    addSchoolChapter(hooks);
    addCollegeChapter(hooks);
    addJobChapter(hooks);
    addJobSewing(hooks);
    addWeddingChapter(hooks);
    // Only stored here: the release happens when the holder of the hooks calls it.
    hooks.releaseGlobals = [] { GDPRScene::releaseNextScene(); };
    return hooks;
}
