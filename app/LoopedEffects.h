#pragma once

#include <set>
#include <string>

// The looped sound effects one screen has started and not yet stopped, so
// that the screen can stop exactly those when it is left, however it is left
// (an arrow, the back key, a timer). It never stops all effects on its own:
// by the time a screen is left the next one exists and may have started its
// own. Effects that play once are not tracked and are never cut.
//
//   cryId = loops.play("sounds/Baby Cry.wav");   // looped, id kept
//   loops.stop(cryId);
//   void onExit() override { loops.stopPlaying(); Layer::onExit(); }
//
// A screen that never ran (made, then replaced before its first frame) gets
// no onExit: its loops stop when it is destroyed, with the member.
class LoopedEffects {
public:
    LoopedEffects() = default;
    LoopedEffects(const LoopedEffects&) = delete;
    LoopedEffects& operator=(const LoopedEffects&) = delete;
    ~LoopedEffects();

    // Starts `path` looped and returns its id.
    unsigned play(const std::string& path);
    // Stops one effect by id; an id that names nothing playing is harmless.
    void stop(unsigned id);
    // Stops every effect (the screen's own "all effects stop"): nothing is
    // left to stop on the way out.
    void stopAll();
    // Stops, by id, the loops started here that still play.
    void stopPlaying();

    bool isPlaying(unsigned id) const { return playing_.count(id) != 0; }
    bool empty() const { return playing_.empty(); }

private:
    std::set<unsigned> playing_;
};
