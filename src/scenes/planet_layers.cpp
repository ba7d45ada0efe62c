/*
 * Clears the 32-layer collision table, then enables a fixed list of pairs, so a pair missing from
 * that list stays off.
 */
#include "scenes/planet_layers.h"

#include <utility>

#include "engine/physics_world.h"

namespace game::layers {

void ApplyCollisionMatrix(eng::PhysicsWorld& physics) {
  // Starting b at a covers 528 unordered pairs, a layer with itself included. Run after the list,
  // this would wipe it.
  for (int a = 0; a < 32; ++a)
    for (int b = a; b < 32; ++b) physics.SetLayerCollision(a, b, false);
  constexpr std::pair<int, int> kMeeting[] = {
      {kDrill, kBlockPart}, {kAlien, kBlockPart},     {kRoverBody, kBlockPart}, {kRoverBody, kGround},
      {kAlien, kGround},    {kItem, kGround},         {kItem, kBlockPart},      {kItem, kBlockShell},
      {kBonus, kGround},    {kBonus, kBlockPart},     {kBonus, kBlockShell},    {kBonus, kRoverBody},
      {kRocketPart, kGround}, {kTrigger, kRoverBody},
  };
  for (const auto& [a, b] : kMeeting) physics.SetLayerCollision(a, b, true);
}

}  // namespace game::layers
