#pragma once
// A grid pile of resource items of one type. Slots are laid out once, on the first enabling;
// items fill the first N slots, a whole layer before the next one up, and leave last in, first
// out. The items move themselves to their slots (TransitionResource); the pile only assigns them.
#include <cstdint>
#include <string>
#include <vector>

#include "core/resource_type.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/template.h"
#include "resources/stock_item.h"

namespace game {

class Stock final : public eng::Component {
 public:
  ResourceType resourceType = ResourceType::Coal;
  bool isInventory = false;
  bool started = false;
  std::string saveStorageKey;  // parent name + " " + type name; empty until the pile is created
  // Slots along x (columns), y (layers) and z (rows); rounded to whole numbers of at least 1.
  eng::vec3 reservedDimensions{1};
  eng::vec3 offset{0};     // local centre of slot (0, 0, 0); replaced on a centred axis
  eng::vec3 itemScale{1};  // size of one item, and the scale items take on in this pile
  eng::vec3 spacing{0};
  bool centerStockX = false, centerStockY = false, centerStockZ = false;
  eng::Event<> itemCountChangedListener;  // after every add and every remove
  // Slot centres by grid coordinate, [x][y][z] flattened: see ReservedPosition.
  std::vector<eng::vec3> reservedPositions;
  std::vector<StockItem> stockList;  // slots in fill order; its length is the capacity
  int emptyIndex = 0;                // items held = index of the first empty slot
  eng::Ref<eng::SceneObject> stockHolder;  // parents the pile's items
  bool doAutoPopulate = false;
  eng::Template resourceTemplate;
  int autoPopulateAmount = 0;
  float stockSizeX = 0, stockSizeY = 0, stockSizeZ = 0;  // extent of the grid

  void Awake() override;
  void OnEnable() override;

  ResourceType TypeOfResource() const { return resourceType; }
  bool IsInventory() const { return isInventory; }
  eng::vec3 ItemScale() const { return itemScale; }
  // Creates up to `count` new items, at most as many as there are free slots, and sends each
  // to this pile.
  void Populate(int count);
  // Puts the item in the first empty slot and returns the slot index; -1 on a full pile.
  int Add(eng::SceneObject* item);
  // Takes the item out of the top occupied slot; null on an empty pile.
  eng::SceneObject* Remove();
  // Sends up to `amount` items from the top to fly to `giveTo`.
  void GiveTo(eng::SceneObject* giveTo, int amount);
  // Moves one item from this pile to `stock`.
  void SendToStock(Stock* stock);
  // What a counter of a full pile shows instead of the count.
  static constexpr const char* kFullCounterText = "MAX";

  int GetCount() const { return emptyIndex; }
  int Capacity() const { return static_cast<int>(stockList.size()); }
  bool IsFull() const { return emptyIndex >= Capacity(); }
  // The slot's local centre; zero for an index outside the pile.
  eng::vec3 GetLocalPosition(int index) const {
    if (index < 0 || index >= Capacity()) return eng::vec3(0);
    return stockList[static_cast<std::size_t>(index)].reservedPosition;
  }
  eng::vec3 ReservedPosition(int x, int y, int z) const;
  // Where the slots are in the world and how their items are turned, recomputed only when the
  // pile has moved; `version` changes with every recomputation.
  struct SlotFrame {
    eng::vec3 position{0}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    eng::quat look{1, 0, 0, 0};  // the rotation of the items: looking along the pile's forward
    // The holder stands at `position`, turned by `look`. An upright pile (the usual case) lays
    // its slots out in the holder's own axes; a pile rolled about its forward turns them by `roll`.
    bool rolled = false;
    eng::quat roll{1, 0, 0, 0};
    std::uint64_t version = 0;
    std::uint64_t rollVersion = 0;  // changes whenever `rolled` or the bits of `roll` do
  };
  const SlotFrame& Frame() const {
    return frame_.version > 0 && gameObject()->poseVersion() == framePose_ ? frame_ : ComputeFrame();
  }
  // The world centre of slot `index` in `frame`.
  eng::vec3 SlotPosition(const SlotFrame& frame, int index) const {
    const eng::vec3 p = GetLocalPosition(index);
    return frame.position + frame.right * p.x + frame.up * p.y + frame.forward * p.z;
  }
  // The centre of slot `index` in the holder's space; the items there keep the holder's rotation.
  eng::vec3 HolderSlotPosition(const SlotFrame& frame, int index) const {
    const eng::vec3 p = GetLocalPosition(index);
    return frame.rolled ? frame.roll * p : p;
  }
  // The holder is a root that follows the pile: it stands where the pile is, turned the way its
  // items look, so the items sitting in it keep their place under it while the pile moves. It is
  // placed before the physics steps and after them, only when the pile or the holder has moved.
  void FixedUpdate() override { PlaceHolder(); }
  void LateUpdate() override { PlaceHolder(); }
  // Whether `item` is held in slot `index`.
  bool Holds(const eng::SceneObject* item, int index) const;
  void Save();
  void Load();
  // Forgets the items: the count becomes 0, the items stay where they are.
  void Clear() { emptyIndex = 0; }

 private:
  void BuildSlots();
  void PlaceHolder();
  const SlotFrame& ComputeFrame() const;
  int dimX_ = 1, dimY_ = 1, dimZ_ = 1;
  mutable SlotFrame frame_;
  // The pose frame_ was made from.
  mutable std::uint32_t framePose_ = 0;
  mutable eng::quat frameRotation_{1, 0, 0, 0};
  // What the holder's last placement was made from.
  std::uint64_t holderFrameVersion_ = 0;
  const eng::SceneObject* placedHolder_ = nullptr;
  std::uint32_t placedHolderLocal_ = 0;
  std::uint32_t placedHolderPose_ = 0;  // of a holder under a parent
};

}  // namespace game
