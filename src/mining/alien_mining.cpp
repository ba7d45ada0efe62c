/*
 * Sets the flag when an alien's contact begins and clears it when one ends; BlockPart reads it
 * while mining to choose the speed.
 */
#include "mining/alien_mining.h"

#include "engine/scene_object.h"

namespace game {

void AlienMining::OnCollisionEnter(const eng::Collision& collision) {
  if (collision.gameObject && collision.gameObject->layer() == alienLayer) alienIsMining = true;
}

void AlienMining::OnCollisionExit(const eng::Collision& collision) {
  if (collision.gameObject && collision.gameObject->layer() == alienLayer) alienIsMining = false;
}

}  // namespace game
