#pragma once
// Which physics layers of the planet scene meet; the layer ids are core/layers.h.
#include "core/layers.h"

namespace eng {
class PhysicsWorld;
}

namespace game::layers {

// Switches every pair of layers off, then on the pairs the scene uses: the drill and aliens push
// block parts; the body meets parts, ground and crystals but never ground lumps (a touch would
// turn them into money); lumps and crystals land on ground, parts and block shells; only the
// body sets off trigger volumes.
void ApplyCollisionMatrix(eng::PhysicsWorld& physics);

}  // namespace game::layers
