#pragma once
// Small helpers the planet scene's builders share: child objects, meshes, interface elements and
// binding interface buttons to operations of components that may be gone by the time of a click.
#include <memory>
#include <string>
#include <utility>

#include "engine/canvas.h"
#include "engine/collider.h"
#include "engine/event.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/render_data.h"
#include "engine/scene_object.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "player/look_at_camera.h"
#include "scenes/planet_layers.h"

namespace game::scene {

using MaterialPtr = std::shared_ptr<eng::Material>;

inline eng::SceneObject* Child(eng::World& world, eng::SceneObject* parent, std::string name, eng::vec3 localPosition) {
  eng::SceneObject* o = world.CreateObject(std::move(name), parent);
  o->SetLocalPosition(localPosition);
  return o;
}

inline eng::MeshRenderer* AddMesh(eng::SceneObject* o, const char* mesh, const MaterialPtr& material, eng::vec3 scale = eng::vec3(1),
                                  eng::vec3 offset = eng::vec3(0)) {
  auto* r = o->AddComponent<eng::MeshRenderer>();
  r->mesh = mesh;
  r->material = material;
  r->scale = scale;
  r->offset = offset;
  return r;
}

// A visual part: its own child object so it can turn or be switched off alone.
inline eng::SceneObject* Part(eng::World& world, eng::SceneObject* parent, std::string name, const char* mesh,
                              const MaterialPtr& material, eng::vec3 position, eng::vec3 scale, eng::vec3 eulerDegrees = eng::vec3(0)) {
  eng::SceneObject* o = Child(world, parent, std::move(name), position);
  o->SetLocalEulerAngles(eulerDegrees);
  AddMesh(o, mesh, material, scale);
  return o;
}

// An interface element: a RectTransform anchored at one point of its parent.
inline eng::RectTransform* AddRect(eng::SceneObject* o, eng::vec2 anchor, eng::vec2 position, eng::vec2 size,
                                   eng::vec2 pivot = eng::vec2(0.5f)) {
  auto* rt = o->AddComponent<eng::RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return rt;
}

// A panel covering its parent's whole rectangle.
inline eng::SceneObject* AddPanel(eng::World& world, eng::SceneObject* parent, std::string name) {
  eng::SceneObject* o = world.CreateObject(std::move(name), parent);
  auto* rt = o->AddComponent<eng::RectTransform>();
  rt->anchorMin = eng::vec2(0);
  rt->anchorMax = eng::vec2(1);
  rt->sizeDelta = eng::vec2(0);
  return o;
}

inline eng::Text* AddText(eng::World& world, eng::SceneObject* parent, std::string name, std::string text, float fontSize,
                          eng::vec2 anchor, eng::vec2 position, eng::vec2 size, eng::TextAlign align, eng::vec4 color = eng::vec4(1)) {
  eng::SceneObject* o = world.CreateObject(std::move(name), parent);
  AddRect(o, anchor, position, size);
  auto* label = o->AddComponent<eng::Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->alignment = align;
  label->color = color;
  return label;
}

inline eng::Image* AddImage(eng::World& world, eng::SceneObject* parent, std::string name, std::string sprite, eng::vec2 anchor,
                            eng::vec2 position, eng::vec2 size, eng::vec4 color = eng::vec4(1), eng::vec2 pivot = eng::vec2(0.5f)) {
  eng::SceneObject* o = world.CreateObject(std::move(name), parent);
  AddRect(o, anchor, position, size, pivot);
  auto* image = o->AddComponent<eng::Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  return image;
}

// A panel standing in the scene, square to the camera: `size` in canvas units, 140 to the metre.
inline constexpr float kCanvasUnitsPerMetre = 140;
inline eng::SceneObject* AddWorldPanel(eng::World& world, eng::SceneObject* parent, std::string name, eng::vec3 place, eng::vec2 size) {
  eng::SceneObject* o = Child(world, parent, std::move(name), place);
  o->SetLocalScale(eng::vec3(1 / kCanvasUnitsPerMetre));
  o->AddComponent<eng::Canvas>()->renderMode = eng::RenderMode::WorldSpace;
  o->AddComponent<eng::RectTransform>()->sizeDelta = size;
  o->AddComponent<LookAtCamera>();
  return o;
}

// One burst of the win confetti: `count` flakes at once, falling for 1.6 s, started by the confetti.
inline eng::ParticleSystem* AddConfettiBurst(eng::World& world, eng::SceneObject* parent, eng::vec3 place, eng::vec4 color,
                                             int count, float speed, float size) {
  auto* particles = Child(world, parent, "Confetti", place)->AddComponent<eng::ParticleSystem>();
  particles->color = color;
  particles->burst = count;
  particles->rate = 0;
  particles->loop = false;
  particles->lifetime = 1.6f;
  particles->speed = speed;
  particles->size = size;
  return particles;
}

// A trigger volume on the ground that only the rover's body sets off.
inline eng::SceneObject* AddZone(eng::World& world, eng::SceneObject* parent, std::string name, eng::vec3 place, eng::vec3 size) {
  eng::SceneObject* zone = Child(world, parent, std::move(name), place + eng::vec3(0, size.y * 0.5f, 0));
  zone->SetLayer(layers::kTrigger);
  auto* box = zone->AddComponent<eng::BoxCollider>();
  box->SetSize(size);
  box->SetTrigger(true);
  return zone;
}

template <class Action>
inline Action* AddRoverAction(eng::SceneObject* zone) {
  auto* action = zone->AddComponent<Action>();
  action->collideWithLayer = {layers::kRoverBody};
  action->collideWithTags = {"Player"};
  return action;
}

// Binds an operation of `target` to an observer list, as the scene's authors wire a button or a
// trigger: `call(target)` runs on every event; a target gone by then does nothing and says so
// once.
template <class T, class Call>
void Bind(eng::Event<>& event, T* target, Call call, std::string what) {
  eng::Ref<T> ref(target);
  auto warned = std::make_shared<bool>(false);
  event.Subscribe([ref, call = std::move(call), what = std::move(what), warned] {
    if (T* t = ref.get()) {
      call(*t);
    } else if (!*warned) {
      *warned = true;
      eng::log::Warning(what + ": its component is gone; nothing happens");
    }
  });
}

}  // namespace game::scene
