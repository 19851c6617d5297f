/*
 * Keeps the current and previous places of a touch in step: they start equal, so the first delta
 * is zero, and a move saves the current place before overwriting it.
 */
#include "engine/input/Touch.h"

namespace engine {

Touch* Touch::create(int id, Vec2 viewPoint, Vec2 designPoint) {
    auto* touch = new Touch();
    touch->id_ = id;
    touch->locationInView_ = touch->previousInView_ = viewPoint;
    touch->location_ = touch->previous_ = touch->start_ = designPoint;
    touch->autorelease();
    return touch;
}

void Touch::moveTo(Vec2 viewPoint, Vec2 designPoint) {
    previousInView_ = locationInView_;
    previous_ = location_;
    locationInView_ = viewPoint;
    location_ = designPoint;
}

}  // namespace engine
