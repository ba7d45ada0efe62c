#include "scenes/planet_layers.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/physics_world.h"
#include "engine/world.h"

using namespace game::layers;

TEST(PlanetLayers, OnlyTheScenesPairsMeet) {
  eng::World world;
  auto& physics = world.AddSystem<eng::PhysicsWorld>(world);
  ApplyCollisionMatrix(physics);
  const std::set<std::pair<int, int>> meeting = {
      {kDrill, kBlockPart}, {kAlien, kBlockPart}, {kRoverBody, kBlockPart}, {kRoverBody, kGround}, {kAlien, kGround},
      {kItem, kGround},     {kItem, kBlockPart},  {kItem, kBlockShell},     {kBonus, kGround},     {kBonus, kBlockPart},
      {kBonus, kBlockShell}, {kBonus, kRoverBody}, {kRocketPart, kGround},  {kTrigger, kRoverBody}};
  for (int a = 0; a < 32; ++a)
    for (int b = 0; b < 32; ++b) {
      const bool expected = meeting.count({a, b}) || meeting.count({b, a});
      EXPECT_EQ(physics.LayersCollide(a, b), expected) << a << " / " << b;
    }
  // The pairs the game's rules rest on.
  EXPECT_FALSE(physics.LayersCollide(kItem, kRoverBody));  // a touch would turn a lump into money
  EXPECT_FALSE(physics.LayersCollide(kDrill, kTrigger));   // only the body sets off buildings
  EXPECT_FALSE(physics.LayersCollide(kAlien, kRoverBody));
  EXPECT_FALSE(physics.LayersCollide(kDrill, kBlockShell));  // the shell never shields a part
}
