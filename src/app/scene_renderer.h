#pragma once
// Draws the 3D scene: every visible MeshRenderer, culled on the CPU (frustum, far clip, fog end,
// behind a ground that fills the view, box sides a neighbour covers) and drawn instanced by
// mesh: opaque ones near to far, then the sky gradient and the star dome where nothing covers
// them, then see-through ones back to front. Reads the scene; never changes it.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/camera_view.h"
#include "app/hidden_sides.h"
#include "app/mesh_library.h"
#include "app/shader.h"

namespace eng {
class World;
class SceneObject;
class Component;
class Material;
class SkyGradient;
class StarDome;
struct RenderSettings;
}  // namespace eng

namespace app {

struct SceneDrawStats {
  int drawn = 0;   // instances drawn
  int culled = 0;  // mesh renderers left out by the cull
  int batches = 0;
};

class SceneRenderer {
 public:
  bool Init(std::string* error);
  // Draws into the bound framebuffer of the given size, in steps, so that one pass over the
  // scene serves every renderer: Begin, Take for every live drawn component in the world's order
  // (see scene_walk.h), then DrawTaken. `view` must outlive the steps.
  void Begin(const eng::World& world, const CameraView& view);
  void Take(const eng::SceneObject& obj, const eng::Component& component);
  SceneDrawStats DrawTaken(int width, int height);
  // One small draw in each state DrawTaken uses (see Renderer::WarmUp).
  void WarmUp();
  // The sky alone, for frames without a camera.
  void DrawBackground(const eng::vec4& color);

 private:
  struct Colors {
    eng::vec4 base, shadow, highlight;
  };
  struct Item {
    const GpuMesh* mesh;
    float distance;  // of the centre of the bounds
    float farSide;   // distance to the far side of the bounds: large grounds and hills sort last
    int batch;
    unsigned hidden;  // sides covered by a neighbouring copy, left out
    bool fog;         // some of it may lie in the fog
    InstanceData data;
  };
  struct Cover {
    const GpuMesh* mesh;
    glm::mat4 model;
  };
  struct BatchKey {
    const GpuMesh* mesh;
    unsigned hidden;
    bool fog;
    auto operator<=>(const BatchKey&) const = default;
  };
  // Whether a sphere may be seen: in the frustum and nearer than `seen`. (Ground far in the fog
  // still shows, in the fog's colour, where the sky would be another.)
  bool InView(eng::vec3 centre, float radius, float seen) const;
  // Draws the sectors of a large mesh (see MeshData::sectors) that are in view.
  void DrawSectorsInView(const Item& item, std::size_t instance, float seen);
  // Leaves out what lies behind a ground that fills the whole view; the farthest distance seen
  // (the far clip when the ground leaves some of the view open).
  float LeaveOutWhatTheGroundHides(const CameraView& view);
  // Marks the sides of opaque box-like meshes that their neighbours cover.
  void HideCoveredSides();
  const Colors& ColorsOf(const eng::Material* m, const eng::RenderSettings& rs);
  // The first of each the walk of the scene met (that is, the first in the hierarchy).
  void DrawSky(const CameraView& view);
  void DrawStars(const CameraView& view);
  void DrawStarPoints(const float* xyzw, int count);

  MeshLibrary meshes_;
  Shader meshShaders_[2];  // without fog, with fog
  Shader skyShader_, starShader_;
  unsigned emptyVao_ = 0, starVao_ = 0, starVbo_ = 0;
  std::vector<Item> opaque_, transparent_, sorted_;
  std::vector<std::size_t> order_;
  std::vector<InstanceData> upload_;
  std::unordered_map<const eng::Material*, Colors> colorCache_;
  std::map<BatchKey, int> batchOrder_;
  std::vector<Cover> covers_;
  std::vector<BoxPlacement> boxes_;
  std::vector<std::size_t> boxItems_;
  SceneDrawStats stats_;
  const eng::SkyGradient* sky_ = nullptr;
  const eng::StarDome* dome_ = nullptr;
  const CameraView* view_ = nullptr;
  const eng::RenderSettings* settings_ = nullptr;
};

}  // namespace app
