// The renderer's own effect state, advanced from the scene's components without drawing.
#include <gtest/gtest.h>

#include "app/effects_renderer.h"
#include "engine/render_data.h"
#include "engine/world.h"

// A cleared trail forgets the points drawn so far and goes on from where its object is.
TEST(EffectsRendererTest, AClearedTrailStartsAgainFromItsObject) {
  eng::World world;
  eng::SceneObject* part = world.CreateObject("Module");
  auto* trail = part->AddComponent<eng::TrailRenderer>();
  trail->time = 10;
  app::EffectsRenderer effects;
  for (int i = 0; i < 5; ++i) {
    part->SetPosition(eng::vec3(0, static_cast<float>(i), 0));
    effects.Advance(world, 0.02f);
  }
  EXPECT_EQ(effects.trailPointCount(), 5u);
  trail->Clear();
  trail->emitting = false;
  part->SetPosition(eng::vec3(0, 9, 0));
  effects.Advance(world, 0.02f);
  EXPECT_EQ(effects.trailPointCount(), 0u);
}
