/*
 * Checks the components that vary a level's look: palette colours, shown variant, sprite, x
 * position and background pieces. Objects are built by hand with their settings and get their
 * variation when they start, in the next frame or at the end of a build block. The palette follows
 * from the stored level and can be checked exactly; the other draws are random, so the tests check
 * what must hold for any outcome, such as a range or exactly one active variant.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/level_manager.h"
#include "engine/image.h"
#include "engine/render_data.h"
#include "kits/stacking/randomize_background_elements.h"
#include "kits/stacking/randomize_colors.h"
#include "kits/stacking/randomize_enable_object.h"
#include "kits/stacking/randomize_sprite.h"
#include "kits/stacking/randomize_x_position.h"
#include "stacking_scene.h"

using namespace game;
using stackingtest::StackingTest;

namespace {

class RandomizersTest : public StackingTest {};

eng::vec4 Grey(float v) { return eng::vec4(v, v, v, 1); }

}  // namespace

TEST_F(RandomizersTest, ColorsFollowTheStoredLevelModuloThePalettes) {
  struct Case {
    int storedLevel;
    bool test;
    int testIndex;
    int pallet;
  };
  // With five palettes, level 7 gives 7 % 5 = 2 and level 3 gives 3, while -1 gives 0 instead of
  // wrapping round to 4. In test mode the level is ignored and the index is held within 0 to 4, so
  // 9 becomes 4 and -2 becomes 0.
  const Case cases[] = {{7, false, 0, 2}, {3, false, 0, 3}, {-1, false, 0, 0}, {7, true, 1, 1}, {7, true, 9, 4},
                        {7, true, -2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.storedLevel << " test " << c.test << " " << c.testIndex);
    store.SetInt("Level", c.storedLevel);
    eng::SceneObject* managers = world.CreateObject("Managers");
    managers->AddComponent<LevelManager>();
    auto* colors = managers->AddComponent<RandomizeColors>();
    colors->mat1 = std::make_shared<eng::Material>("Ground");
    colors->mat2 = std::make_shared<eng::Material>("Decoration");
    // Palette i holds greys i * 0.1 and 0.5 + i * 0.1, so palette 2 means 0.2 for the ground and
    // 0.7 for the decoration. The expectations repeat the same float expressions, which is why
    // they can compare exactly.
    for (int i = 0; i < 5; ++i) colors->colorPallets.push_back({Grey(i * 0.1f), Grey(0.5f + i * 0.1f)});
    colors->testGroundColor = c.test;
    colors->groundColorPalletIndex = c.testIndex;
    Frame();
    EXPECT_EQ(colors->mat1->color(), Grey(c.pallet * 0.1f));
    EXPECT_EQ(colors->mat2->color(), Grey(0.5f + c.pallet * 0.1f));
    // The managers must be gone before the next case creates its own, because LevelManager is
    // reached through one shared instance pointer.
    world.Destroy(managers);
    Frame();
  }
}

TEST_F(RandomizersTest, ColorsWithoutPalettesLeaveTheMaterials) {
  auto* colors = world.CreateObject("Colors")->AddComponent<RandomizeColors>();
  colors->mat1 = std::make_shared<eng::Material>("Ground", Grey(0.3f));
  Frame();
  EXPECT_EQ(colors->mat1->color(), Grey(0.3f));
  EXPECT_TRUE(log.Contains("RandomizeColors has no palettes"));
}

// Whichever is drawn, exactly one of the variants is shown; an empty choice shows what it showed.
TEST_F(RandomizersTest, EnableObjectShowsExactlyOneVariant) {
  for (bool children : {false, true}) {
    SCOPED_TRACE(children ? "children" : "listed");
    std::vector<int> shownCount(3, 0);
    // If the three variants are equally likely, the chance that a given one stays away for all 30
    // runs is (2/3)^30, about 5 in a million.
    for (int run = 0; run < 30; ++run) {
      eng::SceneObject* parent = world.CreateObject("Variants");
      auto* pick = parent->AddComponent<RandomizeEnableObject>();
      pick->randomizeChildObjects = children;
      // Objects of earlier runs stay in the world; this list holds only the current run's
      // variants, so the count of active ones is not disturbed.
      std::vector<eng::SceneObject*> variants;
      for (int i = 0; i < 3; ++i) variants.push_back(world.CreateObject("Variant", children ? parent : nullptr));
      if (!children) pick->listOfObjects.assign(variants.begin(), variants.end());
      Frame();
      int active = 0;
      for (int i = 0; i < 3; ++i)
        if (variants[i]->activeSelf()) ++active, ++shownCount[i];
      EXPECT_EQ(active, 1);
    }
    for (int n : shownCount) EXPECT_GT(n, 0) << "every variant comes up";
  }
  // Both empty choices sit on one object: a child pick without children and a list pick without
  // entries. Neither may switch off the object itself.
  eng::SceneObject* empty = world.CreateObject("Empty");
  empty->AddComponent<RandomizeEnableObject>()->randomizeChildObjects = true;
  empty->AddComponent<RandomizeEnableObject>();
  Frame();
  EXPECT_TRUE(empty->activeSelf());
}

TEST_F(RandomizersTest, SpriteIsDrawnFromTheListWhenCreatedAndAnEmptyListKeepsThePicture) {
  const std::vector<std::string> pictures{"coal", "iron", "crystal"};
  for (const std::vector<std::string>& list : {pictures, std::vector<std::string>{}}) {
    // The sprite is drawn as the component is created, so picture and list have to be set inside
    // the build block, before Awake runs.
    world.BeginBuild();
    eng::SceneObject* e = Element("Picture");
    auto* image = e->AddComponent<eng::Image>();
    image->sprite = "gear";
    e->AddComponent<RandomizeSprite>()->spriteList = list;
    world.EndBuild();
    if (list.empty())
      EXPECT_EQ(image->sprite, "gear");
    else
      EXPECT_NE(std::find(list.begin(), list.end(), image->sprite), list.end());
  }
}

TEST_F(RandomizersTest, PositionAndBackgroundPiecesVaryWithinTheirRanges) {
  eng::SceneObject* obstacle = world.CreateObject("Obstacle");
  // x starts at 9, outside the range, so the test fails if the component leaves it or adds to it;
  // y and z must survive.
  obstacle->SetPosition(eng::vec3(9, 2, 30));
  auto* x = obstacle->AddComponent<RandomizeXPosition>();
  x->minX = -2;
  x->maxX = 2;
  eng::SceneObject* background = world.CreateObject("Background");
  auto* pieces = background->AddComponent<RandomizeBackgroundElements>();
  pieces->minScale = 1;
  pieces->maxScale = 3;
  pieces->minNoiseX = pieces->minNoiseY = pieces->minNoiseZ = -0.5f;
  pieces->maxNoiseX = pieces->maxNoiseY = pieces->maxNoiseZ = 0.5f;
  for (int i = 0; i < 10; ++i) {
    eng::SceneObject* piece = world.CreateObject("Piece", background);
    piece->SetLocalPosition(eng::vec3(i * 4, 0, 0));
    // The y scale of 7 lies outside the range of 1 to 3, so a scaling that touched the height
    // would show.
    piece->SetLocalScale(eng::vec3(1, 7, 1));
  }
  Frame();
  EXPECT_GE(obstacle->position().x, -2);
  EXPECT_LE(obstacle->position().x, 2);
  EXPECT_EQ(obstacle->position().y, 2);
  EXPECT_EQ(obstacle->position().z, 30);
  for (int i = 0; i < 10; ++i) {
    eng::SceneObject* piece = background->GetChild(i);
    // The noise is measured from each piece's own place. The small allowance covers rounding: near
    // x = 36, neighbouring floats are about 4e-6 apart.
    EXPECT_LE(glm::abs(piece->localPosition().x - i * 4), 0.5f + 1e-5f);
    EXPECT_LE(glm::abs(piece->localPosition().y), 0.5f + 1e-5f);
    EXPECT_EQ(piece->localScale().y, 7);
    EXPECT_GE(piece->localScale().x, 1);
    EXPECT_LE(piece->localScale().z, 3);
    EXPECT_NEAR(piece->up().y, 1, 1e-5) << "turned about its vertical axis only";
  }
}
