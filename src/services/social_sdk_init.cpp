/*
 * Reports an activation at once when the service is ready, otherwise from the callback of the
 * initialization it starts.
 */
#include "services/social_sdk_init.h"

#include "engine/social.h"
#include "engine/world.h"

namespace game {

void SocialSDKInit::Awake() { Activate(); }

void SocialSDKInit::OnApplicationPause(bool paused) {
  if (!paused) Activate();
}

void SocialSDKInit::Activate() {
  eng::Social& social = world().social();
  if (social.IsInitialized())
    social.ActivateApp();
  else
    social.Init([&social] { social.ActivateApp(); });
}

}  // namespace game
