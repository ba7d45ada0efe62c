/*
 * Picks the image's sprite in Awake, and leaves the image alone when there is nothing to pick
 * from.
 */
#include "kits/stacking/randomize_sprite.h"

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace game {

void RandomizeSprite::Awake() {
  img = gameObject()->GetComponent<eng::Image>();
  if (!img) return;
  if (spriteList.empty()) {
    eng::log::Warning("RandomizeSprite on '" + gameObject()->name + "' has no pictures; the image keeps its own");
    return;
  }
  img->sprite = spriteList[world().random().Range(0, static_cast<int>(spriteList.size()))];
}

}  // namespace game
