#pragma once
// A physics-only world for measuring the physics and contact layers as a whole process
// (`rover --headless --scene physics-bench`): a ground slab of 60 m under the centre, `boxes` static 1 m cubes on a 4 m
// grid sharing one shape, one 1 m body of 1200 kg driven at 8 m/s, 20 degrees off the grid axes,
// hovering without gravity or rotation and turning back at the grid's edges, and 50 dynamic
// 0.5 m cubes standing upright on a grid near the centre. Only the driven body listens to its
// contacts.
#include "engine/world.h"

namespace game {

// Adds the physics system the scene needs, once.
void AddPhysicsBenchSystems(eng::World& world);
// Registers the scene under the name "physics-bench"; returns its build index.
int RegisterPhysicsBenchScene(eng::World& world, int boxes);

}  // namespace game
