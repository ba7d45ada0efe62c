#include "mining/block.h"

#include "engine/world.h"
#include "mining/alien_mining.h"
#include "mining/drilling_effect.h"

namespace game {

namespace {

// The rover is a root object, so the roots are searched first: a mine of many thousand blocks
// would otherwise walk the whole scene once per block.
eng::SceneObject* FindTagged(const eng::World& world, const std::string& tag) {
  for (const auto& root : world.roots())
    if (root->activeInHierarchy() && root->CompareTag(tag)) return root.get();
  return world.FindWithTag(tag);
}

}  // namespace

void Block::Awake() {
  alienMining = gameObject()->GetComponent<AlienMining>();
  if (eng::SceneObject* player = FindTagged(world(), playerTag)) drillingEffect = player->GetComponent<DrillingEffect>();
  boxCollider = gameObject()->GetComponent<eng::BoxCollider>();
}

void Block::RandomizeRotation() {
  rotationY = {0, 90, 180, 270};
  const float pick = rotationY[static_cast<std::size_t>(world().random().Range(0, 4))];
  const eng::vec3 e = gameObject()->localEulerAngles();
  gameObject()->SetLocalEulerAngles(eng::vec3(e.x, pick, e.z));
}

void Block::EnableParts() {
  if (wholeGFX) wholeGFX->SetActive(false);
  for (const auto& part : partsGFX)
    if (part) part->SetActive(true);
  if (boxCollider) boxCollider->SetEnabled(false);
}

}  // namespace game
