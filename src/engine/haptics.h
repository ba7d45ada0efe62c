#pragma once
// The haptics device: six named patterns and an on/off switch; while off, nothing plays. The app
// puts a rumble device behind it where one exists; otherwise (and in tests) RecordingHaptics.
#include <vector>

namespace eng {

enum class HapticPattern { Selection, Success, Warning, Failure, MediumImpact, RigidImpact };

class Haptics {
 public:
  virtual ~Haptics() = default;
  void SetEnabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }
  void Play(HapticPattern pattern) {
    if (enabled_) Rumble(pattern);
  }

 protected:
  virtual void Rumble(HapticPattern pattern) = 0;

 private:
  bool enabled_ = true;
};

class RecordingHaptics final : public Haptics {
 public:
  const std::vector<HapticPattern>& played() const { return played_; }

 protected:
  void Rumble(HapticPattern pattern) override { played_.push_back(pattern); }

 private:
  std::vector<HapticPattern> played_;
};

}  // namespace eng
