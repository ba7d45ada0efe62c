// What the planet shows: the mine without cracks, the world closed at its rim, and every palette
// readable.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "app/mesh_builder.h"
#include "engine/collider.h"
#include "engine/prefs.h"
#include "engine/render_data.h"
#include "scenes/planet_scene.h"
#include "scenes/planet_systems.h"

namespace {

using eng::vec3;

struct Box {
  vec3 min, max;
};

// The world box around a local box of an object, the way the renderer places meshes.
Box WorldBox(const eng::SceneObject& o, vec3 offset, vec3 scale, vec3 localMin, vec3 localMax) {
  const glm::mat4 m = glm::scale(glm::translate(o.localToWorld(), offset), scale);
  Box b{vec3(1e9f), vec3(-1e9f)};
  for (int i = 0; i < 8; ++i) {
    const vec3 corner(i & 1 ? localMax.x : localMin.x, i & 2 ? localMax.y : localMin.y, i & 4 ? localMax.z : localMin.z);
    const vec3 p = vec3(m * eng::vec4(corner, 1));
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

Box VisualBox(const eng::SceneObject& o, const eng::MeshRenderer& r) {
  app::MeshData mesh;
  EXPECT_TRUE(app::BuildNamedMesh(r.mesh, &mesh)) << r.mesh;
  return WorldBox(o, r.offset, r.scale, mesh.boundsMin, mesh.boundsMax);
}

struct PlanetLookFixture : ::testing::Test {
  game::PlanetTuning tuning;
  eng::MemoryPrefStore store;
  eng::World world;
  void Load() {
    world.SetPrefs(&store);
    world.input().SetScreenSize(540, 960);
    game::AddPlanetSystems(world, tuning);
    game::RegisterPlanetScene(world, tuning);
    world.LoadSceneNow(0);
    world.Frame(0.02f);  // the progress load generates the mine
  }
};

}  // namespace

TEST_F(PlanetLookFixture, NeighbouringBlockPartsMeetWithoutACrackAndStandOnTheGround) {
  Load();
  const eng::SceneObject* mine = world.FindWithTag("Mine");
  ASSERT_TRUE(mine);
  for (const auto& holder : mine->children()) {
    std::vector<Box> visuals, cells;
    for (const auto& block : holder->children())
      for (const auto& part : block->children()) {
        const auto* look = part->GetComponent<eng::MeshRenderer>();
        const auto* box = part->GetComponent<eng::BoxCollider>();
        ASSERT_TRUE(look && box) << part->name;
        visuals.push_back(VisualBox(*part, *look));
        cells.push_back(WorldBox(*part, box->center(), box->size(), vec3(-0.5f), vec3(0.5f)));
      }
    ASSERT_EQ(visuals.size(), 4u * static_cast<std::size_t>(holder->childCount()));
    int floating = 0, cracks = 0;
    std::string first;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (visuals[i].min.y > 1e-5f) ++floating;
      for (std::size_t j = 0; j < cells.size(); ++j) {
        // Neighbours share a face of their cells; their looks must reach that face from both sides.
        for (int axis : {0, 2}) {
          const int other = 2 - axis;
          if (std::fabs(cells[i].max[axis] - cells[j].min[axis]) > 1e-4f || std::fabs(cells[i].min[other] - cells[j].min[other]) > 1e-4f)
            continue;
          const float gap = (cells[i].max[axis] - visuals[i].max[axis]) + (visuals[j].min[axis] - cells[j].min[axis]);
          if (gap > 1e-5f && cracks++ == 0) first = "parts " + std::to_string(i) + " and " + std::to_string(j) + ": " + std::to_string(gap);
        }
      }
    }
    EXPECT_EQ(floating, 0) << "parts above the ground in " << holder->name;
    EXPECT_EQ(cracks, 0) << "cracks in " << holder->name << ", the first between " << first;
  }
}
