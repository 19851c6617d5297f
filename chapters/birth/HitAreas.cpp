/*
 * Builds invisible touch areas and compares bounding boxes. A box is given in its node's parent's
 * space, so points and nodes compared here must share one coordinate space, which the caller has
 * to ensure.
 */
#include "chapters/birth/HitAreas.h"

#include "engine/scene/Sprite.h"

engine::Sprite* addHitArea(engine::Node* parent, engine::Size size, engine::Vec2 position, int z) {
    engine::Sprite* const area = engine::Sprite::create();
    area->setTextureRect({0, 0, size.width, size.height});
    area->setPosition(position);
    area->setVisible(false);
    parent->addChild(area, z);
    return area;
}

bool contains(const engine::Node* node, engine::Vec2 point) {
    return node->getBoundingBox().containsPoint(point);
}

bool overlaps(const engine::Node* a, const engine::Node* b) {
    return a->getBoundingBox().intersectsRect(b->getBoundingBox());
}
