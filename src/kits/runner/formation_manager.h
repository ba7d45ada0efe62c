#pragma once
// The crowd's leader: owns a pool of followers, arranges the first `count` of them in rows behind
// itself, shows their number on a floating counter and ends the level when none is left.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/template.h"
#include "engine/text.h"
#include "kits/runner/formation_row.h"

namespace game {

class FormationEntity;

class FormationManager final : public eng::Component {
 public:
  float defaultMaxX = 2, defaultMinX = -2;  // bounds of the leader's x for a one-follower row
  float maxX = 2, minX = -2;                // narrowed by half the widest row's width
  float swerveSpeed = 1;                    // sideways units per second per unit of input
  float lagTime = 0.1f;                     // seconds each row adds to following the leader
  int rowsAreLagging = 8;                   // rows beyond this lag no further
  eng::Template entityTemplate;             // a follower; carries a FormationEntity
  eng::Ref<eng::SceneObject> holder;        // parent of all followers
  std::vector<eng::Ref<FormationEntity>> entities;  // the pool, created once
  int maxEntities = 0;                      // pool size and upper bound of the crowd
  int count = 1;                            // the first `count` followers of the pool are active
  eng::Ref<eng::Text> counter;
  eng::Ref<eng::Image> display;             // the counter's badge
  eng::Ref<eng::SceneObject> canvas;        // floating panel holding the counter
  float canvasMaxPositionZ = 3;             // how far behind the leader the panel may trail
  eng::vec3 canvasOffset{0, 2, 0};
  eng::vec3 canvasScale{1};                 // the panel's scale, taken when the scene starts
  float canvasScalingTime = 0.25f;
  float gapX = 0.5f, gapZ = 0.5f;
  int maxRowLength = 5, minRowLength = 1;
  float noiseStrength = 0;
  int currentLargestRow = 1;
  std::vector<FormationRow> formationRows;
  float lastMultiplierPosZ = -1e30f;        // z of the last gate that changed the crowd

  // Row lengths of a crowd of `n`; empty for n <= 0. A minimum row length below 1 counts as 1,
  // so every row takes at least one follower.
  static std::vector<int> RowLengths(int n, int minRowLength, int maxRowLength);
  // x of place k in a row of `length` followers `gapX` apart, centred on the leader.
  static float PlaceX(int k, int length, float gapX);

  void Add(std::int64_t amount);
  void SetCount(std::int64_t n);
  void Remove(FormationEntity* entity);
  int GetCount() const { return count; }
  void RefreshCounter();
  void SetDisplayColor(eng::vec4 color);
  void EnableCounterDisplay(bool on);
  void DisableCrowd();
  void Slide(eng::vec3 dir);
  bool CanMultiply(float z) const { return lastMultiplierPosZ < z; }
  void Multiplied(float z) { lastMultiplierPosZ = z; }
  // The largest crowd the pool can hold now: maxEntities, or fewer once followers were removed.
  int Capacity() const;

  void Start() override;
  void Update() override;

 private:
  void ApplyCount(std::int64_t n);
  void ShowFirst();
  void Rebuild();
  void PlaceCounterPanel();
  void Fail();
  eng::vec3 Jitter();
  bool failed_ = false;
  bool warnedNoTemplate_ = false;
};

}  // namespace game
