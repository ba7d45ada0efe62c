// The level templates: the track of tiles and what stands on it. Authored with x across the track
// (0 its middle) and z along it from 0; the level generator moves the tiles so they start at 0
// and centres the level on the origin.
#include <string>

#include "core/instance.h"
#include "core/trigger_enter_action.h"
#include "engine/collider.h"
#include "engine/rigidbody.h"
#include "kits/runner/adapt_multiplier.h"
#include "kits/runner/destructible_element.h"
#include "kits/runner/destructible_element_part.h"
#include "kits/runner/detector.h"
#include "kits/runner/door.h"
#include "kits/runner/finish_line.h"
#include "kits/runner/formation_manager.h"
#include "kits/runner/forward_runner.h"
#include "kits/runner/hazard.h"
#include "kits/runner/level_dimensions.h"
#include "kits/runner/level_generator.h"
#include "kits/runner/moving_obstacle_tween.h"
#include "kits/runner/multiplier.h"
#include "kits/runner/randomize_multiplier.h"
#include "kits/runner/runner_layers.h"
#include "kits/runner/swing_open.h"
#include "kits/stacking/randomize_background_elements.h"
#include "kits/stacking/randomize_colors.h"
#include "kits/stacking/randomize_enable_object.h"
#include "kits/stacking/randomize_x_position.h"
#include "kits/stacking/score_manager.h"
#include "kits/stacking/stack_manager.h"
#include "kits/stacking/trigger_animator_on_contact.h"
#include "player/rotate.h"
#include "player/up_down_motion.h"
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

// What the building helpers need to place things on one level. It holds references, so it is meant
// for use during a build and must not be kept by a callback.
struct Track {
  const RunnerTuning& t;
  const RunnerMaterials& m;
  int index;  // template index
  float length() const { return TrackLength(t); }
  // Half a lane's width, which is also the middle of the crowd's right-hand lane; the left one is
  // at minus this. With a laneWidth of 2, lane() is 1 and rivalX() is 3, and lane() * 2 is one
  // full lane.
  float lane() const { return t.track.laneWidth * 0.5f; }
  float rivalX() const { return t.track.laneWidth * 1.5f; }
};

// Makes an invisible volume that reports contact without blocking. The layer decides who can set
// it off, through the pairs switched on in ApplyRunnerCollisionMatrix, so a wrong layer leaves the
// trigger silent.
SceneObject* Trigger(eng::World& world, SceneObject* parent, std::string name, vec3 place, vec3 size, int layer) {
  SceneObject* o = Child(world, parent, std::move(name), place);
  o->SetLayer(layer);
  auto* box = o->AddComponent<eng::BoxCollider>();
  box->SetSize(size);
  box->SetTrigger(true);
  return o;
}

// Puts text into the world on a small canvas of its own. The canvas is laid out in interface units
// and scaled down to metres, so size is a font size and not a height in the world. GateSide relies
// on the text's parent being that canvas.
eng::Text* WorldLabel(eng::World& world, SceneObject* parent, vec3 place, const std::string& text, float size, vec4 color) {
  SceneObject* panel = Child(world, parent, "Label", place);
  panel->SetLocalScale(vec3(1 / scene::kCanvasUnitsPerMetre));
  panel->AddComponent<eng::Canvas>()->renderMode = eng::RenderMode::WorldSpace;
  panel->AddComponent<eng::RectTransform>()->sizeDelta = {300, 140};
  return scene::AddText(world, panel, "Text", text, size, {0.5f, 0.5f}, {0, 0}, {300, 140}, eng::TextAlign::MiddleCenter, color);
}

void Tiles(eng::World& world, SceneObject* level, const Track& k) {
  const float w = k.t.track.laneWidth, tile = k.t.track.tileLength;
  for (int r = 0; r < k.t.track.rows; ++r) {
    // Tiles are placed by their centre, so row 0 covers z from 0 to one tile length and the rows
    // join without a gap.
    const float z = tile * (static_cast<float>(r) + 0.5f);
    for (int c = 0; c < 4; ++c) {
      // The four columns stand at -1.5, -0.5, 0.5 and 1.5 lane widths. The outer two are the
      // rivals' and match rivalX(), the inner two are the crowd's and match lane().
      const float x = (static_cast<float>(c) - 1.5f) * w;
      const bool rival = c == 0 || c == 3;
      SceneObject* o = Child(world, level, "Tile", {x, 0, z});
      o->SetLayer(L::kTrack);
      o->AddComponent<eng::BoxCollider>()->SetSize({w, 0.4f, tile});
      // The box is lowered by half its thickness, so the top of the track lies at y = 0.
      // Everything placed on the track counts its height from there.
      o->GetComponent<eng::BoxCollider>()->SetCenter({0, -0.2f, 0});
      // Alternate rows a shade apart, so the speed shows.
      const auto& material = rival ? k.m.lane : ((r % 2) ? k.m.track : k.m.edge);
      Part(world, o, "Top", "box", material, {0, -0.2f, 0}, {w * 0.98f, 0.4f, tile * 0.98f});
    }
  }
}

// Builds one half of a gate: the trigger, the tinted panel, the label and the outer post. The sign
// of x picks the name and the edge on which the post stands, so x must not be 0.
Multiplier* GateSide(eng::World& world, SceneObject* gate, float x, const Track& k, MultiplierOperation op, int number) {
  // A tenth less than a lane, so the two halves leave a 0.1 gap in the middle and their triggers
  // do not overlap.
  const float width = k.lane() * 2 - 0.1f;
  SceneObject* o = Trigger(world, gate, x < 0 ? "Left Side" : "Right Side", {x, 1, 0}, {width, 2, 0.3f}, L::kGate);
  auto* side = o->AddComponent<Multiplier>();
  side->multiplierOperation = op;
  side->useNumber = number;
  side->playerLayer = L::kFollower;
  side->goodColor = {0.25f, 0.65f, 1, 0.55f};
  side->badColor = {1, 0.3f, 0.35f, 0.55f};
  // Each side gets a new material and not one of the shared ones, so tinting a side good or bad
  // leaves the other side and the other gates alone.
  side->side = Part(world, o, "Panel", "box", std::make_shared<eng::Material>("Gate Side"), {0, 0, 0}, {width, 2, 0.08f});
  side->sideGradient = side->side->GetComponent<eng::MeshRenderer>();
  side->display = WorldLabel(world, o, {0, 0.3f, -0.1f}, "", 96, vec4(1));
  // The label's text sits directly under the canvas object made by WorldLabel, so its parent is
  // that canvas.
  side->canvas = side->display->gameObject()->parent();
  side->scorePopUpTemplate = GatePopUpTemplate();
  Part(world, o, "Post", "box", k.m.finish, {x < 0 ? -width * 0.5f : width * 0.5f, 0, 0}, {0.15f, 2.2f, 0.15f});
  return side;
}

SceneObject* Gate(eng::World& world, SceneObject* content, float z, const char* name) {
  return Child(world, content, name, {0, 0, z});
}

// A gate with its operations set by the level.
void FixedGate(eng::World& world, SceneObject* content, float z, const Track& k, MultiplierOperation leftOp, int left,
               MultiplierOperation rightOp, int right) {
  SceneObject* gate = Gate(world, content, z, "Gate");
  GateSide(world, gate, -k.lane(), k, leftOp, left);
  GateSide(world, gate, k.lane(), k, rightOp, right);
}

// A gate whose detector looks for the track a step ahead: on the path it offers the path's pair.
void AdaptingGate(eng::World& world, SceneObject* content, float z, const Track& k) {
  SceneObject* gate = Gate(world, content, z, "Adapting Gate");
  auto* adapt = gate->AddComponent<AdaptMultiplier>();
  // Both sides start as "add 0", which changes nothing; the component gets its real pairs from the
  // option lists below.
  adapt->side1 = GateSide(world, gate, -k.lane(), k, MultiplierOperation::Add, 0);
  adapt->side2 = GateSide(world, gate, k.lane(), k, MultiplierOperation::Add, 0);
  auto* detector = gate->AddComponent<Detector>();
  detector->checkDistance = 2;
  // This is a bit mask, hence the shift, while playerLayer and collisionLayer elsewhere in the
  // level take the plain layer number.
  detector->objectLayer = 1u << L::kTrack;
  detector->rayLength = 5;
  adapt->pathDetector = detector;
  // A loss is written as adding a negative number. On the first level the pairs are times 2
  // against -4, or +6 against divided by 2; with index 2 they become times 2 against -6, or +10
  // against divided by 2.
  adapt->onPathOptions = {{MultiplierOperation::Multiply, 2, MultiplierOperation::Add, -4 - k.index},
                          {MultiplierOperation::Add, 6 + 2 * k.index, MultiplierOperation::Divide, 2}};
  adapt->shortcutOptions = {{MultiplierOperation::Add, 3, MultiplierOperation::Add, -3}};
}

void RandomGate(eng::World& world, SceneObject* content, float z, const Track& k) {
  SceneObject* gate = Gate(world, content, z, "Random Gate");
  auto* random = gate->AddComponent<RandomizeMultiplier>();
  // As in the adapting gate, the sides are built neutral and RandomizeMultiplier holds the
  // pointers through which it can set them.
  random->multiplierL = GateSide(world, gate, -k.lane(), k, MultiplierOperation::Add, 0);
  random->multiplierR = GateSide(world, gate, k.lane(), k, MultiplierOperation::Add, 0);
  const RunnerTuning::Gates& g = k.t.gates;
  random->multiplicationChance = g.multiplicationChance;
  random->minMultiply = g.minMultiply;
  random->maxMultiply = g.maxMultiply;
  random->minDivide = g.minDivide;
  random->maxDivide = g.maxDivide;
  random->additionRowOptions = {{5, -5}, {10, -8}, {4, 12}};
}

// A pile of bricks: the first follower through it puts them on the leader's back and scores.
void BrickPile(eng::World& world, SceneObject* content, float z, const Track& k) {
  SceneObject* pile = Trigger(world, content, "Brick Pile", {0, 0.5f, z}, {1.6f, 1, 1}, L::kGate);
  // The bricks turn and bob over their spot.
  SceneObject* spin = Child(world, pile, "Spin", {0, 0, 0});
  // Three bricks 0.42 apart and 0.38 wide, the middle one raised by 0.05 so the pile looks loosely
  // stacked.
  for (int i = 0; i < 3; ++i)
    Part(world, spin, "Brick", "box", k.m.brick, {(static_cast<float>(i) - 1) * 0.42f, -0.35f + 0.05f * static_cast<float>(i % 2), 0},
         {0.38f, 0.2f, 0.6f});
  // The turning and bobbing are on the child, so the pile's trigger box stays still and keeps its
  // full width across the track.
  auto* rotate = spin->AddComponent<Rotate>();
  rotate->eulerAngles = {0, 90, 0};
  auto* bob = spin->AddComponent<UpDownMotion>();
  bob->motionSpeed = 0.3f;
  bob->motionOffset = 0.08f;
  bob->StartMotion();
  auto* x = pile->AddComponent<RandomizeXPosition>();
  // The pile's centre may move up to three quarters of a lane width from the middle, which keeps
  // it over the crowd's two lanes.
  x->minX = -k.lane() * 1.5f;
  x->maxX = k.lane() * 1.5f;
  auto* action = pile->AddComponent<TriggerEnterAction>();
  action->collideWithLayer = {L::kFollower};
  action->triggerOnce = true;
  // Copied to a local because the callback runs long after k, which exists only during the build.
  const int bricks = k.t.stack.bricksPerPickUp;
  // The callback holds a Ref to the pile and tests it before use; a plain pointer could outlive
  // the object it points to.
  eng::Ref<SceneObject> self(pile);
  action->action.Subscribe([self, bricks] {
    if (!self) return;
    // The stack and the score are looked up at the moment of contact and each is checked
    // separately, so a scene lacking one still gets the other. The pile is hidden last, after it
    // has served as the way to the world.
    if (auto* stack = self->world().FindObjectOfType<StackManager>()) stack->Add(bricks);
    if (ScoreManager* score = Instance<ScoreManager>("bricks picked up score nothing")) score->AddScore(bricks);
    self->SetActive(false);
  });
}

void MovingBar(eng::World& world, SceneObject* content, float z, const Track& k) {
  SceneObject* o = Child(world, content, "Moving Bar", {0, 0, z});
  auto* mover = o->AddComponent<MovingObstacleTween>();
  // The end points are children of the fixed parent and not of the roller, so they stay in place
  // while the roller moves between them.
  mover->waypoint1 = Child(world, o, "Left End", {-k.lane() * 1.4f, 0.35f, 0});
  mover->waypoint2 = Child(world, o, "Right End", {k.lane() * 1.4f, 0.35f, 0});
  SceneObject* bar = Trigger(world, o, "Roller", {0, 0.35f, 0}, {1.2f, 0.7f, 0.5f}, L::kObstacle);
  // Kinematic, so the roller goes where the tween puts it and is not pushed about by forces or
  // gravity.
  bar->AddComponent<eng::Rigidbody>()->SetKinematic(true);
  Part(world, bar, "Drum", "cylinder", k.m.obstacle, {0, 0, 0}, {1.2f, 0.6f, 0.6f}, {0, 0, 90});
  Part(world, bar, "Stripe", "cylinder", k.m.hazard, {0, 0, 0}, {0.25f, 0.62f, 0.62f}, {0, 0, 90});
  mover->movableObject = bar;
  // The crossing time repeats every three levels: 1.6, 1.4, 1.2, then 1.6 again. The remainder
  // keeps it from shrinking to zero on high levels.
  mover->moveTime = 1.6f - 0.2f * static_cast<float>(k.index % 3);
  mover->waitTime = 0.2f;
  mover->switchSide = k.index % 2 == 1;
}

// Two halves across the track that rise and sink in turn; a raised half kills who runs into it.
void DoorPair(eng::World& world, SceneObject* content, float z, const Track& k) {
  SceneObject* o = Child(world, content, "Door", {0, 0, z});
  auto* door = o->AddComponent<Door>();
  auto half = [&](float x, const char* name) {
    // Pivoted under the track, so a sunk half leaves nothing in the way.
    SceneObject* h = Child(world, o, name, {x, -0.3f, 0});
    // The wall's centre is 0.9 above the pivot and the wall is 1.8 high, so its foot is exactly at
    // the pivot and scaling the half moves only the top. Raised, it reaches y = 1.5.
    SceneObject* wall = Trigger(world, h, "Wall", {0, 0.9f, 0}, {k.lane() * 2 - 0.1f, 1.8f, 0.3f}, L::kObstacle);
    Part(world, wall, "Look", "box", k.m.door, {0, 0, 0}, {k.lane() * 2 - 0.1f, 1.8f, 0.3f});
    return h;
  };
  door->side1 = half(-k.lane(), "Left Half");
  door->side2 = half(k.lane(), "Right Half");
  door->yScaleUp = {1, 1, 1};
  // At 0.02 the 1.8 high wall is 0.036 high, so its top is at about -0.26, below the track's
  // surface at 0. A pivot at ground level would leave a thin, deadly strip.
  door->yScaleDown = {1, 0.02f, 1};
  door->waitTime = 1.6f;
  door->scallingTime = 0.35f;
  door->switchSides = k.index % 2 == 1;
}

// A wall of crates over one lane: it bursts where the crowd runs into it.
void CrateWall(eng::World& world, SceneObject* content, float z, const Track& k) {
  // Odd levels have the wall on the left lane, even ones on the right. Spikes chooses its side the
  // other way round, so the two hindrances of a level stand on opposite sides.
  const float x0 = (k.index % 2 ? -1.0f : 1.0f) * k.lane();
  SceneObject* o = Child(world, content, "Crate Wall", {x0, 0, z});
  auto* element = o->AddComponent<DestructibleElement>();
  element->destructRadius = 0.75f;
  element->destructForce = 4;
  element->destructUpwardModifier = 1;
  const int across = 5, up = 3;
  // The five crates share a lane's width less 0.2, and the same measure serves as their height and
  // depth. The wall therefore grows higher as the lane gets wider.
  const float size = (k.lane() * 2 - 0.2f) / static_cast<float>(across);
  SceneObject* whole = Child(world, o, "Whole", {0, 0, 0});
  // One solid box fills the place of all fifteen crates and gives the wall its unbroken look.
  Part(world, whole, "Look", "box", k.m.crate, {0, size * up * 0.5f, 0}, {size * across, size * up, size});
  for (int j = 0; j < up; ++j)
    for (int i = 0; i < across; ++i) {
      // Columns are centred on the wall, from -2 to 2 crate sizes, and rows stand at 0.5, 1.5 and
      // 2.5 sizes, so the lowest crates rest on the track.
      const vec3 at{(static_cast<float>(i) - (across - 1) * 0.5f) * size, (static_cast<float>(j) + 0.5f) * size, 0};
      SceneObject* f = Trigger(world, o, "Crate", at, vec3(size * 0.95f), L::kFragment);
      auto* body = f->AddComponent<eng::Rigidbody>();
      // Kinematic and without gravity, the crates hold their place in the wall instead of dropping
      // at the start.
      body->SetKinematic(true);
      body->SetUseGravity(false);
      f->AddComponent<DestructibleElementPart>();
      // Slightly smaller than a full crate, so the pieces stay hidden inside the solid box while
      // it is shown.
      Part(world, f, "Look", "box", k.m.crate, {0, 0, 0}, vec3(size * 0.92f));
    }
}

void Spikes(eng::World& world, SceneObject* content, float z, const Track& k) {
  const float side = k.index % 2 ? 1.0f : -1.0f;
  // The strip is 1.8 wide and centred 0.9 in from the outer edge of the crowd's lane, so it ends
  // exactly where the rival's lane begins. The inner part of a wider lane stays free to pass.
  SceneObject* o = Trigger(world, content, "Spikes", {side * (k.lane() * 2 - 0.9f), 0.3f, z}, {1.8f, 0.6f, 1.6f}, L::kGate);
  // The spikes are on the gate layer and not the obstacle layer, so what happens on contact is
  // left to the Hazard component.
  o->AddComponent<Hazard>()->playerLayer = L::kFollower;
  Part(world, o, "Plate", "box", k.m.obstacle, {0, -0.27f, 0}, {1.8f, 0.06f, 1.6f});
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      Part(world, o, "Spike", "cone", k.m.hazard, {(static_cast<float>(i) - 1) * 0.55f, 0, (static_cast<float>(j) - 1) * 0.45f}, {0.3f, 0.55f, 0.3f});
}

void Finish(eng::World& world, SceneObject* content, float z, const Track& k) {
  const float width = k.lane() * 4;
  // Four half lanes make the trigger span both of the crowd's lanes and neither of the rivals'.
  SceneObject* line = Trigger(world, content, "Finish Line", {0, 1, z}, {width, 2, 0.4f}, L::kGate);
  line->tag = "FinishLine";
  line->AddComponent<FinishLine>()->playerLayer = L::kFollower;
  // Eight squares centred on the line, from -3.5 to 3.5 eighths of the width. The trigger's centre
  // is at height 1, so -0.99 lays them just above the track, where they do not flicker against its
  // surface.
  for (int i = 0; i < 8; ++i)
    Part(world, line, "Check", "box", i % 2 ? k.m.obstacle : k.m.finish, {(static_cast<float>(i) - 3.5f) * width / 8, -0.99f, 0},
         {width / 8, 0.02f, 0.8f});
  // The arch over the line, its banner in one of three colours, and gates that open for the crowd.
  SceneObject* arch = Child(world, content, "Arch", {0, 0, z});
  Part(world, arch, "Left Pillar", "box", k.m.finish, {-width * 0.5f - 0.2f, 1.6f, 0}, {0.35f, 3.2f, 0.35f});
  Part(world, arch, "Right Pillar", "box", k.m.finish, {width * 0.5f + 0.2f, 1.6f, 0}, {0.35f, 3.2f, 0.35f});
  SceneObject* banners = Child(world, arch, "Banners", {0, 3.2f, 0});
  const unsigned colors[] = {0xffd23f, 0x4fd1c5, 0xff7ab6};
  // The three banners stand in the same spot, so just one of them should be visible;
  // RandomizeEnableObject is set to work on these children.
  for (unsigned c : colors) {
    auto material = std::make_shared<eng::Material>("Banner", vec4(((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, 1));
    Part(world, banners, "Banner", "box", material, {0, 0, 0}, {width + 0.8f, 0.6f, 0.2f});
  }
  banners->AddComponent<RandomizeEnableObject>()->randomizeChildObjects = true;
  WorldLabel(world, arch, {0, 3.2f, -0.12f}, "FINISH", 80, {0.1f, 0.1f, 0.15f, 1});
  SceneObject* gateDoor = Child(world, arch, "Finish Doors", {0, 0, 0.6f});
  auto* animator = gateDoor->AddComponent<eng::Animator>();
  auto* swing = gateDoor->AddComponent<SwingOpen>();
  swing->animator = animator;
  for (float x : {-1.0f, 1.0f}) {
    // The pivot is at the outer edge and the leaf is shifted back by a quarter of the width, so
    // the leaf turns about its outer side. Closed, the two leaves meet in the middle with a gap of
    // 0.05.
    SceneObject* pivot = Child(world, gateDoor, x < 0 ? "Left Door" : "Right Door", {x * width * 0.5f, 0, 0});
    Part(world, pivot, "Leaf", "box", k.m.door, {-x * width * 0.25f, 0.6f, 0}, {width * 0.5f - 0.05f, 1.2f, 0.08f});
    // The sign of x gives the leaves opposite angles, -100 and 100, so they swing as mirror
    // images.
    swing->leaves.push_back({pivot, x * 100});
  }
  // The opener stands 0.5 before the line and the doors 0.6 behind it, which gives the leaves 1.1
  // units of running to swing aside. It shares one animator with SwingOpen, and that animator is
  // the link between them.
  auto* opener = Trigger(world, content, "Door Trigger", {0, 1, z - 0.5f}, {width, 2, 0.4f}, L::kGate)->AddComponent<TriggerAnimatorOnContact>();
  opener->collisionLayer = L::kFollower;
  opener->doorAnimator = animator;
  opener->triggerName = "Open";
}

void Trees(eng::World& world, SceneObject* content, const Track& k) {
  SceneObject* trees = Child(world, content, "Trees", {0, 0, 0});
  // Twice the lane width is the outer side of the rivals' lanes. The trees stand 2 units beyond
  // it, more than the largest sideways noise of 1.2 set below, so a shifted trunk's centre stays
  // off the track.
  const float edge = k.t.track.laneWidth * 2 + 1.5f;
  // A pair of trees every 5 units from z = 2: a track 20 long gets them at 2, 7, 12 and 17.
  for (float z = 2; z < k.length(); z += 5)
    for (float side : {-1.0f, 1.0f}) {
      SceneObject* tree = Child(world, trees, "Tree", {side * (edge + 0.5f), 0, z});
      Part(world, tree, "Trunk", "cylinder", k.m.trunk, {0, 0.5f, 0}, {0.25f, 1, 0.25f});
      Part(world, tree, "Crown", "cone", k.m.decoration, {0, 1.6f, 0}, {1.1f, 1.6f, 1.1f});
    }
  auto* noise = trees->AddComponent<RandomizeBackgroundElements>();
  noise->minScale = 0.7f;
  noise->maxScale = 1.4f;
  noise->minNoiseX = -0.8f;
  noise->maxNoiseX = 1.2f;
  noise->minNoiseZ = -1.5f;
  noise->maxNoiseZ = 1.5f;
}

void Rivals(eng::World& world, SceneObject* content, const Track& k) {
  const RunnerTuning::Race& r = k.t.race;
  const float finishZ = k.length() - k.t.track.finishRunOut;
  // Both speeds grow by the same step per level, so the gap between the slower and the faster
  // rival stays the same.
  const float speeds[] = {r.botSpeedMin + r.botSpeedPerLevel * static_cast<float>(k.index),
                          r.botSpeedMax + r.botSpeedPerLevel * static_cast<float>(k.index)};
  const std::shared_ptr<eng::Material>* looks[] = {&k.m.bot1, &k.m.bot2};
  for (int i = 0; i < 2; ++i) {
    // Starting at z = 3 puts the rivals level with the crowd's leader, whose start in RunnerStart
    // uses the same 3. Change both together to keep the race even.
    SceneObject* bot = Child(world, content, "Rival " + std::to_string(i + 1), {(i == 0 ? -1.0f : 1.0f) * k.rivalX(), 0, 3});
    bot->tag = "Bot";
    // The collision matrix leaves this layer without a partner, so gates, obstacles and the finish
    // trigger do not react to the rivals.
    bot->SetLayer(L::kBot);
    auto* run = bot->AddComponent<ForwardRunner>();
    run->speed = speeds[i];
    // They stop 1.5 past the line. On a track of 100 with a run-out of 10 the line is at 90, or 40
    // once centred, and endZ is 41.5.
    run->endZ = finishZ + 1.5f - k.length() * 0.5f;  // in the world, once the level is centred
    Part(world, bot, "Body", "capsule", *looks[i], {0, 0.45f, 0}, {0.45f, 0.9f, 0.45f});
    Part(world, bot, "Head", "sphere", k.m.head, {0, 1.05f, 0}, vec3(0.32f));
  }
}

// The builder runs later than this call, so it keeps its own copy of the materials and the index.
// The tuning is held by reference and must outlive the template.
eng::Template LevelTemplate(const RunnerTuning& t, const RunnerMaterials& m, int index) {
  return eng::Template("Level " + std::to_string(index + 1), [&t, m, index](SceneObject& root) {
    eng::World& world = root.world();
    const Track k{t, m, index};
    root.AddComponent<LevelDimensions>();
    Tiles(world, &root, k);
    // The content stands at the first tile's centre, so the level measures by its tiles alone;
    // below it everything is placed in track coordinates and moved back by as much at the end.
    const float firstTile = t.track.tileLength * 0.5f;
    SceneObject* content = Child(world, &root, "Content", {0, 0, firstTile});
    const float len = k.length();
    // The gates' pairs grow with the level; a third of the way each kind of hindrance.
    const MultiplierOperation add = MultiplierOperation::Add, mul = MultiplierOperation::Multiply;
    // The first level offers +5 or times 2, so doubling is better for a crowd of more than 5; at
    // index 3 the choice is +11 or times 2.
    FixedGate(world, content, len * 0.17f, k, add, 5 + index * 2, mul, 2);
    BrickPile(world, content, len * 0.27f, k);
    MovingBar(world, content, len * 0.36f, k);
    AdaptingGate(world, content, len * 0.45f, k);
    DoorPair(world, content, len * 0.55f, k);
    BrickPile(world, content, len * 0.62f, k);
    CrateWall(world, content, len * 0.68f, k);
    RandomGate(world, content, len * 0.76f, k);
    Spikes(world, content, len * 0.84f, k);
    // The finish is a fixed distance from the end while the rest is placed by fractions of the
    // length. The run-out has to stay below 16% of the track, or the spikes at 0.84 would stand
    // behind the line.
    Finish(world, content, len - t.track.finishRunOut, k);
    Trees(world, content, k);
    Rivals(world, content, k);
    // With tiles 4 long the content stands at z = 2, so a gate placed at 17 is moved to 15 and
    // ends up at 17 again. Only direct children are moved and theirs follow, so anything new must
    // be added to the content before this loop.
    for (const auto& child : content->children()) child->SetLocalPosition(child->localPosition() - vec3(0, 0, firstTile));
  });
}

}  // namespace

float TrackLength(const RunnerTuning& t) { return t.track.tileLength * static_cast<float>(t.track.rows); }

// The leader's z is 3 in track coordinates, shifted by half the length because the level is
// centred on the origin: a track of 100 starts the leader at -47.
vec3 RunnerStart(const RunnerTuning& t) { return {0, 0.5f, 3 - TrackLength(t) * 0.5f}; }

// The templates are in level order, so a position in the list is the index that sets the level's
// numbers and sides. A level count of 0 gives an empty list.
std::vector<eng::Template> RunnerLevelTemplates(const RunnerTuning& t, const RunnerMaterials& m) {
  std::vector<eng::Template> levels;
  for (int i = 0; i < t.track.levels; ++i) levels.push_back(LevelTemplate(t, m, i));
  return levels;
}

SceneObject* BuildLevelGenerator(eng::World& world, const RunnerTuning& t, const RunnerMaterials& m) {
  SceneObject* o = world.CreateObject("Level Generator");
  auto* generator = o->AddComponent<LevelGenerator>();
  generator->levels = RunnerLevelTemplates(t, m);
  // The track and the trees take the level's colours.
  auto* colors = o->AddComponent<RandomizeColors>();
  // These are the same material objects the tiles and tree crowns are drawn with, so one change of
  // colour reaches all of them. The rivals' lanes use another material and keep their colour.
  colors->mat1 = m.track;
  colors->mat2 = m.decoration;
  colors->colorPallets = {{{0.5f, 0.7f, 0.9f, 1}, {0.36f, 0.72f, 0.36f, 1}},
                          {{0.93f, 0.72f, 0.5f, 1}, {0.85f, 0.45f, 0.25f, 1}},
                          {{0.7f, 0.62f, 0.92f, 1}, {0.95f, 0.55f, 0.75f, 1}},
                          {{0.55f, 0.85f, 0.75f, 1}, {0.2f, 0.55f, 0.45f, 1}}};
  return o;
}

}  // namespace game
