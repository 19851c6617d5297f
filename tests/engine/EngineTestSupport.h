#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine_test {

// What a tracked node went through.
struct Counters {
    int destroyed = 0;
    int updates = 0;
};

// A node of class Base that counts its per-frame updates and its destruction.
template <typename Base>
class Tracked : public Base {
public:
    static Tracked* create(Counters& counters) {
        auto* node = new Tracked(counters);
        node->init();
        node->autorelease();
        return node;
    }
    void update(float /*dt*/) override { ++counters_.updates; }

protected:
    ~Tracked() override { ++counters_.destroyed; }

private:
    explicit Tracked(Counters& counters) : counters_(counters) {}
    Counters& counters_;
};

// A screen that writes every touch, claim and back key it is given into a
// shared log, as "NAME EVENT X,Y" with design-space points.
class ProbeScreen : public engine::Layer {
public:
    enum class Mode { MultiTouch, Claims };
    static ProbeScreen* create(std::string name, std::vector<std::string>& log,
                               Mode mode = Mode::MultiTouch);
    std::string_view typeName() const override { return name_; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void onBackKey() override;

    // A claimer returns this from onTouchBegan.
    bool claims = false;

private:
    ProbeScreen(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {}
    void note(std::string_view event, const engine::Touch* touch);

    std::string name_;
    std::vector<std::string>& log_;
};

// An engine on a 640 x 960 view showing a 640 x 960 design space, with the
// trace on. Frame numbers are the director's: 0 at set-up, N after N frames.
class Stage {
public:
    Stage();

    engine::Director& director() { return engine.director(); }
    int64_t frame() { return director().frameNumber(); }
    void runFrames(int count);
    void runUntilFrame(int64_t last);

    // A new scene whose first child (its screen) is `screen`, when given.
    static engine::Scene* sceneWith(engine::Node* screen);
    // Runs a new scene with the screen and returns the scene.
    engine::Scene* runScene(engine::Node* screen = nullptr);

    // Queues one touch event at a design point (converted to view pixels).
    void queueTouch(engine::InputEvent::Kind kind, engine::Vec2 designPoint, int id = 0);
    void queueBackKey();
    // The trace holds exactly this line.
    bool traceHas(std::string_view line);
    // Counters that outlive the engine, for nodes it releases at teardown.
    Counters& newCounters() { return counters_.emplace_back(); }

private:
    std::deque<Counters> counters_;

public:
    engine::Engine engine;
};

class EngineTest : public ::testing::Test, public Stage {};

}  // namespace engine_test
