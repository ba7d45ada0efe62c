#pragma once
// Frame timing. Game (scaled) time stops while the global time scale is 0; real time does not.

namespace eng {

struct Time {
  static constexpr float kFixedDeltaTime = 0.02f;  // physics step, seconds
  static constexpr int kMaxStepsPerFrame = 5;      // catch-up cap

  float timeScale = 1.0f;
  float deltaTime = 0;          // scaled; the step length inside FixedUpdate
  float unscaledDeltaTime = 0;  // real frame time
  double time = 0;              // scaled seconds since the world started
  double realtime = 0;          // real seconds since the world started
  double fixedTime = 0;         // scaled seconds of physics steps taken
  long long frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace eng
