#include "app/GameRegistry.h"

#include "app/AppDelegate.h"
#include "chapters/birth/BathScene.h"
#include "chapters/college/MatchToolGame.h"
#include "chapters/job/TailorScene.h"
#include "chapters/school/ClassScene.h"
#include "chapters/wedding/MakeupScene.h"
#include "shell/BirthScene.h"
#include "shell/CollegeIntroScene.h"
#include "shell/GDPRScene.h"
#include "shell/JobIntroScene.h"
#include "shell/MainScene.h"
#include "shell/PurposalScene.h"
#include "shell/SelectionScene.h"

namespace {

template <typename ScreenClass>
void addScreen(engine::GameHooks& hooks) {
    hooks.scenes.emplace(std::string(ScreenClass::kScreenName),
                         [] { return ScreenClass::scene(); });
}

void addScreens(engine::GameHooks& hooks) {
    // The consent screen as the launch makes it: tag 1, wrapping a new main menu.
    hooks.scenes.emplace("GDPRScene", [] { return GDPRScene::scene(1, MainScene::scene()); });
    addScreen<MainScene>(hooks);
    addScreen<SelectionScene>(hooks);
    addScreen<BirthScene>(hooks);
    addScreen<CollegeIntroScene>(hooks);
    addScreen<JobIntroScene>(hooks);
    addScreen<PurposalScene>(hooks);
    addScreen<BathScene>(hooks);
    addScreen<ClassScene>(hooks);
    addScreen<MatchToolGame>(hooks);
    addScreen<TailorScene>(hooks);
    addScreen<MakeupScene>(hooks);
}

void addVariables(engine::GameHooks& hooks) {
    using engine::NamedVariable;
    hooks.variables.emplace("SelectionScene::scene1Played",
                            NamedVariable::of(SelectionScene::scene1Played));
    hooks.variables.emplace("SelectionScene::scene2Played",
                            NamedVariable::of(SelectionScene::scene2Played));
    hooks.variables.emplace("SelectionScene::scene3Played",
                            NamedVariable::of(SelectionScene::scene3Played));
    hooks.variables.emplace("SelectionScene::scene4Played",
                            NamedVariable::of(SelectionScene::scene4Played));
    hooks.variables.emplace("SelectionScene::scene5Played",
                            NamedVariable::of(SelectionScene::scene5Played));
    hooks.variables.emplace("currentAccountTag", NamedVariable::of(currentAccountTag));
}

}  // namespace

engine::GameHooks makeGameHooks() {
    engine::GameHooks hooks;
    hooks.makeApplication = [] { return std::make_unique<AppDelegate>(); };
    addScreens(hooks);
    addVariables(hooks);
    hooks.releaseGlobals = [] { GDPRScene::releaseNextScene(); };
    return hooks;
}
