/*
 * Checks the production cycle of the generators frame by frame. A generator's timer runs while
 * each input holds its amount and the output has room; at the cooldown the inputs are taken, a
 * product goes to the output and the timer starts again from 0. The tests fill the piles directly,
 * step a counted number of frames and read the piles, the timer, the bar and the panel labels.
 * Counts change in the frame of production, while the items themselves still move or shrink for a
 * while.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "building_scene.h"

using game::ResourceType;

namespace {

// Both generators stand (stage 7). The battery generator makes 1 battery of 1 coal every 1.5 s
// into an output pile of 4; the module generator 1 module of 5 batteries and 10 iron every 5 s.
class GeneratorTest : public test_buildings::BuildingTest {
 protected:
  // Steps whole frames: `seconds` of game time.
  void Frames(int n) { world.RunFrames(n, kDt); }
};

TEST_F(GeneratorTest, MakesOneItemPerCooldownUntilTheOutputIsFull) {
  Begin();
  game::Generator& g = batteryGenerator();
  input(g, 0).Populate(6);
  Frames(74);  // 1.48 s
  EXPECT_EQ(output(g).GetCount(), 0);
  // The bar is the timer divided by the cooldown: 1.48 / 1.5, about 0.987.
  EXPECT_NEAR(bar(g), 74 * kDt / 1.5f, 1e-4f);
  Frames(1);  // 1.5 s: the comparison includes equality
  EXPECT_EQ(output(g).GetCount(), 1);
  EXPECT_EQ(input(g, 0).GetCount(), 5);
  EXPECT_EQ(bar(g), 0);
  EXPECT_EQ(rowText(g, 0).text, "5/1");  // the reduced count at once

  // Three more full cycles of 75 frames fill the output: 4 made from 6 coal leaves 2.
  Frames(3 * 75);
  EXPECT_EQ(output(g).GetCount(), 4);
  EXPECT_EQ(input(g, 0).GetCount(), 2);
  // Full: production rests with the bar at 0 and makes nothing more.
  Frames(5 * 75);
  EXPECT_EQ(output(g).GetCount(), 4);
  EXPECT_EQ(input(g, 0).GetCount(), 2);
  EXPECT_EQ(g.timer, 0);
  EXPECT_EQ(bar(g), 0);
}

TEST_F(GeneratorTest, TheProductsFlyIntoTheOutputPileAndTheInputsShrinkAway) {
  Begin();
  game::Generator& g = batteryGenerator();
  input(g, 0).Populate(2);
  Frames(30);
  // The upper of the two coals, which is the one the generator takes.
  eng::Ref<eng::SceneObject> consumed = input(g, 0).stockList[1].resource;
  ASSERT_TRUE(consumed);
  int made = 0;
  g.itemGeneratedEvent.Subscribe([&] { ++made; });
  // Completes the 75 frames of the first cycle.
  Frames(45);
  EXPECT_EQ(made, 1);
  ASSERT_TRUE(consumed);  // shrinking in place
  eng::Ref<eng::SceneObject> product = output(g).stockList[0].resource;
  ASSERT_TRUE(product);
  // The slot is taken at once, although the product is still on its way to it.
  EXPECT_TRUE(output(g).Holds(product.get(), 0));
  Frames(15);  // 0.3 s
  EXPECT_FALSE(consumed);
  // Time for the flight to end. The second coal also becomes a battery in these frames, but slot 0
  // keeps the first one.
  Frames(100);
  const game::Stock& out = output(g);
  const eng::vec3 slot = out.gameObject()->position() + out.GetLocalPosition(0);
  EXPECT_LT(glm::distance(product->position(), slot), 1e-2f);
}

TEST_F(GeneratorTest, OneMissingIronMakesNothingAndThePanelShowsTheCounts) {
  Begin();
  game::Generator& g = moduleGenerator();
  input(g, 0).Populate(5);
  input(g, 1).Populate(9);
  g.generatorUI->RefreshUI(false);  // the scene binds this to the piles' count changes
  // More than two cooldowns, so a cycle that ignored the missing iron would have finished.
  RunSeconds(12);
  EXPECT_EQ(output(g).GetCount(), 0);
  EXPECT_EQ(g.timer, 0);
  EXPECT_EQ(rowText(g, 0).text, "5/5");
  EXPECT_EQ(rowText(g, 1).text, "9/10");
  EXPECT_EQ(g.generatorUI->requirementImage2->sprite, "Iron Icon");
}

TEST_F(GeneratorTest, AnInputLostInTheMiddleOfACyclePausesItWhereItIs) {
  Begin();
  game::Generator& g = moduleGenerator();
  input(g, 0).Populate(5);
  input(g, 1).Populate(10);
  Frames(100);  // 2 s
  // Remove hands the item out of the pile, and the test then has to destroy it.
  world.Destroy(input(g, 1).Remove());
  // As long as the rest of the cycle: a timer that kept running would reach 5 s here.
  Frames(150);
  EXPECT_NEAR(g.timer, 2.0f, 1e-3f);
  EXPECT_NEAR(bar(g), 0.4f, 1e-3f);
  input(g, 1).Populate(1);
  // The cycle goes on from 2 s, so 150 frames remain and the last one makes the module.
  Frames(149);
  EXPECT_EQ(output(g).GetCount(), 0);
  Frames(1);
  EXPECT_EQ(output(g).GetCount(), 1);
  EXPECT_EQ(input(g, 0).GetCount(), 0);
  EXPECT_EQ(input(g, 1).GetCount(), 0);
}

TEST_F(GeneratorTest, AnOutputWithOneFreeSlotTakesOneMoreItem) {
  Begin();
  game::Generator& g = batteryGenerator();
  output(g).Populate(3);
  input(g, 0).Populate(5);
  // Time for four cycles, of which the one free slot allows one; so one coal of five is used.
  RunSeconds(6);
  EXPECT_EQ(output(g).GetCount(), 4);
  EXPECT_EQ(input(g, 0).GetCount(), 4);
  EXPECT_EQ(bar(g), 0);
}

TEST_F(GeneratorTest, ACooldownOfZeroMakesAnItemEveryFrameWithAFiniteBar) {
  // Set before the load, because the builder copies it. The bar must not come from a division by
  // this zero.
  batteryCooldown = 0;
  Begin();
  game::Generator& g = batteryGenerator();
  input(g, 0).Populate(3);
  Frames(1);
  EXPECT_EQ(output(g).GetCount(), 1);
  EXPECT_TRUE(std::isfinite(bar(g)));
  Frames(2);
  EXPECT_EQ(output(g).GetCount(), 3);
  EXPECT_EQ(input(g, 0).GetCount(), 0);
}

// Covers a generator with fewer inputs than the panel has rows, and one with none.
TEST_F(GeneratorTest, PilesTheGeneratorHasNoRowForAreLeftAlone) {
  Begin();
  game::Generator& one = batteryGenerator();
  one.generatorUI->requirementCount2->text = "kept";
  input(one, 0).Populate(2);
  one.generatorUI->RefreshUI(false);
  EXPECT_EQ(rowText(one, 0).text, "2/1");
  EXPECT_EQ(rowText(one, 1).text, "kept");  // its row's holder is off

  game::Generator& none = moduleGenerator();
  none.requiredResources.clear();
  rowText(none, 0).text = "kept";
  none.generatorUI->RefreshUI(false);
  EXPECT_EQ(rowText(none, 0).text, "kept");
  // An index outside the list gives an empty requirement: amount 0 and no pile.
  EXPECT_EQ(none.GetRequiredResource(0).amount, 0);
  EXPECT_FALSE(none.GetRequiredResource(-1).fromStock);
}

// Counted from the first pop, the second comes at 0.3 s and moves the return from 1.0 s to 1.3 s.
// The scale is read at 0.8 s and 1.2 s, still enlarged, and at 1.9 s, back to normal.
TEST_F(GeneratorTest, APopKeepsThePanelEnlargedUntilAfterTheLastOne) {
  Begin();
  game::GeneratorUI& panel = *batteryGenerator().generatorUI;
  panel.backToNormalScaleCooldown = 1;
  eng::SceneObject& rect = *panel.canvas->gameObject();
  panel.RefreshUI(true);
  RunSeconds(0.3);
  panel.RefreshUI(true);  // the return is put off until 1 s from now
  RunSeconds(0.5);
  EXPECT_NEAR(rect.localScale().x, 1.2f, 1e-4f);
  RunSeconds(0.4);  // past the first pop's return
  EXPECT_NEAR(rect.localScale().x, 1.2f, 1e-4f);
  RunSeconds(0.7);
  EXPECT_NEAR(rect.localScale().x, 1.0f, 1e-4f);
}

TEST_F(GeneratorTest, TheProductTemplateMustCarryItsTransferOrTheInputsAreKept) {
  Begin();
  game::Generator& g = batteryGenerator();
  // A template that builds a bare object, without the component that carries a product to its
  // pile.
  g.generatedItemTemplate = eng::Template("Broken", [](eng::SceneObject&) {});
  input(g, 0).Populate(2);
  // Just past one cooldown of 1.5 s, so one attempt to produce has been made.
  RunSeconds(1.6);
  EXPECT_EQ(input(g, 0).GetCount(), 2);
  EXPECT_EQ(output(g).GetCount(), 0);
  EXPECT_TRUE(log.Contains("has no TransitionResource"));
}

}  // namespace
