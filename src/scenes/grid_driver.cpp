/*
 * Sets the body's velocity afresh in each physics step, so a collision cannot slow it for long.
 */
#include "scenes/grid_driver.h"

#include "engine/scene_object.h"

namespace game {

void GridDriver::Awake() { body_ = gameObject()->GetComponent<eng::Rigidbody>(); }

void GridDriver::FixedUpdate() {
  if (!body_) return;
  const eng::vec3 p = gameObject()->position();
  // Turning only while still heading outwards keeps a body beyond the edge from flipping every
  // step.
  if ((p.x > halfExtent && heading.x > 0) || (p.x < -halfExtent && heading.x < 0)) heading.x = -heading.x;
  if ((p.z > halfExtent && heading.z > 0) || (p.z < -halfExtent && heading.z < 0)) heading.z = -heading.z;
  body_->SetVelocity(heading * speed);
}

}  // namespace game
