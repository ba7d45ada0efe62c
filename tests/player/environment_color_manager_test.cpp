/*
 * Checks that the environment manager picks a palette from the stored level or the developer's
 * test index and copies its colours into the scene's own materials. Build makes a new world, new
 * scene materials and numbered palettes, then runs one frame in which the choice is applied.
 * Palette colours are computed from palette, slot and property numbers, so ExpectPallet can work
 * out what each material should hold. It also checks the properties that must not be copied.
 */
#include "player/environment_color_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/level_manager.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"

using namespace eng;
using game::EnvironmentColorManager;
using game::LevelManager;
using game::PlanetColorPallet;

namespace {

constexpr float kDt = 0.02f;
// These are the three properties that are carried over from a palette material; their order gives
// the property number in PalletColor.
constexpr const char* kProperties[] = {"_BaseColor", "_HColor", "_SColor"};

// Palette p's material for slot s (0 ground, 1 hills, 2 crater, 3 stone) has colour
// (p / 10, s / 10, property / 10).
vec4 PalletColor(int p, int slot, int property) {
  return vec4(0.1f * static_cast<float>(p), 0.1f * static_cast<float>(slot), 0.1f * static_cast<float>(property), 1);
}

std::shared_ptr<Material> PalletMaterial(int p, int slot) {
  // The main colour 0.9 and the emission 0.7 differ from the scene's 0.25 and 0.3, so copying the
  // whole material instead of the three properties is caught.
  auto m = std::make_shared<Material>("pallet " + std::to_string(p) + " slot " + std::to_string(slot), vec4(0.9f));
  for (int i = 0; i < 3; ++i) m->SetColor(kProperties[i], PalletColor(p, slot, i));
  m->SetColor("_Emission", vec4(0.7f));
  return m;
}

class EnvironmentColorManagerTest : public ::testing::Test {
 protected:
  // Four palettes; the scene's materials start grey with a colour of their own.
  void Build(int storedLevel, bool testInPlayMode = false, int testIndex = 0, int palletCount = 4) {
    world_ = std::make_unique<World>();
    // The level goes into the store before the scene starts, because the palette is chosen from it
    // in the first frame.
    store.SetInt("Level", storedLevel);
    world_->SetPrefs(&store);
    for (auto& m : scene) {
      // Fresh materials for each build keep colours applied by an earlier Build in the same test
      // from making a later check pass.
      m = std::make_shared<Material>("scene", vec4(0.25f));
      for (const char* p : kProperties) m->SetColor(p, vec4(0.5f));
      m->SetColor("_Emission", vec4(0.3f));
    }
    world_->BeginBuild();
    world_->CreateObject("Level Manager")->AddComponent<LevelManager>();
    manager = world_->CreateObject("Environment")->AddComponent<EnvironmentColorManager>();
    manager->groundMat = scene[0];
    manager->hillsMat = scene[1];
    manager->craterMat = scene[2];
    manager->stoneMat1 = scene[3];
    manager->stoneMat2 = scene[4];
    manager->testInPlayMode = testInPlayMode;
    manager->testIndex = testIndex;
    for (int p = 0; p < palletCount; ++p)
      manager->colorPallets.push_back(
          {"Planet " + std::to_string(p), PalletMaterial(p, 0), PalletMaterial(p, 1), PalletMaterial(p, 2), PalletMaterial(p, 3)});
    world_->EndBuild();
    world_->Frame(kDt);
  }

  void ExpectPallet(int p) {
    SCOPED_TRACE(testing::Message() << "palette " << p);
    EXPECT_EQ(manager->colorPallet.planetName, "Planet " + std::to_string(p));
    // The scene has five materials but a palette has four, since both stone materials take their
    // colours from slot 3.
    const int slotOf[5] = {0, 1, 2, 3, 3};
    for (int m = 0; m < 5; ++m) {
      for (int i = 0; i < 3; ++i) EXPECT_EQ(scene[m]->GetColor(kProperties[i]), PalletColor(p, slotOf[m], i)) << "material " << m;
      // Every other property stays.
      EXPECT_EQ(scene[m]->color(), vec4(0.25f));
      EXPECT_EQ(scene[m]->GetColor("_Emission"), vec4(0.3f));
    }
  }

  MemoryPrefStore store;
  std::unique_ptr<World> world_;
  std::shared_ptr<Material> scene[5];
  EnvironmentColorManager* manager = nullptr;
};

}  // namespace

TEST_F(EnvironmentColorManagerTest, LevelPicksThePaletteAndWraps) {
  // The palette is the level modulo 4, so level 5 gives palette 1 and level 8 is back at 0.
  const int expected[] = {0, 1, 2, 3, 0, 1, 2, 3, 0};
  for (int level = 0; level < 9; ++level) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    Build(level);
    ExpectPallet(expected[level]);
  }
}

TEST_F(EnvironmentColorManagerTest, DeveloperIndexWrapsWithoutGoingNegative) {
  struct Case {
    int testIndex, pallet;
  };
  // With four palettes 6 wraps to 2, -1 to 3 and -8 to 0. The stored level is 1, a palette none of
  // these cases expects, so using the level instead of the test index would fail.
  for (const Case c : {Case{2, 2}, Case{6, 2}, Case{-1, 3}, Case{-8, 0}}) {
    SCOPED_TRACE(testing::Message() << "test index " << c.testIndex);
    Build(1, true, c.testIndex);
    ExpectPallet(c.pallet);
  }
}

TEST_F(EnvironmentColorManagerTest, SetColorPalletLogsAndAppliesTheDeveloperIndex) {
  Build(0);
  LogCapture log;
  manager->testIndex = 3;
  // Called directly, this applies testIndex even though testInPlayMode is off.
  manager->SetColorPallet();
  EXPECT_TRUE(log.Contains("Testing pallet at index: 3"));
  ExpectPallet(3);
  // Outside the list: a developer's mistake, logged, and the colours stay.
  manager->testIndex = 4;
  // Index 4 is one past the last palette. Here it is refused rather than wrapped to 0 as at
  // start-up, so palette 3 stays applied.
  manager->SetColorPallet();
  EXPECT_TRUE(log.Contains("Testing pallet at index: 4"));
  // The capture also covers the earlier call with index 3, which must not have warned.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  ExpectPallet(3);
}

TEST_F(EnvironmentColorManagerTest, NoPalettesWarnsOnceAndKeepsTheSceneColours) {
  LogCapture log;
  // Level 2 with no palettes would need a wrap by zero, so the empty list has to be caught before
  // the index is worked out.
  Build(2, false, 0, 0);
  EXPECT_EQ(log.CountContaining("no palettes"), 1);
  EXPECT_EQ(scene[0]->GetColor("_BaseColor"), vec4(0.5f));
}
