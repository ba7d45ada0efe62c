#pragma once
// Starts the social-network service and reports an app activation, at scene start and whenever
// the application comes back from a pause.
#include "engine/component.h"

namespace game {

class SocialSDKInit final : public eng::Component {
 public:
  void Awake() override;
  void OnApplicationPause(bool paused) override;

 private:
  void Activate();
};

}  // namespace game
