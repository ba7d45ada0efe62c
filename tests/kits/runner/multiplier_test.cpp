/*
 * Checks the gate sides that change the size of a crowd, first as plain arithmetic and text, then
 * as objects in a world. MakeSide builds one side, and Enter, called directly or reached through
 * physics, applies it to a crowd, marks it used and opens a pop-up with the change. The last tests
 * cover the two components that overwrite the operation and number of a pair of sides: one draws
 * them at random, the other picks them by whether there is ground below the gate. Both need some
 * frames to run before the sides are read.
 */
#include "kits/runner/multiplier.h"

#include <gtest/gtest.h>

#include <limits>

#include "kits/runner/adapt_multiplier.h"
#include "kits/runner/detector.h"
#include "kits/runner/randomize_multiplier.h"
#include "runner_scene.h"

using game::Multiplier;
using game::MultiplierOperation;
using runnertest::RunnerTest;

namespace {

// The text sits on a child, and the root's name is what LastPopUp searches for, so the name and
// that search have to change together.
eng::Template PopUpTemplate() {
  return eng::Template("Pop Up", [](eng::SceneObject& root) {
    root.world().CreateObject("Label", &root)->AddComponent<eng::Text>();
  });
}

struct GateTest : RunnerTest {
  // A gate side at z on a trigger box, with its label, body and a pop-up template.
  Multiplier* MakeSide(float x, float z, MultiplierOperation op, int number) {
    world.BeginBuild();
    eng::SceneObject* o = world.CreateObject("Side");
    o->SetPosition({x, 0, z});
    o->SetLayer(game::runner_layers::kGate);
    auto* box = o->AddComponent<eng::BoxCollider>();
    // At 1.9 wide, sides centred on x -1 and 1 span -1.95 to -0.05 and 0.05 to 1.95, so a pair
    // does not overlap.
    box->SetSize({1.9f, 2, 0.2f});
    box->SetTrigger(true);
    auto* m = o->AddComponent<Multiplier>();
    m->multiplierOperation = op;
    m->useNumber = number;
    m->display = world.CreateObject("Label", o)->AddComponent<eng::Text>();
    m->side = world.CreateObject("Body", o);
    m->canvas = world.CreateObject("Canvas", o);
    m->sideGradient = m->side->AddComponent<eng::MeshRenderer>();
    m->scorePopUpTemplate = PopUpTemplate();
    world.EndBuild();
    // The tests read the label and tint right after MakeSide returns, so this frame has to have
    // set them.
    world.Frame(kDt);
    return m;
  }

  // Walks the whole world and lets later matches overwrite earlier ones, so with several pop-ups
  // alive the last one visited wins. Those already marked for destruction are skipped, and the
  // result is empty when none is left.
  std::string LastPopUp() const {
    std::string text;
    world.ForEachObject([&](eng::SceneObject& o) {
      if (o.name == "Pop Up" && !o.destroyPending()) text = o.GetComponentInChildren<eng::Text>(true)->text;
    });
    return text;
  }
};

}  // namespace

TEST(MultiplierLabel, ShowsTheOperationInTheTintOfAGainOrALoss) {
  struct Case {
    MultiplierOperation op;
    int number;
    const char* text;
    bool gain;
  };
  // Adding 0 carries no sign and counts as a loss, as does adding a negative number, which brings
  // its own minus. Only a positive number gets the plus.
  const Case cases[] = {{MultiplierOperation::Add, 0, "0", false},       {MultiplierOperation::Add, 5, "+5", true},
                        {MultiplierOperation::Add, -3, "-3", false},     {MultiplierOperation::Multiply, 3, "x3", true},
                        {MultiplierOperation::Divide, 2, "/2", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(Multiplier::Label(c.op, c.number), c.text);
    EXPECT_EQ(Multiplier::IsGain(c.op, c.number), c.gain) << c.text;
  }
}

TEST(MultiplierApply, CountsInSixtyFourBitsAndADivisorOfZeroChangesNothing) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // The expected value is computed with 10LL because ten times the largest int does not fit in an
  // int.
  EXPECT_EQ(Multiplier::Apply(MultiplierOperation::Multiply, kMax, 10), 10LL * kMax);
  EXPECT_EQ(Multiplier::Apply(MultiplierOperation::Add, kMax, kMax), 2LL * kMax);
  // The divisor comes before the crowd's count. Division drops the fraction towards zero, so 7 / 2
  // is 3 and 7 / -2 is -3.
  EXPECT_EQ(Multiplier::Apply(MultiplierOperation::Divide, 2, 7), 3);
  EXPECT_EQ(Multiplier::Apply(MultiplierOperation::Divide, -2, 7), -3);
  EXPECT_EQ(Multiplier::Apply(MultiplierOperation::Divide, 0, 7), 7);
  // 10 * 2147483647 - 10 is 21474836460, the change for a crowd of ten multiplied by the largest
  // int, so the text needs the wide type too.
  EXPECT_EQ(Multiplier::SignedNumber(10LL * kMax - 10), "+21474836460");
}

TEST_F(GateTest, TheSideTakesItsLabelAndTint) {
  Multiplier* good = MakeSide(0, 5, MultiplierOperation::Add, 5);
  Multiplier* bad = MakeSide(0, 6, MultiplierOperation::Add, 0);
  EXPECT_EQ(good->display->text, "+5");
  EXPECT_EQ(good->sideGradient->material->color(), good->goodColor);
  EXPECT_EQ(bad->display->text, "0");
  EXPECT_EQ(bad->sideGradient->material->color(), bad->badColor);
  // A later Setup has to refresh both label and tint: the side goes from a loss of "0" to a gain
  // of "x2".
  bad->Setup(MultiplierOperation::Multiply, 2);
  EXPECT_EQ(bad->display->text, "x2");
  EXPECT_EQ(bad->sideGradient->material->color(), bad->goodColor);
}

TEST_F(GateTest, DividingAndMultiplyingChangeTheCrowdAndThePopUpShowsTheChange) {
  // Each row starts from 7 followers. Dividing by 2 leaves 3, a change of -4, and adding 4 gives
  // 11. A divisor of 0 leaves 7, and the pop-up then reads "0" without a sign.
  struct Case {
    MultiplierOperation op;
    int number;
    int after;
    const char* popUp;
  };
  // A pool of 15: x3 of 7 is 21, capped at 15, yet the pop-up shows the full +14.
  const Case cases[] = {{MultiplierOperation::Divide, 2, 3, "-4"},
                        {MultiplierOperation::Multiply, 3, 15, "+14"},
                        {MultiplierOperation::Add, 4, 11, "+4"},
                        {MultiplierOperation::Divide, 0, 7, "0"}};
  // Each case gets its own z, from 5 to 8, so the position recorded on the crowd can be told apart
  // from that of the case before.
  float z = 5;
  for (const Case& c : cases) {
    game::FormationManager* f = MakeCrowd(15, 7);
    Multiplier* side = MakeSide(0, z, c.op, c.number);
    // Called directly, so neither movement nor a physics step is needed, and the effects are
    // checked without running another frame.
    side->Enter(f);
    EXPECT_EQ(f->GetCount(), c.after) << Multiplier::Label(c.op, c.number);
    EXPECT_EQ(LastPopUp(), c.popUp) << Multiplier::Label(c.op, c.number);
    EXPECT_TRUE(side->triggered);
    // Only the body object is checked to be hidden; the component itself stays readable, as the
    // triggered flag shows.
    EXPECT_FALSE(side->side->activeSelf());
    EXPECT_FLOAT_EQ(f->lastMultiplierPosZ, z);
    z += 1;
  }
}

TEST_F(GateTest, OnlyTheFirstSideAFollowerEntersActsAndEachGateOnlyOnce) {
  game::FormationManager* f = MakeCrowd(30, 10);
  Multiplier* left = MakeSide(-1, 5, MultiplierOperation::Multiply, 2);
  Multiplier* right = MakeSide(1, 5, MultiplierOperation::Divide, 2);
  // Stands at z 3, short of the pair at 5. Once the crowd has used a side at 5, one at the same z
  // or nearer the start must not act.
  Multiplier* behind = MakeSide(0, 3, MultiplierOperation::Add, 5);
  left->Enter(f);
  right->Enter(f);
  behind->Enter(f);
  left->Enter(f);
  // 10 doubled is 20. Had the right side acted as well, the count would be 10; the one behind
  // would have made it 25. The pool of 30 leaves room for such a wrong result to show.
  EXPECT_EQ(f->GetCount(), 20);
  EXPECT_FALSE(right->triggered);
  EXPECT_FALSE(behind->triggered);
}

TEST_F(GateTest, AFollowerRunningThroughTheSideTriggersItAndOtherLayersDoNot) {
  game::FormationManager* f = MakeCrowd(30, 3);
  Multiplier* side = MakeSide(0, 3, MultiplierOperation::Add, 4);
  world.BeginBuild();
  eng::SceneObject* stranger = world.CreateObject("Stranger");
  stranger->AddComponent<eng::CapsuleCollider>();
  stranger->AddComponent<eng::Rigidbody>()->SetKinematic(true);
  world.EndBuild();
  // The stranger keeps the default layer and is put right inside the trigger, so only its layer
  // can be the reason that the count stays 3.
  stranger->SetPosition({0, 0, 3});
  world.RunFrames(3, kDt);
  EXPECT_EQ(f->GetCount(), 3);
  // Moving the leader to 3.5 draws the followers along to the side at z 3. Their high swerve speed
  // lets them catch up within the few frames run below.
  f->gameObject()->SetPosition({0, 0, 3.5f});
  world.RunFrames(5, kDt);
  EXPECT_TRUE(side->triggered);
  // 3 + 4 is 7. Three followers share one use of the side; acting once for each of them would give
  // 15.
  EXPECT_EQ(f->GetCount(), 7);
}

TEST_F(GateTest, RandomGatesFollowTheirChance) {
  // Chances of 0 and 100 make the kind of gate certain while the values stay random, so each is
  // repeated 20 times to cover different draws.
  for (int chance : {0, 100}) {
    for (int i = 0; i < 20; ++i) {
      Multiplier* r = MakeSide(1, 5, MultiplierOperation::Add, 0);
      Multiplier* l = MakeSide(-1, 5, MultiplierOperation::Add, 0);
      world.BeginBuild();
      auto* random = world.CreateObject("Gate")->AddComponent<game::RandomizeMultiplier>();
      random->multiplierR = r;
      random->multiplierL = l;
      random->multiplicationChance = chance;
      random->minMultiply = 2;
      random->maxMultiply = 4;
      random->minDivide = 0;  // a divisor of 0 is never drawn
      random->maxDivide = 2;
      random->additionRowOptions = {{3, 7}};
      world.EndBuild();
      world.Frame(kDt);
      if (chance == 0) {
        EXPECT_EQ(r->multiplierOperation, MultiplierOperation::Add);
        // The single row {3, 7} is shared out between the sides in either order, hence a sum of 10
        // and two different numbers.
        EXPECT_EQ(r->useNumber + l->useNumber, 10);
        EXPECT_NE(r->useNumber, l->useNumber);
      } else {
        EXPECT_NE(r->multiplierOperation, l->multiplierOperation);
        // Either side may get the division, so it is looked up first. If neither had it, l would
        // be taken and the check of its operation below would fail.
        const Multiplier* divide = r->multiplierOperation == MultiplierOperation::Divide ? r : l;
        const Multiplier* multiply = divide == r ? l : r;
        EXPECT_EQ(divide->multiplierOperation, MultiplierOperation::Divide);
        EXPECT_GE(divide->useNumber, 1);
        EXPECT_EQ(multiply->multiplierOperation, MultiplierOperation::Multiply);
        EXPECT_GE(multiply->useNumber, 2);
        // The upper bound is exclusive: a range of 2 to 4 yields 2 or 3.
        EXPECT_LT(multiply->useNumber, 4);
      }
    }
  }
}

TEST_F(GateTest, AnAdditionGateWithoutRowsKeepsItsValues) {
  Multiplier* r = MakeSide(1, 5, MultiplierOperation::Add, 2);
  world.BeginBuild();
  auto* random = world.CreateObject("Gate")->AddComponent<game::RandomizeMultiplier>();
  random->multiplierR = r;
  // A chance of 0 asks for an addition, yet no rows are given, so there is nothing to draw from
  // and the side keeps its 2. The left side is not set either.
  random->multiplicationChance = 0;
  world.EndBuild();
  world.Frame(kDt);
  EXPECT_EQ(r->useNumber, 2);
  EXPECT_EQ(r->display->text, "+2");
}

TEST_F(GateTest, AGateTakesThePathsOptionsOverGroundAndTheShortcutsOtherwise) {
  for (bool ground : {true, false}) {
    Multiplier* s1 = MakeSide(-1, 5, MultiplierOperation::Add, 0);
    Multiplier* s2 = MakeSide(1, 5, MultiplierOperation::Add, 0);
    world.BeginBuild();
    if (ground) {
      eng::SceneObject* tile = world.CreateObject("Tile");
      tile->SetLayer(game::runner_layers::kTrack);
      // The box is 1 high and centred at y -0.5, so its top lies at y 0, level with the gate. It
      // reaches from z 4 to 8 and x -2 to 2, which includes the gate at (0, 0, 5).
      tile->SetPosition({0, -0.5f, 6});
      tile->AddComponent<eng::BoxCollider>()->SetSize({4, 1, 4});
    }
    // The second gate stands well clear of the first one's tile.
    eng::SceneObject* gate = world.CreateObject("Gate");
    gate->SetPosition({ground ? 0.0f : 20.0f, 0, 5});
    auto* detector = gate->AddComponent<game::Detector>();
    // The detector takes a bit mask, not a layer index, so the layer number is shifted into its
    // bit.
    detector->objectLayer = 1u << game::runner_layers::kTrack;
    auto* adapt = gate->AddComponent<game::AdaptMultiplier>();
    adapt->pathDetector = detector;
    adapt->side1 = s1;
    adapt->side2 = s2;
    adapt->onPathOptions = {{MultiplierOperation::Multiply, 2, MultiplierOperation::Add, 5}};
    adapt->shortcutOptions = {{MultiplierOperation::Divide, 3, MultiplierOperation::Add, -2}};
    world.EndBuild();
    world.RunFrames(3, kDt);
    const int sum = s1->useNumber + s2->useNumber;
    // Comparing sums works whichever side receives which half of the option: 2 + 5 is 7 on the
    // path, and 3 - 2 is 1 over a shortcut.
    EXPECT_EQ(sum, ground ? 7 : 1) << (ground ? "on the path" : "over a shortcut");
    // By now the detector has been switched off in both cases, yet its answer can still be read.
    EXPECT_FALSE(detector->enabled());
    if (ground) {
      EXPECT_TRUE(detector->HasDetected());
    } else {
      EXPECT_FALSE(detector->HasDetected());
    }
  }
}

TEST_F(GateTest, EmptyOptionListsLeaveTheSidesAsTheyAre) {
  Multiplier* s1 = MakeSide(-1, 5, MultiplierOperation::Add, 3);
  world.BeginBuild();
  auto* adapt = world.CreateObject("Gate")->AddComponent<game::AdaptMultiplier>();
  // Neither a detector nor a second side is set, and both option lists are empty, so the frames
  // must pass without changing the 3.
  adapt->side1 = s1;
  world.EndBuild();
  world.RunFrames(3, kDt);
  EXPECT_EQ(s1->useNumber, 3);
}
