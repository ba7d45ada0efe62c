/*
 * Moves an item between loose, gliding and stuck states, which are held in isInStock,
 * isInInventory and snapInInventory. Joining a pile sets the flags, and Join then stores the pile
 * and the index it hands out. FixedUpdate eases the item towards that slot; once the settling task
 * marks a rover item as snapped, LateUpdate places it instead. FollowState switches the physics
 * callback according to the flags, so it has to run after they change.
 */
#include "resources/transition_resource.h"

#include "buildings/building_manager.h"
#include "core/instance.h"
#include "engine/collider.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/tween_system.h"
#include "engine/world.h"
#include "resources/inventory.h"
#include "resources/scale_resource.h"
#include "services/tutorial_manager.h"

namespace game {

void TransitionResource::Awake() {
  resourceStored = gameObject()->GetComponent<ResourceStored>();
  FollowState();
}

// Only a gliding or settling item has anything to do in a physics step: a full pile's items stay
// off the per-step list.
void TransitionResource::FollowState() { SetReceivesFixedUpdate(isInStock && !IsStuck()); }

// The flag alone is not enough: the pile must still exist and confirm this object at indexInStock.
bool TransitionResource::IsHeld() const {
  const Stock* pile = stock.get();
  return isInStock && pile && pile->Holds(gameObject(), indexInStock);
}

// A running flight is killed first, or its tween would keep writing the position against the glide
// to the slot.
void TransitionResource::Join(Stock& pile) {
  flight_.Kill();
  stock = &pile;
  indexInStock = pile.Add(gameObject());
}

// The checks come before any change, so a refused item raises no counter and keeps its trigger on.
void TransitionResource::TransitionToInventory() {
  if (!resourceStored) {
    eng::log::Warning("item '" + gameObject()->name + "' has no ResourceStored; it stays where it is");
    return;
  }
  Inventory* rover = Instance<Inventory>("picked-up items stay where they are");
  if (!rover) return;
  Inventory& inventory = *rover;
  const ResourceType type = resourceStored->GetType();
  Stock* pile = inventory.GetStock(type);
  // Two pick-up contacts in one step call this twice: the second finds the item already held.
  if (!pile || pile->IsFull() || IsHeld()) return;
  if (playerTrigger) playerTrigger->SetActive(false);
  // The counter goes up before the tutorial reads it, so the battery count reported here includes
  // this item; TransitionToStock has to add 1 itself.
  switch (type) {
    case ResourceType::Coal: inventory.AddCoal(1); break;
    case ResourceType::Iron: inventory.AddIron(1); break;
    case ResourceType::Battery:
      inventory.AddBattery(1);
      if (TutorialManager* tutorial = Instance<TutorialManager>("carried items are not reported to the tutorial")) tutorial->CreateBatteriesComplete(inventory.GetCount(ResourceType::Battery));
      break;
    case ResourceType::Module:
      // A module on the rover is for the rocket: the arrow points at the launch pad.
      if (TutorialManager* tutorial = Instance<TutorialManager>("carried items are not reported to the tutorial")) {
        if (BuildingManager* buildings = Instance<BuildingManager>("the tutorial arrow does not point at the launch pad"))
          tutorial->SetTutorialArrowTarget(buildings->GetFinishedBuilding(0));
      }
      break;
    default: break;
  }
  isInStock = true;
  isInInventory = true;
  BeginSettling();
  Join(*pile);
  FollowState();
}

void TransitionResource::TransitionToStock(Stock* target) {
  if (!target || target->IsFull() || IsHeld()) return;
  isInStock = true;
  if (target->IsInventory()) {
    isInInventory = true;
    BeginSettling();
  }
  // The rover's counter catches up with the pile only after the move: the battery counts already.
  if (isInInventory && resourceStored && resourceStored->GetType() == ResourceType::Battery && Inventory::instance)
    if (TutorialManager* tutorial = Instance<TutorialManager>("carried items are not reported to the tutorial"))
      tutorial->CreateBatteriesComplete(Inventory::instance->GetCount(ResourceType::Battery) + 1);
  Join(*target);
  FollowState();
}

void TransitionResource::BeginSettling() {
  snapInInventory = false;
  // An older timer must not end the new glide early: with 0.5 s of settling and a second join
  // after 0.3 s, it would snap the item only 0.2 s into the new glide.
  settleTask_.Cancel();
  settleTask_ = AfterRealtime(transitionTime, [this] {
    snapInInventory = true;
    FollowState();
  });
  FollowState();
}

void TransitionResource::PlaceOnSlot(const Stock& pile) {
  const Stock::SlotFrame& frame = pile.Frame();
  eng::SceneObject* self = gameObject();
  constexpr eng::quat kHolderTurn{1, 0, 0, 0};
  if (self->parent() == pile.stockHolder.get()) {
    // All four values must match. A move changes the local version, a roll of the pile changes
    // rollVersion, and either one leads to a fresh comparison with the slot.
    if (&pile == restingPile_ && indexInStock == restingIndex_ && self->localVersion() == restingLocal_ &&
        frame.rollVersion == restingRoll_)
      return;
    const eng::vec3 p = pile.HolderSlotPosition(frame, indexInStock);
    if (self->localPosition() != p || self->localRotation() != kHolderTurn) {
      self->SetLocalPositionAndRotation(p, kHolderTurn);
      // Nothing is recorded right after a write. The next LateUpdate finds the item in place and
      // stores its versions, and later ones leave at the check above.
      return;
    }
    restingPile_ = &pile;
    restingIndex_ = indexInStock;
    restingLocal_ = self->localVersion();
    restingRoll_ = frame.rollVersion;
    return;
  }
  // An item that is not under the holder is not carried along, so it gets its world position anew
  // in each LateUpdate, without the resting check.
  self->SetPositionAndRotation(pile.SlotPosition(frame, indexInStock), frame.look);
}

bool TransitionResource::IsStuck() const { return isInStock && isInInventory && snapInInventory; }

void TransitionResource::FixedUpdate() {
  if (!isInStock || IsStuck()) return;
  const Stock* pile = stock.get();
  if (!pile) return;
  const Stock::SlotFrame& frame = pile->Frame();
  eng::SceneObject* self = gameObject();
  const eng::vec3 target = pile->SlotPosition(frame, indexInStock);
  // With speed 10 and a 0.02 s step, t is 0.2: an item 1 unit away moves 0.2, then 0.16 of what is
  // left. The clamp prevents overshoot when speed times step exceeds 1. Only the position is
  // eased; the rotation is set at once.
  const float t = eng::Clamp01(transitionSpeed * world().deltaTime());
  const eng::vec3 at = self->position();
  self->SetPositionAndRotation(at + (target - at) * t, frame.look);
}

void TransitionResource::LateUpdate() {
  if (!IsStuck()) return;
  if (const Stock* pile = stock.get()) PlaceOnSlot(*pile);
}

// The pile state is cleared before the checks, so the item ends up loose even when it cannot fly.
void TransitionResource::TransitionTo(eng::SceneObject* goal) {
  isInStock = false;
  isInInventory = false;
  stock.reset();
  indexInStock = 0;
  FollowState();
  eng::TweenSystem* tweens = world().GetSystem<eng::TweenSystem>();
  if (!goal || !tweens) {
    eng::log::Warning("item '" + gameObject()->name + "' " + (goal ? "cannot fly without a tween system" : "was sent to a missing goal") +
                      "; it stays where it is");
    return;
  }
  flight_.Kill();
  flight_ = tweens->Move(gameObject(), goal->position(), transitionTime).SetEase(transitionEase);
}

// Clears only the item's side; TakeModuleFromPlayer takes the module out of the pile first. A
// settling task still pending does no harm, since snapInInventory counts only while isInStock is
// true.
void TransitionResource::DisableTransitions() {
  stock.reset();
  isInStock = false;
  isInInventory = false;
  indexInStock = 0;
  FollowState();
}

eng::Rigidbody* TransitionResource::AddPhysics() {
  eng::SceneObject* self = gameObject();
  auto* rb = self->AddComponent<eng::Rigidbody>();
  auto* box = self->AddComponent<eng::BoxCollider>();
  // Without a ScaleResource the box keeps the size it was created with.
  if (const auto* scale = self->GetComponent<ScaleResource>()) box->SetSize(scale->GetCurrentScale());
  return rb;
}

}  // namespace game
