#pragma once
// Particles and trails: the renderer's own visual state, advanced each frame from the scene's
// ParticleSystem and TrailRenderer components (which only say what to show), and drawn as
// soft camera-facing quads. Its random source is its own, so drawing never moves the game's.
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/camera_view.h"
#include "app/shader.h"
#include "engine/ref.h"
#include "engine/render_data.h"

namespace eng {
class World;
class SceneObject;
class Component;
}  // namespace eng

namespace app {

class EffectsRenderer {
 public:
  static constexpr float kGravity = 3.0f;           // pull on particles, units per second squared
  static constexpr std::size_t kMaxParticles = 4000;  // per system

  bool Init(std::string* error);
  // Advances by one frame of game time.
  void Advance(const eng::World& world, float dt);
  // The same in steps, for a pass over the scene shared with others: BeginAdvance, Take for every
  // live drawn component (see scene_walk.h), then FinishAdvance.
  void BeginAdvance(const eng::World& world);
  void Take(const eng::SceneObject& obj, const eng::Component& component, float dt);
  void FinishAdvance(float dt);
  // One small draw in the state Draw uses (see Renderer::WarmUp).
  void WarmUp();
  void Draw(const CameraView& view, const eng::RenderSettings& rs);
  std::size_t particleCount() const;
  std::size_t trailPointCount() const;

 private:
  struct Particle {
    eng::vec3 position, velocity;
    float age, lifetime, size;
    eng::vec4 color;
  };
  struct Emitter {
    eng::Ref<const eng::ParticleSystem> system;
    long long playCount = 0;
    float pending = 0;     // fractional particles owed to the stream
    float streamLeft = 0;  // seconds a non-looping stream still runs
    std::vector<Particle> particles;
  };
  struct TrailPoint {
    eng::vec3 position;
    double time;
  };
  struct Trail {
    eng::Ref<const eng::TrailRenderer> trail;
    std::deque<TrailPoint> points;
    long long clearCount = 0;
    eng::vec4 color{1};
    float width = 0.2f, lifetime = 0.5f;
  };
  struct Vertex {
    float x, y, z, r, g, b, a, u, v;
  };

  void Emit(Emitter& e, const eng::ParticleSystem& ps, int count);
  // Draws vertices_ with the bound shader.
  void Submit();
  float Next01();

  std::unordered_map<const void*, Emitter> emitters_;
  std::unordered_map<const void*, Trail> trails_;
  double now_ = 0;
  std::uint32_t rng_ = 0x1234567u;
  Shader shader_;
  unsigned vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
};

}  // namespace app
