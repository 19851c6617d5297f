// The game's entry on Android. SDL's activity loads libmain.so and calls
// SDL_main (what `main` becomes under SDL_main.h) on its own thread, which
// the Java VM knows, so the host bridge finds the app's classes from it.
#include <SDL.h>
#include <SDL_main.h>

#include <iostream>
#include <memory>

#include "StandardStreamsToLog.h"
#include "app/GameRegistry.h"
#include "engine/platform/FrontEnds.h"
#include "engine/platform/java/JniBridge.h"

int main(int /*argc*/, char* /*argv*/[]) {
    const StandardStreamsToLog toLog("Quenna");
    const engine::GameHooks game = makeGameHooks();
    return engine::runAndroid(game, std::make_unique<engine::JniHostBridge>(), std::cerr);
}
