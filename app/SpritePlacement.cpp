/*
 * Creates, places and attaches a sprite, then returns it for further changes; the parent must
 * exist.
 */
#include "app/SpritePlacement.h"

#include "engine/scene/Sprite.h"

engine::Sprite* addSprite(engine::Node* parent, const char* picture, engine::Vec2 position,
                          int z) {
    engine::Sprite* const sprite = engine::Sprite::create(picture);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}
