// The pieces of a blown-up stage: thrown outwards and up on their first frame, then the whole
// explosion goes.
#include <gtest/gtest.h>

#include "engine/collider.h"
#include "engine/physics_world.h"
#include "engine/rigidbody.h"
#include "engine/world.h"
#include "rocket/explosion_pieces.h"

namespace {

constexpr float kStep = 0.02f;

TEST(ExplosionPiecesTest, PiecesFlyOutwardsAndUpAndTheExplosionIsRemovedAfterItsLifetime) {
  eng::World world;
  world.AddSystem<eng::PhysicsWorld>(world);
  eng::SceneObject* explosion = world.CreateObject("Explosion");
  explosion->SetPosition({0, 5, 0});
  const eng::vec3 places[] = {{1, 0, 0}, {0, 0, -1}, {0, 0, 0}};
  std::vector<eng::Rigidbody*> bodies;
  for (const eng::vec3& place : places) {
    eng::SceneObject* piece = world.CreateObject("Piece", explosion);
    piece->SetLocalPosition(place);
    piece->AddComponent<eng::BoxCollider>()->SetSize(eng::vec3(0.2f));
    auto* rb = piece->AddComponent<eng::Rigidbody>();
    rb->SetUseGravity(false);
    bodies.push_back(rb);
  }
  world.CreateObject("Smoke", explosion);  // no body: left alone
  auto* pieces = explosion->AddComponent<game::ExplosionPieces>();
  pieces->force = 2;
  pieces->upwards = 0.5f;
  pieces->lifetime = 1;
  world.RunFrames(2, kStep);

  for (std::size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE("piece " + std::to_string(i));
    const eng::vec3 v = bodies[i]->velocity();
    EXPECT_GT(v.y, 0.1f);
    const eng::vec2 across(v.x, v.z);
    if (places[i] == eng::vec3(0))  // the piece at the centre goes straight up
      EXPECT_LT(glm::length(across), 1e-3f);
    else  // the others away from the centre
      EXPECT_GT(glm::dot(across, eng::vec2(places[i].x, places[i].z)), 0.5f);
  }
  world.RunFrames(static_cast<int>(0.9f / kStep), kStep);
  EXPECT_NE(world.Find("Explosion"), nullptr);
  world.RunFrames(static_cast<int>(0.2f / kStep), kStep);
  EXPECT_EQ(world.Find("Explosion"), nullptr);
}

}  // namespace
