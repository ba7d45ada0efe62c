#pragma once
// Geometry built in code: flat-shaded low-poly meshes as plain vertex and index arrays, ready for
// the GPU. Each vertex carries a colour whose alpha says how much of the drawing material's
// colour it takes (1: the material's colour tinted by rgb; 0: the fixed colour rgb), so one
// mesh can have fixed parts (tyres, caps) beside parts the palette recolours.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/math.h"

namespace app {

struct MeshVertex {
  eng::vec3 position;
  eng::vec3 normal;
  std::uint8_t color[4];
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  // Bounds in the mesh's own space.
  eng::vec3 boundsMin{0}, boundsMax{0};
  // Sides of the bounds (BoxSide bits) the mesh's faces cover completely, so that a copy of the
  // mesh beside it hides its touching side.
  unsigned closedSides = 0;
  // Radius of the disc round the y axis on the top of the bounds that the mesh's upward faces
  // cover without a gap (the ground's), so that it can hide all behind it; 0 for none.
  float topDiscRadius = 0;
  // Runs of indices, one after the other and together all of them, with the bounding sphere of
  // each (mesh space), for a large mesh of which only a part is in view at a time (the
  // ground's); empty for a mesh drawn whole.
  struct Sector {
    int firstIndex, indexCount;
    eng::vec3 centre;
    float radius;
  };
  std::vector<Sector> sectors;

  // A triangle facing away from `inside` (flat normal); colour as described above.
  void AddTriangle(eng::vec3 a, eng::vec3 b, eng::vec3 c, eng::vec3 inside, eng::vec4 color);
  void AddQuad(eng::vec3 a, eng::vec3 b, eng::vec3 c, eng::vec3 d, eng::vec3 inside, eng::vec4 color);
  // A convex polygon (in order) extruded along z from z0 to z1, then placed by `transform`.
  void AddPrism(const std::vector<eng::vec2>& polygon, float z0, float z1, const glm::mat4& transform, eng::vec4 color);
  void Append(const MeshData& other, const glm::mat4& transform);
  // Ends a sector: the indices from `firstIndex` to the last one added.
  void AddSector(std::size_t firstIndex);
  void ComputeBounds();
};

// The mesh's indices without the triangles that lie flat on the given sides of its bounds.
std::vector<std::uint32_t> IndicesWithoutSides(const MeshData& mesh, unsigned sides);

// A colour that takes the material's colour, tinted.
inline eng::vec4 Tinted(float brightness = 1) { return {brightness, brightness, brightness, 1}; }
// A fixed colour that ignores the material.
inline eng::vec4 Fixed(float r, float g, float b) { return {r, g, b, 0}; }

// The primitives, each about a unit in size and centred on the origin unless said otherwise.
MeshData BuildBox();                      // 1 x 1 x 1
MeshData BuildCylinder(int segments);     // radius 0.5, height 1 along y
MeshData BuildCone(int segments);         // base radius 0.5 at y = -0.5, tip at y = 0.5
MeshData BuildSphere();                   // icosphere, radius 0.5
// The composed models, by name; false for an unknown name.
bool BuildNamedMesh(const std::string& name, MeshData* out);
// Every name BuildNamedMesh knows.
const std::vector<std::string>& MeshNames();

}  // namespace app
