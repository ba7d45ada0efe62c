// The alien miner: a small walker on two legs with a drill arm, driven by its motor towards the
// nearest block with parts, and animated from its Run and Mine flags.
#include "engine/animator.h"
#include "engine/collider.h"
#include "engine/rigidbody.h"
#include "mining/alien_ai.h"
#include "mining/alien_animation.h"
#include "player/motor.h"
#include "scenes/planet_layers.h"
#include "scenes/planet_scene.h"
#include "scenes/scene_parts.h"

namespace game {

namespace {

using eng::SceneObject;
using eng::vec3;
using scene::AddMesh;
using scene::Child;
using scene::Part;

constexpr float kHeight = 0.9f;  // the capsule's, feet at the object's origin

}  // namespace

eng::Template AlienTemplate(const PlanetTuning& t, const PlanetMaterials& m) {
  const PlanetTuning::Alien tuning = t.alien;
  const scene::MaterialPtr skin = m.alien, metal = m.roverWheel, drill = m.roverDrill;
  return {"Alien", [tuning, skin, metal, drill](SceneObject& root) {
            eng::World& world = root.world();
            root.name = "Alien";
            root.SetLayer(layers::kAlien);
            auto* capsule = root.AddComponent<eng::CapsuleCollider>();
            capsule->SetRadius(tuning.capsuleRadius);
            capsule->SetHeight(kHeight);
            capsule->SetCenter({0, kHeight * 0.5f, 0});
            auto* rb = root.AddComponent<eng::Rigidbody>();
            rb->SetMass(tuning.mass);
            rb->SetDrag(tuning.damping);
            rb->SetConstraints(eng::kFreezeRotationX | eng::kFreezeRotationZ);
            auto* motor = root.AddComponent<Motor>();
            motor->speed = tuning.speed;
            motor->rotationSpeed = tuning.rotationSpeed;
            auto* animator = root.AddComponent<eng::Animator>();
            auto* ai = root.AddComponent<AlienAI>();
            ai->animator = animator;
            ai->miningDistance = tuning.miningDistance;

            // The legs turn at the hips, the arm at the shoulder: each mesh hangs off its pivot.
            auto* look = root.AddComponent<AlienAnimation>();
            look->animator = animator;
            for (const float x : {-0.12f, 0.12f}) {
              SceneObject* leg = Child(world, &root, x < 0 ? "Left Leg" : "Right Leg", {x, 0.32f, 0});
              AddMesh(leg, "cylinder", metal, {0.1f, 0.3f, 0.1f}, {0, -0.15f, 0});
              AddMesh(Child(world, leg, "Foot", {0, -0.29f, 0.04f}), "box", skin, {0.14f, 0.06f, 0.2f});
              (x < 0 ? look->leftLeg : look->rightLeg) = leg;
            }
            SceneObject* body = Child(world, &root, "Body", {0, 0.3f, 0});
            AddMesh(body, "alien_body", skin, {0.5f, 0.4f, 0.45f}, {0, 0.2f, 0});
            Part(world, body, "Head", "alien_head", skin, {0, 0.56f, 0.02f}, vec3(0.44f));
            Part(world, body, "Left Arm", "box", skin, {-0.27f, 0.2f, 0.06f}, {0.08f, 0.22f, 0.08f}, {20, 0, 10});
            SceneObject* arm = Child(world, body, "Drill Arm", {0.24f, 0.24f, 0.08f});
            AddMesh(arm, "box", metal, {0.09f, 0.09f, 0.3f}, {0, 0, 0.14f});
            AddMesh(Child(world, arm, "Drill", {0, 0, 0.36f}), "drill", drill, {0.15f, 0.15f, 0.24f});
            look->body = body;
            look->drillArm = arm;
          }};
}

}  // namespace game
