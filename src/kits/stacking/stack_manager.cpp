/*
 * Makes, lays out and removes the bricks of a stack held in bricksInStack. Start, Multiply and Set
 * go through Add and Reduce, which append or erase at the top end and then recount brickCount. A
 * brick taken out by Reduce or SplitAt leaves the list at once, but stays in bricksToDestroy until
 * its shrink tween ends or the component is disabled.
 */
#include "kits/stacking/stack_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/log.h"
#include "engine/rigidbody.h"
#include "engine/tween_system.h"
#include "engine/world.h"

namespace game {

namespace {
const eng::quat kNoRotation(1, 0, 0, 0);
}  // namespace

bool StackManager::IsInStack(const eng::SceneObject* brick) const {
  return brick && std::any_of(bricksInStack.begin(), bricksInStack.end(),
                              [brick](const eng::Ref<eng::SceneObject>& b) { return b == brick; });
}

int StackManager::RowLength() const {
  // LayoutPosition divides by this result, so it must never be 0.
  if (bricksInRow >= 1) return bricksInRow;
  eng::log::WarningOnce(this, "StackManager has " + std::to_string(bricksInRow) +
                                  " bricks in a row; it stacks one brick per row");
  return 1;
}

eng::vec3 StackManager::LayoutPosition(int index) const {
  // With 3 bricks in a row and the default offsets, index 5 gives row 1 and place 2 in it: y 0.25,
  // z 1.0.
  const int inRow = RowLength();
  const int row = index / inRow;
  return eng::vec3(0, brickOffsetY * static_cast<float>(row), brickOffsetZ * static_cast<float>(index - row * inRow));
}

void StackManager::Start() {
  bricksInStack.clear();
  Add(startingStackSize);
}

void StackManager::OnEnable() { bricksToDestroy.clear(); }

// Bricks still shrinking are destroyed now, without waiting for their tweens to complete.
void StackManager::OnDisable() {
  for (const eng::Ref<eng::SceneObject>& brick : bricksToDestroy)
    if (brick) world().Destroy(brick.get());
  bricksToDestroy.clear();
}

void StackManager::GrowIn(eng::SceneObject* brick) {
  brick->SetLocalScale(eng::vec3(0));
  if (auto* tweens = world().GetSystem<eng::TweenSystem>()) {
    // RefreshStack can reach a brick that is still growing, so its running tween is ended before a
    // new one starts from zero.
    tweens->Kill(brick);
    tweens->Scale(brick, brickScale_, scallingTime).SetEase(scallingEase);
  } else {
    brick->SetLocalScale(brickScale_);
  }
}

void StackManager::ShrinkOut(eng::SceneObject* brick, float time, eng::Ease ease, bool detach) {
  // Bricks that have shrunk out are gone; the list keeps only those on their way.
  std::erase_if(bricksToDestroy, [](const eng::Ref<eng::SceneObject>& b) { return !b; });
  bricksToDestroy.emplace_back(brick);
  // A detached brick no longer moves with the holder; Reduce leaves its bricks attached, so they
  // shrink while still carried along.
  if (detach) brick->SetParent(nullptr, true);
  auto* tweens = world().GetSystem<eng::TweenSystem>();
  if (!tweens) {
    world().Destroy(brick);
    return;
  }
  tweens->Kill(brick);
  // The callback runs later and the brick may be gone by then, through OnDisable for instance, so
  // it holds a Ref and tests it.
  eng::Ref<eng::SceneObject> ref(brick);
  eng::World* w = &world();
  tweens->Scale(brick, 0.0f, time).SetEase(ease).OnComplete([ref, w] {
    if (ref) w->Destroy(ref.get());
  });
}

void StackManager::Add(int num) {
  // With maxBricks 500 and 498 bricks stacked, a request for 5 finds room for 2, adds those and
  // warns.
  const int room = std::max(maxBricks, 0) - static_cast<int>(bricksInStack.size());
  const int count = std::min(num, room);
  if (count < num)
    eng::log::WarningOnce(&maxBricks, "the brick stack stops at " + std::to_string(maxBricks) + " bricks");
  if (count > 0 && (!brickTemplate || !brickHolder)) {
    eng::log::WarningOnce(this, "StackManager has no brick template or holder; no brick is added");
    return;
  }
  for (int k = 0; k < count; ++k) {
    const int i = static_cast<int>(bricksInStack.size());
    eng::SceneObject* brick = world().Instantiate(brickTemplate, brickHolder.get());
    // The scale must be read before GrowIn sets it to zero; later bricks and RefreshStack reuse
    // this value.
    if (!scaleKnown_) {
      brickScale_ = brick->localScale();
      scaleKnown_ = true;
    }
    brick->SetLocalPositionAndRotation(LayoutPosition(i), kNoRotation);
    GrowIn(brick);
    bricksInStack.emplace_back(brick);
  }
  brickCount = static_cast<int>(bricksInStack.size());
}

void StackManager::Reduce(int num) {
  if (brickCount <= 0 || num <= 0) return;
  // For 5 bricks and num 2, last is 3, so indices 4 and 3 go; a num above the count gives 0 and
  // empties the stack.
  const int last = std::max(brickCount - num, 0);
  for (int i = std::min(brickCount, static_cast<int>(bricksInStack.size())) - 1; i >= last; --i) {
    if (eng::SceneObject* brick = bricksInStack[i].get()) ShrinkOut(brick, scallingTime, scallingEase, false);
    bricksInStack.erase(bricksInStack.begin() + i);
  }
  brickCount = static_cast<int>(bricksInStack.size());
}

void StackManager::Multiply(float num) {
  if (std::isnan(num)) return;
  const double c = brickCount;
  if (num >= 1) {
    // Capping at INT32_MAX keeps a very large product within int for the cast. A factor of 1.5 on
    // 5 bricks gives 7.5, and the difference 2.5 adds 2.
    const double target = std::min(c * static_cast<double>(num), static_cast<double>(INT32_MAX));
    Add(static_cast<int>(target - c));
  } else {
    Reduce(static_cast<int>(c * (1.0 - std::max(static_cast<double>(num), 0.0))));
  }
}

void StackManager::Set(int num) {
  num = std::max(num, 0);
  if (num < brickCount)
    Reduce(brickCount - num);
  else if (num > brickCount)
    Add(num - brickCount);
}

void StackManager::SplitAt(float splitY) {
  int from = -1;
  // The search runs from the bottom and skips entries whose brick is gone. Everything after the
  // first hit is dropped by index, with no further height test.
  for (int i = 0; i < static_cast<int>(bricksInStack.size()); ++i)
    if (bricksInStack[i] && bricksInStack[i]->position().y >= splitY) {
      from = i;
      break;
    }
  if (from < 0) return;
  // Going from the top down, each erase leaves the indices still to be visited unchanged.
  for (int i = static_cast<int>(bricksInStack.size()) - 1; i >= from; --i) {
    if (eng::SceneObject* brick = bricksInStack[i].get()) {
      if (auto* body = brick->GetComponent<eng::Rigidbody>()) {
        body->SetUseGravity(true);
        body->SetKinematic(false);
        body->SetConstraints(eng::kFreezeNone);
      }
      ShrinkOut(brick, physicsBrickScaleDownTime, physicsBrickScallingEase, true);
    }
    bricksInStack.erase(bricksInStack.begin() + i);
  }
  brickCount = static_cast<int>(bricksInStack.size());
}

void StackManager::RefreshStack() {
  for (int i = 0; i < std::min(brickCount, static_cast<int>(bricksInStack.size())); ++i)
    if (eng::SceneObject* brick = bricksInStack[i].get()) {
      // The place follows from the current list index, so bricks close up over entries that were
      // erased.
      brick->SetLocalPositionAndRotation(LayoutPosition(i), kNoRotation);
      GrowIn(brick);
    }
}

}  // namespace game
