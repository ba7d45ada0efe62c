// The crowd's leader with its followers, counter and brick stack, and the camera that chases it.
#include "core/trigger_enter_action.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/rigidbody.h"
#include "engine/virtual_camera.h"
#include "kits/runner/formation_entity.h"
#include "kits/runner/formation_manager.h"
#include "kits/runner/forward_runner.h"
#include "kits/runner/level_generator.h"
#include "kits/runner/runner_layers.h"
#include "kits/stacking/skin_setup.h"
#include "kits/stacking/stack_manager.h"
#include "player/camera_controller.h"
#include "scenes/runner_scene.h"
#include "scenes/scene_parts.h"

namespace game {

namespace {

using eng::SceneObject;
using eng::vec3;
using eng::vec4;
using scene::Child;
using scene::Part;
namespace L = runner_layers;

// A follower: a kinematic capsule on the followers' layer that an obstacle's touch kills.
eng::Template FollowerTemplate(const RunnerTuning& t, const RunnerMaterials& m) {
  // The materials are copied into the builder but the tuning is held by reference, so the tuning
  // must outlive every follower made from this template.
  return eng::Template("Follower", [&t, m](SceneObject& root) {
    eng::World& world = root.world();
    root.SetLayer(L::kFollower);
    auto* capsule = root.AddComponent<eng::CapsuleCollider>();
    capsule->SetRadius(0.18f);
    capsule->SetHeight(0.9f);
    root.AddComponent<eng::Rigidbody>()->SetKinematic(true);
    auto* follower = root.AddComponent<FormationEntity>();
    follower->swerveSpeed = t.crowd.followRate;
    follower->scaleUpSpeed = 0.25f;
    follower->rotationSpeed = 240;
    follower->rightSwerveRotY = 25;
    follower->leftSwerveRotY = -25;
    auto* death = root.AddComponent<TriggerEnterAction>();
    // Only the obstacle layer counts as a deadly touch, and triggerOnce keeps one follower from
    // dying twice when it meets several obstacles.
    death->collideWithLayer = {L::kObstacle};
    death->triggerOnce = true;
    scene::Bind(death->action, follower, [](FormationEntity& f) { f.DestroyEntity(); }, "a follower's death");
    // One body per skin; the skin shop's choice is the one shown.
    SceneObject* skins = Child(world, &root, "Skins", {0, 0, 0});
    // The skin's index is its address minus the start of kRunnerSkins, so the loop variable must
    // stay a reference; a copy would give a meaningless index. The materials in m.skins must
    // follow the same order as kRunnerSkins.
    for (const RunnerSkin& skin : kRunnerSkins)
      Part(world, skins, skin.name, "capsule", m.skins[&skin - kRunnerSkins], {0, -0.05f, 0}, {0.36f, 0.7f, 0.32f});
    skins->AddComponent<SkinSetup>();
    // The head hangs on the root and not under Skins, so it is no part of the choice of bodies.
    Part(world, &root, "Head", "sphere", m.head, {0, 0.42f, 0}, vec3(0.26f));
  });
}

// The mesh and the collider share one size, so what is seen is what collides; change both
// together, and the stack's offsets with them.
eng::Template BrickTemplate(const RunnerMaterials& m) {
  return eng::Template("Brick", [m](SceneObject& root) {
    root.SetLayer(L::kBrick);
    root.AddComponent<eng::BoxCollider>()->SetSize({0.34f, 0.18f, 0.26f});
    root.AddComponent<eng::Rigidbody>()->SetKinematic(true);
    scene::AddMesh(&root, "box", m.brick, {0.34f, 0.18f, 0.26f});
  });
}

}  // namespace

// Builds the leader and all that hangs on it, and returns the leader with its formation for the
// camera and the game flow to use. BuildRunnerCamera relies on the "Camera Target" child made
// here.
RunnerCrowd BuildCrowd(eng::World& world, const RunnerTuning& t, const RunnerMaterials& m) {
  RunnerCrowd crowd;
  SceneObject* leader = world.CreateObject("Leader");
  leader->tag = "Player";
  // Placed before the counter panel is made, since the panel's position is worked out from the
  // leader's.
  leader->SetPosition(RunnerStart(t));
  leader->AddComponent<ForwardRunner>()->speed = t.crowd.speed;
  auto* f = leader->AddComponent<FormationManager>();
  // The leader's sideways range is symmetric about the track's centre. With a laneWidth of 4 and
  // an edgeMargin of 0.5, for example, it would run from -3.5 to 3.5.
  const float half = t.track.laneWidth - t.crowd.edgeMargin;
  f->defaultMinX = -half;
  f->defaultMaxX = half;
  f->swerveSpeed = t.crowd.swerveSpeed;
  f->lagTime = t.crowd.lagTime;
  f->entityTemplate = FollowerTemplate(t, m);
  // The holder is a separate world object and not a child of the leader, so followers do not
  // inherit the leader's movement through the hierarchy.
  f->holder = world.CreateObject("Followers");
  f->maxEntities = t.crowd.pool;
  f->count = t.crowd.start;
  f->gapX = t.crowd.gapX;
  f->gapZ = t.crowd.gapZ;
  f->maxRowLength = t.crowd.maxRowLength;
  f->minRowLength = t.crowd.minRowLength;
  f->noiseStrength = t.crowd.noiseStrength;
  f->canvasOffset = {0, 2.6f, 1.6f};
  f->canvasMaxPositionZ = 1.5f;
  f->canvasScalingTime = 0.25f;

  // The counter: a round badge over the crowd.
  SceneObject* panel = scene::AddWorldPanel(world, nullptr, "Crowd Counter", leader->position() + f->canvasOffset, {120, 120});
  f->canvas = panel;
  f->display = scene::AddImage(world, panel, "Badge", "circle", {0.5f, 0.5f}, {0, 0}, {110, 110}, {0.18f, 0.5f, 1, 1});
  f->counter = scene::AddText(world, f->display->gameObject(), "Count", "", 64, {0.5f, 0.5f}, {0, 0}, {110, 110},
                              eng::TextAlign::MiddleCenter, vec4(1));

  // The stack rides on the first follower's back, just behind the leader.
  auto* stack = leader->AddComponent<StackManager>();
  // The quarter turn below lays the holder's z axis along the leader's x. Starting at -0.19, a
  // second place 0.38 further along lies at 0.19, so a row of two is centred on the back.
  stack->brickHolder = Child(world, leader, "Brick Holder", {-0.19f, 0.62f, 0.05f});
  stack->brickHolder->SetLocalEulerAngles({0, 90, 0});  // rows across the back, piling up
  stack->brickTemplate = BrickTemplate(m);
  stack->startingStackSize = 0;
  stack->bricksInRow = t.stack.bricksInRow;
  stack->brickOffsetZ = 0.38f;
  // Bricks are 0.18 high, so a step of 0.2 leaves a gap of 0.02 between layers.
  stack->brickOffsetY = 0.2f;
  stack->scallingTime = 0.2f;
  stack->maxBricks = 100;

  // BuildRunnerCamera finds this point by its name. It lies 4 units ahead of the leader, so the
  // view looks down the track and not at the crowd itself.
  Child(world, leader, "Camera Target", {0, 0, 4});
  crowd.leader = leader;
  crowd.formation = f;
  return crowd;
}

// Needs a leader from BuildCrowd and an object that carries a LevelGenerator; neither is checked
// for null.
void BuildRunnerCamera(eng::World& world, const RunnerTuning& t, SceneObject* leader, SceneObject* levelGenerator) {
  SceneObject* target = leader->FindChild("Camera Target");
  SceneObject* cam = world.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  // Rigs by the level's size: 0 near for a small level, 2 further back, 3 for a long track.
  const float h = t.look.cameraHeight, d = t.look.cameraDistance;
  // One offset for each rig, in rig order. With a height and distance of 10, rig 0 would stand at
  // (0, 6, -6) and rig 3 at (0, 10, -10).
  const vec3 offsets[] = {{0, h * 0.6f, -d * 0.6f}, {0, h * 0.8f, -d * 0.8f}, {0, h * 0.9f, -d * 0.9f}, {0, h, -d}};
  // The position comes first because LookAt turns the camera from where it stands.
  cam->SetPosition(leader->position() + offsets[3]);
  cam->LookAt(target->position());
  auto* camera = cam->AddComponent<eng::Camera>();
  camera->fieldOfView = 95;
  camera->backgroundColor = {0.62f, 0.8f, 0.98f, 1};
  auto* sky = cam->AddComponent<eng::SkyGradient>();
  sky->top = {0.42f, 0.66f, 0.95f, 1};
  sky->middle = {0.72f, 0.86f, 0.99f, 1};
  sky->bottom = {0.9f, 0.95f, 1, 1};
  // Fog takes the colour of the sky's bottom, so the far track fades into the horizon without a
  // visible edge.
  world.renderSettings().fogColor = sky->bottom;
  world.renderSettings().fogStart = 40;
  world.renderSettings().fogEnd = 90;

  SceneObject* rigRoot = world.CreateObject("Camera Rigs");
  auto* controller = rigRoot->AddComponent<CameraController>();
  // The rigs join the controller in the order of their offsets, so the rig number sent by the
  // level is also the index in its list. Only rig 0 starts active.
  for (int i = 0; i < 4; ++i) {
    SceneObject* o = world.CreateObject("Rig " + std::to_string(i), rigRoot);
    auto* rig = o->AddComponent<eng::VirtualCamera>();
    rig->follow = leader;
    rig->lookAt = target;
    rig->followOffset = offsets[i];
    rig->fieldOfView = 95;
    rig->damping = 0.15f;
    o->SetActive(i == 0);
    controller->cameras.push_back(o);
  }
  // The level picks the rig and its field of view as it is placed; the controller's own first
  // frame shows rig 0, so the choice is applied on the frame after.
  eng::Ref<CameraController> ref(controller);
  // The handle is tested twice because the controller may be gone when the event comes, or may go
  // in the frame before the delayed call runs. The field of view and rig number are captured by
  // value, since the event's arguments no longer exist by then.
  levelGenerator->GetComponent<LevelGenerator>()->framingEvent.Subscribe([ref](float fov, int rig) {
    if (!ref) return;
    ref->NextFrame([ref, fov, rig] {
      if (!ref) return;
      ref->SetTargetOffset(rig);
      ref->SetFOV(fov);
    });
  });
}

}  // namespace game
