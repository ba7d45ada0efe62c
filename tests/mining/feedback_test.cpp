/*
 * Tests three bits of mining feedback, each in a small world of its own: a light that blinks by
 * recolouring a material, a particle player, and a block that swaps its visuals. Only the blink
 * depends on time, so its frames are counted at 0.02 s each. The other two are checked straight
 * after the call, with no frame run.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/log.h"
#include "engine/physics_world.h"
#include "engine/render_data.h"
#include "engine/tween_system.h"
#include "engine/world.h"
#include "mine_scene.h"
#include "mining/led_blink.h"
#include "mining/particle_player.h"

namespace {

float Distance(eng::vec4 a, eng::vec4 b) { return glm::distance(a, b); }

}  // namespace

TEST(LEDBlinkTest, TheLedTurnsToTheLitColourAndBackOnceNoMatterHowManyRepeats) {
  eng::World world;
  world.AddSystem<eng::TweenSystem>(world);
  const eng::vec4 lit(1, 0.9f, 0.2f, 1), off(0.1f, 0.1f, 0.1f, 1);
  world.BeginBuild();
  auto* led = world.CreateObject("LED")->AddComponent<game::LEDBlink>();
  led->LEDOn = std::make_shared<eng::Material>("LED lit", lit);
  led->LEDOff = std::make_shared<eng::Material>("LED", off);
  led->blinkDuration = 0.4f;
  led->blinkRepeat = 3;  // the repeats all start at once on the same material
  world.EndBuild();
  world.Frame(0.02f);
  // Half of blinkDuration, 0.4 / 2: one way of the blink.
  EXPECT_FLOAT_EQ(led->animationTime, 0.2f);
  led->Blink();
  // 10 frames x 0.02 s = 0.2 s, the whole way to the lit colour. The blink recolours the LEDOff
  // material itself, so that is the one to read.
  world.RunFrames(10, 0.02f);
  EXPECT_LT(Distance(led->LEDOff->color(), lit), 1e-5f);
  // 0.22 s covers the 0.2 s way back with one frame to spare.
  world.RunFrames(11, 0.02f);
  EXPECT_LT(Distance(led->LEDOff->color(), off), 1e-5f);
  // Another 0.4 s, a full blink, would show a repeat that ran after the first.
  world.RunFrames(20, 0.02f);
  EXPECT_LT(Distance(led->LEDOff->color(), off), 1e-5f);
}

TEST(ParticlePlayerTest, PlaysItsParticlesAndWarnsWithoutThem) {
  eng::World world;
  auto* player = world.CreateObject("Sparks")->AddComponent<game::ParticlePlayer>();
  eng::LogCapture log;
  player->PlayParticle();
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
  auto* particles = player->gameObject()->AddComponent<eng::ParticleSystem>();
  player->particle = particles;
  player->PlayParticle();
  EXPECT_TRUE(particles->isPlaying());
}

TEST(BlockTest, EnablePartsSwapsTheVisualsAndSwitchesTheShellOff) {
  eng::World world;
  world.AddSystem<eng::PhysicsWorld>(world);
  eng::SceneObject* block = world.Instantiate(test_mine::BlockTemplate(game::ResourceType::Iron));
  auto* b = block->GetComponent<game::Block>();
  eng::SceneObject* whole = world.CreateObject("Whole", block);
  eng::SceneObject* piece = world.CreateObject("Piece", block);
  piece->SetActive(false);
  b->wholeGFX = whole;
  b->partsGFX = {piece};
  b->EnableParts();
  EXPECT_FALSE(whole->activeSelf());
  EXPECT_TRUE(piece->activeSelf());
  EXPECT_FALSE(b->boxCollider->enabled());
  b->SetChanceToGetResource(40);
  EXPECT_EQ(b->ChanceToGetResource(), 40);
  EXPECT_EQ(b->GetAlien(), nullptr);
}
