#pragma once
// The meshes on the GPU, one vertex array each, drawn instanced from a shared per-frame buffer
// of instance data (transform and three colours).
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math.h"

namespace app {

// Per-instance data as the mesh shader reads it.
struct InstanceData {
  float model[16];
  eng::vec4 base;
  eng::vec4 shadow;     // colour of faces turned away from the light
  eng::vec4 highlight;  // colour of faces towards the light
};

struct GpuMesh {
  unsigned vao = 0, vbo = 0, ebo = 0;
  eng::vec3 boundsCentre{0};
  float boundsRadius = 0;  // of the sphere around the bounds, in mesh space
  eng::vec3 boundsSize{0};
  unsigned hideableSides = 0;  // sides a neighbouring copy can hide (see hidden_sides.h)
  unsigned closedSides = 0;    // sides the mesh's faces cover completely (see MeshData)
  float topHeight = 0, topDiscRadius = 0;  // the disc its top covers (see MeshData), mesh space
  // Index ranges of the mesh without each set of hideable or closed sides (by BoxSide bits); one
  // range, the whole mesh, when it has neither.
  struct Range {
    int first = 0, count = 0;
  };
  std::vector<Range> variants;
  // Parts of the whole mesh (variant 0) drawn only when in view (see MeshData::sectors).
  struct Sector {
    Range indices;
    eng::vec3 centre;
    float radius;
  };
  std::vector<Sector> sectors;
};

class MeshLibrary {
 public:
  MeshLibrary() = default;
  ~MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  // Uploads every mesh the builder knows and creates the instance buffer.
  void Build();
  // Null, with one warning per name, for a mesh nobody builds.
  const GpuMesh* Find(const std::string& name);
  // Uploads this frame's instances.
  void UploadInstances(const InstanceData* data, std::size_t count);
  // Draws `count` instances starting at `first` of the uploaded ones, leaving out the `hidden`
  // sides (a subset of the mesh's hideable and closed ones).
  void Draw(const GpuMesh& mesh, unsigned hidden, std::size_t first, std::size_t count) const;
  // Draws a run of the mesh's indices for `count` instances starting at `first`.
  void DrawRange(const GpuMesh& mesh, GpuMesh::Range indices, std::size_t first, std::size_t count) const;

 private:
  // Hashed: every drawn mesh renderer looks its mesh up by name each frame.
  std::unordered_map<std::string, GpuMesh> meshes_;
  std::set<std::string, std::less<>> warned_;
  unsigned instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;
};

}  // namespace app
