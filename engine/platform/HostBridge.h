#pragma once

#include <string>

namespace engine {

// The class path of the engine's own host activity, which opens page
// addresses for the game (its static method openURL).
inline constexpr char kEngineActivityClassPath[] = "org/quenna/engine/EngineActivity";

// The host activity: the app around the game that shows advertisements and
// opens pages. The game reaches it only through static methods that take one
// string and return nothing; a call never waits and never reports back.
class HostBridge {
public:
    virtual ~HostBridge() = default;

    // Calls the static method `method` of the class `classPath` (a JNI class
    // path such as "org/quenna/engine/EngineActivity"), whose Java signature
    // is "(Ljava/lang/String;)V", with `argument`. A missing class or method
    // is skipped silently.
    virtual void callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                      const std::string& argument) = 0;

    // The engine activity's openURL: opens a web or store page.
    virtual void openURL(const std::string& url) = 0;
};

}  // namespace engine
