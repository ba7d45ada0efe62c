// The tutorial's arrow and generator marker as the planet wires them.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "buildings/building_manager.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "scenes/planet_world.h"
#include "services/tutorial_manager.h"

namespace {

// One row of the table below: a tutorial stage and which of the two guides should be visible in
// it.
struct Stage {
  int stage;
  bool arrow, marker;
};

// Loads the planet at `stage` and starts play.
struct Planet : planettest::PlanetWorld {
  explicit Planet(int stage) {
    tuning.tutorial.stage = stage;
    LoadAndPlay();
    world.RunFrames(4, step);
  }
  eng::SceneObject* Arrow() { return game::TutorialManager::instance->tutorialArrow.get(); }
  eng::SceneObject* Marker() { return game::TutorialManager::instance->generatorStockArrow.get(); }
};

// Drops the height and scales to length 1, so that the dot product of two results is the cosine of
// the angle between them on the ground. The input needs some horizontal length, since a zero
// vector cannot be normalised.
eng::vec3 Flat(eng::vec3 v) { return glm::normalize(eng::vec3(v.x, 0, v.z)); }

}  // namespace

TEST(PlanetTutorialGuidesTest, EachStageShowsItsGuides) {
  for (const Stage& c : {Stage{0, false, false}, Stage{1, true, false}, Stage{3, false, true}, Stage{4, true, false},
                         Stage{7, false, false}}) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    // Built and destroyed within each pass, so that only one world at a time stands behind the
    // managers' static instances.
    Planet p(c.stage);
    ASSERT_TRUE(p.Arrow());
    ASSERT_TRUE(p.Marker());
    EXPECT_EQ(p.Arrow()->activeSelf(), c.arrow);
    EXPECT_EQ(p.Marker()->activeSelf(), c.marker);
  }
}

TEST(PlanetTutorialGuidesTest, AtStageOneTheArrowOnTheRoverPointsAtTheLaunchPadSpot) {
  Planet p(1);
  eng::SceneObject* rover = p.world.FindWithTag("Player");
  const eng::vec3 toSpot = Flat(game::BuildingManager::instance->GetBuildingSpot(0)->position() - rover->position());
  // The arrow points along its own +z axis. A cosine above 0.999 allows an error of about 2.5
  // degrees.
  EXPECT_GT(glm::dot(Flat(p.Arrow()->rotation() * eng::vec3(0, 0, 1)), toSpot), 0.999f);
  EXPECT_LT(glm::distance(eng::vec3(p.Arrow()->position().x, 0, p.Arrow()->position().z),
                          eng::vec3(rover->position().x, 0, rover->position().z)),
            1e-3f);
}

TEST(PlanetTutorialGuidesTest, TheMarkerStandsOverTheBatteryGeneratorsCoalZone) {
  Planet p(3);
  const eng::vec3 zone = game::BuildingManager::instance->GetFinishedBuilding(1)->FindChild("Coal Input Zone")->position();
  EXPECT_NEAR(p.Marker()->position().x, zone.x, 1e-4f);
  EXPECT_NEAR(p.Marker()->position().z, zone.z, 1e-4f);
  // The marker has to float above the zone, not lie in it.
  EXPECT_GT(p.Marker()->position().y, 2.0f);
}
