#pragma once
// The tween service: makes tweens of scene objects, interface elements, materials and plain
// values, and advances them every frame after the components' Update and the due tasks, in the
// order they were made (so of two tweens of one value the later one has the last word).
//
//   tweens.Move(item, goal, 0.5f).SetEase(Ease::InOutSine).OnComplete([=] { ... });
//   tweens.NewSequence().Append(tweens.Scale(door, up, 1)).AppendInterval(2).SetLoops(-1, LoopType::Yoyo);
//
// Every operation that takes a target does nothing and logs a warning when the target is null,
// and gives an inactive handle. Completion callbacks may start and kill tweens freely; a tween
// started in one runs from the next frame. When a scene is unloaded, the tweens whose targets
// went with it stop, and so do tweens with no target at all (pure callback sequences), so no
// tween of the old scene fires in the new one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/sequence.h"
#include "engine/system.h"
#include "engine/tween.h"

namespace eng {

class Graphic;
class Image;
class Material;
class RectTransform;
class SceneObject;
class World;

class TweenSystem final : public System {
 public:
  explicit TweenSystem(World& world) : world_(world) {}

  // Scene objects: world or local position, local scale, world or local rotation (by the
  // shortest way, to Euler angles in degrees or to a rotation).
  TweenHandle Move(SceneObject* target, vec3 to, float duration);
  TweenHandle MoveLocal(SceneObject* target, vec3 to, float duration);
  TweenHandle Scale(SceneObject* target, vec3 to, float duration);
  TweenHandle Scale(SceneObject* target, float uniform, float duration) {
    return Scale(target, vec3(uniform), duration);
  }
  TweenHandle Rotate(SceneObject* target, vec3 eulerDegrees, float duration);
  TweenHandle Rotate(SceneObject* target, quat to, float duration);
  TweenHandle RotateLocal(SceneObject* target, vec3 eulerDegrees, float duration);
  TweenHandle RotateLocal(SceneObject* target, quat to, float duration);

  // Interface elements.
  TweenHandle MoveAnchored(RectTransform* target, vec2 to, float duration);
  TweenHandle Color(Graphic* target, vec4 to, float duration);
  TweenHandle Fade(Graphic* target, float alpha, float duration);
  TweenHandle Fill(Image* target, float to, float duration);

  // A colour property of a shared material ("_Color" is the main colour). The tween stops when
  // nothing else holds the material any more.
  TweenHandle Color(const std::shared_ptr<Material>& target, vec4 to, float duration,
                    const std::string& property = "_Color");

  // Any value, from `from` to `to`, written through `setter` while `target` lives.
  TweenHandle Value(const Object* target, float from, float to, float duration, std::function<void(float)> setter);
  TweenHandle Value(const Object* target, vec2 from, vec2 to, float duration, std::function<void(vec2)> setter);
  TweenHandle Value(const Object* target, vec3 from, vec3 to, float duration, std::function<void(vec3)> setter);
  TweenHandle Value(const Object* target, vec4 from, vec4 to, float duration, std::function<void(vec4)> setter);

  SequenceHandle NewSequence();

  // Kills the tweens (and sequences) that change `target`; returns how many.
  int Kill(const Object* target);
  int Kill(const Material* target);
  void KillAll();
  bool IsTweening(const Object* target) const;
  bool IsTweening(const Material* target) const;
  // Tweens waiting or running, sequences counting as one.
  std::size_t activeCount() const;

  void Update(float dt, float realDt) override;
  void OnSceneUnloaded() override;

 private:
  template <class V>
  TweenHandle Start(const char* what, Tween::Target target, std::function<V()> get, std::function<void(V)> set, V to,
                    float duration);
  template <class V>
  TweenHandle StartValue(const Object* target, V from, V to, float duration, std::function<void(V)> setter);
  TweenHandle Add(std::shared_ptr<Tween> tween);
  int KillKey(const void* key);
  bool IsTweeningKey(const void* key) const;

  World& world_;
  std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace eng
