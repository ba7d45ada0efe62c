/*
 * Tests settings bound by pointer to live variables: Apply parses a NAME=VALUE text, checks it
 * against that setting's own limits and writes the bound variable. The first tests use a fixture
 * with four variables, the later ones register a whole PlanetTuning. Apply judges one value by
 * itself, while rules between several values run only in Check. That is why the tests of such
 * rules apply every assignment first and read the list of problems afterwards.
 */
#include "scenes/scene_settings.h"

#include <gtest/gtest.h>

#include <set>

#include "scenes/planet_tuning.h"

using game::SceneSettings;

namespace {
// The starting values matter: the test of bad assignments expects to find 3, 6 and true again at
// its end.
struct Values {
  int count = 3;
  float speed = 6;
  bool fog = true;
  std::string name = "Cinder";
};

// The settings keep the addresses of v's members, so v has to live as long as s is used. Both are
// members here, and v is declared first, so it is destroyed last.
struct SettingsFixture : ::testing::Test {
  Values v;
  SceneSettings s;
  void SetUp() override {
    s.AddInt("mine.count", &v.count, "blocks", 0, 100);
    // kFloatMax as the upper limit stands for no upper limit: a value of -2 is then reported as
    // out of range (0 or more), where mine.count shows both ends, (0 to 100).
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
  // A leading plus sign is accepted for whole numbers, though other text around the digits, as in
  // 12abc, is not.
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
  // The error string is new in each round, so a message left from the case before cannot satisfy
  // the search.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(s.Apply(c.assignment, &error)) << c.assignment;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.assignment << " -> " << error;
  }
  // The values are not reset between cases, so one look after the loop shows that no refused
  // assignment wrote to these three.
  EXPECT_EQ(v.count, 3);
  EXPECT_FLOAT_EQ(v.speed, 6);
  EXPECT_TRUE(v.fog);
}

// The text is split at the first equals sign: look.name=a=b gives the name look.name and the value
// a=b.
TEST_F(SettingsFixture, ValueMayContainAnEqualsSign) {
  std::string error;
  EXPECT_TRUE(s.Apply("look.name=a=b", &error));
  EXPECT_EQ(v.name, "a=b");
}

TEST_F(SettingsFixture, RulesAreCheckedOnlyWhenAskedSoAnAssignmentMayPassThroughABrokenState) {
  // A rule returns an empty string when it holds and the reason when it does not. It captures the
  // fixture, so it reads the values as they are when Check runs, not as they were when the rule
  // was added.
  s.AddCheck([this] { return v.count <= v.speed ? std::string() : "mine.count above rover.speed"; });
  s.AddCheck([this] { return v.fog ? std::string() : "look.fog is off"; });
  std::string error;
  ASSERT_TRUE(s.Apply("mine.count=9", &error)) << error;  // 9 > 6 until the next assignment
  ASSERT_TRUE(s.Apply("rover.speed=10", &error)) << error;
  // Now 9 <= 10 and the fog is still on, so both rules hold although the first was broken one
  // assignment earlier.
  EXPECT_TRUE(s.Check().empty());
  ASSERT_TRUE(s.Apply("rover.speed=1", &error)) << error;
  ASSERT_TRUE(s.Apply("look.fog=off", &error)) << error;
  // With the speed at 1 and the fog off both rules fail. Check goes on after the first failure and
  // gives the reasons in the order the rules were added.
  EXPECT_EQ(s.Check(), (std::vector<std::string>{"mine.count above rover.speed", "look.fog is off"}));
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
  // Four settings give four line ends, so the list has no heading and no description spreads over
  // two lines.
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 4);
}

TEST(PlanetTuningSettings, NamesAreUniqueAndEveryValueReadsBackThroughItsSetter) {
  game::PlanetTuning tuning;
  SceneSettings s;
  tuning.Register(s);
  std::set<std::string> names;
  for (const auto& setting : s.settings()) {
    // insert gives false in second when the name is already in the set, which is how a name
    // registered twice is found.
    EXPECT_TRUE(names.insert(setting.name).second) << setting.name;
    // Writing a setting's own printed value must be accepted and print the same.
    const std::string before = setting.get();
    std::string error;
    // The printed text goes back through the parser and the range check, so this also fails when a
    // default lies outside its own limits or is printed in a form that Apply cannot read.
    EXPECT_TRUE(s.Apply(setting.name + "=" + before, &error)) << setting.name << ": " << error;
    EXPECT_EQ(setting.get(), before) << setting.name;
  }
  for (const char* name : {"mine.minPosX", "mine.maxPosX", "mine.minPosZ", "mine.maxPosZ", "mine.stepX", "mine.coalChance",
                           "mine.ironChance", "rover.speed", "camera.rig0.offset", "planet.holder0", "look.levelNames"})
    EXPECT_TRUE(s.Find(name)) << name;
}

// Each assignment uses another kind of value: single numbers, vectors and lists split at commas,
// and a colour. The tuning's own fields are read afterwards, which shows that every name is bound
// to the right field.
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
  // The space after the comma is not part of the second name, which is expected as Dune.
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
  // The green byte 80 is 128 in decimal, so the channel becomes 128 / 255, about 0.502.
  EXPECT_NEAR(tuning.look.palettes[0].ground.base.g, 128 / 255.0f, 1e-6);
  EXPECT_EQ(tuning.buildings.movement.priceLevels, (std::vector<int>{1, 2, 3}));
}

TEST(PlanetTuningSettings, RejectsValuesTheSceneCannotUse) {
  game::PlanetTuning tuning;
  SceneSettings s;
  tuning.Register(s);
  // Each text fails by itself, whatever the other settings hold: a number outside its limits, too
  // few or too many parts, an empty part as in 1,,2, or a colour with missing or wrong digits. The
  // limit of rover.speed is close: 20.5 is refused here, while a later test needs 20 to be
  // accepted.
  for (const char* bad : {"mine.stepX=0", "mine.stepZ=-1", "mine.coalChance=101", "mine.ironChance=-5", "planet.holder0=1,2",
                          "planet.holder0=1,2,3,4", "planet.holder0=a,b,c", "rover.coalPile.grid=0,5,2", "look.levelNames=",
                          "mine.coalDifficulty=1,,2", "look.skyColor=blue", "look.skyColor=#12345", "camera.rig0.fieldOfView=0",
                          "look.palette1.hills.shadow=#zzzzzz", "rover.speed=1000", "rover.speed=20.5", "alien.speed=100",
                          "rover.rotationSpeed=1e9", "rover.mass=1e30", "rover.bodySize=1,0,1.4", "rover.drillSize=0.7,0.4,100",
                          "rover.coalPile.grid=1000,1000,1000", "items.boxSize=1e30", "items.attractionForce=1000",
                          "mine.miningSpeed=1e6", "rocket.maxPosY=1e30", "look.testIndex=4"}) {
    std::string error;
    EXPECT_FALSE(s.Apply(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  // A second, untouched tuning supplies the expected values, so changing a default does not mean
  // changing this test.
  const game::PlanetTuning defaults;
  EXPECT_EQ(tuning.mine.stepX, defaults.mine.stepX);
  EXPECT_EQ(tuning.planet.holder0, defaults.planet.holder0);
  EXPECT_EQ(tuning.look.levelNames, defaults.look.levelNames);
}

namespace {
// The reasons PlanetTuning's rules give after the assignments, every one applied first.
std::vector<std::string> Problems(const std::vector<std::string>& assignments) {
  // The tuning is local, so every call starts from the defaults and no case sees the assignments
  // of another.
  game::PlanetTuning tuning;
  SceneSettings s;
  tuning.Register(s);
  for (const auto& a : assignments) {
    std::string error;
    // This has to be EXPECT_TRUE: gtest's ASSERT macros return without a value and do not compile
    // in a function that returns one.
    EXPECT_TRUE(s.Apply(a, &error)) << a << ": " << error;
  }
  return s.Check();
}
}  // namespace

TEST(PlanetTuningSettings, ValuesThatBreakTheWorldTogetherAreReportedByName) {
  // The block counts follow from span / step + 1 places on each axis. From -100 to 100 in steps of
  // 0.1 gives 2001 places, and 2 x 2001 x 2001 is 8008002. The shops' distance is measured flat
  // from the centre: for (-16,0,-14) it is the root of 256 + 196, about 21.3, which is beyond a
  // radius of 20.
  const struct {
    std::vector<std::string> sets;
    std::vector<std::string> says;  // one piece of each reported problem, in order
  } cases[] = {
      {{"mine.minPosX=100", "mine.maxPosX=-100"}, {"mine.minPosX (100) is above mine.maxPosX (-100)"}},
      {{"mine.minPosZ=5", "mine.maxPosZ=4.5"}, {"mine.minPosZ (5) is above mine.maxPosZ (4.5)"}},
      // About four million blocks: the grid's own size is the first reason, the ground's edge follows.
      {{"mine.stepX=0.1", "mine.stepZ=0.1", "mine.minPosX=-100", "mine.maxPosX=100", "mine.minPosZ=-100", "mine.maxPosZ=100"},
       {"the mine would have 8008002 blocks (2 holders of 2001 x 2001), more than the 5000 a game can start with",
        "the mine at planet.holder0 (-3,0,5) reaches", "the mine at planet.holder1 (5,0,6) reaches"}},
      // Just above the cap: 51 x 51 per holder.
      {{"mine.stepX=0.2", "mine.stepZ=0.2", "mine.maxPosX=10", "mine.maxPosZ=10"}, {"the mine would have 5202 blocks (2 holders of 51 x 51)"}},
      {{"planet.holder1=20,0,6"}, {"the mine at planet.holder1 (20,0,6) reaches 36.8 from the centre, beyond the ground's edge (planet.groundRadius 30)"}},
      {{"planet.groundRadius=20"},
       {"the mine at planet.holder0 (-3,0,5) reaches 24.7", "the mine at planet.holder1 (5,0,6) reaches 28.0",
        "planet.resourceShop (-16,0,-14) lies 21.3 from the centre, beyond the ground's edge (planet.groundRadius 20)",
        "planet.upgradeShop (16,0,-14) lies 21.3 from the centre"}},
      {{"planet.launchPad=0,0,-31"}, {"planet.launchPad (0,0,-31) lies 31.0 from the centre"}},
      {{"items.startThrowForce=20"}, {"items.startThrowForce (20), items.upwardsForce (1.5) and items.mass (1) throw a mined item at 36.1 units per second"}},
      {{"items.mass=0.1"}, {"throw a mined item at 36.1 units per second, more than the 20"}},
      {{"look.fogStart=80"}, {"look.fogStart (80) is above look.fogEnd (70)"}},
      {{"rocket.minTotalTime=3"}, {"rocket.minTotalTime (3) is above rocket.maxTotalTime (2)"}},
      {{"rocket.maxThresholdTime=0.1"}, {"rocket.minThresholdTime (0.35) is above rocket.maxThresholdTime (0.1)"}},
      {{"rocket.minTimerSpeed=2"}, {"rocket.minTimerSpeed (2) is above rocket.maxTimerSpeed (1.2)"}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> problems = Problems(c.sets);
    // The counts must be equal, so an unexpected extra problem fails the case too. The assertion
    // also stops the test before the loop could index past the end of says.
    ASSERT_EQ(problems.size(), c.says.size()) << c.sets.front() << ": " << testing::PrintToString(problems);
    for (std::size_t i = 0; i < problems.size(); ++i) EXPECT_NE(problems[i].find(c.says[i]), std::string::npos) << problems[i];
  }
}

TEST(PlanetTuningSettings, ValuesThatFitTogetherPass) {
  // These cases sit on the edges of the rules, where equal still passes: fogStart at 70 matches
  // fogEnd, and a minimum may equal its maximum. For the block cap, 9.8 / 0.2 + 1 gives 50 places,
  // and 2 x 50 x 50 is exactly the 5000 allowed.
  const std::vector<std::string> cases[] = {
      {},                                                                     // the planet as it ships
      {"mine.minPosX=8", "mine.maxPosX=9"},                                   // min above max only until the second --set
      {"mine.minPosX=3", "mine.maxPosX=3"},                                   // one column
      {"mine.stepX=0.2", "mine.stepZ=0.2", "mine.maxPosX=9.8", "mine.maxPosZ=9.8"},  // exactly the cap: 2 x 50 x 50
      {"rover.speed=20", "items.startThrowForce=5", "items.upwardsForce=3.5"},  // the fastest throw below 20 per second
      {"look.fogStart=70"},
  };
  for (const auto& sets : cases) {
    const std::vector<std::string> problems = Problems(sets);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(sets) << ": " << testing::PrintToString(problems);
  }
}
