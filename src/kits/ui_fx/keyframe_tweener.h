#pragma once
// What the five keyframed tweeners share: the start, the walk through the keyframes and the
// loop. A member supplies its element, its start state and the tween of one keyframe.
//
// Each keyframe tweens from the property's current value to the keyframe's target after its
// delay, in game time or in real time, and the next keyframe follows on completion. After the
// last keyframe the animation ends, or starts again at keyframe 0 when that last keyframe loops.
// A keyframe of zero length completes on the next frame, so even a loop of zero-length keyframes
// advances one keyframe per frame and never spins within one. An empty keyframe list plays
// nothing.
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/tween_system.h"
#include "engine/world.h"
#include "kits/ui_fx/ui_tweener.h"

namespace game {

// Every keyframe record has its target field(s), then tweenEase, delay (seconds), duration
// (seconds), loop and useUnscaledTime.
template <class Keyframe, class Element>
class KeyframeTweener : public UITweener {
 public:
  eng::Ref<Element> toAnimate;
  Keyframe startKeyframe;  // only its target is used
  std::vector<Keyframe> keyframes;

  void OnEnable() override {
    if (!toAnimate) AnimateItself();
    if (playOnStart) Play();
  }

  void Play() override {
    if (started) return;
    started = true;
    // A tweener started by another one on its object may not have been enabled yet.
    if (!toAnimate) AnimateItself();
    SetupStartState();
    PlayKeyframe(keyframeIndex);
    TriggerAllOnObject();
    TriggerOnPlay();
  }

  void TriggerOnPlay() override {
    for (const auto& other : triggerOnPlay)
      if (other) other->Play();
  }

  void AnimateItself() override { toAnimate = this->gameObject()->template GetComponent<Element>(); }

  void TriggerAllOnObject() override {
    for (UITweener* tweener : this->gameObject()->template GetComponents<UITweener>()) tweener->Play();
  }

  void DisplayAnimationDuration() override {
    totalAnimationDuration = 0;
    for (const Keyframe& k : keyframes) totalAnimationDuration += k.delay + k.duration;
  }

 protected:
  // The tween of the property from its current value to the keyframe's target.
  virtual eng::TweenHandle TweenTo(eng::TweenSystem& tweens, Element& element, const Keyframe& keyframe) = 0;

 private:
  void PlayKeyframe(int i) {
    if (i < 0 || i >= static_cast<int>(keyframes.size())) {
      if (!warned_)
        eng::log::Warning("tweener on '" + gameObject()->name + "' has no keyframe " + std::to_string(i) + "; it plays nothing");
      warned_ = true;
      return;
    }
    keyframeIndex = i;
    eng::TweenSystem* tweens = world().template GetSystem<eng::TweenSystem>();
    Element* element = toAnimate.get();
    if (!tweens || !element) {
      if (!warned_)
        eng::log::Warning("tweener on '" + gameObject()->name + "' has " + (tweens ? "nothing to animate" : "no tween service") +
                        "; it stays as it is");
      warned_ = true;
      return;
    }
    const Keyframe& k = keyframes[i];
    TweenTo(*tweens, *element, k)
        .SetEase(k.tweenEase)
        .SetDelay(k.delay)
        .SetRealtime(k.useUnscaledTime)
        .OnComplete([self = eng::Ref<KeyframeTweener>(this), i] {
          if (!self) return;
          const int count = static_cast<int>(self->keyframes.size());
          // The loop flag is read from the keyframe that just finished, as it stands now.
          if (i + 1 < count)
            self->PlayKeyframe(i + 1);
          else if (i < count && self->keyframes[i].loop)
            self->PlayKeyframe(0);
        });
  }

  bool warned_ = false;
};

}  // namespace game
