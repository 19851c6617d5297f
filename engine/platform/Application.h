#pragma once

namespace engine {

// The game as the engine sees it: launched once, told when the app leaves
// and returns to the foreground.
class Application {
public:
    virtual ~Application() = default;
    // Returns false when the game could not start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
