/*
 * Draws the 3D scene in two stages: a walk collects what may be visible, then one call culls
 * further, sorts, uploads and draws it. Begin must come first, then Take for each component, then
 * DrawTaken; the view and settings are held by pointer, so they must live until the drawing is
 * done. Opaque items go first, then sky and stars where nothing covers them, then see-through
 * items blended on top. Instance data for both lists shares one upload, so an item's place in the
 * sorted lists is also its instance number.
 */
#include "app/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "app/gl_api.h"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/view_cover.h"
#include "engine/camera.h"
#include "engine/render_data.h"
#include "engine/world.h"

namespace app {

namespace {

// Built twice: with FOG defined for what may lie in the fog, and without for all that is nearer
// than where it starts, which then costs no distance per pixel. Faces are flat, so a triangle's
// three vertices get the same colour and it needs no interpolation.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iBase;
layout(location = 8) in vec4 iShadow;
layout(location = 9) in vec4 iHighlight;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uPlainShadow;
uniform vec3 uPlainHighlight;
flat out vec4 vColor;
#ifdef FOG
uniform vec3 uCamPos;
out vec3 vToCam;
#endif
void main() {
  mat4 M = mat4(iM0, iM1, iM2, iM3);
  vec4 wp = M * vec4(aPos, 1.0);
  mat3 m = mat3(M);
  // Cofactor matrix: the inverse transpose up to scale, so scaled boxes keep true normals.
  mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vec3 n = normalize(cof * aNormal) * sign(dot(m[0], cof[0]));
  float ndl = dot(n, -uLightDir);
  vec3 base = mix(aColor.rgb, iBase.rgb * aColor.rgb, aColor.a);
  vec3 shadow = mix(aColor.rgb * uPlainShadow, iShadow.rgb * aColor.rgb, aColor.a);
  vec3 highlight = mix(aColor.rgb * uPlainHighlight, iHighlight.rgb * aColor.rgb, aColor.a);
  vColor = vec4(ndl < 0.0 ? mix(base, shadow, -ndl) : mix(base, highlight, ndl), iBase.a);
#ifdef FOG
  vToCam = uCamPos - wp.xyz;
#endif
  gl_Position = uViewProj * wp;
}
)";

const char* kMeshFragment = R"(
flat in vec4 vColor;
out vec4 frag;
#ifdef FOG
in vec3 vToCam;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
#endif
void main() {
#ifdef FOG
  // Distance per fragment: interpolating it per vertex fogs large triangles wrongly.
  float d = length(vToCam);
  float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  frag = vec4(mix(vColor.rgb, uFogColor, f), vColor.a);
#else
  frag = vColor;
#endif
}
)";

// One triangle covers the whole screen without a vertex buffer: vertex numbers 0, 1 and 2 give the
// corners (-1,-1), (3,-1) and (-1,3). The height runs from 0 at the bottom edge of the screen to 1
// at the top.
const char* kSkyVertex = R"(
out float vHeight;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vHeight = p.y * 0.5 + 0.5;
  // On the far plane: drawn after the opaque scene, it fills only what nothing else covers.
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Both halves give exactly the middle colour at height 0.5, so there is no seam; smoothstep
// flattens the change at the bottom, middle and top.
const char* kSkyFragment = R"(
in float vHeight;
uniform vec3 uTop;
uniform vec3 uMiddle;
uniform vec3 uBottom;
out vec4 frag;
void main() {
  vec3 c = vHeight < 0.5 ? mix(uBottom, uMiddle, smoothstep(0.0, 1.0, vHeight * 2.0))
                         : mix(uMiddle, uTop, smoothstep(0.0, 1.0, vHeight * 2.0 - 1.0));
  frag = vec4(c, 1.0);
}
)";

// Brightness 0 to 1 gives points 1.5 to 4 pixels wide at a pixel scale of 1.
const char* kStarVertex = R"(
layout(location = 0) in vec4 aStar;  // direction on the dome, brightness
uniform mat4 uViewProj;
uniform vec3 uCentre;
uniform float uRadius;
uniform float uPixelScale;
out float vBright;
void main() {
  vBright = aStar.w;
  gl_Position = uViewProj * vec4(uCentre + aStar.xyz * uRadius, 1.0);
  // Just short of the far plane, so that stars show only where the sky does.
  gl_Position.z = gl_Position.w * 0.99999;
  gl_PointSize = (1.5 + 2.5 * aStar.w) * uPixelScale;
}
)";

// The distance r is 0 at the point's centre and 1 at the middle of its edges, so the square point
// shows as a round dot that starts to fade halfway out.
const char* kStarFragment = R"(
in float vBright;
uniform float uAlpha;
out vec4 frag;
void main() {
  float r = length(gl_PointCoord - 0.5) * 2.0;
  float a = (1.0 - smoothstep(0.5, 1.0, r)) * uAlpha * (0.6 + 0.4 * vBright);
  frag = vec4(1.0, 0.97, 0.9, a);
}
)";

constexpr int kMaxStars = 5000;

// Repeatable star places for a dome's seed.
std::vector<float> StarDirections(int count, unsigned seed) {
  std::vector<float> out;
  // Spreads neighbouring seeds apart. Seed 0 starts at 2891336453 rather than at zero, a state the
  // shifts below could never leave.
  std::uint32_t s = seed * 747796405u + 2891336453u;
  // Xorshift step. The low 24 bits fit a float exactly and give a value from 0 to 1, both
  // included.
  auto next = [&] {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
  };
  // Each star takes three numbers in a fixed order: yaw, elevation, brightness. A larger count
  // therefore keeps the earlier stars where they were, while another order of calls would move
  // them all.
  for (int i = 0; i < count; ++i) {
    const float yaw = next() * 6.2831853f;
    // An evenly spread sine spreads the stars evenly over the dome's area. It runs from -0.15 to
    // 1, so about 13 in 100 lie below the horizon.
    const float elevation = std::asin(-0.15f + 1.15f * next());  // mostly above the horizon
    out.insert(out.end(), {std::cos(elevation) * std::sin(yaw), std::sin(elevation), std::cos(elevation) * std::cos(yaw), next()});
  }
  return out;
}

}  // namespace

bool SceneRenderer::Init(std::string* error) {
  // The flag is also the index: shader 0 is without fog, shader 1 with it, as DrawTaken and each
  // item's fog flag expect.
  for (const bool fog : {false, true}) {
    const std::string head = fog ? "#define FOG 1\n" : "";
    if (!meshShaders_[fog].Build(fog ? "mesh in fog" : "mesh", (head + kMeshVertex).c_str(), (head + kMeshFragment).c_str(), error))
      return false;
  }
  if (!skyShader_.Build("sky", kSkyVertex, kSkyFragment, error)) return false;
  if (!starShader_.Build("stars", kStarVertex, kStarFragment, error)) return false;
  meshes_.Build();
  // Core profiles refuse to draw without a vertex array bound, even when the shader reads no
  // attributes, as the sky's does.
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &starVao_);
  glBindVertexArray(starVao_);
  glGenBuffers(1, &starVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, starVbo_);
  glEnableVertexAttribArray(0);
  // The vertex array remembers the buffer bound at this moment, so the star buffer must be bound
  // first. Later uploads refill the same buffer, and this layout stays valid.
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glBindVertexArray(0);
  return true;
}

// Worked out once per material and frame; Begin empties the cache, so changed materials or lights
// show in the next frame. A null material is a key like the others and gives light grey.
const SceneRenderer::Colors& SceneRenderer::ColorsOf(const eng::Material* m, const eng::RenderSettings& rs) {
  auto it = colorCache_.find(m);
  if (it != colorCache_.end()) return it->second;
  Colors c;
  c.base = m ? (m->HasColor("_BaseColor") ? m->GetColor("_BaseColor") : m->color()) : eng::vec4(0.8f, 0.8f, 0.8f, 1);
  // The factors 1.35 and 1.15 must match those in DrawTaken, or vertex-coloured parts would shade
  // differently from plain materials. A base of 0.8 under ambient 0.5 gets a shadow of 0.8 * 0.675
  // = 0.54.
  const eng::vec3 plainShadow = eng::vec3(rs.ambient) * 1.35f, plainHighlight = eng::vec3(rs.lightColor) * 1.15f;
  c.shadow = m && m->HasColor("_SColor") ? m->GetColor("_SColor") : eng::vec4(eng::vec3(c.base) * plainShadow, 1);
  c.highlight = m && m->HasColor("_HColor") ? m->GetColor("_HColor") : eng::vec4(eng::vec3(c.base) * plainHighlight, 1);
  return colorCache_.emplace(m, c).first->second;
}

void SceneRenderer::Begin(const eng::World& world, const CameraView& view) {
  stats_ = {};
  opaque_.clear();
  transparent_.clear();
  colorCache_.clear();
  covers_.clear();
  sky_ = nullptr;
  dome_ = nullptr;
  view_ = &view;
  settings_ = &world.renderSettings();
}

void SceneRenderer::Take(const eng::SceneObject& obj, const eng::Component& component) {
  // The first sky and the first dome met in the walk are kept, and later ones are ignored.
  if (!sky_) sky_ = eng::ExactCast<eng::SkyGradient>(&component);
  if (!dome_) dome_ = eng::ExactCast<eng::StarDome>(&component);
  const auto* mr = eng::ExactCast<eng::MeshRenderer>(&component);
  if (!mr) return;
  const GpuMesh* mesh = meshes_.Find(mr->mesh);
  if (!mesh) return;
  const CameraView& view = *view_;
  const eng::RenderSettings& rs = *settings_;
  // Read from the right: the mesh is scaled, then shifted by the offset in the object's own space,
  // then placed in the world.
  const glm::mat4 model = glm::scale(glm::translate(obj.localToWorld(), mr->offset), mr->scale);
  const eng::vec3 centre = eng::vec3(model * eng::vec4(mesh->boundsCentre, 1));
  // The longest axis sets the bounding sphere: a radius of 0.5 under scale (1, 3, 2) becomes 1.5.
  const float scale = std::max({glm::length(eng::vec3(model[0])), glm::length(eng::vec3(model[1])), glm::length(eng::vec3(model[2]))});
  const float radius = mesh->boundsRadius * scale;
  const float distance = glm::length(centre - view.position);
  // Even the near side is past the fog's end, so the whole item would be plain fog colour. At
  // distance 120 with radius 10, the near side at 110 is beyond an end of 100.
  const bool beyondFog = rs.fog && distance - radius > rs.fogEnd;
  if (beyondFog || !InView(centre, radius, view.farClip)) {
    ++stats_.culled;
    return;
  }
  const Colors& c = ColorsOf(mr->material.get(), rs);
  Item item{mesh, distance, distance + radius, 0, 0, false, {}};
  std::copy_n(glm::value_ptr(model), 16, item.data.model);
  item.data.base = c.base;
  item.data.shadow = c.shadow;
  item.data.highlight = c.highlight;
  const bool opaque = c.base.a >= 0.999f;
  (opaque ? opaque_ : transparent_).push_back(item);
  // Only opaque ground can hide things, so a see-through disc is no cover.
  if (opaque && mesh->topDiscRadius > 0) covers_.push_back({mesh, model});
}

// Measures to the sphere's near side, so something large stays while any part may be within reach.
// Take passes the far clip, as the ground's limit is not known until the walk is over; the sectors
// are tested with the tighter one.
bool SceneRenderer::InView(eng::vec3 centre, float radius, float seen) const {
  const float nearSide = glm::length(centre - view_->position) - radius;
  return nearSide <= std::min(seen, view_->farClip) && view_->SphereVisible(centre, radius);
}

// Each cover may limit how far the eye can see, and the nearest limit wins. The far clip is
// returned when no cover sets one. Needs the complete lists, so it runs after the walk.
float SceneRenderer::LeaveOutWhatTheGroundHides(const CameraView& view) {
  std::optional<float> seen;
  for (const Cover& c : covers_)
    if (auto d = FarthestSeenOverDisc(view, c.model, c.mesh->topHeight, c.mesh->topDiscRadius)) seen = std::min(seen.value_or(*d), *d);
  if (!seen) return view.farClip;
  // An item stores its centre distance and far side, so twice the first less the second is its
  // near side: 2 * 50 - 60 = 40.
  for (auto* items : {&opaque_, &transparent_}) {
    const std::size_t before = items->size();
    // Near side beyond the farthest point seen: behind the ground everywhere.
    std::erase_if(*items, [&](const Item& i) { return 2 * i.distance - i.farSide > *seen; });
    stats_.culled += static_cast<int>(before - items->size());
  }
  return *seen;
}

// Fills each opaque item's mask of sides to leave out. It must run before the items are batched,
// because the mask is part of the batch key, and before they are reordered, because boxItems_
// holds places in the present order.
void SceneRenderer::HideCoveredSides() {
  boxes_.clear();
  boxItems_.clear();
  for (std::size_t i = 0; i < opaque_.size(); ++i) {
    const GpuMesh* mesh = opaque_[i].mesh;
    if (!mesh->hideableSides) continue;
    boxes_.push_back({mesh, glm::make_mat4(opaque_[i].data.model), mesh->boundsSize, mesh->hideableSides});
    boxItems_.push_back(i);
  }
  const std::vector<unsigned> hidden = FindHiddenSides(boxes_);
  const eng::vec3 eye = view_->position;
  for (std::size_t k = 0; k < hidden.size(); ++k) {
    Item& item = opaque_[boxItems_[k]];
    const glm::mat4& model = boxes_[k].model;
    item.hidden = hidden[k];
    // A side whose plane the eye is behind faces away everywhere on screen: the cull would drop
    // all its triangles after shading their corners. Left out here (any closed side, such as the
    // bottom of a block's part, as well as the hideable ones), clear of the plane by a margin so
    // that no nearly edge-on side is judged differently, and only where the mesh is not mirrored
    // (its winding, and so the cull, would turn around).
    if (glm::determinant(glm::mat3(model)) <= 0) continue;
    // In the mesh's own space the sides are axis-aligned planes, so a comparison per axis replaces
    // a plane test, however the box is turned.
    const eng::vec3 local = eng::vec3(glm::inverse(model) * eng::vec4(eye, 1));
    const eng::vec3 lo = item.mesh->boundsCentre - item.mesh->boundsSize * 0.5f, hi = lo + item.mesh->boundsSize;
    unsigned away = 0;
    // Each axis owns two bits, low side first: x has 0 and 1, y has 2 and 3, z has 4 and 5. With a
    // box from -0.5 to 0.5 and the eye at x = 5, the low x side faces away and sets bit 0, while
    // the high side stays. An eye inside the box sets both.
    for (int axis = 0; axis < 3; ++axis) {
      const float margin = 1e-3f * std::max(item.mesh->boundsSize[axis], 1e-3f);
      if (local[axis] > lo[axis] + margin) away |= 1u << (axis * 2);      // behind the low side
      if (local[axis] < hi[axis] - margin) away |= 1u << (axis * 2 + 1);  // behind the high side
    }
    // Adds to the sides hidden by neighbours, but only those the mesh marks as hideable or closed;
    // the back of an open side might be looked for elsewhere.
    item.hidden |= away & (item.mesh->hideableSides | item.mesh->closedSides);
  }
}

void SceneRenderer::DrawSectorsInView(const Item& item, std::size_t instance, float seen) {
  const glm::mat4 model = glm::make_mat4(item.data.model);
  const float scale = std::max({glm::length(eng::vec3(model[0])), glm::length(eng::vec3(model[1])), glm::length(eng::vec3(model[2]))});
  // Neighbouring sectors in view, one after the other in the index buffer, go in one call.
  GpuMesh::Range run;
  // Index ranges 0 to 30 and 30 to 60 join into one; if the next sector is out of view and the one
  // after starts at 90, the joined range is drawn and a new one begins. The last range is still
  // pending when the loop ends, hence the call after it.
  for (const GpuMesh::Sector& sector : item.mesh->sectors) {
    if (!InView(eng::vec3(model * eng::vec4(sector.centre, 1)), sector.radius * scale, seen)) continue;
    if (run.count > 0 && run.first + run.count == sector.indices.first) {
      run.count += sector.indices.count;
      continue;
    }
    meshes_.DrawRange(*item.mesh, run, instance, 1);
    run = sector.indices;
  }
  meshes_.DrawRange(*item.mesh, run, instance, 1);
}

void SceneRenderer::DrawBackground(const eng::vec4& color) {
  glClearColor(color.r, color.g, color.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneRenderer::DrawSky(const CameraView& view) {
  // An enabled sky on the camera's own object takes precedence over the one found in the walk.
  const eng::SkyGradient* sky = view.camera->gameObject()->GetComponent<eng::SkyGradient>();
  if (!sky || !sky->enabled()) sky = sky_;
  if (!sky || !sky->enabled()) return;
  glEnable(GL_DEPTH_TEST);
  // The sky lies exactly at the cleared depth of 1, so GL_LESS would reject all of it.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  skyShader_.Use();
  glUniform3fv(skyShader_.Uniform("uTop"), 1, glm::value_ptr(eng::vec3(sky->top)));
  glUniform3fv(skyShader_.Uniform("uMiddle"), 1, glm::value_ptr(eng::vec3(sky->middle)));
  glUniform3fv(skyShader_.Uniform("uBottom"), 1, glm::value_ptr(eng::vec3(sky->bottom)));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void SceneRenderer::DrawStars(const CameraView& view) {
  const eng::StarDome* dome = dome_;
  if (!dome || !dome->enabled() || dome->alpha <= 0.001f || dome->count <= 0) return;
  const int count = std::min(dome->count, kMaxStars);
  std::vector<float> stars = StarDirections(count, dome->seed);
  // Turns the dome about the vertical axis only; the fourth number of each star, its brightness,
  // is not touched.
  const glm::mat3 yaw = glm::mat3(glm::rotate(glm::mat4(1), glm::radians(dome->yawDegrees), eng::vec3(0, 1, 0)));
  for (int i = 0; i < count; ++i) {
    const eng::vec3 d = yaw * eng::vec3(stars[i * 4], stars[i * 4 + 1], stars[i * 4 + 2]);
    stars[i * 4] = d.x, stars[i * 4 + 1] = d.y, stars[i * 4 + 2] = d.z;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  starShader_.Use();
  glUniformMatrix4fv(starShader_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  // Centred on the eye, so the stars do not shift as the camera moves.
  glUniform3fv(starShader_.Uniform("uCentre"), 1, glm::value_ptr(view.position));
  glUniform1f(starShader_.Uniform("uRadius"), std::min(dome->radius, view.farClip * 0.9f));
  glUniform1f(starShader_.Uniform("uPixelScale"), 1.0f);
  glUniform1f(starShader_.Uniform("uAlpha"), eng::Clamp01(dome->alpha));
  DrawStarPoints(stars.data(), count);
  glDepthMask(GL_TRUE);
}

// The points of the star shader in use, blended: the dome's pass and the warm-up draw alike.
void SceneRenderer::DrawStarPoints(const float* xyzw, int count) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
#ifndef __EMSCRIPTEN__
  // ES always takes the point size from the shader and has no switch for it.
  glEnable(GL_PROGRAM_POINT_SIZE);
#endif
  glBindVertexArray(starVao_);
  glBindBuffer(GL_ARRAY_BUFFER, starVbo_);
  // Replaces the buffer's whole contents, so the count may differ from call to call.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * 4 * sizeof(float), xyzw, GL_STREAM_DRAW);
  glDrawArrays(GL_POINTS, 0, count);
  glDisable(GL_BLEND);
}

// Repeats the state combinations of DrawTaken, DrawSky and DrawStars; a state changed there must
// be changed here too, or its first use falls in play again.
void SceneRenderer::WarmUp() {
  const GpuMesh* box = meshes_.Find("box");
  InstanceData instance{};
  std::copy_n(glm::value_ptr(glm::mat4(1)), 16, instance.model);
  instance.base = instance.shadow = instance.highlight = eng::vec4(1);
  meshes_.UploadInstances(&instance, 1);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Four mesh draws in all: both shaders, first writing depth, then blended without writing it.
  for (const bool seeThrough : {false, true}) {
    glDepthMask(seeThrough ? GL_FALSE : GL_TRUE);
    if (seeThrough) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    for (const Shader& shader : meshShaders_) {
      shader.Use();
      if (box) meshes_.Draw(*box, 0, 0, 1);
    }
  }
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  skyShader_.Use();
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  const float star[4] = {0, 0, 0, 1};
  starShader_.Use();
  DrawStarPoints(star, 1);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glBindVertexArray(0);
}

SceneDrawStats SceneRenderer::DrawTaken(int width, int height) {
  const CameraView& view = *view_;
  const eng::RenderSettings& rs = *settings_;
  glViewport(0, 0, width, height);
  DrawBackground(view.camera->backgroundColor);
  const float seen = LeaveOutWhatTheGroundHides(view);
  // When the ground limits the view short of the far clip, no sky can be seen and its passes are
  // skipped.
  const bool skyShows = seen >= view.farClip;
  // Fog only where something seen may lie beyond its start; nearer, the fog's share is nought.
  for (auto* items : {&opaque_, &transparent_})
    for (Item& i : *items) i.fog = rs.fog && std::min(i.farSide, seen) > rs.fogStart;

  // Opaque near to far, so that the depth test spares the shading of what lies behind (on a
  // software rasteriser most of the frame's cost), grouped by mesh, the batch with the nearest
  // item first; see-through far to near.
  // The sorts move indices rather than the large items, which are then gathered once.
  HideCoveredSides();
  // Far sides of 5 for a box, 7 for a tree and 9 for another box give batches 0, 1 and 0, so the
  // drawing order becomes box, box, tree.
  order_.resize(opaque_.size());
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) { return opaque_[a].farSide < opaque_[b].farSide; });
  batchOrder_.clear();
  for (const std::size_t k : order_) {
    Item& i = opaque_[k];
    // A known key keeps its number and a new one takes the next, so batches are numbered by their
    // nearest item.
    i.batch = batchOrder_.emplace(BatchKey{i.mesh, i.hidden, i.fog}, static_cast<int>(batchOrder_.size())).first->second;
  }
  // Must be stable, to keep the near-to-far order inside each batch.
  std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) { return opaque_[a].batch < opaque_[b].batch; });
  sorted_.clear();
  for (const std::size_t k : order_) sorted_.push_back(opaque_[k]);
  // Swapping rather than copying keeps the storage of both lists for the next frame.
  opaque_.swap(sorted_);
  // Blending depends on the order, so these are not grouped by mesh; only neighbours that happen
  // to match share a draw.
  std::stable_sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
  // Opaque items first, then see-through ones: the offsets given to drawRuns below rely on it.
  upload_.clear();
  for (const auto& i : opaque_) upload_.push_back(i.data);
  for (const auto& i : transparent_) upload_.push_back(i.data);
  meshes_.UploadInstances(upload_.data(), upload_.size());

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // left-handed world: outward faces wind clockwise on screen
  const eng::vec3 light = eng::SafeNormalize(rs.lightDirection);
  const eng::vec3 plainShadow = eng::vec3(rs.ambient) * 1.35f, plainHighlight = eng::vec3(rs.lightColor) * 1.15f;
  // Uniforms belong to a program, so each shader needs its own copy.
  for (const Shader& shader : meshShaders_) {
    shader.Use();
    glUniformMatrix4fv(shader.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(shader.Uniform("uLightDir"), 1, glm::value_ptr(light));
    glUniform3fv(shader.Uniform("uPlainShadow"), 1, glm::value_ptr(plainShadow));
    glUniform3fv(shader.Uniform("uPlainHighlight"), 1, glm::value_ptr(plainHighlight));
  }
  // The loop above ends with this shader in use, which the following glUniform calls need.
  const Shader& fogShader = meshShaders_[1];
  glUniform3fv(fogShader.Uniform("uCamPos"), 1, glm::value_ptr(view.position));
  glUniform3fv(fogShader.Uniform("uFogColor"), 1, glm::value_ptr(eng::vec3(rs.fogColor)));
  glUniform2f(fogShader.Uniform("uFogRange"), rs.fogStart, rs.fogEnd);

  auto drawRuns = [&](const std::vector<Item>& items, std::size_t offset) {
    // Matches neither shader, so the first run always selects one.
    int bound = -1;
    for (std::size_t i = 0; i < items.size();) {
      std::size_t j = i + 1;
      while (j < items.size() && items[j].mesh == items[i].mesh && items[j].hidden == items[i].hidden && items[j].fog == items[i].fog) ++j;
      if (bound != items[i].fog) meshShaders_[items[i].fog].Use();
      bound = items[i].fog;
      const GpuMesh& mesh = *items[i].mesh;
      // A mesh with sectors is drawn item by item, since each instance has different sectors in
      // view; the others draw the whole run at once.
      if (mesh.sectors.empty()) {
        meshes_.Draw(mesh, items[i].hidden, offset + i, j - i);
      } else {
        for (std::size_t k = i; k < j; ++k) DrawSectorsInView(items[k], offset + k, seen);
      }
      // Counts runs, not GL calls: three sectored items in one run add 1.
      ++stats_.batches;
      i = j;
    }
  };
  drawRuns(opaque_, 0);
  glDisable(GL_CULL_FACE);
  if (skyShows) {
    DrawSky(view);
    DrawStars(view);
  }
  if (!transparent_.empty()) {
    // The sky and star passes change the depth test, so it is set again here. See-through items
    // are tested against the opaque scene but write no depth, so they cannot cut holes in one
    // another.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Their instances follow the opaque ones in the upload, so numbering starts after those.
    drawRuns(transparent_, opaque_.size());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
  }
  glDepthFunc(GL_LESS);
  glBindVertexArray(0);
  stats_.drawn = static_cast<int>(upload_.size());
  return stats_;
}

}  // namespace app
