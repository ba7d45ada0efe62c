#pragma once
// A follower of the crowd: heads for its place in the formation, a given lag behind the leader,
// and turns its body towards its sideways motion.
#include <deque>
#include <utility>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace game {

class FormationManager;

class FormationEntity final : public eng::Component {
 public:
  eng::vec3 targetPos{0};      // where the follower heads
  eng::vec3 nextTargetPos{0};  // the last place asked for
  eng::vec3 normalScale{1};    // its scale when it first runs
  float scaleUpSpeed = 0.2f;   // seconds of its grow-in
  eng::Ref<FormationManager> formationManager;
  float swerveSpeed = 10;      // follow rate per second
  float rotationSpeed = 360;   // degrees per second
  float targetRotY = 0;
  float rightSwerveRotY = 30, leftSwerveRotY = -30, noSwerveRotY = 0;
  float currentRotY = 0;

  void SetStaringPosition(eng::vec3 pos) { targetPos = pos; }
  // `pos` becomes the target `lag` seconds of game time from now.
  void SetTargetPos(eng::vec3 pos, float lag);
  void SetGroupManager(FormationManager* manager) { formationManager = manager; }
  FormationManager* GetGroupManager() const { return formationManager.get(); }
  void SetRotation();
  // Drops the pending targets and takes the follower out of its crowd for good.
  void DestroyEntity();
  // Targets asked for and not yet due.
  std::size_t pendingTargets() const { return pending_.size(); }

  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  void TakeDueTargets();
  // (game time due, place), oldest first: a follower replays the leader's moves late.
  std::deque<std::pair<double, eng::vec3>> pending_;
};

}  // namespace game
