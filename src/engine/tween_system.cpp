/*
 * Builds tweens from getter and setter pairs and steps them once per Update. The public makers
 * refuse a null target, wrap it in a weak reference and go through Start or StartValue to Add,
 * which stamps the current frame and appends to tweens_. Killing only raises a flag; entries leave
 * the list in the erase that ends Update or OnSceneUnloaded, so the kill calls can be made while
 * Update is walking it. Entries marked inSequence_ are neither stepped nor counted here, and
 * Update drops them from the list.
 */
#include "engine/tween_system.h"

#include <algorithm>

#include "engine/graphic.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/property_tween.h"
#include "engine/rect_transform.h"
#include "engine/render_data.h"
#include "engine/world.h"

namespace eng {

namespace {

// The default handle refers to no tween, so settings chained onto a refused call do nothing.
TweenHandle Missing(const char* what) {
  log::Warning(std::string("a ") + what + " tween was asked for without a target; nothing was tweened");
  return {};
}

}  // namespace

// The stamp is what delays the first step: a tween made in frame 10 is skipped by Update while the
// frame is 10 and moves in 11. The list owns the tween and the handle holds it weakly, so dropping
// the entry also ends the handle unless something else shares the tween.
TweenHandle TweenSystem::Add(std::shared_ptr<Tween> tween) {
  tween->startFrame_ = world_.time().frameCount;
  tweens_.push_back(tween);
  return TweenHandle(tween);
}

// The alive test catches a target that is not null but already destroyed. The getter is passed on
// uncalled, because the start value is read only when the delay is over.
template <class V>
TweenHandle TweenSystem::Start(const char* what, Tween::Target target, std::function<V()> get,
                               std::function<void(V)> set, V to, float duration) {
  if (!target.alive()) return Missing(what);
  auto tween = std::make_shared<PropertyTween<V>>(std::move(get), std::move(set), to);
  // Written this way round, the test turns a NaN duration into 0 as well as a negative one.
  tween->duration = duration > 0 ? duration : 0;
  tween->AddTarget(std::move(target));
  return Add(std::move(tween));
}

// Here the start value is given by the caller, so there is no getter. An empty setter is refused
// like a null target, since the tween would have nothing to write through.
template <class V>
TweenHandle TweenSystem::StartValue(const Object* target, V from, V to, float duration,
                                    std::function<void(V)> setter) {
  if (!target || !setter) return Missing("value");
  auto tween = std::make_shared<PropertyTween<V>>(from, to, std::move(setter));
  tween->duration = duration > 0 ? duration : 0;
  tween->AddTarget(Tween::TargetOf(target));
  return Add(std::move(tween));
}

// The getters and setters below run only while the target is alive (the system checks every
// frame); the Ref checks keep them safe on their own.

TweenHandle TweenSystem::Move(SceneObject* target, vec3 to, float duration) {
  // This test has to come before TargetOf, which reads the life token through the pointer. The
  // same holds for the makers below.
  if (!target) return Missing("move");
  Ref<SceneObject> r(target);
  return Start<vec3>(
      "move", Tween::TargetOf(target), [r] { return r ? r->position() : vec3(0); },
      [r](vec3 v) {
        if (r) r->SetPosition(v);
      },
      to, duration);
}

TweenHandle TweenSystem::MoveLocal(SceneObject* target, vec3 to, float duration) {
  if (!target) return Missing("move");
  Ref<SceneObject> r(target);
  return Start<vec3>(
      "move", Tween::TargetOf(target), [r] { return r ? r->localPosition() : vec3(0); },
      [r](vec3 v) {
        if (r) r->SetLocalPosition(v);
      },
      to, duration);
}

TweenHandle TweenSystem::Scale(SceneObject* target, vec3 to, float duration) {
  if (!target) return Missing("scale");
  Ref<SceneObject> r(target);
  return Start<vec3>(
      "scale", Tween::TargetOf(target), [r] { return r ? r->localScale() : vec3(1); },
      [r](vec3 v) {
        if (r) r->SetLocalScale(v);
      },
      to, duration);
}

// The angles become a rotation before the tween is made, so whole turns are lost: from no
// rotation, a goal of 270 degrees about one axis turns 90 degrees the other way, and 360 does not
// turn at all.
TweenHandle TweenSystem::Rotate(SceneObject* target, vec3 eulerDegrees, float duration) {
  return Rotate(target, FromEuler(eulerDegrees), duration);
}

TweenHandle TweenSystem::Rotate(SceneObject* target, quat to, float duration) {
  if (!target) return Missing("rotation");
  Ref<SceneObject> r(target);
  return Start<quat>(
      "rotation", Tween::TargetOf(target), [r] { return r ? r->rotation() : quat(1, 0, 0, 0); },
      [r](quat q) {
        if (r) r->SetRotation(q);
      },
      to, duration);
}

TweenHandle TweenSystem::RotateLocal(SceneObject* target, vec3 eulerDegrees, float duration) {
  return RotateLocal(target, FromEuler(eulerDegrees), duration);
}

TweenHandle TweenSystem::RotateLocal(SceneObject* target, quat to, float duration) {
  if (!target) return Missing("rotation");
  Ref<SceneObject> r(target);
  return Start<quat>(
      "rotation", Tween::TargetOf(target), [r] { return r ? r->localRotation() : quat(1, 0, 0, 0); },
      [r](quat q) {
        if (r) r->SetLocalRotation(q);
      },
      to, duration);
}

TweenHandle TweenSystem::MoveAnchored(RectTransform* target, vec2 to, float duration) {
  if (!target) return Missing("move");
  Ref<RectTransform> r(target);
  return Start<vec2>(
      "move", Tween::TargetOf(target), [r] { return r ? r->anchoredPosition : vec2(0); },
      [r](vec2 v) {
        if (r) r->anchoredPosition = v;
      },
      to, duration);
}

TweenHandle TweenSystem::Color(Graphic* target, vec4 to, float duration) {
  if (!target) return Missing("colour");
  Ref<Graphic> r(target);
  return Start<vec4>(
      "colour", Tween::TargetOf(target), [r] { return r ? r->color : vec4(1); },
      [r](vec4 c) {
        if (r) r->color = c;
      },
      to, duration);
}

// Only alpha is written, so a Color tween can run on the same graphic. Color writes all four
// channels: if it was made after the fade, its alpha wins each frame; if before, the fade's alpha
// stands and the other three channels still change.
TweenHandle TweenSystem::Fade(Graphic* target, float alpha, float duration) {
  if (!target) return Missing("fade");
  Ref<Graphic> r(target);
  return Start<float>(
      "fade", Tween::TargetOf(target), [r] { return r ? r->color.a : 1.f; },
      [r](float a) {
        if (r) r->color.a = a;
      },
      alpha, duration);
}

TweenHandle TweenSystem::Fill(Image* target, float to, float duration) {
  if (!target) return Missing("fill");
  Ref<Image> r(target);
  return Start<float>(
      "fill", Tween::TargetOf(target), [r] { return r ? r->fillAmount : 1.f; },
      [r](float f) {
        if (r) r->fillAmount = f;
      },
      to, duration);
}

TweenHandle TweenSystem::Color(const std::shared_ptr<Material>& target, vec4 to, float duration,
                               const std::string& property) {
  if (!target) return Missing("colour");
  // The closures hold the material weakly; a shared pointer here would keep it alive and the tween
  // would never see its target go.
  std::weak_ptr<Material> w = target;
  return Start<vec4>(
      "colour", Tween::TargetOf(std::static_pointer_cast<const void>(target)),
      [w, property] {
        auto m = w.lock();
        return m ? m->GetColor(property) : vec4(1);
      },
      [w, property](vec4 c) {
        if (auto m = w.lock()) m->SetColor(property, c);
      },
      to, duration);
}

TweenHandle TweenSystem::Value(const Object* target, float from, float to, float duration,
                               std::function<void(float)> setter) {
  return StartValue(target, from, to, duration, std::move(setter));
}
TweenHandle TweenSystem::Value(const Object* target, vec2 from, vec2 to, float duration,
                               std::function<void(vec2)> setter) {
  return StartValue(target, from, to, duration, std::move(setter));
}
TweenHandle TweenSystem::Value(const Object* target, vec3 from, vec3 to, float duration,
                               std::function<void(vec3)> setter) {
  return StartValue(target, from, to, duration, std::move(setter));
}
TweenHandle TweenSystem::Value(const Object* target, vec4 from, vec4 to, float duration,
                               std::function<void(vec4)> setter) {
  return StartValue(target, from, to, duration, std::move(setter));
}

SequenceHandle TweenSystem::NewSequence() {
  auto sequence = std::make_shared<Sequence>();
  Add(sequence);
  return SequenceHandle(sequence);
}

// Only flags are set and the list keeps its shape, so a completion callback may call this in the
// middle of Update.
int TweenSystem::KillKey(const void* key) {
  int n = 0;
  for (auto& t : tweens_) {
    if (t->active() && !t->inSequence_ && t->HasTarget(key)) {
      t->Kill();
      ++n;
    }
  }
  return n;
}

// A tween whose target was destroyed stays in the list, unflagged, until the next Update, hence
// the extra TargetsAlive test.
bool TweenSystem::IsTweeningKey(const void* key) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [key](const std::shared_ptr<Tween>& t) {
    return t->active() && !t->inSequence_ && t->HasTarget(key) && t->TargetsAlive();
  });
}

// The key is the address of the very thing the tween was made for. A fade is keyed on its Graphic
// and a move on its SceneObject, so killing by scene object leaves the fade of its graphic
// running.
int TweenSystem::Kill(const Object* target) { return target ? KillKey(target) : 0; }
int TweenSystem::Kill(const Material* target) { return target ? KillKey(target) : 0; }
bool TweenSystem::IsTweening(const Object* target) const { return target && IsTweeningKey(target); }
bool TweenSystem::IsTweening(const Material* target) const { return target && IsTweeningKey(target); }

// Called from a completion callback, this also stops the tweens that Update has not reached yet in
// the same pass.
void TweenSystem::KillAll() {
  for (auto& t : tweens_) t->Kill();
}

std::size_t TweenSystem::activeCount() const {
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<Tween>& t) {
    return t->active() && !t->inSequence_ && t->TargetsAlive();
  }));
}

void TweenSystem::Update(float dt, float realDt) {
  const long long frame = world_.time().frameCount;
  // By index: callbacks may start tweens, which are appended and first move next frame.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    // A copy, not a reference: a callback that starts a tween may make the vector reallocate, and
    // the tween has to outlive its own callback.
    std::shared_ptr<Tween> t = tweens_[i];
    if (!t->active() || t->inSequence_ || t->startFrame_ >= frame) continue;
    // Checked before Goto, so that no getter or setter runs for a destroyed target.
    if (!t->TargetsAlive()) {
      t->Kill();
      continue;
    }
    // With the time scale at 0, dt is 0 and a game-time tween is written again at the same
    // position, while a realtime one moves on by realDt.
    t->Goto(t->position() + (t->realtime ? realDt : dt));
    // Goto runs setters, which may kill this very tween; the second active test then keeps its
    // callback from firing.
    if (t->active() && t->atEnd()) {
      // Set before the callback runs, so that inside it the handle already reads inactive and
      // KillKey does not count this tween.
      t->completed_ = true;
      // Moving the callback out frees what it captured as soon as it has run, even if someone
      // still holds the tween.
      if (auto done = std::move(t->onComplete)) done();
    }
  }
  // Erasing waits until the loop is over because it would shift the indices the loop counts by.
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !t->active() || t->inSequence_; });
}

void TweenSystem::OnSceneUnloaded() {
  // Tweens whose targets outlive the scene carry on.
  for (auto& t : tweens_)
    if (t->targets().empty() || !t->TargetsAlive()) t->Kill();
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !t->active(); });
}

}  // namespace eng
