#pragma once
// The common face of the keyframed interface tweens: each animates one property of an interface
// element through its keyframes, once, and starts every other tweener on its object and those it
// lists when it starts. A group of tweeners that start one another each play exactly once.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace game {

class UITweener : public eng::Component {
 public:
  bool playOnStart = false;  // play as soon as the component is enabled
  bool started = false;      // it has played; it never plays a second time
  std::vector<eng::Ref<UITweener>> triggerOnPlay;
  int keyframeIndex = 0;  // the keyframe being played; play begins at its value
  float totalAnimationDuration = 0;  // seconds, every keyframe's delay and duration; see DisplayAnimationDuration

  virtual void Play() = 0;
  virtual void TriggerOnPlay() = 0;
  virtual void AnimateItself() = 0;
  virtual void SetupStartState() = 0;
  virtual void TriggerAllOnObject() = 0;
  virtual void DisplayAnimationDuration() = 0;
};

}  // namespace game
