#pragma once
// An alien miner's behaviour. Each frame the alien drives with its Motor towards its target, the
// first remaining part of the block of the mine nearest to it, and keeps pressing against it: the
// part recognises the alien's layer and is mined at the alien mining speed. When the target is
// mined (switched off) the next frame picks a new one. The alien object carries a Motor with a
// rigid body, a collider on the alien layer and an Animator with the flags "Run" and "Mine".
#include <string>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "player/motor.h"

namespace game {

class AlienAI final : public eng::Component {
 public:
  eng::Ref<Motor> motor;  // the alien's own, taken on creation
  std::string mineTag = "Mine";
  eng::Ref<eng::SceneObject> mineHolder;    // the object tagged mineTag; its children are the holders
  eng::Ref<eng::SceneObject> closestBlock;  // the target: a part of the chosen block
  eng::Ref<eng::Animator> animator;         // scene setting of the template
  float miningDistance = 0.1f;              // horizontal distance to the target that shows the mining flag

  void Awake() override;
  // Finds the mine.
  void Start() override;
  // Without a live target: a search, and "Run" off while there has never been a target; the alien
  // neither moves nor turns in that frame. With one: drive and turn towards it, "Mine" on within
  // miningDistance, else "Run" on and "Mine" off. miningDistance counts from the part's centre, so
  // it has to exceed the alien's and the part's half widths for "Mine" to show.
  void Update() override;
  // The first switched-on part of the nearest block that has one (ties to the earlier block in
  // holder and child order). Keeps the old target when no block has a part left.
  void FindClosestBlock();

 private:
  void SetFlag(const char* name, bool value);
};

}  // namespace game
