// A module's behaviours: its drawn height, its decoration and its engine effects.
#include <gtest/gtest.h>

#include "buildings/generator.h"
#include "engine/log.h"
#include "engine/tween_system.h"
#include "engine/world.h"
#include "rocket/rocket_scene.h"

using namespace test_rocket;

namespace {

class ModuleTest : public ::testing::Test {
 protected:
  ModuleTest() { world.AddSystem<eng::TweenSystem>(world); }
  eng::LogCapture log;
  eng::World world;
};

}  // namespace

// The height is drawn from 1 to 2.5; width and depth stay the module's own even while a pile
// has shrunk its visual.
TEST_F(ModuleTest, RandomizeHeightDrawsTheHeightAndKeepsTheWidth) {
  eng::SceneObject* module = world.Instantiate(ModuleTemplate());
  auto* scale = module->GetComponent<game::ScaleResource>();
  scale->ScaleTo(eng::vec3(0.2f));
  world.RunFrames(20, 0.02f);
  ASSERT_EQ(module->GetChild(0)->localScale(), eng::vec3(0.2f));
  float lowest = 10, highest = 0;
  for (int i = 0; i < 200; ++i) {
    module->GetComponent<game::RandomizeRocketModule>()->RandomizeHeight();
    const eng::vec3 d = scale->defaultScale;
    EXPECT_EQ(d.x, 1);
    EXPECT_EQ(d.z, 1);
    lowest = std::min(lowest, d.y);
    highest = std::max(highest, d.y);
  }
  EXPECT_GE(lowest, 1.0f);
  EXPECT_LE(highest, 2.5f);
  EXPECT_LT(lowest, 1.2f);
  EXPECT_GT(highest, 2.3f);
  EXPECT_EQ(log.CountContaining("Randomize Module Height"), 200);
}

// The module generator draws a new module's height, and its output pile draws it again.
TEST_F(ModuleTest, TheModuleGeneratorAndItsPileDrawTheHeight) {
  world.BeginBuild();
  eng::SceneObject* generatorObject = world.CreateObject("ModuleGenerator");
  auto* generator = generatorObject->AddComponent<game::Generator>();
  test_resources::PileSettings out;
  out.type = ResourceType::Module;
  out.dimensions = eng::vec3(1, 1, 1);
  generator->generatedItemsStock = test_resources::AddPile(world, generatorObject, "Output", out);
  generator->generatedItemTemplate = ModuleTemplate();
  world.EndBuild();
  world.Frame(0.02f);
  ASSERT_EQ(generator->generatedItemsStock->GetCount(), 1);
  EXPECT_EQ(log.CountContaining("Randomize Module Height"), 2);
}

TEST_F(ModuleTest, EnableDecorationSwitchesOnOneDecorationIfThereIsAny) {
  for (int children : {3, 1, 0}) {
    SCOPED_TRACE(children);
    eng::SceneObject* module = world.CreateObject("Module");
    eng::SceneObject* holder = world.CreateObject("Decorations", module);
    for (int i = 0; i < children; ++i) world.CreateObject("Decoration", holder)->SetActive(false);
    auto* decoration = module->AddComponent<game::RocketModuleDecoration>();
    decoration->decorationsHolder = holder;
    decoration->EnableDecoration();
    int on = 0;
    for (const auto& d : holder->children()) on += d->activeSelf();
    EXPECT_EQ(on, children > 0 ? 1 : 0);
  }
  eng::SceneObject* bare = world.CreateObject("Bare Module");
  bare->AddComponent<game::RocketModuleDecoration>()->EnableDecoration();
}

// The engine lights flame, boost and smoke and the trail; stopping clears the trail and puts out
// the flame, while boost and smoke end by themselves.
TEST_F(ModuleTest, AThrusterStartsAllItsEffectsAndStopsTheFlameAndTrail) {
  eng::SceneObject* module = world.Instantiate(ModuleTemplate());
  game::Thruster& thruster = *module->GetComponent<game::Thruster>();
  thruster.trail->emitting = false;
  thruster.StartEngine();
  EXPECT_TRUE(thruster.thrusterFX->isPlaying());
  EXPECT_TRUE(thruster.boostFX->isPlaying());
  EXPECT_TRUE(thruster.smokeFX->isPlaying());
  EXPECT_TRUE(thruster.trail->emitting);
  thruster.Stop();
  EXPECT_FALSE(thruster.thrusterFX->isPlaying());
  EXPECT_TRUE(thruster.boostFX->isPlaying());
  EXPECT_TRUE(thruster.smokeFX->isPlaying());
  EXPECT_FALSE(thruster.trail->emitting);
  EXPECT_EQ(thruster.trail->clearCount(), 1);
}
