#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

// One finger on the screen. Locations are kept in view pixels (origin
// top-left) and in design points (origin bottom-left).
class Touch : public Ref {
public:
    static Touch* create(int id, Vec2 viewPoint, Vec2 designPoint);

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    Vec2 getLocationInView() const { return locationInView_; }
    Vec2 getPreviousLocationInView() const { return previousInView_; }

    void moveTo(Vec2 viewPoint, Vec2 designPoint);

private:
    Touch() = default;

    int id_ = 0;
    Vec2 locationInView_, previousInView_;
    Vec2 location_, previous_, start_;
};

}  // namespace engine
