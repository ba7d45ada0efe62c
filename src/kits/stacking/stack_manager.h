#pragma once
// A stack of bricks on a holder: bricks stand in rows of bricksInRow along the holder's z axis,
// rows pile up along its y axis, index 0 at the bottom. New bricks grow in; removed ones shrink out
// and are destroyed; a split drops the bricks from a height up, which fall under physics and
// shrink out.
//
// Scene wiring: on the object that carries the stack (the crowd's leader, say), brickHolder a child
// of it, brickTemplate a brick with a kinematic Rigidbody and a collider. Call Add, Reduce,
// Multiply and Set from gates and pick-ups, SplitAt from whatever cuts the stack.
#include <vector>

#include "engine/component.h"
#include "engine/ease.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/template.h"

namespace game {

class StackManager final : public eng::Component {
 public:
  int startingStackSize = 1;  // bricks added on the first frame
  eng::Ref<eng::SceneObject> brickHolder;
  eng::Template brickTemplate;
  std::vector<eng::Ref<eng::SceneObject>> bricksInStack;  // bottom first
  float brickOffsetZ = 0.5f;                              // spacing within a row
  float brickOffsetY = 0.25f;                             // spacing of rows
  int bricksInRow = 3;                                    // below 1 counts as 1
  float scallingTime = 0.2f;                              // seconds of the grow and shrink tweens
  eng::Ease scallingEase = eng::Ease::OutBack;
  float physicsBrickScaleDownTime = 1;  // seconds a split-off brick takes to shrink out
  eng::Ease physicsBrickScallingEase = eng::Ease::InQuad;
  int brickCount = 0;
  std::vector<eng::Ref<eng::SceneObject>> bricksToDestroy;  // handed to the shrink-out and not yet gone
  int maxBricks = 500;  // the stack never grows past this

  int BrickCount() const { return brickCount; }
  bool HasBricks() const { return brickCount > 0; }
  bool IsInStack(const eng::SceneObject* brick) const;
  // Local position of brick `index` under the holder.
  eng::vec3 LayoutPosition(int index) const;

  void Add(int num);
  // Removes `num` bricks from the top (all of them when there are fewer).
  void Reduce(int num);
  // Leaves count x num bricks, truncated towards the count (a factor of 0.5 on 5 bricks leaves 3);
  // a factor of 0 or less empties the stack.
  void Multiply(float num);
  void Set(int num);
  // Drops every brick from the first one whose world y is at least splitY up.
  void SplitAt(float splitY);
  // Puts every brick back at its place and grows it in again.
  void RefreshStack();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int RowLength() const;
  void GrowIn(eng::SceneObject* brick);
  void ShrinkOut(eng::SceneObject* brick, float time, eng::Ease ease, bool detach);
  eng::vec3 brickScale_{1};  // the template's, taken from the first brick made
  bool scaleKnown_ = false;
};

}  // namespace game
