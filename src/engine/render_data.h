#pragma once
// What the renderer draws, as plain engine data the game can set headless: meshes with shared
// materials (named colour properties a palette can change), particle systems and trails, and the
// scene's fog and light.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

// Shared by every renderer that uses it; "_Color" is the main colour.
class Material {
 public:
  explicit Material(std::string name, vec4 color = vec4(1)) : name_(std::move(name)) { SetColor("_Color", color); }
  const std::string& name() const { return name_; }
  vec4 color() const { return GetColor("_Color"); }
  void SetColor(const std::string& property, vec4 c) { colors_[property] = c; }
  vec4 GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? vec4(1) : it->second;
  }
  bool HasColor(const std::string& property) const { return colors_.count(property) != 0; }

 private:
  std::string name_;
  std::unordered_map<std::string, vec4> colors_;
};

// Draws a mesh the renderer builds in code ("box", "cylinder", "cone", "sphere", ...) with the
// object's transform.
class MeshRenderer final : public Component {
 public:
  std::string mesh = "box";
  std::shared_ptr<Material> material;
  vec3 offset{0};  // local offset of the mesh
  vec3 scale{1};   // local scale of the mesh
};

// A burst or stream of simple particles; Play and Stop are what the game uses.
class ParticleSystem final : public Component {
 public:
  vec4 color{1};
  float rate = 30;        // particles per second while playing
  int burst = 0;          // particles emitted at once by Play
  float lifetime = 0.6f;  // seconds
  float speed = 2;
  float size = 0.1f;
  bool loop = true;
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  long long playCount() const { return playCount_; }

 private:
  bool playing_ = false;
  long long playCount_ = 0;
};

class TrailRenderer final : public Component {
 public:
  vec4 color{1};
  float time = 0.5f;  // seconds a point lives
  float width = 0.2f;
  bool emitting = true;
  // Forgets the points drawn so far; the trail starts again from where its object is.
  void Clear() { ++clearCount_; }
  long long clearCount() const { return clearCount_; }

 private:
  long long clearCount_ = 0;
};

// The gradient drawn behind the scene, bottom of the screen to the top through the middle
// colour (halfway up).
class SkyGradient final : public Component {
 public:
  vec4 top{0.25f, 0.45f, 0.8f, 1};
  vec4 bottom{0.7f, 0.8f, 0.95f, 1};
  vec4 middle{0.475f, 0.625f, 0.875f, 1};
};

// Stars on a dome around the camera; alpha 0 hides them.
class StarDome final : public Component {
 public:
  int count = 60;
  float radius = 40;
  float alpha = 0;
  float yawDegrees = 0;  // the dome turns with the camera's yaw
  unsigned seed = 7;
};

struct RenderSettings {
  bool fog = true;
  vec4 fogColor{0.6f, 0.7f, 0.9f, 1};
  float fogStart = 25;
  float fogEnd = 70;
  vec4 ambient{0.45f, 0.45f, 0.5f, 1};
  vec3 lightDirection{-0.4f, -1.0f, 0.3f};
  vec4 lightColor{1, 0.97f, 0.9f, 1};
};

}  // namespace eng
