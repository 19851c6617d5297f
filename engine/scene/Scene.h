#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director shows. Its name in traces is the class name
// of the screen it holds (its first child), else "Scene".
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    std::string_view typeName() const override { return "Scene"; }
    std::string_view screenName() const;

protected:
    Scene() = default;
};

}  // namespace engine
