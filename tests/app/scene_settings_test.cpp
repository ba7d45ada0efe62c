#include "scenes/scene_settings.h"

#include <gtest/gtest.h>

#include <set>

#include "scenes/planet_tuning.h"

using game::SceneSettings;

namespace {
struct Values {
  int count = 3;
  float speed = 6;
  bool fog = true;
  std::string name = "Cinder";
};

struct SettingsFixture : ::testing::Test {
  Values v;
  SceneSettings s;
  void SetUp() override {
    s.AddInt("mine.count", &v.count, "blocks", 0, 100);
    s.AddFloat("rover.speed", &v.speed, "speed", 0, SceneSettings::kFloatMax);
    s.AddBool("look.fog", &v.fog, "fog");
    s.AddString("look.name", &v.name, "name");
  }
};
}  // namespace

TEST_F(SettingsFixture, AppliesEachType) {
  std::string error;
  EXPECT_TRUE(s.Apply("mine.count=42", &error)) << error;
  EXPECT_TRUE(s.Apply("rover.speed=7.25", &error)) << error;
  EXPECT_TRUE(s.Apply("look.fog=off", &error)) << error;
  EXPECT_TRUE(s.Apply("look.name=Frost Giant", &error)) << error;
  EXPECT_EQ(v.count, 42);
  EXPECT_FLOAT_EQ(v.speed, 7.25f);
  EXPECT_FALSE(v.fog);
  EXPECT_EQ(v.name, "Frost Giant");
  EXPECT_TRUE(s.Apply("look.name=", &error));  // an empty string is a string
  EXPECT_EQ(v.name, "");
  EXPECT_TRUE(s.Apply("look.fog=1", &error));
  EXPECT_TRUE(v.fog);
  EXPECT_TRUE(s.Apply("mine.count=+7", &error));
  EXPECT_EQ(v.count, 7);
}

TEST_F(SettingsFixture, BadAssignmentsNameTheProblemAndChangeNothing) {
  const struct {
    const char* assignment;
    const char* says;
  } cases[] = {
      {"mine.count", "expected NAME=VALUE"},
      {"=3", "expected NAME=VALUE"},
      {"", "expected NAME=VALUE"},
      {"mine.cont=3", "unknown setting 'mine.cont'"},
      {"Mine.count=3", "unknown setting"},
      {"mine.count=", "expected a whole number"},
      {"mine.count=3.5", "expected a whole number, got '3.5'"},
      {"mine.count=12abc", "expected a whole number"},
      {"mine.count=101", "out of range (0 to 100)"},
      {"mine.count=-1", "out of range"},
      {"mine.count=99999999999", "expected a whole number"},
      {"rover.speed=fast", "expected a number, got 'fast'"},
      {"rover.speed=nan", "expected a number"},
      {"rover.speed=inf", "expected a number"},
      {"rover.speed=-2", "out of range (0 or more)"},
      {"rover.speed= 7", "expected a number"},
      {"look.fog=maybe", "expected true or false"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(s.Apply(c.assignment, &error)) << c.assignment;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.assignment << " -> " << error;
  }
  EXPECT_EQ(v.count, 3);
  EXPECT_FLOAT_EQ(v.speed, 6);
  EXPECT_TRUE(v.fog);
}

TEST_F(SettingsFixture, ValueMayContainAnEqualsSign) {
  std::string error;
  EXPECT_TRUE(s.Apply("look.name=a=b", &error));
  EXPECT_EQ(v.name, "a=b");
}

TEST_F(SettingsFixture, ListShowsNamesCurrentValuesTypesAndDescriptions) {
  std::string error;
  s.Apply("rover.speed=0.1", &error);
  const std::string list = s.List();
  EXPECT_NE(list.find("mine.count = 3"), std::string::npos) << list;
  EXPECT_NE(list.find("(int) blocks [0 to 100]"), std::string::npos) << list;
  EXPECT_NE(list.find("rover.speed = 0.1 "), std::string::npos) << list;  // shortest text, not 0.100000001
  EXPECT_NE(list.find("look.fog = true"), std::string::npos) << list;
  EXPECT_NE(list.find("(string) name"), std::string::npos) << list;
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 4);
}

TEST(PlanetTuningSettings, NamesAreUniqueAndEveryValueReadsBackThroughItsSetter) {
  game::PlanetTuning tuning;
  SceneSettings s;
  tuning.Register(s);
  std::set<std::string> names;
  for (const auto& setting : s.settings()) {
    EXPECT_TRUE(names.insert(setting.name).second) << setting.name;
    // Writing a setting's own printed value must be accepted and print the same.
    const std::string before = setting.get();
    std::string error;
    EXPECT_TRUE(s.Apply(setting.name + "=" + before, &error)) << setting.name << ": " << error;
    EXPECT_EQ(setting.get(), before) << setting.name;
  }
  for (const char* name : {"mine.minPosX", "mine.maxPosX", "mine.minPosZ", "mine.maxPosZ", "mine.stepX", "mine.coalChance",
                           "mine.ironChance", "rover.speed", "camera.rig0.offset", "planet.holder0", "look.levelNames"})
    EXPECT_TRUE(s.Find(name)) << name;
}

TEST(PlanetTuningSettings, OverridesReachTheTuning) {
  game::PlanetTuning tuning;
  SceneSettings s;
  tuning.Register(s);
  std::string error;
  ASSERT_TRUE(s.Apply("rover.speed=7.5", &error)) << error;
  ASSERT_TRUE(s.Apply("mine.maxPosX=2", &error)) << error;
  ASSERT_TRUE(s.Apply("mine.coalChance=100", &error)) << error;
  ASSERT_TRUE(s.Apply("planet.holder0=-4,0,6.5", &error)) << error;
  ASSERT_TRUE(s.Apply("rover.coalPile.grid=2,3,4", &error)) << error;
  ASSERT_TRUE(s.Apply("look.levelNames=Ash, Dune", &error)) << error;
  ASSERT_TRUE(s.Apply("mine.coalDifficulty=1,2.5", &error)) << error;
  ASSERT_TRUE(s.Apply("look.palette0.ground.base=#FF8000", &error)) << error;
  ASSERT_TRUE(s.Apply("buildings.movement.priceLevels=1,2,3", &error)) << error;
  EXPECT_FLOAT_EQ(tuning.rover.speed, 7.5f);
  EXPECT_FLOAT_EQ(tuning.mine.maxPosX, 2);
  EXPECT_EQ(tuning.mine.coalChance, 100);
  EXPECT_EQ(tuning.planet.holder0, eng::vec3(-4, 0, 6.5f));
  EXPECT_EQ(tuning.rover.coalPile.grid, glm::ivec3(2, 3, 4));
  EXPECT_EQ(tuning.look.levelNames, (std::vector<std::string>{"Ash", "Dune"}));
  EXPECT_EQ(tuning.mine.coalDifficulty, (std::vector<float>{1, 2.5f}));
  EXPECT_FLOAT_EQ(tuning.look.palettes[0].ground.base.r, 1);
  EXPECT_NEAR(tuning.look.palettes[0].ground.base.g, 128 / 255.0f, 1e-6);
  EXPECT_EQ(tuning.buildings.movement.priceLevels, (std::vector<int>{1, 2, 3}));
}

TEST(PlanetTuningSettings, RejectsValuesTheSceneCannotUse) {
  game::PlanetTuning tuning;
  SceneSettings s;
  tuning.Register(s);
  for (const char* bad : {"mine.stepX=0", "mine.stepZ=-1", "mine.coalChance=101", "mine.ironChance=-5", "planet.holder0=1,2",
                          "planet.holder0=1,2,3,4", "planet.holder0=a,b,c", "rover.coalPile.grid=0,5,2", "look.levelNames=",
                          "mine.coalDifficulty=1,,2", "look.skyColor=blue", "look.skyColor=#12345", "camera.rig0.fieldOfView=0",
                          "look.palette1.hills.shadow=#zzzzzz"}) {
    std::string error;
    EXPECT_FALSE(s.Apply(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  const game::PlanetTuning defaults;
  EXPECT_EQ(tuning.mine.stepX, defaults.mine.stepX);
  EXPECT_EQ(tuning.planet.holder0, defaults.planet.holder0);
  EXPECT_EQ(tuning.look.levelNames, defaults.look.levelNames);
}
