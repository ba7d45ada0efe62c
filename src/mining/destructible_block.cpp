/*
 * Throws a visual's child pieces apart with a hand-stepped flight. BreakApart gives each child a
 * starting velocity and spin in flights_, and Update then moves the pieces frame by frame. Pieces
 * and flights are matched by index alone, so the children must keep their order while they fly.
 * Updates are switched on by a break-apart that has pieces and off again by StopPieces.
 */
#include "mining/destructible_block.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/tween_system.h"
#include "engine/world.h"

namespace game {

namespace {
constexpr float kBounce = 0.3f;    // share of the fall speed a landing piece keeps, upwards
constexpr float kFriction = 0.6f;  // share of its sliding speed it keeps
}  // namespace

void DestructibleBlock::Awake() { SetReceivesUpdate(false); }

void DestructibleBlock::DestroyBlock() {
  NextFrame([this] { BreakApart(); });
}

void DestructibleBlock::StopPieces() {
  flights_.clear();
  SetReceivesUpdate(false);
}

void DestructibleBlock::BreakApart() {
  eng::SceneObject* self = gameObject();
  const eng::vec3 centre = self->position();
  // The direction of the push is taken from this lowered point, but its fade from the centre. With
  // explosionRadius 2 and explosionForce 4, a piece 0.5 from the centre starts at 4 * 0.75 = 3
  // units per second.
  const eng::vec3 source = centre - eng::vec3(0, upwardsForce, 0);
  groundY_ = centre.y - groundDepth;
  eng::Random& random = world().effectsRandom();
  eng::TweenSystem* tweens = world().GetSystem<eng::TweenSystem>();
  flights_.clear();
  for (const auto& child : self->children()) {
    eng::SceneObject* piece = child.get();
    piece->SetActive(true);
    const eng::vec3 away = piece->position() - source;
    const float distance = glm::length(away);
    const float fade = explosionRadius > 0 ? std::max(0.f, 1 - glm::length(piece->position() - centre) / explosionRadius) : 1;
    // A piece exactly at the source goes straight up.
    const eng::vec3 direction = distance > 1e-6f ? away / distance : eng::vec3(0, 1, 0);
    Flight f;
    f.velocity = direction * explosionForce * fade;
    f.spin = eng::vec3(random.Range(0.5f, 1.0f), random.Range(0.5f, 1.0f), random.Range(0.5f, 1.0f)) * torque;
    flights_.push_back(f);
    if (tweens) tweens->Scale(piece, eng::vec3(0), scaleDownTime).SetEase(scalingEase);
  }
  SetReceivesUpdate(!flights_.empty());
}

void DestructibleBlock::Update() {
  const float dt = world().deltaTime();
  const auto& pieces = gameObject()->children();
  // If children were added or removed since the break-apart, only the indexes present in both
  // lists are stepped.
  const std::size_t n = std::min(pieces.size(), flights_.size());
  for (std::size_t i = 0; i < n; ++i) {
    eng::SceneObject* piece = pieces[i].get();
    Flight& f = flights_[i];
    if (f.landed) continue;
    f.velocity.y -= gravity * dt;
    eng::vec3 p = piece->position() + f.velocity * dt;
    if (p.y < groundY_) {
      p.y = groundY_;
      f.velocity = {f.velocity.x * kFriction, -f.velocity.y * kBounce, f.velocity.z * kFriction};
      // The upward speed left after the bounce decides. A piece hitting the ground at 0.5 leaves
      // at 0.15 and stays down; one hitting at 2 leaves at 0.6 and flies on.
      f.landed = f.velocity.y < 0.2f;
    }
    piece->SetPosition(p);
    piece->SetLocalRotation(piece->localRotation() * eng::FromEuler(f.spin * dt));
  }
}

}  // namespace game
