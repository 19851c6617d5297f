#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Application;
class Scene;

// A named integer the runner can read and write: a class-level variable or
// a global of the game (booleans read and write as 0 and 1).
struct NamedVariable {
    std::function<long long()> read;
    std::function<void(long long)> write;

    template <typename T>
    static NamedVariable of(T& variable) {
        return {[&variable] { return static_cast<long long>(variable); },
                [&variable](long long value) { variable = static_cast<T>(value); }};
    }
};

// What a front end needs of the game: how to make the application, a fresh
// scene of a screen class by name, and the game's named variables.
struct GameHooks {
    std::function<std::unique_ptr<Application>()> makeApplication;
    std::map<std::string, std::function<Scene*()>> scenes;
    std::map<std::string, NamedVariable> variables;
    // Called before the engine goes away: drops what the game's globals hold.
    std::function<void()> releaseGlobals;
};

}  // namespace engine
