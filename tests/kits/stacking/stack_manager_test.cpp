/*
 * Checks a StackManager by its brick count, the order of its two brick lists and the life of the
 * brick objects. Begin builds a carrier, a holder and a kinematic brick template, then runs a
 * frame so the starting bricks exist. Tests copy the brick references before they shrink the
 * stack, since a removed brick leaves bricksInStack at once but lives on in bricksToDestroy until
 * it has shrunk. The copies then tell when the objects are really gone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/collider.h"
#include "engine/rigidbody.h"
#include "kits/stacking/stack_manager.h"
#include "stacking_scene.h"

using namespace game;
using stackingtest::StackingTest;

namespace {

class StackManagerTest : public StackingTest {
 protected:
  // A stack of `start` bricks of scale 0.5 on a holder at height 1, rows of 0.25 and bricks 0.5
  // apart; the bricks are kinematic boxes.
  void Begin(int start, int inRow = 3) {
    AddPhysics();
    eng::SceneObject* carrier = world.CreateObject("Carrier");
    eng::SceneObject* holder = world.CreateObject("Holder", carrier);
    holder->SetLocalPosition(eng::vec3(0, 1, 0));
    // The fields are filled in before EndBuild, so the stack finds its size, holder and template
    // set when it makes its first bricks.
    world.BeginBuild();
    stack = carrier->AddComponent<StackManager>();
    stack->startingStackSize = start;
    stack->brickHolder = holder;
    stack->bricksInRow = inRow;
    stack->brickOffsetY = 0.25f;
    stack->brickOffsetZ = 0.5f;
    stack->scallingTime = 0.1f;
    stack->physicsBrickScaleDownTime = 0.5f;
    stack->brickTemplate = eng::Template("Brick", [](eng::SceneObject& root) {
      root.SetLocalScale(eng::vec3(0.5f));
      root.AddComponent<eng::BoxCollider>()->SetSize(eng::vec3(0.9f, 0.4f, 0.9f));
      root.AddComponent<eng::Rigidbody>()->SetKinematic(true);
    });
    world.EndBuild();
    Frame();
  }
  // Returns a copy, so the references outlast a change to the stack's own list; a reference tests
  // false once its object is destroyed.
  std::vector<eng::Ref<eng::SceneObject>> Bricks() const { return stack->bricksInStack; }
  StackManager* stack = nullptr;
};

// An empty list counts as gone too, so callers pass a list taken while the stack held bricks.
bool AllGone(const std::vector<eng::Ref<eng::SceneObject>>& bricks) {
  for (const auto& b : bricks)
    if (b) return false;
  return true;
}

}  // namespace

TEST_F(StackManagerTest, BricksStandInRowsAndGrowInToTheTemplatesScale) {
  Begin(5);
  ASSERT_EQ(stack->BrickCount(), 5);
  eng::SceneObject* fifth = stack->bricksInStack[4].get();
  // With 3 bricks in a row, index 4 gives row 4 / 3 = 1, so y = 0.25, and slot 4 % 3 = 1, so z =
  // 0.5.
  EXPECT_EQ(fifth->localPosition(), eng::vec3(0, 0.25f, 0.5f)) << "brick 4 stands in row 1 at z = offset x 1";
  EXPECT_EQ(stack->bricksInStack[2]->localPosition(), eng::vec3(0, 0, 1));
  // Just one frame of 0.02 s has run, short of the 0.1 s of growth.
  EXPECT_LT(fifth->localScale().x, 0.5f);
  RunSeconds(0.2);
  EXPECT_EQ(fifth->localScale(), eng::vec3(0.5f));
  EXPECT_TRUE(stack->IsInStack(fifth));
  EXPECT_TRUE(stack->HasBricks());
}

TEST_F(StackManagerTest, ReduceBeyondTheCountRemovesAllFromTheTopDown) {
  Begin(4);
  const auto before = Bricks();
  stack->Reduce(10);
  EXPECT_EQ(stack->BrickCount(), 0);
  EXPECT_FALSE(stack->HasBricks());
  ASSERT_EQ(stack->bricksToDestroy.size(), 4u);
  // Entry 0 is the old top brick, before[3], and entry 3 is the bottom one, before[0].
  for (int i = 0; i < 4; ++i) EXPECT_EQ(stack->bricksToDestroy[i], before[3 - i]);
  EXPECT_TRUE(before[0]) << "they shrink out first";
  RunSeconds(0.2);
  EXPECT_TRUE(AllGone(before));
  stack->Reduce(1);
  EXPECT_EQ(stack->BrickCount(), 0);
  stack->Add(1);
  stack->Reduce(1);
  EXPECT_EQ(stack->bricksToDestroy.size(), 1u) << "the list keeps only the bricks on their way";
}

TEST_F(StackManagerTest, MultiplyAndSetLeaveTheCountTheyName) {
  struct Case {
    int start;
    float factor;
    int expected;
  };
  // A product is rounded to a whole count, 5 x 0.5 = 2.5 giving 3; a negative factor empties the
  // stack, and a huge one stops at 500 bricks.
  const Case cases[] = {{4, 2.5f, 10}, {4, 1, 4}, {4, 0.5f, 2}, {5, 0.5f, 3}, {8, 0.25f, 2},
                        {4, 0, 0},     {4, -3, 0}, {3, 1e9f, 500}, {0, 7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " x " << c.factor);
    // The old stack goes with its root, so the pointer is cleared first; the frame lets the
    // destruction finish before Begin builds the next scene.
    stack = nullptr;
    for (const auto& root : world.roots()) world.Destroy(root.get());
    Frame();
    Begin(c.start);
    stack->Multiply(c.factor);
    EXPECT_EQ(stack->BrickCount(), c.expected);
    EXPECT_EQ(static_cast<int>(stack->bricksInStack.size()), c.expected);
  }
  stack->Set(-4);
  EXPECT_EQ(stack->BrickCount(), 0);
  stack->Set(3);
  EXPECT_EQ(stack->BrickCount(), 3);
  // Emptied beforehand so that any brick the second Set(3) removed would show up in the list.
  stack->bricksToDestroy.clear();
  const auto before = Bricks();
  stack->Set(3);
  EXPECT_EQ(Bricks(), before) << "setting the count it has changes nothing";
  EXPECT_TRUE(stack->bricksToDestroy.empty());
}

// Rows of 3 at heights 1, 1.25 and 1.5: a split at 1.4 drops row 2, top first; the three fall
// free of the stack, shrink out and are destroyed, and 6 bricks remain.
TEST_F(StackManagerTest, SplitDropsTheBricksAboveTheHeightUnderPhysics) {
  Begin(9);
  RunSeconds(0.2);
  const auto before = Bricks();
  stack->SplitAt(2);
  EXPECT_EQ(stack->BrickCount(), 9) << "a height above every brick changes nothing";
  stack->SplitAt(1.4f);
  EXPECT_EQ(stack->BrickCount(), 6);
  ASSERT_EQ(stack->bricksToDestroy.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(stack->bricksToDestroy[i], before[8 - i]);
  eng::SceneObject* dropped = before[6].get();
  EXPECT_EQ(dropped->parent(), nullptr) << "it leaves the holder where it stood";
  EXPECT_FLOAT_EQ(dropped->position().y, 1.5f);
  EXPECT_FALSE(dropped->GetComponent<eng::Rigidbody>()->isKinematic());
  stack->gameObject()->SetPosition(eng::vec3(0, 0, 5));  // the carrier runs on
  // 0.3 s is short of the 0.5 s shrink time, so the brick still exists to be measured; the next
  // 0.3 s takes it past the end.
  RunSeconds(0.3);
  EXPECT_LT(dropped->position().y, 1.4f) << "it falls";
  // Brick 6 stood in slot 0 at z = 0; had it kept its parent, it would now be near z = 5.
  EXPECT_NEAR(dropped->position().z, 0, 0.1) << "and stays behind";
  RunSeconds(0.3);
  EXPECT_FALSE(before[6] || before[7] || before[8]);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(stack->IsInStack(before[i].get()));
}

TEST_F(StackManagerTest, ARowLengthOfZeroStacksOneBrickPerRow) {
  Begin(3, 0);
  // Brick 2 stands in row 2 of one-brick rows: y = 2 x 0.25 = 0.5 and z = 0.
  EXPECT_EQ(stack->bricksInStack[2]->localPosition(), eng::vec3(0, 0.5f, 0));
  EXPECT_TRUE(log.Contains("StackManager has 0 bricks in a row; it stacks one brick per row"));
}

TEST_F(StackManagerTest, SwitchingTheStackOffDestroysTheShrinkingBricksAtOnce) {
  Begin(4);
  const auto before = Bricks();
  // The holder is at height 1, so a split at 0 drops all four bricks.
  stack->SplitAt(0);
  stack->SetEnabled(false);
  // A single frame is far less than the 0.5 s shrink, so it is the switching off that ends the
  // bricks.
  Frame();
  EXPECT_TRUE(AllGone(before));
  EXPECT_TRUE(stack->bricksToDestroy.empty());
}

TEST_F(StackManagerTest, ShrinkingInNoTimeEndsInTheNextFrames) {
  Begin(2);
  // Changed after Begin, so the zero time applies to the shrinking and not to how the stack was
  // set up.
  stack->scallingTime = 0;
  const auto before = Bricks();
  stack->Reduce(2);
  Frame();
  Frame();
  EXPECT_TRUE(AllGone(before));
}
