#pragma once
// The alien miner's procedural animation, read from its Animator's flags: while "Run" is set the
// body bobs and the legs swing in a stride; while "Mine" is set the drill arm hammers up and down.
// Each pose eases in and out, so a flag change never snaps a part.
#include "engine/animator.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class AlienAnimation final : public eng::Component {
 public:
  eng::Ref<eng::Animator> animator;  // the alien's
  eng::Ref<eng::SceneObject> body;   // bobs while running; its rest position is taken at start
  eng::Ref<eng::SceneObject> leftLeg, rightLeg;  // swing about their x axes
  eng::Ref<eng::SceneObject> drillArm;           // swings about its x axis while mining
  float strideRate = 12;   // radians of the stride's phase per second
  float bobHeight = 0.06f;
  float legSwing = 35;     // degrees either way
  float mineRate = 20;     // radians of the hammering's phase per second
  float armSwing = 30;     // degrees either way
  float blendRate = 8;     // how fast a pose eases in or out, per second

  void Start() override;
  void Update() override;

 private:
  float stride_ = 0, hammer_ = 0;  // phases
  float run_ = 0, mine_ = 0;       // the poses' weights, 0 .. 1
  eng::vec3 bodyRest_{0};
};

}  // namespace game
