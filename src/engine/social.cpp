/*
 * Logs and counts each start-up and activation; Init calls a non-empty `done` before returning,
 * with IsInitialized already true.
 */
#include "engine/social.h"

#include "engine/log.h"

namespace eng {

void NullSocial::Init(std::function<void()> done) {
  ++inits_;
  initialized_ = true;
  log::Info("social start-up: no social network on this device; nothing is sent");
  if (done) done();
}

void NullSocial::ActivateApp() {
  ++activations_;
  log::Info("social start-up: app activated");
}

}  // namespace eng
