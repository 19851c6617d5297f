#pragma once

#include <vector>

#include "app/Screen.h"
#include "engine/base/Math.h"

namespace engine {
class Animate;
class ParticleSystem;
class Sprite;
class Touch;
}  // namespace engine

// The number of guidance steps the lab has begun (0 to 10): set to 0 when the
// lab is made, raised at the start of each `arrowPoisition`.
extern int arrowcount;

// The chemistry lab, the last task of the college chapter: a bobbing arrow
// shows where the next piece of equipment belongs, each piece slides into the
// middle and the child drags it onto the arrow (microscope, green chemical,
// three chemicals, stand, burner with its flame, beaker); then the three
// chemicals are poured into the beaker. The third pour turns the beaker red,
// raises the stored level to 4 and returns to the selection 10 s later.
class LabScene : public Screen<LabScene> {
public:
    static constexpr std::string_view kScreenName = "LabScene";

    bool init() override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void onBackKey() override;

    void ShowAd();
    // The frame animation of the atlas frames `format` with 1 to `count`.
    engine::Animate* Animation(const char* format, int count, float delay);
    // Begins the next guidance step: the arrow's new place and the next item.
    void arrowPoisition();
    void createStarParticle();
    void showParticle1();
    // Restarts the rainbow burst.
    void particles();
    void changeScene();

private:
    // One guidance step: where the arrow goes, which item comes next, and
    // whether it slides in (set-up) or pulses where it rests (pour).
    struct GuidanceStep {
        engine::Vec2 arrowAt;
        engine::Sprite* LabScene::*item;
        bool LabScene::*dragFlag;
        bool pours;
    };
    static const GuidanceStep kGuidanceSteps[];

    void createBackdrop();
    void createArrow();
    void createEquipment();
    void createResults();

    void grab(engine::Sprite* item, bool dragFlag, engine::Vec2 point);
    void grabToPour(engine::Sprite* chemical, bool dragFlag, engine::Vec2 point);
    // Moves a held item to the finger; true when it then touches the arrow.
    bool dragReachesArrow(engine::Sprite* item, bool dragFlag, engine::Vec2 point);
    void dragToSetUp(engine::Sprite* item, bool& dragFlag, engine::Vec2 point, float raise);
    void dragToPour(engine::Sprite* chemical, bool& dragFlag, engine::Vec2 point,
                    engine::Sprite* pourStream, engine::Vec2 restPoint);
    void setUpOnArrow(engine::Sprite* item, float raise);
    void pourIntoBeaker(engine::Sprite* chemical, engine::Sprite* pourStream,
                        engine::Vec2 restPoint);
    void finishExperiment();
    static void letGo(engine::Sprite* item);

    engine::Sprite* background = nullptr;
    engine::Sprite* labCoats = nullptr;
    engine::Sprite* arrow = nullptr;

    engine::Sprite* microscope = nullptr;
    engine::Sprite* greenChemical = nullptr;
    engine::Sprite* stand = nullptr;
    engine::Sprite* burner = nullptr;
    engine::Sprite* flame = nullptr;
    engine::Sprite* chemical3 = nullptr;
    engine::Sprite* chemical2 = nullptr;
    engine::Sprite* chemical1 = nullptr;
    engine::Sprite* beaker = nullptr;

    engine::Sprite* pourStream1 = nullptr;
    engine::Sprite* pourStream2 = nullptr;
    engine::Sprite* pourStream3 = nullptr;
    engine::Sprite* redBeaker = nullptr;
    engine::Sprite* redSmoke = nullptr;
    engine::Sprite* heart = nullptr;

    engine::ParticleSystem* starParticle = nullptr;
    engine::ParticleSystem* rainbowParticle = nullptr;

    // A task's flag is set while its item may be dragged.
    bool microscopeFlag = false;
    bool greenChemicalFlag = false;
    bool chemical1Flag = false;
    bool chemical2Flag = false;
    bool chemical3Flag = false;
    bool standFlag = false;
    bool burnerFlag = false;
    bool beakerFlag = false;
    bool chemical1PourFlag = false;
    bool chemical2PourFlag = false;
    bool chemical3PourFlag = false;
};
