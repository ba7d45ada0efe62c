/*
 * Scatters the direct children in one pass, drawing a separate offset, turn and scale for each
 * from the world's random source.
 */
#include "kits/stacking/randomize_background_elements.h"

#include "engine/scene_object.h"
#include "engine/world.h"

namespace game {

void RandomizeBackgroundElements::Start() {
  eng::Random& random = world().random();
  for (const auto& child : gameObject()->children()) {
    const float x = random.Range(minNoiseX, maxNoiseX);
    const float y = random.Range(minNoiseY, maxNoiseY);
    const float z = random.Range(minNoiseZ, maxNoiseZ);
    child->SetPosition(child->position() + eng::vec3(x, y, z));
    const float turn = random.Range(0.0f, 360.0f);
    // Multiplying on the right applies the turn in the child's own frame, so an existing tilt is
    // kept.
    child->SetLocalRotation(child->localRotation() * glm::angleAxis(glm::radians(turn), eng::vec3(0, 1, 0)));
    const float scaleX = random.Range(minScale, maxScale);
    const float scaleZ = random.Range(minScale, maxScale);
    // The drawn x and z scales replace the old ones rather than multiply them.
    child->SetLocalScale(eng::vec3(scaleX, child->localScale().y, scaleZ));
  }
}

}  // namespace game
