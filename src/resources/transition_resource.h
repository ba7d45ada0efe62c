#pragma once
// An item's movement between places. Given a slot in a pile it glides to that slot in every
// physics step, or, on the rover once settled, sits on it under the pile's holder, which carries
// it along. It can also fly to a building and stay there.
//
//   Loose     isInStock false                         physics, tweens or a parent move it
//   Gliding   isInStock, not isInInventory            glides to its slot
//   Settling  isInStock, isInInventory, not snapped   glides, for transitionTime of real time
//   Stuck     isInStock, isInInventory, snapped       placed on its slot
#include "engine/component.h"
#include "engine/ease.h"
#include "engine/ref.h"
#include "engine/rigidbody.h"
#include "engine/scene_object.h"
#include "engine/tasks.h"
#include "engine/tween.h"
#include "resources/resource_stored.h"
#include "resources/stock.h"

namespace game {

class TransitionResource final : public eng::Component {
 public:
  eng::Ref<ResourceStored> resourceStored;  // looked up when created
  eng::Ref<Stock> stock;                    // the pile whose slot the item follows
  int indexInStock = 0;
  float transitionSpeed = 0;  // per second: fraction of the remaining distance
  bool isInStock = false;
  bool isInInventory = false;  // joined one of the rover's piles
  float transitionTime = 0.5f;  // seconds: the settling glide, and a flight to a building
  eng::Ease transitionEase = eng::Ease::InOutSine;  // of a flight to a building
  bool snapInInventory = true;
  eng::Ref<eng::SceneObject> playerTrigger;  // the pick-up trigger, switched off on joining the rover

  void Awake() override;
  void FixedUpdate() override;
  // A stuck item keeps one place in its holder, which follows the pile; it is put back there
  // only when it was moved, or when the pile rolls. So a full pile costs next to nothing,
  // standing or driving.
  void LateUpdate() override;

  // Joins the rover's pile of the item's type, unless that pile is full.
  void TransitionToInventory();
  // Joins `stock`, unless it is full.
  void TransitionToStock(Stock* stock);
  // Flies to where `goal` is now and stays there.
  void TransitionTo(eng::SceneObject* goal);
  void DisableTransitions();
  // Adds a rigid body and a box to the item; returns the body.
  eng::Rigidbody* AddPhysics();
  // The item sits in a slot of a pile.
  bool IsHeld() const;

 private:
  void BeginSettling();
  bool IsStuck() const;
  void FollowState();
  void PlaceOnSlot(const Stock& pile);
  void Join(Stock& pile);
  eng::TaskHandle settleTask_;
  eng::TweenHandle flight_;
  // What the item was last found on its slot under the holder with: while none of it changes,
  // it is still there.
  const Stock* restingPile_ = nullptr;
  int restingIndex_ = 0;
  std::uint32_t restingLocal_ = 0;
  std::uint64_t restingRoll_ = 0;
};

}  // namespace game
