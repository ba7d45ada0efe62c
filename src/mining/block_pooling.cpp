/*
 * Replays a break-apart on the same pieces. Enabled records their poses on its first call,
 * restores them on every call and only then starts DestroyBlock, so a replay begins from the
 * recorded shape. A delayed callback switches the object off afterwards.
 */
#include "mining/block_pooling.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/tween_system.h"
#include "engine/world.h"

namespace game {

void BlockPooling::Awake() { destructibleBlock = gameObject()->GetComponent<DestructibleBlock>(); }

void BlockPooling::Enabled() {
  eng::SceneObject* self = gameObject();
  const auto& pieces = self->children();
  // Recording again on a later use would store the scattered poses as the rest shape.
  if (!recorded) {
    recorded = true;
    for (const auto& piece : pieces) {
      partPositions.push_back(piece->localPosition());
      partRotations.push_back(piece->localRotation());
    }
  }
  eng::TweenSystem* tweens = world().GetSystem<eng::TweenSystem>();
  if (destructibleBlock) destructibleBlock->StopPieces();
  // Guards against children added or removed since the recording: with 8 poses and 6 pieces, only
  // indices 0 to 5 are reset.
  const std::size_t n = std::min({pieces.size(), partPositions.size(), partRotations.size()});
  for (std::size_t i = 0; i < n; ++i) {
    eng::SceneObject* piece = pieces[i].get();
    // A shrink still running from an earlier play would undo the reset.
    if (tweens) tweens->Kill(piece);
    piece->SetLocalPositionAndRotation(partPositions[i], partRotations[i]);
    piece->SetLocalScale(eng::vec3(defaultScale));
  }
  if (destructibleBlock)
    destructibleBlock->DestroyBlock();
  else
    eng::log::Warning("block visual '" + self->name + "' has no DestructibleBlock; it does not break apart");
  AfterRealtime(std::max(0.f, resetTime), [self] { self->SetActive(false); });
}

}  // namespace game
