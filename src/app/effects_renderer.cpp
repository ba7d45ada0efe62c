/*
 * Keeps particles and trail points on the CPU and builds one triangle list from them for each
 * draw. A frame goes through BeginAdvance, which reads the game clock, then Take for each
 * component, which adds particles and points, then FinishAdvance, which ages, moves and drops
 * them; Advance chains the three. Draw changes nothing but its vertex list, so a frame may be
 * advanced without being drawn. Init has to succeed before WarmUp or Draw.
 */
#include "app/effects_renderer.h"

#include <cmath>

#include "app/gl_api.h"
#include <glm/gtc/type_ptr.hpp>

#include "app/scene_walk.h"
#include "engine/world.h"

namespace app {

namespace {

// Vertices arrive in world space, so there is no model matrix. The vector to the camera is
// interpolated and its length taken per pixel, which keeps fog right across a large quad.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
out vec4 vColor;
out vec2 vUv;
out vec3 vToCam;
void main() {
  vColor = aColor;
  vUv = aUv;
  vToCam = uCamPos - aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// r is 0 at the quad's centre and 1 at the middle of each edge, so alpha fades from 0.55 outwards
// and the corners vanish. Trails pass u = 0.5 throughout, which softens their long sides only. The
// max keeps the fog division finite when start and end are equal.
const char* kFragment = R"(
in vec4 vColor;
in vec2 vUv;
in vec3 vToCam;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFogOn;
out vec4 frag;
void main() {
  float r = length(vUv - 0.5) * 2.0;
  float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
  if (a < 0.004) discard;
  float d = length(vToCam);
  float f = uFogOn * clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  frag = vec4(mix(vColor.rgb, uFogColor, f), a);
}
)";

constexpr float kTrailMinStep = 0.05f;  // units between recorded trail points

}  // namespace

// The attribute offsets mirror Vertex: three floats of position, four of colour from float 3, two
// of uv from float 7. A change to Vertex has to be made here as well.
bool EffectsRenderer::Init(std::string* error) {
  if (!shader_.Build("effects", kVertex, kFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(7 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

// A xorshift step: the state must never be zero, since zero would stay zero. The low 24 bits fit a
// float exactly, and both 0 and 1 can come out.
float EffectsRenderer::Next01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Stops at kMaxParticles and drops the rest of the count. Speed is scaled by 0.6 to 1, lifetime by
// 0.7 to 1 and size by 0.7 to 1.3, so that one burst does not look uniform.
void EffectsRenderer::Emit(Emitter& e, const eng::ParticleSystem& ps, int count) {
  const eng::SceneObject* obj = ps.gameObject();
  const eng::vec3 origin = obj->position(), up = obj->up();
  for (int i = 0; i < count && e.particles.size() < kMaxParticles; ++i) {
    eng::vec3 spread(Next01() * 2 - 1, Next01() * 2 - 1, Next01() * 2 - 1);
    const eng::vec3 dir = eng::SafeNormalize(up + spread * 0.9f);
    e.particles.push_back({origin, dir * ps.speed * (0.6f + 0.4f * Next01()), 0,
                           ps.lifetime * (0.7f + 0.3f * Next01()), ps.size * (0.7f + 0.6f * Next01()), ps.color});
  }
}

void EffectsRenderer::Take(const eng::SceneObject& obj, const eng::Component& component, float dt) {
  if (const auto* ps = eng::ExactCast<eng::ParticleSystem>(&component); ps && ps->enabled()) {
    Emitter& e = emitters_[ps];
    // The map's key is a bare address, which a new component can reuse after the old one is gone.
    // Comparing the reference catches that, and an entry just made, and starts from a clean state.
    if (e.system.get() != ps) {
      e = Emitter{};
      e.system = ps;
    }
    // Several plays since the last frame give one burst. A new entry counts from 0, so a system
    // that was played before it was first seen here still bursts.
    if (ps->playCount() != e.playCount) {
      e.playCount = ps->playCount();
      Emit(e, *ps, ps->burst);
      e.streamLeft = ps->lifetime;
    }
    // Decided before the time is taken off, so the frame that crosses zero still emits: a lifetime
    // of 0.5 with steps of 0.2 streams for three frames.
    const bool streaming = ps->isPlaying() && (ps->loop || e.streamLeft > 0);
    e.streamLeft -= dt;
    if (streaming && ps->rate > 0) {
      // The fraction is carried over: a rate of 25 with a step of 0.1 owes 2.5, emits 2 and keeps
      // 0.5, and the next frame emits 3.
      e.pending += ps->rate * dt;
      const int n = static_cast<int>(e.pending);
      e.pending -= static_cast<float>(n);
      Emit(e, *ps, n);
    }
  } else if (const auto* tr = eng::ExactCast<eng::TrailRenderer>(&component); tr && tr->enabled()) {
    Trail& t = trails_[tr];
    if (t.trail.get() != tr) {
      t = Trail{};
      t.trail = tr;
      t.clearCount = tr->clearCount();
    }
    if (tr->clearCount() != t.clearCount) {
      t.clearCount = tr->clearCount();
      t.points.clear();
    }
    // Copied each frame so that a trail whose component is gone can fade out with its last look.
    t.color = tr->color;
    t.width = tr->width;
    t.lifetime = tr->time;
    const eng::vec3 p = obj.position();
    // Measured from the last recorded point, not the last frame, so slow movement adds up: at 0.02
    // units a frame, every third frame records a point.
    if (tr->emitting && (t.points.empty() || glm::length(p - t.points.back().position) >= kTrailMinStep))
      t.points.push_back({p, now_});
  }
}

void EffectsRenderer::Advance(const eng::World& world, float dt) {
  BeginAdvance(world);
  ForEachDrawnComponent(world, [&](const eng::SceneObject& obj, const eng::Component& c) { Take(obj, c, dt); });
  FinishAdvance(dt);
}

// Has to come before Take, which stamps trail points with now_, and FinishAdvance, which measures
// their age by it.
void EffectsRenderer::BeginAdvance(const eng::World& world) { now_ = world.time().time; }

void EffectsRenderer::FinishAdvance(float dt) {
  for (auto it = emitters_.begin(); it != emitters_.end();) {
    auto& ps = it->second.particles;
    for (auto& p : ps) {
      p.age += dt;
      p.velocity.y -= kGravity * dt;
      p.position += p.velocity * dt;
    }
    // What survives has an age below its lifetime, so Draw can divide by the lifetime.
    std::erase_if(ps, [](const Particle& p) { return p.age >= p.lifetime; });
    // An entry stays while its component lives, even with no particles, because it remembers the
    // play count; a fresh entry would burst again.
    it = ps.empty() && !it->second.system ? emitters_.erase(it) : std::next(it);
  }
  for (auto it = trails_.begin(); it != trails_.end();) {
    // Points are stored in order of time, so the expired ones are all at the front.
    auto& pts = it->second.points;
    while (!pts.empty() && now_ - pts.front().time > it->second.lifetime) pts.pop_front();
    it = pts.empty() && !it->second.trail ? trails_.erase(it) : std::next(it);
  }
}

std::size_t EffectsRenderer::trailPointCount() const {
  std::size_t n = 0;
  for (const auto& [key, t] : trails_) n += t.points.size();
  return n;
}

std::size_t EffectsRenderer::particleCount() const {
  std::size_t n = 0;
  for (const auto& [key, e] : emitters_) n += e.particles.size();
  return n;
}

void EffectsRenderer::WarmUp() {
  vertices_.assign({{0, 0, 0, 1, 1, 1, 1, 0, 0}, {0, 0.1f, 0, 1, 1, 1, 1, 0, 1}, {0.1f, 0.1f, 0, 1, 1, 1, 1, 1, 1}});
  shader_.Use();
  Submit();
  vertices_.clear();
}

void EffectsRenderer::Draw(const CameraView& view, const eng::RenderSettings& rs) {
  vertices_.clear();
  const eng::vec3 right = view.rotation * eng::vec3(1, 0, 0), up = view.rotation * eng::vec3(0, 1, 0);
  // Corners a and b take the first colour and u, c and d the second; v runs from 0 on a and d to 1
  // on b and c. The quad is split along a-c.
  auto quad = [&](eng::vec3 a, eng::vec3 b, eng::vec3 c, eng::vec3 d, eng::vec4 ca, eng::vec4 cb, float ua, float ub) {
    const Vertex va{a.x, a.y, a.z, ca.r, ca.g, ca.b, ca.a, ua, 0}, vb{b.x, b.y, b.z, ca.r, ca.g, ca.b, ca.a, ua, 1};
    const Vertex vc{c.x, c.y, c.z, cb.r, cb.g, cb.b, cb.a, ub, 1}, vd{d.x, d.y, d.z, cb.r, cb.g, cb.b, cb.a, ub, 0};
    vertices_.insert(vertices_.end(), {va, vb, vc, va, vc, vd});
  };
  for (const auto& [key, e] : emitters_) {
    for (const auto& p : e.particles) {
      const float t = p.age / p.lifetime;
      // Half the side length: a particle of size 1 shrinks from 0.5 at birth to 0.2 at its end,
      // while its alpha falls to 0.
      const float h = p.size * (1 - 0.6f * t) * 0.5f;
      eng::vec4 c = p.color;
      c.a *= 1 - t;
      const eng::vec3 r = right * h, u = up * h;
      quad(p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u, c, c, 0, 1);
    }
  }
  for (const auto& [key, t] : trails_) {
    if (t.points.size() < 2) continue;
    // A copy: clang 14 cannot capture a structured binding in a lambda.
    const float lifetime = std::max(t.lifetime, 0.001f);
    for (std::size_t i = 0; i + 1 < t.points.size(); ++i) {
      const auto& p0 = t.points[i];
      const auto& p1 = t.points[i + 1];
      const eng::vec3 along = p1.position - p0.position;
      // Perpendicular to both the segment and the line of sight, which turns the ribbon's flat
      // side to the camera.
      const eng::vec3 side = eng::SafeNormalize(glm::cross(along, view.position - p0.position));
      // Scales both width and alpha: with a lifetime of 0.5, a point 0.1 seconds old gets 0.8.
      auto fade = [&](double time) { return eng::Clamp01(1.0f - static_cast<float>((now_ - time) / lifetime)); };
      const float f0 = fade(p0.time), f1 = fade(p1.time);
      const eng::vec3 s0 = side * (t.width * 0.5f * f0), s1 = side * (t.width * 0.5f * f1);
      eng::vec4 c0 = t.color, c1 = t.color;
      c0.a *= f0;
      c1.a *= f1;
      quad(p0.position - s0, p0.position + s0, p1.position + s1, p1.position - s1, c0, c1, 0.5f, 0.5f);
    }
  }
  if (vertices_.empty()) return;
  shader_.Use();
  glUniformMatrix4fv(shader_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform3fv(shader_.Uniform("uCamPos"), 1, glm::value_ptr(view.position));
  glUniform3fv(shader_.Uniform("uFogColor"), 1, glm::value_ptr(eng::vec3(rs.fogColor)));
  glUniform2f(shader_.Uniform("uFogRange"), rs.fogStart, rs.fogEnd);
  glUniform1f(shader_.Uniform("uFogOn"), rs.fog ? 1.0f : 0.0f);
  Submit();
}

void EffectsRenderer::Submit() {
  glEnable(GL_DEPTH_TEST);
  // Quads are hidden by the scene in front of them but write no depth, so they do not cut holes in
  // each other. The mask must be set back below, because glClear obeys it and would leave the
  // depth buffer uncleared.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, vertices_.size() * sizeof(Vertex), vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace app
