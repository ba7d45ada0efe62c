#pragma once
// A block of the mine: its direct children are its parts, which copy these settings when they
// start.
#include <array>
#include <string>
#include <vector>

#include "core/resource_type.h"
#include "engine/collider.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/template.h"

namespace game {

class AlienMining;
class DrillingEffect;

class Block final : public eng::Component {
 public:
  ResourceType resourceType = ResourceType::Stone;
  eng::Template storedResourceTemplate;  // empty: the block releases nothing
  std::array<float, 4> rotationY{0, 90, 180, 270};
  eng::Ref<eng::SceneObject> wholeGFX;
  std::vector<eng::Ref<eng::SceneObject>> partsGFX;
  int chanceToGetResource = 0;                 // percent
  eng::vec3 resourceSpawnPositionOffset{0};    // from a part's world position
  eng::Ref<AlienMining> alienMining;
  std::string playerTag = "Player";
  eng::Ref<DrillingEffect> drillingEffect;
  eng::Ref<eng::BoxCollider> boxCollider;
  // Told with the world position of the part mined last, when no part of the block is left; for
  // the scene's effects.
  eng::Event<eng::vec3> lastPartMinedEvent;

  void Awake() override;

  // A random quarter turn about the local y axis.
  void RandomizeRotation();
  // Shows the separate parts instead of the whole block. For scene-wired events.
  void EnableParts();

  ResourceType GetBlockType() const { return resourceType; }
  AlienMining* GetAlien() const { return alienMining.get(); }
  DrillingEffect* GetDrillingEffect() const { return drillingEffect.get(); }
  eng::vec3 GetResourceSpawnPositionOffset() const { return resourceSpawnPositionOffset; }
  const eng::Template& GetStoredResourceTemplate() const { return storedResourceTemplate; }
  int ChanceToGetResource() const { return chanceToGetResource; }
  void SetChanceToGetResource(int chance) { chanceToGetResource = chance; }
};

}  // namespace game
