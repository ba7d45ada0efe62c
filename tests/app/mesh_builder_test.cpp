#include "app/mesh_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Whether a ray straight down through (x, z) meets a triangle of the mesh that faces up.
bool HitFromAbove(const app::MeshData& m, float x, float z) {
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const eng::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                    c = m.vertices[m.indices[i + 2]].position;
    if (m.vertices[m.indices[i]].normal.y <= 0) continue;
    auto side = [&](eng::vec3 p, eng::vec3 q) { return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x); };
    const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
    const float eps = 1e-7f;
    if ((s0 >= -eps && s1 >= -eps && s2 >= -eps) || (s0 <= eps && s1 <= eps && s2 <= eps)) return true;
  }
  return false;
}

}  // namespace

TEST(MeshBuilder, ABlockPartFillsItsWholeCellSeenFromAbove) {
  app::MeshData m;
  ASSERT_TRUE(app::BuildNamedMesh("block_part", &m));
  EXPECT_EQ(m.boundsMin, eng::vec3(-0.5f));
  EXPECT_EQ(m.boundsMax, eng::vec3(0.5f));
  // Edges and corners included: a gap there would show the ground between neighbouring parts.
  for (int i = 0; i <= 40; ++i)
    for (int j = 0; j <= 40; ++j) {
      const float x = -0.5f + static_cast<float>(i) / 40, z = -0.5f + static_cast<float>(j) / 40;
      EXPECT_TRUE(HitFromAbove(m, x, z)) << x << ", " << z;
    }
}

TEST(MeshBuilder, TheGroundsTopCoversTheDiscItClaims) {
  app::MeshData m;
  ASSERT_TRUE(app::BuildNamedMesh("ground", &m));
  ASSERT_GT(m.topDiscRadius, 0.4f);
  EXPECT_EQ(m.boundsMax.y, 0);
  // A gap there would show the clear colour, as the sky is not drawn behind a ground that fills the view.
  for (int ring = 0; ring <= 16; ++ring)
    for (int step = 0; step < 64; ++step) {
      const float r = m.topDiscRadius * static_cast<float>(ring) / 16, a = 6.2831853f * static_cast<float>(step) / 64;
      EXPECT_TRUE(HitFromAbove(m, r * std::cos(a), r * std::sin(a))) << r << " at " << a;
    }
}

TEST(MeshBuilder, TheGroundsSectorsHoldEveryTriangleOnceInsideTheirBounds) {
  app::MeshData m;
  ASSERT_TRUE(app::BuildNamedMesh("ground", &m));
  ASSERT_GT(m.sectors.size(), 1u);
  int next = 0;
  for (const app::MeshData::Sector& s : m.sectors) {
    EXPECT_EQ(s.firstIndex, next);
    EXPECT_GT(s.indexCount, 0);
    next = s.firstIndex + s.indexCount;
    for (int i = s.firstIndex; i < next; ++i)
      EXPECT_LE(glm::length(m.vertices[m.indices[i]].position - s.centre), s.radius * 1.0001f) << "index " << i;
  }
  EXPECT_EQ(next, static_cast<int>(m.indices.size()));
}

TEST(MeshBuilder, EveryTriangleWindsTheWayItsVerticesFace) {
  // Shared corners must not turn a triangle over: the cull would drop its visible side.
  for (const std::string& name : app::MeshNames()) {
    app::MeshData m;
    ASSERT_TRUE(app::BuildNamedMesh(name, &m));
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      const app::MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
      const eng::vec3 wound = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
      EXPECT_GT(glm::dot(wound, a.normal), 0.99f) << name << " triangle " << i / 3;
      EXPECT_EQ(a.normal, b.normal) << name << " triangle " << i / 3;
      EXPECT_EQ(a.normal, c.normal) << name << " triangle " << i / 3;
    }
  }
}

TEST(MeshBuilder, AnOreKeepsExactlyTheFacesOfItsWholeThatRiseAboveThePartsTop) {
  // Set into the top of a block's part (y = 0 on its top), the part hides everything below.
  for (const auto& [oreName, wholeName] : {std::pair{"coal_ore", "coal"}, std::pair{"iron_ore", "iron"}}) {
    app::MeshData ore, whole;
    ASSERT_TRUE(app::BuildNamedMesh(oreName, &ore));
    ASSERT_TRUE(app::BuildNamedMesh(wholeName, &whole));
    std::vector<std::array<eng::vec3, 3>> above, kept;
    auto corners = [](const app::MeshData& m, std::size_t t) {
      return std::array<eng::vec3, 3>{m.vertices[m.indices[t]].position, m.vertices[m.indices[t + 1]].position,
                                      m.vertices[m.indices[t + 2]].position};
    };
    for (std::size_t t = 0; t + 2 < whole.indices.size(); t += 3) {
      const auto c = corners(whole, t);
      if (std::max({c[0].y, c[1].y, c[2].y}) > 0) above.push_back(c);
    }
    for (std::size_t t = 0; t + 2 < ore.indices.size(); t += 3) kept.push_back(corners(ore, t));
    EXPECT_EQ(kept, above) << oreName;
    EXPECT_LT(kept.size() * 3, whole.indices.size()) << oreName;
    EXPECT_EQ(ore.boundsMax, whole.boundsMax) << oreName;
  }
}
