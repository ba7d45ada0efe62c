#include "app/hidden_sides.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/mesh_builder.h"

namespace {

using app::BoxPlacement;
using app::FindHiddenSides;

// The mine's parts: half a unit wide and deep, a unit tall, bottom closed, top bevelled.
constexpr unsigned kPartClosed = app::kSideNegX | app::kSidePosX | app::kSideNegZ | app::kSidePosZ | app::kSideNegY;
const int kPartMesh = 0, kOtherMesh = 1;  // stand-ins: only their addresses count

BoxPlacement Part(eng::vec3 at, const void* mesh = &kPartMesh, glm::mat4 turn = glm::mat4(1)) {
  const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1), at) * turn, eng::vec3(0.5f, 1, 0.5f));
  return {mesh, model, eng::vec3(1), app::HideableSides(kPartClosed)};
}

// Faces lying on the bounds' side planes, counted by the triangles the filter leaves out.
int TrianglesOnSides(const app::MeshData& m, unsigned sides) {
  return static_cast<int>(m.indices.size() - app::IndicesWithoutSides(m, sides).size()) / 3;
}

}  // namespace

TEST(HiddenSides, ARowOfPartsHidesOnlyTheSidesBetweenThem) {
  const std::vector<BoxPlacement> row = {Part({0, 0.5f, 0}), Part({0.5f, 0.5f, 0}), Part({1, 0.5f, 0})};
  const std::vector<unsigned> hidden = FindHiddenSides(row);
  EXPECT_EQ(hidden, (std::vector<unsigned>{app::kSidePosX, app::kSideNegX | app::kSidePosX, app::kSideNegX}));
}

TEST(HiddenSides, ASideStaysWhereTheNeighbourDoesNotCoverItExactly) {
  const struct {
    const char* what;
    BoxPlacement neighbour;
  } cases[] = {
      {"a gap between them", Part({0.52f, 0.5f, 0})},
      {"raised a little", Part({0.5f, 0.55f, 0})},
      {"another mesh", Part({0.5f, 0.5f, 0}, &kOtherMesh)},
      {"turned", Part({0.5f, 0.5f, 0}, &kPartMesh, glm::rotate(glm::mat4(1), glm::radians(30.0f), eng::vec3(0, 1, 0)))},
      {"diagonal", Part({0.5f, 0.5f, 0.5f})},
  };
  for (const auto& c : cases) {
    const std::vector<unsigned> hidden = FindHiddenSides({Part({0, 0.5f, 0}), c.neighbour});
    EXPECT_EQ(hidden, (std::vector<unsigned>{0, 0})) << c.what;
  }
}

TEST(HiddenSides, AStackedPartHidesTheTopBelowButNotItsOwnBottom) {
  // The lower top is covered by the full bottom above; the bevelled top below leaves the
  // upper bottom's edges in view.
  const std::vector<unsigned> hidden = FindHiddenSides({Part({0, 0.5f, 0}), Part({0, 1.5f, 0})});
  EXPECT_EQ(hidden, (std::vector<unsigned>{app::kSidePosY, 0}));
}

TEST(HiddenSides, MeshesWithoutClosedSidesHideNothing) {
  BoxPlacement a = Part({0, 0.5f, 0}), b = Part({0.5f, 0.5f, 0});
  a.hideable = b.hideable = 0;
  EXPECT_EQ(FindHiddenSides({a, b}), (std::vector<unsigned>{0, 0}));
}

TEST(HiddenSides, TheFilterDropsExactlyTheFacesOnThoseSides) {
  app::MeshData part;
  ASSERT_TRUE(app::BuildNamedMesh("block_part", &part));
  EXPECT_EQ(part.closedSides, kPartClosed);
  // Each wall is a quad; the bevels above the walls lean inwards and stay.
  EXPECT_EQ(TrianglesOnSides(part, app::kSidePosX), 2);
  EXPECT_EQ(TrianglesOnSides(part, app::kSideNegX | app::kSidePosX | app::kSideNegZ | app::kSidePosZ), 8);
  EXPECT_EQ(TrianglesOnSides(part, app::kSidePosY), 2);  // the top plate
  EXPECT_EQ(TrianglesOnSides(part, 0), 0);
  const app::MeshData box = app::BuildBox();
  EXPECT_EQ(TrianglesOnSides(box, 63), static_cast<int>(box.indices.size()) / 3);
}
