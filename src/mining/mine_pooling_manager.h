#pragma once
// The pools of break-apart visuals of mined blocks, one per block type, filled when the scene
// starts so a play creates nothing: MinedBlockPooling plays one visual of a block type at a
// place, reusing the oldest still playing when all are busy.
#include <vector>

#include "core/resource_type.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/template.h"

namespace game {

class MinePoolingManager final : public eng::Component {
 public:
  static MinePoolingManager* instance;

  eng::Template stoneBlockTemplate;
  int stoneBlockCount = 0;
  eng::Template coalBlockTemplate;
  int coalBlockCount = 0;
  eng::Template ironBlockTemplate;
  int ironBlockCount = 0;
  std::vector<eng::Ref<eng::SceneObject>> stoneBlockPool;
  std::vector<eng::Ref<eng::SceneObject>> coalBlockPool;
  std::vector<eng::Ref<eng::SceneObject>> ironBlockPool;

  // Stone, coal and iron each play from their pool; other types play nothing.
  void MinedBlockPooling(ResourceType type, eng::vec3 position);
  // Plays the first visual of `pool` that is off, or else its first one, at the world `position`.
  void ActivateBlock(std::vector<eng::Ref<eng::SceneObject>>& pool, eng::vec3 position);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Fill(std::vector<eng::Ref<eng::SceneObject>>& pool, const eng::Template& visual, int count);
  bool warnedEmpty_ = false;
};

}  // namespace game
