// What the planet shows: the mine without cracks, the world closed at its rim, and every palette
// readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "app/mesh_builder.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/prefs.h"
#include "engine/render_data.h"
#include "scenes/planet_world.h"

namespace {

using eng::vec3;

// Checks the planet's look by geometry instead of pictures: meshes are built by name, their bounds
// are carried into the world as axis-aligned boxes, and the boxes are compared with colliders,
// with the ground and with each other. Most tests load the planet and run one frame first, because
// the mine is generated in that frame. The ground's reach, measured from its own mesh, is the
// limit for both the hills and the camera's rays. The last tests drive the rover into the rim and
// compare its trim with the palettes' ground colours.
struct Box {
  vec3 min, max;
};

// The world box around a local box of an object, the way the renderer places meshes.
Box WorldBox(const eng::SceneObject& o, vec3 offset, vec3 scale, vec3 localMin, vec3 localMax) {
  // Offset and scale apply inside the object's own space, before its transform: a corner is
  // scaled, then shifted, then placed in the world.
  const glm::mat4 m = glm::scale(glm::translate(o.localToWorld(), offset), scale);
  // Starts inside out, so the first corner replaces both ends.
  Box b{vec3(1e9f), vec3(-1e9f)};
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i pick the corner: 5 is binary 101 and takes the largest x, the
    // smallest y and the largest z. All eight are needed because a turned object can have its
    // extremes at any of them.
    const vec3 corner(i & 1 ? localMax.x : localMin.x, i & 2 ? localMax.y : localMin.y, i & 4 ? localMax.z : localMin.z);
    const vec3 p = vec3(m * eng::vec4(corner, 1));
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

Box VisualBox(const eng::SceneObject& o, const eng::MeshRenderer& r) {
  app::MeshData mesh;
  // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
  // function that returns a box.
  EXPECT_TRUE(app::BuildNamedMesh(r.mesh, &mesh)) << r.mesh;
  return WorldBox(o, r.offset, r.scale, mesh.boundsMin, mesh.boundsMax);
}

struct PlanetLookFixture : ::testing::Test, planettest::PlanetWorld {
  void Load() {
    LoadPlanet();
    world.Frame(0.02f);  // the progress load generates the mine
  }
};

}  // namespace

TEST_F(PlanetLookFixture, NeighbouringBlockPartsMeetWithoutACrackAndStandOnTheGround) {
  Load();
  const eng::SceneObject* mine = world.FindWithTag("Mine");
  ASSERT_TRUE(mine);
  for (const auto& holder : mine->children()) {
    // The two lists run in parallel: index i is the same part's look in one and its collider cell
    // in the other.
    std::vector<Box> visuals, cells;
    for (const auto& block : holder->children())
      for (const auto& part : block->children()) {
        const auto* look = part->GetComponent<eng::MeshRenderer>();
        const auto* box = part->GetComponent<eng::BoxCollider>();
        ASSERT_TRUE(look && box) << part->name;
        visuals.push_back(VisualBox(*part, *look));
        // A unit cube scaled by the collider's size and shifted by its centre gives the cell the
        // part fills.
        cells.push_back(WorldBox(*part, box->center(), box->size(), vec3(-0.5f), vec3(0.5f)));
      }
    // Four parts a block; without this a holder whose parts were missed would pass with nothing
    // compared.
    ASSERT_EQ(visuals.size(), 4u * static_cast<std::size_t>(holder->childCount()));
    int floating = 0, cracks = 0;
    std::string first;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (visuals[i].min.y > 1e-5f) ++floating;
      for (std::size_t j = 0; j < cells.size(); ++j) {
        // Neighbours share a face of their cells; their looks must reach that face from both sides.
        for (int axis : {0, 2}) {
          // Swaps the two ground axes: 0 gives 2 and 2 gives 0.
          const int other = 2 - axis;
          // A pair counts as neighbours when the far face of one cell meets the near face of the
          // other and both begin at the same place along the other axis.
          if (std::fabs(cells[i].max[axis] - cells[j].min[axis]) > 1e-4f || std::fabs(cells[i].min[other] - cells[j].min[other]) > 1e-4f)
            continue;
          // Adds what each look falls short of the shared face. With the face at 1, looks ending
          // at 0.98 and starting at 1.01 leave 0.02 + 0.01 = 0.03; a look that reaches past the
          // face makes up for a shortfall on the other side.
          const float gap = (cells[i].max[axis] - visuals[i].max[axis]) + (visuals[j].min[axis] - cells[j].min[axis]);
          // Every crack is counted, but only the first is described, to keep the message short.
          if (gap > 1e-5f && cracks++ == 0) first = "parts " + std::to_string(i) + " and " + std::to_string(j) + ": " + std::to_string(gap);
        }
      }
    }
    EXPECT_EQ(floating, 0) << "parts above the ground in " << holder->name;
    EXPECT_EQ(cracks, 0) << "cracks in " << holder->name << ", the first between " << first;
  }
}

TEST_F(PlanetLookFixture, EveryOreIsSetIntoTheFlatTopOfItsPartWhichHidesAllOfItBelow) {
  // The ores' meshes keep only the faces above their middle: the part must hide the rest.
  Load();
  int ores = 0;
  for (const auto& holder : world.FindWithTag("Mine")->children())
    for (const auto& block : holder->children())
      for (const auto& part : block->children()) {
        // The first renderer is the part itself; any further ones are ores set into it.
        const std::vector<eng::MeshRenderer*> looks = part->GetComponents<eng::MeshRenderer>();
        ASSERT_FALSE(looks.empty()) << part->name;
        ASSERT_EQ(looks[0]->mesh, "block_part");
        const Box shell = VisualBox(*part, *looks[0]);
        for (std::size_t i = 1; i < looks.size(); ++i) {
          const std::string& name = looks[i]->mesh;
          ASSERT_EQ(name.substr(name.size() - 4), "_ore") << part->name;
          ++ores;
          app::MeshData whole;
          // Dropping the "_ore" ending names the full mesh, whose lower half the ore mesh leaves
          // out.
          ASSERT_TRUE(app::BuildNamedMesh(name.substr(0, name.size() - 4), &whole));
          // The top of the bounds is cut at the mesh's middle, y = 0, so this box covers just the
          // half that must be hidden.
          const Box below = WorldBox(*part, looks[i]->offset, looks[i]->scale, whole.boundsMin, vec3(whole.boundsMax.x, 0, whole.boundsMax.z));
          EXPECT_NEAR(below.max.y, shell.max.y, 1e-5f) << part->name << ": the middle of the ore is not on the top";
          // Inside the flat top, clear of the bevelled edge (a tenth of the part's width).
          const vec3 inset = (shell.max - shell.min) * 0.1f;
          for (int axis : {0, 2}) {
            EXPECT_GT(below.min[axis], shell.min[axis] + inset[axis]) << part->name;
            EXPECT_LT(below.max[axis], shell.max[axis] - inset[axis]) << part->name;
          }
          EXPECT_GT(below.min.y, shell.min.y) << part->name;
        }
      }
  // Without a single ore the loops above would check nothing and still pass.
  EXPECT_GT(ores, 0);
}

// The radius of the ground's look: its mesh is a disc about the origin.
float GroundReach(const eng::World& world) {
  const eng::SceneObject* ground = world.Find("Ground");
  EXPECT_TRUE(ground);
  const Box b = VisualBox(*ground, *ground->GetComponent<eng::MeshRenderer>());
  EXPECT_LE(b.max.y, 1e-6f);  // the top is the ground the rover drives on
  // Takes the shortest of the four extents, so the answer holds in every direction along the axes.
  return std::min({-b.min.x, b.max.x, -b.min.z, b.max.z});
}

TEST_F(PlanetLookFixture, TheGroundReachesUnderEveryHill) {
  for (float ring : {36.0f, 150.0f}) {
    // Builds a separate planet for each radius, as the tuning has to change before loading; the
    // fixture's own world stays unloaded here.
    planettest::PlanetWorld p;
    p.tuning.planet.hillRingRadius = ring;
    p.LoadPlanet();
    const float reach = GroundReach(p.world);
    int hills = 0;
    p.world.ForEachObject([&](eng::SceneObject& o) {
      const auto* look = o.GetComponent<eng::MeshRenderer>();
      if (!look || look->mesh != "hill") return;
      ++hills;
      const Box b = VisualBox(o, *look);
      EXPECT_LE(b.min.y, 0) << o.name << " floats";
      // The farthest corner of the box is at least as far out as the hill itself, so passing here
      // errs on the strict side: a corner at 30, 40 counts as 50.
      float farthest = 0;
      for (float x : {b.min.x, b.max.x})
        for (float z : {b.min.z, b.max.z}) farthest = std::max(farthest, std::hypot(x, z));
      EXPECT_LT(farthest, reach) << o.name << " stands beyond the ground, hill ring " << ring;
    });
    EXPECT_GE(hills, p.tuning.planet.hillCount);
  }
}

TEST_F(PlanetLookFixture, FromEveryPlaceOfTheRoverTheCameraSeesGroundBelowTheHorizon) {
  Load();
  const float reach = GroundReach(world);
  eng::SceneObject* cam = world.FindWithTag("MainCamera");
  ASSERT_TRUE(cam);
  const eng::Camera* camera = cam->GetComponent<eng::Camera>();
  int outside = 0;
  std::string first;
  for (const eng::vec2 screen : {eng::vec2(540, 960), eng::vec2(960, 540)}) {
    // The input's screen size has to match the size the ray points are scaled by, in portrait and
    // then in landscape.
    world.input().SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    for (int i = 0; i < 72; ++i) {
      // The rim wall stops the rover's middle at the edge at the latest.
      const float a = 6.2831853f * static_cast<float>(i) / 72;
      const vec3 rover = tuning.planet.groundRadius * vec3(std::sin(a), 0, std::cos(a)) + vec3(0, tuning.rover.bodySize.y * 0.5f, 0);
      // No frame runs inside the loop, so the pose set here stays put while the rays are cast.
      cam->SetPosition(rover + tuning.camera.rigs[0].offset);
      cam->LookAt(rover);
      for (int sx = 0; sx <= 8; ++sx)
        for (int sy = 0; sy <= 8; ++sy) {
          vec3 origin, direction;
          camera->ScreenPointToRay(screen * eng::vec2(sx / 8.0f, sy / 8.0f), &origin, &direction);
          if (direction.y >= 0) continue;  // the sky
          // Follows the ray down to y = 0. From a height of 10 with direction.y = -0.5 the
          // quotient is -20, so the hit lies 20 directions ahead. Level and rising rays were
          // skipped above, which also keeps the divisor from being zero.
          const vec3 hit = origin - direction * (origin.y / direction.y);
          if (std::hypot(hit.x, hit.z) > reach && outside++ == 0)
            first = "rover at " + std::to_string(i * 5) + " degrees, screen point " + std::to_string(sx) + "/8, " + std::to_string(sy) + "/8";
        }
    }
  }
  EXPECT_EQ(outside, 0) << "rays past the ground's edge, the first with the " << first;
}

TEST_F(PlanetLookFixture, TheRimStopsTheRoverOnTheGroundAtAVisibleBank) {
  Load();
  world.input().PointerDown({270, 500});  // the tap that starts play
  world.Frame(0.02f);
  world.input().PointerUp({270, 500});
  world.Frame(0.02f);
  const eng::SceneObject* rover = world.FindWithTag("Player");
  ASSERT_TRUE(rover);
  // Drags right, down (towards the camera) and up left, each long enough to cross the ground.
  for (const eng::vec2 drag : {eng::vec2(150, 0), eng::vec2(0, -150), eng::vec2(-110, 110)}) {
    world.input().PointerDown({270, 400});
    world.Frame(1 / 60.0f);
    world.input().PointerMove(eng::vec2(270, 400) + drag);
    // Ten seconds held at the full drag, then half a second after release for the rover to come to
    // rest.
    world.RunFrames(10 * 60, 1 / 60.0f);
    world.input().PointerUp();
    world.RunFrames(30, 1 / 60.0f);
    const float out = std::hypot(rover->position().x, rover->position().z);
    // Within 2 units of the edge proves it got there; the upper limit proves the rim held it.
    EXPECT_GT(out, tuning.planet.groundRadius - 2) << "the drag did not reach the rim";
    EXPECT_LT(out, tuning.planet.groundRadius) << "the rover left the ground";
    EXPECT_NEAR(rover->position().y, tuning.rover.bodySize.y * 0.5f, 0.05f);
    // What stops it is in sight: the ground just beyond the rover lies under a bank of the rim.
    const vec3 beyond = rover->position() + glm::normalize(vec3(rover->position().x, 0, rover->position().z)) * 1.2f;
    bool banked = false;
    for (const auto& part : world.Find("Ground")->FindChild("Rim")->children())
      if (const auto* look = part->GetComponent<eng::MeshRenderer>()) {
        const Box b = VisualBox(*part, *look);
        // Only x and z are compared, as the question is whether a bank covers that spot, not how
        // high it is.
        banked = banked || (beyond.x > b.min.x && beyond.x < b.max.x && beyond.z > b.min.z && beyond.z < b.max.z);
      }
    EXPECT_TRUE(banked) << "no bank beyond the rover at " << rover->position().x << ", " << rover->position().z;
  }
}

TEST_F(PlanetLookFixture, TheRoverIsOutlinedInATrimThatStandsOutOnEveryPalettesGround) {
  Load();
  const eng::SceneObject* rover = world.FindWithTag("Player");
  ASSERT_TRUE(rover);
  const eng::SceneObject* body = rover->FindChild("Body");
  const eng::SceneObject* chassis = rover->FindChild("Chassis");
  ASSERT_TRUE(body && chassis);
  // Seen from above, the chassis rims the pale body on every side.
  const Box shell = VisualBox(*body, *body->GetComponent<eng::MeshRenderer>());
  const Box rim = VisualBox(*chassis, *chassis->GetComponent<eng::MeshRenderer>());
  // The chassis must stick out past the body on all four sides, or the trim would vanish from one
  // side when seen from above.
  for (int axis : {0, 2}) {
    EXPECT_LT(rim.min[axis], shell.min[axis]);
    EXPECT_GT(rim.max[axis], shell.max[axis]);
  }
  const eng::vec3 trim = chassis->GetComponent<eng::MeshRenderer>()->material->color();
  for (const game::PlanetPalette& palette : tuning.look.palettes)
    for (eng::vec4 ground : {palette.ground.base, palette.ground.highlight})  // level ground shows between the two
      EXPECT_GE(eng::ContrastRatio(trim, ground), 3) << palette.planetName;
}
