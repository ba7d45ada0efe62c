#pragma once
// Engine services that step with the frame (physics, tweens, camera rigs). They live as long as
// the world, across scene loads.

namespace eng {

class System {
 public:
  virtual ~System() = default;
  // After every FixedUpdate pass; dt is the physics step.
  virtual void FixedStep(float /*dt*/) {}
  // After the physics steps and before Update (interface events).
  virtual void EarlyUpdate(float /*dt*/, float /*realDt*/) {}
  // After Update and the due tasks; game and real frame time.
  virtual void Update(float /*dt*/, float /*realDt*/) {}
  // After LateUpdate.
  virtual void LateUpdate() {}
  // After the objects of the old scene are gone and before the new scene is built.
  virtual void OnSceneUnloaded() {}
};

}  // namespace eng
