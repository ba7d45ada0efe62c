#include "app/ui_renderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/prefs.h"
#include "engine/text.h"
#include "engine/world.h"
#include "scenes/planet_scene.h"
#include "scenes/planet_systems.h"

TEST(UiRendererTest, EveryLabelOfThePlanetStandsOutOnEveryPalettesGround) {
  game::PlanetTuning tuning;
  eng::MemoryPrefStore store;
  eng::World world;
  world.SetPrefs(&store);
  game::AddPlanetSystems(world, tuning);
  game::RegisterPlanetScene(world, tuning);
  world.LoadSceneNow(0);
  std::vector<eng::vec4> colors = {{0.8f, 0.6f, 1, 1}};  // the "+1" that rises when a crystal is caught
  world.ForEachObject([&](eng::SceneObject& o) {
    if (const auto* text = o.GetComponent<eng::Text>()) colors.push_back(text->color);
  });
  ASSERT_GT(colors.size(), 5u);
  for (const game::PlanetPalette& palette : tuning.look.palettes)
    // Level ground shows between its base colour and its lit colour.
    for (eng::vec4 ground : {palette.ground.base, palette.ground.highlight})
      for (eng::vec4 color : colors) {
        // The label reads by its own colour or by its outline against the ground, and the outline
        // never swallows the letters.
        const eng::vec4 outline = app::TextOutlineColor(color);
        const float apart = std::max(eng::ContrastRatio(color, ground), eng::ContrastRatio(outline, ground));
        EXPECT_GE(apart, 4.5f) << palette.planetName;
        EXPECT_GE(eng::ContrastRatio(color, outline), 4.5f) << palette.planetName;
      }
}

TEST(UiRendererTest, OutlinesAreDarkRoundLightLabelsAndLightRoundDarkOnes) {
  for (eng::vec4 color : {eng::vec4(1), eng::vec4(0, 0, 0, 1), eng::vec4(0.96f, 0.64f, 0.2f, 0.5f), eng::vec4(0.1f, 0.2f, 0.6f, 1)}) {
    const eng::vec4 outline = app::TextOutlineColor(color);
    EXPECT_GE(eng::ContrastRatio(color, outline), 4.5f);
    EXPECT_EQ(outline.a, color.a);  // a label fading out takes its outline with it
  }
}
