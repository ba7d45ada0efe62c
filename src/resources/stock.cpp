/*
 * Keeps a pile as a fixed list of slots and one count, emptyIndex, which is also the next slot to
 * fill. The first enabling builds the slots and the holder; before that the capacity is 0, so Add
 * refuses items and Populate creates none. Add and Remove work at the top end only, and GiveTo and
 * SendToStock pair Remove with the item's own flight. The holder is placed from a cached frame of
 * the pile's pose.
 */
#include "resources/stock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/instance.h"
#include "core/save_load_manager.h"
#include "engine/log.h"
#include "engine/world.h"
#include "resources/collect_resource_trigger.h"
#include "resources/enable_resource_trigger_delay.h"
#include "resources/inventory.h"
#include "resources/remove_resource_physics.h"
#include "resources/scale_resource.h"
#include "resources/transition_resource.h"
#include "services/sfx_controller.h"
#include "rocket/randomize_rocket_module.h"

namespace game {

namespace {

// Anything below 1, infinite or not a number becomes 1, so a built pile has at least one slot.
// Halves round away from zero: 2.5 gives 3.
int WholeDimension(float d) {
  if (!std::isfinite(d) || d < 1) return 1;
  return static_cast<int>(std::lround(d));
}

void RefreshInventory() {
  if (Inventory* inventory = Instance<Inventory>("the resource counters are not refreshed"))
    inventory->RefreshInventoryUI();
}

}  // namespace

void Stock::Awake() {
  eng::SceneObject* parent = gameObject()->parent();
  if (!parent) {
    eng::log::Warning("pile '" + gameObject()->name + "' has no parent to name its saved count; it is not saved");
    return;
  }
  // The key is made of names only, so two piles of one type need parents with different names, or
  // they would share one saved count.
  saveStorageKey = parent->name + " " + ResourceTypeName(resourceType);
}

void Stock::OnEnable() {
  // Enabling again must not rebuild the slots, which would drop the items held, nor create the
  // automatic items a second time.
  if (started) return;
  BuildSlots();
  if (doAutoPopulate) Populate(autoPopulateAmount);
  started = true;
}

void Stock::BuildSlots() {
  dimX_ = WholeDimension(reservedDimensions.x);
  dimY_ = WholeDimension(reservedDimensions.y);
  dimZ_ = WholeDimension(reservedDimensions.z);
  reservedDimensions = eng::vec3(dimX_, dimY_, dimZ_);

  // Gaps lie only between items, hence one fewer than the items. Three columns of size 1 with
  // spacing 0.5 span 2 * 0.5 + 3 * 1 = 4; centred, the first centre is 0.5 - 2 = -1.5, and the
  // others follow at 0 and 1.5.
  stockSizeX = (dimX_ - 1) * spacing.x + dimX_ * itemScale.x;
  stockSizeY = (dimY_ - 1) * spacing.y + dimY_ * itemScale.y;
  stockSizeZ = (dimZ_ - 1) * spacing.z + dimZ_ * itemScale.z;
  if (centerStockX) offset.x = 0.5f * itemScale.x - 0.5f * stockSizeX;
  if (centerStockY) offset.y = 0.5f * itemScale.y - 0.5f * stockSizeY;
  if (centerStockZ) offset.z = 0.5f * itemScale.z - 0.5f * stockSizeZ;

  stockHolder = world().CreateObject(gameObject()->name + " Holder");
  const std::size_t capacity = static_cast<std::size_t>(dimX_) * dimY_ * dimZ_;
  stockList.assign(capacity, StockItem{});
  reservedPositions.assign(capacity, eng::vec3(0));
  std::size_t index = 0;
  // With y outermost, stockList runs through a whole layer before the next. reservedPositions is
  // ordered by x, then y, then z, so the two indexes differ: in a 2 x 2 x 2 pile, slot (1, 0, 1)
  // is stockList[3] but reservedPositions[5].
  for (int y = 0; y < dimY_; ++y)
    for (int x = 0; x < dimX_; ++x)
      for (int z = 0; z < dimZ_; ++z) {
        const eng::vec3 centre(offset.x + (itemScale.x + spacing.x) * x, offset.y + (itemScale.y + spacing.y) * y,
                               offset.z + (itemScale.z + spacing.z) * z);
        reservedPositions[(static_cast<std::size_t>(x) * dimY_ + y) * dimZ_ + z] = centre;
        stockList[index++].reservedPosition = centre;
      }
  // Placed at once, because OnEnable may populate the pile straight after this.
  PlaceHolder();
}

eng::vec3 Stock::ReservedPosition(int x, int y, int z) const {
  if (x < 0 || y < 0 || z < 0 || x >= dimX_ || y >= dimY_ || z >= dimZ_ || reservedPositions.empty()) return eng::vec3(0);
  return reservedPositions[(static_cast<std::size_t>(x) * dimY_ + y) * dimZ_ + z];
}

const Stock::SlotFrame& Stock::ComputeFrame() const {
  const eng::SceneObject& o = *gameObject();
  // Stored even when the old frame is kept below, so that Frame() takes its short path until the
  // pose version changes again.
  framePose_ = o.poseVersion();
  // A resting body is written back with the same pose: the items then stay where they are.
  const eng::quat rotation = o.rotation();
  if (frame_.version > 0 && o.position() == frame_.position && rotation == frameRotation_) return frame_;
  frame_.position = o.position();
  frame_.right = o.right();
  frame_.up = o.up();
  frame_.forward = o.forward();
  // The look shares the pile's forward, so the two differ by a turn about it at most: none while
  // the pile's right stays level (below this it is rounding), and the slots stay where they were.
  constexpr float kUpright = 1e-6f;
  const bool wasRolled = frame_.rolled;
  const eng::quat wasRoll = frame_.roll;
  frame_.rolled = std::fabs(frame_.right.y) > kUpright;
  frame_.look = frame_.rolled ? eng::LookRotation(frame_.forward) : rotation;
  // What is left of the rotation after the look, so look * roll gives the pile's rotation back.
  // Slot centres turned by roll in the holder's space therefore land where the pile's own axes put
  // them.
  frame_.roll = frame_.rolled ? glm::normalize(glm::inverse(frame_.look) * rotation) : eng::quat(1, 0, 0, 0);
  if (frame_.rolled != wasRolled || std::memcmp(&frame_.roll, &wasRoll, sizeof wasRoll) != 0) ++frame_.rollVersion;
  ++frame_.version;
  frameRotation_ = rotation;
  return frame_;
}

void Stock::PlaceHolder() {
  eng::SceneObject* holder = stockHolder.get();
  if (!holder) return;
  const SlotFrame& frame = Frame();
  // A root holder has not moved while its own version stands, so its pose is not computed here:
  // left stale, a later placement does not walk the items below it again.
  if (frame.version == holderFrameVersion_ && holder == placedHolder_ && holder->localVersion() == placedHolderLocal_ &&
      (!holder->parent() || holder->poseVersion() == placedHolderPose_))
    return;
  holder->SetPositionAndRotation(frame.position, frame.look);
  holderFrameVersion_ = frame.version;
  placedHolder_ = holder;
  // Read after the placement, so the versions include this move and the next call can return early
  // if nothing else moved.
  placedHolderLocal_ = holder->localVersion();
  placedHolderPose_ = holder->parent() ? holder->poseVersion() : 0;
}

bool Stock::Holds(const eng::SceneObject* item, int index) const {
  // Clear() lowers the count without emptying the slots, so a slot at or above emptyIndex may
  // still point to an item; the index check keeps it from counting as held.
  return item && index >= 0 && index < emptyIndex && stockList[static_cast<std::size_t>(index)].resource == item;
}

void Stock::Populate(int count) {
  if (count <= 0) return;
  // With 12 slots and 10 items held, a request for 5 creates 2 and warns about the other 3.
  const int free = Capacity() - emptyIndex;
  if (count > free)
    eng::log::Warning("pile '" + gameObject()->name + "' has room for " + std::to_string(std::max(free, 0)) +
                      " more items; " + std::to_string(count - std::max(free, 0)) + " are not created");
  count = std::min(count, free);
  if (count <= 0) return;
  if (!resourceTemplate) {
    eng::log::Warning("pile '" + gameObject()->name + "' has no item template; nothing is created");
    return;
  }
  eng::World& w = world();
  const eng::vec3 at = gameObject()->position() + eng::vec3(0, 5, 0);
  for (int i = 0; i < count; ++i) {
    eng::SceneObject* item = w.Instantiate(resourceTemplate, at, eng::quat(1, 0, 0, 0));
    // A new item is set up as if dropped, so its trigger, the trigger's delay and its ground
    // physics are taken out before it is sent to the pile.
    if (auto* collect = item->GetComponent<CollectResourceTrigger>()) collect->EnableTrigger(false);
    if (auto* delay = item->GetComponent<EnableResourceTriggerDelay>()) delay->Stop();
    if (auto* physics = item->GetComponent<RemoveResourcePhysics>()) physics->RemovePhysics();
    auto* transition = item->GetComponent<TransitionResource>();
    if (!transition) {
      eng::log::Warning("the item template of pile '" + gameObject()->name + "' has no TransitionResource; "
                        "nothing is created");
      w.Destroy(item);
      // Stops at the first item, since every further copy of the same template would lack the
      // component too.
      return;
    }
    if (isInventory)
      transition->TransitionToInventory();
    else
      transition->TransitionToStock(this);
  }
}

int Stock::Add(eng::SceneObject* item) {
  if (!item || IsFull()) {
    eng::log::Warning("an item was offered to the full pile '" + gameObject()->name + "'; it is not added");
    return -1;
  }
  stockList[static_cast<std::size_t>(emptyIndex)].resource = item;
  item->SetParent(stockHolder.get(), true);
  if (auto* module = item->GetComponent<RandomizeRocketModule>()) module->RandomizeHeight();
  if (auto* scale = item->GetComponent<ScaleResource>()) scale->ScaleTo(itemScale);
  // Counted before the event, so listeners that read GetCount() or IsFull() see the item included.
  ++emptyIndex;
  itemCountChangedListener.Invoke();
  return emptyIndex - 1;
}

eng::SceneObject* Stock::Remove() {
  if (emptyIndex <= 0) return nullptr;
  StockItem& slot = stockList[static_cast<std::size_t>(emptyIndex - 1)];
  eng::SceneObject* item = slot.resource.get();
  if (item) item->SetParent(nullptr, true);
  // The slot is freed even if its item no longer exists. The result is then null although the pile
  // was not empty, which is why callers check it.
  slot.resource.reset();
  --emptyIndex;
  itemCountChangedListener.Invoke();
  return item;
}

void Stock::GiveTo(eng::SceneObject* giveTo, int amount) {
  // Fixed before the loop, because Remove lowers emptyIndex as it goes. With 3 items held, an
  // amount of 5 sends 3 and a negative amount sends none.
  const int n = std::min(emptyIndex, std::max(amount, 0));
  for (int i = 0; i < n; ++i) {
    eng::SceneObject* item = Remove();
    if (!item) continue;
    if (auto* transition = item->GetComponent<TransitionResource>()) transition->TransitionTo(giveTo);
  }
  RefreshInventory();
}

void Stock::SendToStock(Stock* stock) {
  // The target's room is checked before Remove, so no item leaves this pile for a full one.
  if (emptyIndex > 0 && stock && !stock->IsFull()) {
    eng::SceneObject* item = Remove();
    if (item) {
      if (auto* transition = item->GetComponent<TransitionResource>()) transition->TransitionToStock(stock);
      if (auto* scale = item->GetComponent<ScaleResource>()) scale->ScaleToStock(*stock);
    }
    if (SFXController* sfx = Instance<SFXController>("moving items makes no sound"))
      sfx->PlaySound(stock->IsInventory() ? "Collect" : "Place");
  }
  RefreshInventory();
}

// A pile that was never switched on has no slots and may have no key yet: it keeps its stored
// count untouched.
void Stock::Save() {
  if (!started || saveStorageKey.empty()) return;
  if (SaveLoadManager* store = Instance<SaveLoadManager>("the piles are not saved"))
    store->Save(saveStorageKey, emptyIndex);
}

void Stock::Load() {
  if (!started || saveStorageKey.empty()) return;
  // The stored count is added to what the pile already holds and does not replace it. A negative
  // count is taken as 0, and Populate cuts a count above the free room.
  if (SaveLoadManager* store = Instance<SaveLoadManager>("the piles start empty"))
    Populate(std::max(0, store->LoadInt(saveStorageKey, 0)));
}

}  // namespace game
