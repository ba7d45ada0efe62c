#include "app/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "app/hidden_sides.h"

namespace app {

namespace {

using eng::vec2;
using eng::vec3;
using eng::vec4;

constexpr float kPi = 3.14159265358979f;

std::uint8_t Byte(float f) { return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Repeatable jitter for the shapes of rocks and hills (never the game's random source).
float Hash01(int i, int salt) {
  std::uint32_t h = static_cast<std::uint32_t>(i) * 0x9E3779B1u ^ static_cast<std::uint32_t>(salt) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

std::vector<vec2> RegularPolygon(int n, float radius, float phase = 0) {
  std::vector<vec2> p;
  for (int i = 0; i < n; ++i) {
    const float a = phase + 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    p.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return p;
}

glm::mat4 Translate(vec3 t) { return glm::translate(glm::mat4(1), t); }
glm::mat4 Scale(vec3 s) { return glm::scale(glm::mat4(1), s); }
glm::mat4 RotateX(float degrees) { return glm::rotate(glm::mat4(1), glm::radians(degrees), vec3(1, 0, 0)); }
glm::mat4 RotateY(float degrees) { return glm::rotate(glm::mat4(1), glm::radians(degrees), vec3(0, 1, 0)); }
// Turns a shape extruded along z so that its axis is y.
glm::mat4 ZToY() { return RotateX(-90); }

// A ring of `segments` around y with the radii and heights of successive rings; radius 0 is a point.
// Faces point away from the middle of the axis, so the shape must be star-shaped about it.
MeshData Lathe(int segments, const std::vector<vec2>& profile, vec4 color, int jitterSalt = 0, float jitter = 0) {
  MeshData m;
  auto point = [&](std::size_t ring, int seg) {
    const float a = 2 * kPi * static_cast<float>(seg % segments) / static_cast<float>(segments);
    float r = profile[ring].x;
    if (jitter > 0 && ring + 1 < profile.size() && ring > 0)
      r *= 1 + jitter * (Hash01(static_cast<int>(ring) * 131 + seg % segments, jitterSalt) - 0.5f);
    return vec3(r * std::cos(a), profile[ring].y, r * std::sin(a));
  };
  float lo = profile[0].y, hi = profile[0].y;
  for (const auto& p : profile) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
  const vec3 inside(0, (lo + hi) * 0.5f, 0);
  for (std::size_t ring = 0; ring + 1 < profile.size(); ++ring) {
    for (int s = 0; s < segments; ++s) {
      const vec3 a = point(ring, s), b = point(ring, s + 1), c = point(ring + 1, s + 1), d = point(ring + 1, s);
      if (profile[ring].x <= 0)
        m.AddTriangle(a, c, d, inside, color);
      else if (profile[ring + 1].x <= 0)
        m.AddTriangle(a, b, c, inside, color);
      else
        m.AddQuad(a, b, c, d, inside, color);
    }
  }
  m.ComputeBounds();
  return m;
}

MeshData Icosphere(int subdivisions, int jitterSalt, float jitter) {
  const float t = (1 + std::sqrt(5.0f)) / 2;
  std::vector<vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                         {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  std::vector<glm::uvec3> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                               {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                               {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  for (auto& p : v) p = glm::normalize(p);
  for (int s = 0; s < subdivisions; ++s) {
    std::map<std::pair<unsigned, unsigned>, unsigned> mid;
    auto midpoint = [&](unsigned a, unsigned b) {
      auto key = std::minmax(a, b);
      auto it = mid.find(key);
      if (it != mid.end()) return it->second;
      v.push_back(glm::normalize(v[a] + v[b]));
      return mid[key] = static_cast<unsigned>(v.size() - 1);
    };
    std::vector<glm::uvec3> next;
    for (const auto& tri : f) {
      const unsigned ab = midpoint(tri.x, tri.y), bc = midpoint(tri.y, tri.z), ca = midpoint(tri.z, tri.x);
      next.push_back({tri.x, ab, ca});
      next.push_back({tri.y, bc, ab});
      next.push_back({tri.z, ca, bc});
      next.push_back({ab, bc, ca});
    }
    f = std::move(next);
  }
  for (std::size_t i = 0; i < v.size(); ++i) v[i] *= 0.5f * (1 + jitter * (Hash01(static_cast<int>(i), jitterSalt) - 0.5f));
  MeshData m;
  for (const auto& tri : f) m.AddTriangle(v[tri.x], v[tri.y], v[tri.z], vec3(0), Tinted());
  m.ComputeBounds();
  return m;
}

MeshData Prism(const std::vector<vec2>& polygon, float z0, float z1, const glm::mat4& transform, vec4 color) {
  MeshData m;
  m.AddPrism(polygon, z0, z1, transform, color);
  m.ComputeBounds();
  return m;
}

// A rounded-off look for boxes: the profile of a rectangle with cut corners.
std::vector<vec2> ChamferedRect(float w, float h, float c) {
  const float x = w / 2, y = h / 2;
  return {{-x + c, -y}, {x - c, -y}, {x, -y + c}, {x, y - c}, {x - c, y}, {-x + c, y}, {-x, y - c}, {-x, -y + c}};
}

MeshData Ground() {
  // A disc of radius 0.5 with its top at y = 0: a jittered grid of faint facets, its outer
  // vertices pulled onto the rim.
  MeshData m;
  constexpr int kCells = 56;
  constexpr int kSectorCells = 4;
  constexpr int kSegments = 64;
  const float cell = 1.0f / kCells;
  auto vertex = [&](int i, int j) {
    vec2 p(-0.5f + static_cast<float>(i) * cell, -0.5f + static_cast<float>(j) * cell);
    const int id = i * (kCells + 1) + j;
    p += (vec2(Hash01(id, 1), Hash01(id, 2)) - 0.5f) * cell * 0.6f;
    if (glm::length(p) > 0.5f) p = glm::normalize(p) * 0.5f;
    return vec3(p.x, 0, p.y);
  };
  auto centreInside = [&](float ci, float cj) {
    return glm::length(vec2(-0.5f + ci * cell, -0.5f + cj * cell)) < 0.5f + cell * 0.35f;
  };
  const vec3 below(0, -1, 0);
  // In square sectors of cells, so that the renderer draws only the sectors in view.
  for (int si = 0; si < kCells; si += kSectorCells)
    for (int sj = 0; sj < kCells; sj += kSectorCells) {
      const std::size_t first = m.indices.size();
      for (int i = si; i < si + kSectorCells; ++i)
        for (int j = sj; j < sj + kSectorCells; ++j) {
          const vec3 a = vertex(i, j), b = vertex(i + 1, j), c = vertex(i + 1, j + 1), d = vertex(i, j + 1);
          const float fi = static_cast<float>(i), fj = static_cast<float>(j);
          const int face = (i * kCells + j) * 2;
          if (centreInside(fi + 0.67f, fj + 0.33f)) m.AddTriangle(a, b, c, a + below, Tinted(0.975f + 0.05f * Hash01(face, 3)));
          if (centreInside(fi + 0.33f, fj + 0.67f)) m.AddTriangle(a, c, d, a + below, Tinted(0.975f + 0.05f * Hash01(face + 1, 3)));
        }
      m.AddSector(first);
    }
  const std::size_t rim = m.indices.size();
  m.Append(Lathe(kSegments, {{0.5f, 0}, {0.5f, -0.5f}}, Tinted(0.8f)), glm::mat4(1));
  m.AddSector(rim);
  m.ComputeBounds();
  // Whole cells, however jittered, fill the disc up to the cells cut by the rim.
  m.topDiscRadius = 0.5f - 2 * cell;
  return m;
}

MeshData BlockPart() {
  // A unit box whose top edges are bevelled: side by side, parts fill their cells without a gap
  // and the bevels draw the line between them as a groove.
  MeshData m;
  constexpr float kBevelXZ = 0.05f, kBevelY = 0.025f;  // 0.025 each way on a 0.5 x 1 x 0.5 part
  const float h = 0.5f, shoulder = h - kBevelY, top = h - kBevelXZ;
  const vec3 inside(0);
  const vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  auto at = [](vec2 corner, float half, float y) { return vec3(corner.x * half, y, corner.y * half); };
  for (int i = 0; i < 4; ++i) {
    const vec2 p = corners[i], q = corners[(i + 1) % 4];
    m.AddQuad(at(p, h, -h), at(q, h, -h), at(q, h, shoulder), at(p, h, shoulder), inside, Tinted());
    m.AddQuad(at(p, h, shoulder), at(q, h, shoulder), at(q, top, h), at(p, top, h), inside, Tinted(0.86f));
  }
  m.AddQuad(at(corners[0], top, h), at(corners[1], top, h), at(corners[2], top, h), at(corners[3], top, h), inside, Tinted());
  m.AddQuad(at(corners[0], h, -h), at(corners[1], h, -h), at(corners[2], h, -h), at(corners[3], h, -h), inside, Tinted());
  m.ComputeBounds();
  m.closedSides = kSideNegX | kSidePosX | kSideNegZ | kSidePosZ | kSideNegY;
  return m;
}

MeshData Hill() {
  // A lumpy dome, widest at the bottom.
  MeshData m = Lathe(9, {{0.5f, 0}, {0.42f, 0.3f}, {0.28f, 0.62f}, {0.12f, 0.88f}, {0, 1}}, Tinted(), 11, 0.35f);
  m.ComputeBounds();
  return m;
}

MeshData Crater() {
  // A raised rim of wedge segments around a darker, sunken floor; radius 0.5, rim height 0.15.
  MeshData m;
  constexpr int kSegments = 12;
  const float inner = 0.34f, outer = 0.5f, height = 0.15f;
  for (int s = 0; s < kSegments; ++s) {
    const float a0 = 2 * kPi * s / kSegments, a1 = 2 * kPi * (s + 1) / kSegments;
    auto at = [](float r, float a, float y) { return vec3(r * std::cos(a), y, r * std::sin(a)); };
    const float mid = (inner + outer) / 2;
    const float h = height * (0.75f + 0.5f * Hash01(s, 5));
    const vec3 centre = at(mid * 0.98f, (a0 + a1) / 2, h * 0.3f);
    m.AddQuad(at(inner, a0, 0), at(inner, a1, 0), at(mid, a1, h), at(mid, a0, h), centre, Tinted(1.0f));
    m.AddQuad(at(mid, a0, h), at(mid, a1, h), at(outer, a1, 0), at(outer, a0, 0), centre, Tinted(1.0f));
  }
  for (int s = 0; s < kSegments; ++s) {
    const float a0 = 2 * kPi * s / kSegments, a1 = 2 * kPi * (s + 1) / kSegments;
    m.AddTriangle(vec3(0, 0.01f, 0), vec3(inner * std::cos(a0), 0.01f, inner * std::sin(a0)),
                  vec3(inner * std::cos(a1), 0.01f, inner * std::sin(a1)), vec3(0, -1, 0), Tinted(0.82f));
  }
  m.ComputeBounds();
  return m;
}

MeshData Wheel() {
  // Axis along x: a dark tyre with the material's colour on the hub.
  MeshData m;
  const glm::mat4 alongX = RotateY(90);
  m.AddPrism(RegularPolygon(10, 0.5f, kPi / 10), -0.5f, 0.5f, alongX, Fixed(0.16f, 0.15f, 0.17f));
  m.AddPrism(RegularPolygon(6, 0.26f), -0.56f, 0.56f, alongX, Tinted());
  m.ComputeBounds();
  return m;
}

MeshData Drill() {
  // Points along +z: a collar and a cone with the material's colour, a dark ring between.
  MeshData m;
  m.AddPrism(RegularPolygon(8, 0.5f, kPi / 8), -0.5f, -0.25f, glm::mat4(1), Tinted(0.85f));
  m.AddPrism(RegularPolygon(8, 0.42f, kPi / 8), -0.25f, -0.15f, glm::mat4(1), Fixed(0.2f, 0.2f, 0.22f));
  MeshData cone = Lathe(8, {{0.42f, 0}, {0.3f, 0.25f}, {0.18f, 0.5f}, {0, 0.85f}}, Tinted());
  m.Append(cone, Translate({0, 0, -0.15f}) * RotateX(90));
  m.ComputeBounds();
  return m;
}

MeshData RoverBody() {
  // A unit box with bevelled edges along z and a darker deck on top for the piles.
  MeshData m;
  m.AddPrism(ChamferedRect(1, 1, 0.22f), -0.5f, 0.5f, glm::mat4(1), Tinted());
  m.AddPrism(ChamferedRect(0.86f, 0.5f, 0.12f), -0.46f, 0.46f, Translate({0, 0.3f, 0}) * Scale({1, 0.6f, 1}), Tinted(0.78f));
  m.ComputeBounds();
  return m;
}

MeshData Pad() {
  // A flat octagon, top at y = 0: a rim in the material's colour and a lighter inner plate.
  MeshData m;
  m.AddPrism(RegularPolygon(8, 0.5f, kPi / 8), -1.0f, 0.0f, ZToY(), Tinted(0.82f));
  m.AddPrism(RegularPolygon(8, 0.4f, kPi / 8), -0.2f, 0.2f, ZToY(), Tinted(1.12f));
  m.ComputeBounds();
  return m;
}

MeshData Iron() {
  // An ingot: a trapezoid bar along z.
  return Prism({{-0.5f, -0.35f}, {0.5f, -0.35f}, {0.34f, 0.35f}, {-0.34f, 0.35f}}, -0.5f, 0.5f, glm::mat4(1), Tinted());
}

// The faces of a mesh that reach above y = 0: an ore set into the top of a block's part, whose
// lower half the part always hides.
MeshData AboveGround(const MeshData& whole) {
  MeshData m;
  for (std::size_t t = 0; t + 2 < whole.indices.size(); t += 3) {
    const MeshVertex* v[3] = {&whole.vertices[whole.indices[t]], &whole.vertices[whole.indices[t + 1]], &whole.vertices[whole.indices[t + 2]]};
    if (std::max({v[0]->position.y, v[1]->position.y, v[2]->position.y}) <= 0) continue;
    for (const MeshVertex* corner : v) {
      m.indices.push_back(static_cast<std::uint32_t>(m.vertices.size()));
      m.vertices.push_back(*corner);
    }
  }
  m.ComputeBounds();
  return m;
}

MeshData Battery() {
  // Axis y: the body takes the material's colour, a pale band and a metal cap.
  MeshData m;
  m.AddPrism(RegularPolygon(10, 0.5f), -0.5f, 0.32f, ZToY(), Tinted());
  m.AddPrism(RegularPolygon(10, 0.505f), -0.1f, 0.06f, ZToY(), Fixed(0.93f, 0.93f, 0.9f));
  m.AddPrism(RegularPolygon(10, 0.46f), 0.32f, 0.42f, ZToY(), Fixed(0.78f, 0.8f, 0.82f));
  m.AddPrism(RegularPolygon(6, 0.16f), 0.42f, 0.5f, ZToY(), Fixed(0.78f, 0.8f, 0.82f));
  m.ComputeBounds();
  return m;
}

MeshData Module() {
  // A rocket module: a drum in the material's colour between white rings, with a window.
  MeshData m;
  m.AddPrism(RegularPolygon(12, 0.5f), -0.36f, 0.36f, ZToY(), Tinted());
  m.AddPrism(RegularPolygon(12, 0.47f), -0.5f, -0.36f, ZToY(), Fixed(0.94f, 0.94f, 0.96f));
  m.AddPrism(RegularPolygon(12, 0.47f), 0.36f, 0.5f, ZToY(), Fixed(0.94f, 0.94f, 0.96f));
  m.AddPrism(RegularPolygon(8, 0.12f), 0.44f, 0.52f, Translate({0, 0.02f, 0}), Fixed(0.35f, 0.75f, 0.95f));
  m.ComputeBounds();
  return m;
}

MeshData Crystal() {
  // A six-sided bipyramid, taller than wide.
  return Lathe(6, {{0, -0.5f}, {0.32f, -0.1f}, {0.3f, 0.15f}, {0, 0.5f}}, Tinted());
}

MeshData Capsule() {
  // The rocket's nose: a cone on a short drum, axis y, base at y = -0.5.
  MeshData m;
  m.AddPrism(RegularPolygon(12, 0.5f), -0.5f, -0.2f, ZToY(), Fixed(0.94f, 0.94f, 0.96f));
  m.Append(Lathe(12, {{0.5f, -0.2f}, {0.38f, 0.15f}, {0.18f, 0.38f}, {0, 0.5f}}, Tinted()), glm::mat4(1));
  m.ComputeBounds();
  return m;
}

// A box from its centre and size, in one colour.
void AddBox(MeshData& m, vec3 centre, vec3 size, vec4 color) {
  const std::vector<vec2> square = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  m.AddPrism(square, -0.5f, 0.5f, Translate(centre) * Scale(size), color);
}

// An upright drum (axis y) from its base centre.
void AddDrum(MeshData& m, vec3 base, float radius, float height, int segments, vec4 color) {
  m.AddPrism(RegularPolygon(segments, radius), 0, height, Translate(base) * ZToY(), color);
}

const vec4 kMetal = Fixed(0.62f, 0.66f, 0.72f);
const vec4 kDarkMetal = Fixed(0.27f, 0.29f, 0.34f);
const vec4 kWhite = Fixed(0.94f, 0.94f, 0.92f);
const vec4 kGlass = Fixed(0.36f, 0.74f, 0.95f);
const vec4 kLamp = Fixed(1.0f, 0.78f, 0.3f);

MeshData LaunchPad() {
  // Sized for a scale of (diameter, 1, diameter): an octagonal deck with a ring of hazard marks,
  // a raised launch ring in the middle, lamps on four corners and a service tower at the back
  // (local -z). Heights are in world units.
  MeshData m;
  // The deck stays low, so the rover driving onto it does not sink out of sight.
  m.AddPrism(RegularPolygon(8, 0.5f, kPi / 8), 0, 0.06f, ZToY(), Tinted(0.8f));
  m.AddPrism(RegularPolygon(8, 0.46f, kPi / 8), 0.06f, 0.08f, ZToY(), Tinted(1.05f));
  constexpr int kMarks = 16;
  for (int i = 0; i < kMarks; ++i) {
    const float a0 = 2 * kPi * (static_cast<float>(i) + 0.1f) / kMarks, a1 = 2 * kPi * (static_cast<float>(i) + 0.9f) / kMarks;
    const std::vector<vec2> mark = {{0.34f * std::cos(a0), 0.34f * std::sin(a0)}, {0.41f * std::cos(a0), 0.41f * std::sin(a0)},
                                    {0.41f * std::cos(a1), 0.41f * std::sin(a1)}, {0.34f * std::cos(a1), 0.34f * std::sin(a1)}};
    m.AddPrism(mark, 0.08f, 0.09f, ZToY(), i % 2 ? Fixed(0.16f, 0.16f, 0.18f) : Fixed(0.98f, 0.78f, 0.2f));
  }
  AddDrum(m, {0, 0.08f, 0}, 0.2f, 0.3f, 16, kDarkMetal);
  AddDrum(m, {0, 0.38f, 0}, 0.14f, 0.03f, 16, kLamp);
  for (int i = 0; i < 4; ++i) {
    const float a = kPi / 4 + static_cast<float>(i) * kPi / 2;
    AddBox(m, {0.4f * std::cos(a), 0.26f, 0.4f * std::sin(a)}, {0.03f, 0.16f, 0.03f}, kLamp);
  }
  // The tower: two legs, cross braces and an arm reaching over the deck.
  for (float x : {-0.06f, 0.06f}) AddBox(m, {x, 1.5f, -0.47f}, {0.025f, 3.0f, 0.025f}, kWhite);
  for (int i = 0; i < 6; ++i) AddBox(m, {0, 0.3f + 0.5f * static_cast<float>(i), -0.47f}, {0.14f, 0.06f, 0.02f}, Tinted(0.9f));
  AddBox(m, {0, 2.7f, -0.33f}, {0.03f, 0.08f, 0.28f}, kWhite);
  AddBox(m, {0, 3.05f, -0.47f}, {0.05f, 0.1f, 0.05f}, kLamp);
  m.ComputeBounds();
  return m;
}

MeshData BatteryGenerator() {
  // Front along +z, base at y = 0, about 2.6 x 2.6 x 1.8: a plinth, a bevelled housing with a
  // dark control face, two big cells on the roof and an exhaust stack at the back.
  MeshData m;
  AddBox(m, {0, 0.1f, 0}, {2.6f, 0.2f, 1.8f}, kDarkMetal);
  m.AddPrism(ChamferedRect(2.3f, 1.4f, 0.25f), -0.7f, 0.7f, Translate({0, 0.9f, 0}), Tinted());
  AddBox(m, {0, 0.95f, 0.71f}, {1.3f, 0.7f, 0.04f}, Fixed(0.13f, 0.15f, 0.19f));
  AddBox(m, {-0.35f, 1.05f, 0.74f}, {0.4f, 0.08f, 0.02f}, Fixed(0.55f, 0.95f, 0.5f));
  AddBox(m, {0.35f, 0.8f, 0.74f}, {0.18f, 0.18f, 0.02f}, kLamp);
  for (float x : {-0.55f, 0.55f}) {
    AddDrum(m, {x, 1.6f, 0}, 0.36f, 0.75f, 10, kWhite);
    AddDrum(m, {x, 1.9f, 0}, 0.37f, 0.2f, 10, Tinted(0.95f));
    AddDrum(m, {x, 2.35f, 0}, 0.2f, 0.1f, 8, kMetal);
  }
  AddDrum(m, {0, 1.6f, -0.45f}, 0.12f, 1.1f, 8, kMetal);
  AddDrum(m, {0, 2.7f, -0.45f}, 0.16f, 0.08f, 8, kDarkMetal);
  m.ComputeBounds();
  return m;
}

MeshData ModuleGenerator() {
  // Front along +z, base at y = 0, about 3.2 x 3 x 2: a wide plinth, a stepped housing with a
  // loading hatch, a glass dome on the roof and a crane arm over the output side (-x).
  MeshData m;
  AddBox(m, {0, 0.1f, 0}, {3.2f, 0.2f, 2.0f}, kDarkMetal);
  m.AddPrism(ChamferedRect(2.9f, 1.5f, 0.3f), -0.8f, 0.8f, Translate({0, 0.95f, 0}), Tinted());
  AddBox(m, {0, 1.85f, -0.1f}, {2.2f, 0.3f, 1.3f}, Tinted(0.85f));
  AddBox(m, {0.3f, 0.9f, 0.81f}, {1.1f, 0.9f, 0.04f}, Fixed(0.2f, 0.2f, 0.24f));
  for (int i = 0; i < 3; ++i) AddBox(m, {0.3f, 0.6f + 0.3f * static_cast<float>(i), 0.84f}, {1.0f, 0.05f, 0.02f}, kLamp);
  AddBox(m, {-0.95f, 1.1f, 0.82f}, {0.4f, 0.25f, 0.03f}, kGlass);
  MeshData dome = Lathe(12, {{0.55f, 0}, {0.5f, 0.22f}, {0.36f, 0.42f}, {0.18f, 0.53f}, {0, 0.56f}}, kGlass);
  m.Append(dome, Translate({0.4f, 2.0f, -0.1f}));
  AddDrum(m, {0.4f, 2.0f, -0.1f}, 0.6f, 0.06f, 12, kMetal);
  AddBox(m, {-0.85f, 2.45f, -0.1f}, {0.12f, 1.0f, 0.12f}, kWhite);
  AddBox(m, {-1.15f, 2.95f, 0.35f}, {0.1f, 0.1f, 1.1f}, kWhite);
  AddBox(m, {-1.15f, 2.7f, 0.85f}, {0.04f, 0.45f, 0.04f}, kDarkMetal);
  m.ComputeBounds();
  return m;
}

// A shop kiosk, front along +z, base at y = 0, about 2.4 x 3 x 2: a booth behind a counter, a
// striped awning on two posts, and a sign of its own on the roof.
enum class KioskSign { Crates, Gear, Antenna };

MeshData Kiosk(KioskSign sign) {
  MeshData m;
  AddBox(m, {0, 0.06f, 0}, {2.5f, 0.12f, 2.0f}, kDarkMetal);
  AddBox(m, {0, 1.1f, -0.45f}, {2.2f, 2.0f, 0.9f}, Tinted(0.82f));
  AddBox(m, {0, 0.55f, 0.45f}, {2.2f, 0.9f, 0.8f}, Tinted());
  AddBox(m, {0, 1.03f, 0.45f}, {2.3f, 0.06f, 0.9f}, kWhite);
  AddBox(m, {0, 1.45f, 0.02f}, {1.8f, 0.6f, 0.04f}, Fixed(0.18f, 0.2f, 0.26f));
  for (float x : {-1.05f, 1.05f}) AddBox(m, {x, 1.2f, 0.85f}, {0.08f, 2.2f, 0.08f}, kWhite);
  constexpr int kSlats = 6;
  for (int i = 0; i < kSlats; ++i) {
    const float w = 2.4f / kSlats, x = -1.2f + w * (static_cast<float>(i) + 0.5f);
    const std::vector<vec2> slab = {{-0.1f, 2.5f}, {1.15f, 2.2f}, {1.15f, 2.28f}, {-0.1f, 2.58f}};
    m.AddPrism(slab, x - w / 2, x + w / 2, RotateY(-90), i % 2 ? kWhite : Tinted());
  }
  switch (sign) {
    case KioskSign::Crates:
      AddBox(m, {-0.45f, 2.35f, -0.5f}, {0.6f, 0.6f, 0.6f}, Fixed(0.66f, 0.46f, 0.26f));
      AddBox(m, {0.25f, 2.25f, -0.5f}, {0.5f, 0.4f, 0.5f}, Fixed(0.58f, 0.4f, 0.22f));
      m.AddPrism(RegularPolygon(12, 0.32f), -0.05f, 0.05f, Translate({0.25f, 2.85f, -0.5f}), Fixed(1.0f, 0.82f, 0.25f));
      break;
    case KioskSign::Gear: {
      // A cog (a disc with eight teeth) beside an arrow pointing up.
      const glm::mat4 at = Translate({-0.1f, 2.7f, -0.5f});
      m.AddPrism(RegularPolygon(16, 0.34f), -0.07f, 0.07f, at, kMetal);
      for (int i = 0; i < 8; ++i)
        m.AddPrism({{-0.07f, 0.3f}, {0.07f, 0.3f}, {0.06f, 0.46f}, {-0.06f, 0.46f}}, -0.07f, 0.07f,
                   at * glm::rotate(glm::mat4(1), 2 * kPi * static_cast<float>(i) / 8, vec3(0, 0, 1)), kMetal);
      m.AddPrism(RegularPolygon(8, 0.14f), -0.09f, 0.09f, at, Tinted());
      AddBox(m, {0.75f, 2.35f, -0.5f}, {0.18f, 0.4f, 0.1f}, kLamp);
      m.AddPrism({{-0.25f, 0}, {0.25f, 0}, {0, 0.3f}}, -0.05f, 0.05f, Translate({0.75f, 2.55f, -0.5f}), kLamp);
      break;
    }
    case KioskSign::Antenna: {
      MeshData dome = Lathe(10, {{0.6f, 0}, {0.52f, 0.25f}, {0.32f, 0.45f}, {0, 0.52f}}, Fixed(0.62f, 0.95f, 0.62f));
      m.Append(dome, Translate({0, 2.1f, -0.45f}));
      AddBox(m, {0, 2.9f, -0.45f}, {0.05f, 0.7f, 0.05f}, kMetal);
      m.Append(Icosphere(1, 0, 0), Translate({0, 3.3f, -0.45f}) * Scale(vec3(0.22f)));
      for (float x : {-0.25f, 0.25f}) m.Append(Icosphere(0, 3, 0), Translate({x, 2.45f, -0.0f}) * Scale(vec3(0.14f)));
      break;
    }
  }
  m.ComputeBounds();
  return m;
}

MeshData AlienHead() {
  // About a unit across, looking along +z: a faceted dome in the material's colour with two large
  // dark eyes and a stubby antenna with a lit tip.
  MeshData m = Icosphere(1, 0, 0);
  const auto ball = [&m](const glm::mat4& place, vec4 color) {
    MeshData b = Icosphere(0, 0, 0);
    for (MeshVertex& v : b.vertices)
      for (int c = 0; c < 4; ++c) v.color[c] = Byte(color[c]);
    m.Append(b, place);
  };
  for (const float x : {-0.19f, 0.19f})
    ball(Translate({x, 0.04f, 0.4f}) * RotateY(x * 90) * Scale({0.24f, 0.3f, 0.14f}), Fixed(0.08f, 0.07f, 0.12f));
  AddDrum(m, {0, 0.42f, 0}, 0.04f, 0.3f, 5, kDarkMetal);
  ball(Translate({0, 0.76f, 0}) * Scale(vec3(0.14f)), kLamp);
  m.ComputeBounds();
  return m;
}

MeshData AlienBody() {
  // A rounded barrel, base at y = -0.5, with a darker belt in the middle.
  MeshData m = Lathe(8, {{0, -0.5f}, {0.38f, -0.45f}, {0.5f, -0.1f}, {0.46f, 0.3f}, {0.3f, 0.5f}, {0, 0.5f}}, Tinted());
  m.AddPrism(RegularPolygon(8, 0.52f), -0.08f, 0.08f, Translate({0, -0.12f, 0}) * ZToY(), Tinted(0.6f));
  m.ComputeBounds();
  return m;
}

MeshData GuideArrow() {
  // A flat arrow lying on the ground, pointing along +z: 1 wide, 1 long and 1 thick before scaling.
  MeshData m;
  const glm::mat4 flat = RotateX(90);
  m.AddPrism({{-0.5f, 0.05f}, {0.5f, 0.05f}, {0, 0.5f}}, -0.5f, 0.5f, flat, Tinted());
  m.AddPrism({{-0.2f, -0.5f}, {0.2f, -0.5f}, {0.2f, 0.05f}, {-0.2f, 0.05f}}, -0.5f, 0.5f, flat, Tinted(0.9f));
  m.ComputeBounds();
  return m;
}

MeshData DropZone() {
  // A unit square outline on the ground (top at y = 0.03) with an arrow mark in the middle:
  // where the rover stands to hand over or take items.
  MeshData m;
  const float w = 0.07f;
  AddBox(m, {0, 0.015f, 0.5f - w / 2}, {1, 0.03f, w}, Tinted());
  AddBox(m, {0, 0.015f, -0.5f + w / 2}, {1, 0.03f, w}, Tinted());
  AddBox(m, {0.5f - w / 2, 0.015f, 0}, {w, 0.03f, 1 - 2 * w}, Tinted());
  AddBox(m, {-0.5f + w / 2, 0.015f, 0}, {w, 0.03f, 1 - 2 * w}, Tinted());
  m.AddPrism({{-0.16f, -0.1f}, {0.16f, -0.1f}, {0, 0.14f}}, 0.01f, 0.025f,
             ZToY(), Tinted(0.9f));
  m.ComputeBounds();
  return m;
}

using Builder = std::function<MeshData()>;

const std::vector<std::pair<std::string, Builder>>& Builders() {
  static const std::vector<std::pair<std::string, Builder>> builders = {
      {"box", BuildBox},
      {"cylinder", [] { return BuildCylinder(14); }},
      {"cone", [] { return BuildCone(14); }},
      {"sphere", BuildSphere},
      {"ground", Ground},
      {"hill", Hill},
      {"block_part", BlockPart},
      {"rock", [] { return Icosphere(0, 7, 0.55f); }},
      {"coal", [] { return Icosphere(0, 19, 0.45f); }},
      {"coal_ore", [] { return AboveGround(Icosphere(0, 19, 0.45f)); }},
      {"crater", Crater},
      {"wheel", Wheel},
      {"drill", Drill},
      {"rover_body", RoverBody},
      {"pad", Pad},
      {"iron", Iron},
      {"iron_ore", [] { return AboveGround(Iron()); }},
      {"battery", Battery},
      {"module", Module},
      {"crystal", Crystal},
      {"capsule", Capsule},
      {"launch_pad", LaunchPad},
      {"battery_generator", BatteryGenerator},
      {"module_generator", ModuleGenerator},
      {"kiosk_resource", [] { return Kiosk(KioskSign::Crates); }},
      {"kiosk_upgrade", [] { return Kiosk(KioskSign::Gear); }},
      {"kiosk_alien", [] { return Kiosk(KioskSign::Antenna); }},
      {"drop_zone", DropZone},
      {"alien_head", AlienHead},
      {"alien_body", AlienBody},
      {"guide_arrow", GuideArrow},
  };
  return builders;
}

}  // namespace

namespace {

// The flat normal of a triangle facing away from `inside`, and whether its corners b and c
// swap places for that; false for a triangle without area.
bool FacingAway(vec3 a, vec3 b, vec3 c, vec3 inside, vec3* normal, bool* swapped) {
  vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  if (len < 1e-9f) return false;
  n /= len;
  *swapped = glm::dot(n, (a + b + c) / 3.0f - inside) < 0;
  *normal = *swapped ? -n : n;
  return true;
}

}  // namespace

void MeshData::AddTriangle(vec3 a, vec3 b, vec3 c, vec3 inside, vec4 color) {
  vec3 n;
  bool swapped = false;
  if (!FacingAway(a, b, c, inside, &n, &swapped)) return;
  if (swapped) std::swap(b, c);
  const std::uint8_t col[4] = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
  for (const vec3& p : {a, b, c}) {
    indices.push_back(static_cast<std::uint32_t>(vertices.size()));
    vertices.push_back({p, n, {col[0], col[1], col[2], col[3]}});
  }
}

void MeshData::AddQuad(vec3 a, vec3 b, vec3 c, vec3 d, vec3 inside, vec4 color) {
  // A flat quad's two triangles share the corners on their diagonal: four vertices to shade,
  // not six.
  vec3 n1, n2;
  bool swap1 = false, swap2 = false;
  if (!FacingAway(a, b, c, inside, &n1, &swap1) || !FacingAway(a, c, d, inside, &n2, &swap2) || n1 != n2 || swap1 != swap2) {
    AddTriangle(a, b, c, inside, color);
    AddTriangle(a, c, d, inside, color);
    return;
  }
  const std::uint8_t col[4] = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
  const auto first = static_cast<std::uint32_t>(vertices.size());
  for (const vec3& p : {a, b, c, d}) vertices.push_back({p, n1, {col[0], col[1], col[2], col[3]}});
  const std::uint32_t A = first, B = first + 1, C = first + 2, D = first + 3;
  const std::array<std::uint32_t, 6> order = swap1 ? std::array<std::uint32_t, 6>{A, C, B, A, D, C} : std::array<std::uint32_t, 6>{A, B, C, A, C, D};
  indices.insert(indices.end(), order.begin(), order.end());
}

void MeshData::AddPrism(const std::vector<vec2>& polygon, float z0, float z1, const glm::mat4& transform, vec4 color) {
  vec2 centre(0);
  for (const auto& p : polygon) centre += p;
  centre /= static_cast<float>(polygon.size());
  auto at = [&](vec2 p, float z) { return vec3(transform * vec4(p.x, p.y, z, 1)); };
  const vec3 inside = at(centre, (z0 + z1) / 2);
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    const vec2 p = polygon[i], q = polygon[(i + 1) % n];
    AddQuad(at(p, z0), at(q, z0), at(q, z1), at(p, z1), inside, color);
  }
  for (std::size_t i = 1; i + 1 < n; ++i) {
    AddTriangle(at(polygon[0], z0), at(polygon[i], z0), at(polygon[i + 1], z0), inside, color);
    AddTriangle(at(polygon[0], z1), at(polygon[i], z1), at(polygon[i + 1], z1), inside, color);
  }
}

void MeshData::Append(const MeshData& other, const glm::mat4& transform) {
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (std::uint32_t i : other.indices) indices.push_back(static_cast<std::uint32_t>(vertices.size() + i));
  for (MeshVertex v : other.vertices) {
    v.position = vec3(transform * vec4(v.position, 1));
    v.normal = glm::normalize(normalMatrix * v.normal);
    vertices.push_back(v);
  }
}

void MeshData::AddSector(std::size_t firstIndex) {
  if (firstIndex >= indices.size()) return;
  Sector sector{static_cast<int>(firstIndex), static_cast<int>(indices.size() - firstIndex), vec3(0), 0};
  vec3 lo = vertices[indices[firstIndex]].position, hi = lo;
  for (std::size_t i = firstIndex; i < indices.size(); ++i) {
    lo = glm::min(lo, vertices[indices[i]].position);
    hi = glm::max(hi, vertices[indices[i]].position);
  }
  sector.centre = (lo + hi) * 0.5f;
  sector.radius = glm::length(hi - lo) * 0.5f;
  sectors.push_back(sector);
}

void MeshData::ComputeBounds() {
  if (vertices.empty()) return;
  boundsMin = boundsMax = vertices[0].position;
  for (const auto& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

MeshData BuildBox() {
  const std::vector<vec2> square = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  MeshData m = Prism(square, -0.5f, 0.5f, glm::mat4(1), Tinted());
  m.closedSides = kSideNegX | kSidePosX | kSideNegY | kSidePosY | kSideNegZ | kSidePosZ;
  return m;
}

std::vector<std::uint32_t> IndicesWithoutSides(const MeshData& mesh, unsigned sides) {
  const vec3 size = mesh.boundsMax - mesh.boundsMin;
  auto onSide = [&](const MeshVertex& v, int axis, bool positive) {
    const float plane = positive ? mesh.boundsMax[axis] : mesh.boundsMin[axis];
    return std::fabs(v.position[axis] - plane) <= size[axis] * 1e-4f && v.normal[axis] * (positive ? 1.0f : -1.0f) > 0.99f;
  };
  std::vector<std::uint32_t> out;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    bool drop = false;
    for (int axis = 0; axis < 3 && !drop; ++axis)
      for (bool positive : {false, true}) {
        if (!(sides & (1u << (axis * 2 + (positive ? 1 : 0))))) continue;
        bool all = true;
        for (std::size_t k = 0; k < 3; ++k) all = all && onSide(mesh.vertices[mesh.indices[t + k]], axis, positive);
        drop = drop || all;
      }
    if (!drop) out.insert(out.end(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(t), mesh.indices.begin() + static_cast<std::ptrdiff_t>(t) + 3);
  }
  return out;
}

MeshData BuildCylinder(int segments) { return Prism(RegularPolygon(segments, 0.5f), -0.5f, 0.5f, ZToY(), Tinted()); }

MeshData BuildCone(int segments) { return Lathe(segments, {{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, Tinted()); }

MeshData BuildSphere() { return Icosphere(1, 0, 0); }

bool BuildNamedMesh(const std::string& name, MeshData* out) {
  for (const auto& [n, build] : Builders()) {
    if (n != name) continue;
    *out = build();
    return true;
  }
  return false;
}

const std::vector<std::string>& MeshNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const auto& [n, build] : Builders()) v.push_back(n);
    return v;
  }();
  return names;
}

}  // namespace app
