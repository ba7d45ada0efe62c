#pragma once
// A sound source on a scene object: the clip it plays (by name), volume, pitch and looping. It
// holds one voice of the world's audio service and lets it go when destroyed, so no sound of a
// destroyed object plays on.
#include <string>

#include "engine/component.h"

namespace eng {

class AudioSource final : public Component {
 public:
  std::string clip;  // empty: no clip
  float volume = 1;
  float pitch = 1;
  bool loop = false;

  void Play();
  void Stop();
  bool isPlaying() const;
  void SetVolume(float v);
  void SetPitch(float p);

  void OnDestroy() override;

 private:
  int Voice();
  int voice_ = 0;
};

}  // namespace eng
