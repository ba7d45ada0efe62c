/*
 * Puts an alien into a small mine and checks which part it picks, how it walks there and how it
 * mines. The mine is a tree of holders, blocks and parts below an object tagged "Mine"; the alien
 * looks through it for the nearest block with an active part and keeps that part as closestBlock.
 * It then moves through its Motor, and contact with the part lets it mine at the speed set on the
 * time manager. Tests read closestBlock, the Run and Mine animator flags and the number of active
 * parts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/layers.h"
#include "engine/animator.h"
#include "engine/log.h"
#include "engine/physics_world.h"
#include "engine/rigidbody.h"
#include "mine_scene.h"
#include "mining/alien_ai.h"
#include "mining/mining_difficulty_manager.h"
#include "mining/mining_time_manager.h"
#include "player/motor.h"

using game::ResourceType;

namespace {

// A "Mine" root with holders of 1 x 1 x 1 blocks of four parts, and an alien on the alien layer
// that meets only the parts. Parts take 1 s at speed 1; the alien mines at speed 4.
class AlienAITest : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.02f;

  AlienAITest() {
    world.SetPrefs(&store);
    physics = &world.AddSystem<eng::PhysicsWorld>(world);
    // The scene has no floor, so under gravity the alien would fall away from the blocks.
    physics->SetGravity(eng::vec3(0));
    // Collisions are first switched off for each pair of layers, so the one pair allowed
    // afterwards is the only source of contacts.
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b) physics->SetLayerCollision(a, b, false);
    physics->SetLayerCollision(game::layers::kAlien, test_mine::kPartLayer, true);
    world.BeginBuild();
    eng::SceneObject* managers = world.CreateObject("Managers");
    managers->AddComponent<game::MiningDifficultyManager>()->miningDifficultyLevels = {{1, 1, 1}};
    // A part that takes 1 s at speed 1 is mined in 1 / 4 = 0.25 s.
    managers->AddComponent<game::MiningTimeManager>()->alienMiningSpeed = 4;
    mine = world.CreateObject("Mine");
    mine->tag = "Mine";
    world.EndBuild();
  }

  eng::SceneObject* Holder() { return world.CreateObject("Holder", mine); }
  eng::SceneObject* Block(eng::SceneObject* holder, eng::vec3 at) {
    eng::SceneObject* b = world.Instantiate(test_mine::BlockTemplate(ResourceType::Stone), holder);
    b->SetPosition(at);
    return b;
  }
  // The object is active at once, but no frame runs in here, so the settings are in place before
  // the alien's first search.
  game::AlienAI* Alien(eng::vec3 at, float miningDistance = 0.6f) {
    eng::SceneObject* o = world.CreateObject("Alien");
    o->SetLayer(game::layers::kAlien);
    o->SetPosition(at);
    // Contacts with blocks must not tip the alien over; turning is left to the Motor.
    o->AddComponent<eng::Rigidbody>()->SetConstraints(eng::kFreezeRotation);
    o->AddComponent<eng::BoxCollider>()->SetSize(eng::vec3(0.4f));
    auto* m = o->AddComponent<game::Motor>();
    m->speed = 2;
    m->rotationSpeed = 8;
    auto* ai = o->AddComponent<game::AlienAI>();
    ai->animator = o->AddComponent<eng::Animator>();
    ai->miningDistance = miningDistance;
    return ai;
  }
  // A mined part is switched off and stays a child of its block, so active children are counted,
  // not children.
  static int PartsLeft(const eng::SceneObject* block) {
    int n = 0;
    for (const auto& p : block->children()) n += p->activeSelf();
    return n;
  }
  void RunSeconds(double seconds) { world.RunFrames(static_cast<int>(seconds / kDt + 0.5), kDt); }

  eng::LogCapture log;
  eng::MemoryPrefStore store;
  eng::World world;
  eng::PhysicsWorld* physics = nullptr;
  eng::SceneObject* mine = nullptr;
};

TEST_F(AlienAITest, WalksToTheNearestBlockWithPartsAndMinesItPartByPart) {
  eng::SceneObject* h0 = Holder();
  eng::SceneObject* far = Block(h0, {6, 0, 0});
  eng::SceneObject* h1 = Holder();
  // The nearest block is in the second holder, so the search has to compare blocks across holders:
  // 3 against 6 and 7 units.
  eng::SceneObject* near = Block(h1, {-3, 0, 0});
  eng::SceneObject* other = Block(h1, {0, 0, 7});
  game::AlienAI* alien = Alien({0, 0.5f, 0});
  eng::Animator& flags = *alien->animator;

  world.Frame(kDt);  // the search: no move yet
  // The target is the block's first active part, not the block itself.
  ASSERT_EQ(alien->closestBlock.get(), near->GetChild(0));
  EXPECT_FALSE(flags.GetBool("Run"));
  world.Frame(kDt);
  EXPECT_TRUE(flags.GetBool("Run"));
  EXPECT_FALSE(flags.GetBool("Mine"));
  EXPECT_LT(alien->gameObject()->forward().x, 0.5f);  // turning towards -x

  RunSeconds(2.5);  // about 1.4 s to walk there, 0.25 s of contact per part
  EXPECT_LT(PartsLeft(near), 4);
  EXPECT_EQ(PartsLeft(far), 4);
  EXPECT_EQ(PartsLeft(other), 4);
  // The next target is the same block's next part while it has one.
  if (PartsLeft(near) > 0) {
    EXPECT_EQ(alien->closestBlock->parent(), near);
    EXPECT_TRUE(flags.GetBool("Mine"));
  }
  RunSeconds(8);
  EXPECT_EQ(PartsLeft(near), 0);
  // Which block comes next depends on where the alien stood when the first ran out, so a part gone
  // from either will do.
  EXPECT_LT(PartsLeft(other) + PartsLeft(far), 8);
}

TEST_F(AlienAITest, TiesGoToTheBlockMetFirst) {
  struct Case {
    const char* what;
    std::vector<std::vector<eng::vec3>> holders;
    int holder, block;
  };
  // The last two numbers are the expected holder and block. In the third case two blocks of holder
  // 1 tie at distance 4, both closer than the earlier one at 5, and the first of them wins.
  const std::vector<Case> cases = {
      {"earlier holder", {{{3, 0, 0}}, {{-3, 0, 0}}}, 0, 0},
      {"earlier in one holder", {{{0, 0, -3}, {0, 0, 3}}}, 0, 0},
      {"the nearer wins over the earlier", {{{0, 0, 5}}, {{0, 0, -4}, {4, 0, 0}}}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& h : mine->children()) world.Destroy(h.get());
    // The old holders must be gone before new ones are added, or GetChild below would count them
    // too.
    world.Frame(kDt);
    for (const auto& blocks : c.holders) {
      eng::SceneObject* h = Holder();
      for (eng::vec3 at : blocks) Block(h, at);
    }
    game::AlienAI* alien = Alien({0, 0.5f, 0});
    world.Frame(kDt);
    EXPECT_EQ(alien->closestBlock.get(), mine->GetChild(c.holder)->GetChild(c.block)->GetChild(0));
    world.Destroy(alien->gameObject());
  }
}

TEST_F(AlienAITest, AFullyMinedMineKeepsTheFlagsAndTheLastTargetAndSearchesOn) {
  eng::SceneObject* block = Block(Holder(), {-3, 0, 0});
  game::AlienAI* alien = Alien({0, 0.5f, 0});
  // About 0.36 units at speed 2, so the alien is still on its way to the block 3 units off.
  RunSeconds(0.2);
  ASSERT_TRUE(alien->animator->GetBool("Run"));
  eng::SceneObject* last = alien->closestBlock.get();
  // Switched off by hand, the parts look just as if they had been mined.
  for (const auto& p : block->children()) p->SetActive(false);
  const eng::vec3 velocity = alien->gameObject()->GetComponent<eng::Rigidbody>()->velocity();
  world.Frame(kDt);
  world.Frame(kDt);
  EXPECT_EQ(alien->closestBlock.get(), last);
  EXPECT_TRUE(alien->animator->GetBool("Run"));
  // With nothing found the alien is not stopped; it keeps the velocity it had.
  EXPECT_NEAR(alien->gameObject()->GetComponent<eng::Rigidbody>()->velocity().x, velocity.x, 1e-4f);
  // A part that comes back is found again.
  block->GetChild(3)->SetActive(true);
  world.Frame(kDt);
  EXPECT_EQ(alien->closestBlock.get(), block->GetChild(3));
}

TEST_F(AlienAITest, WithoutAMineTheAlienStandsAndSaysSoOnce) {
  mine->tag = "Untagged";
  game::AlienAI* alien = Alien({0, 0.5f, 0});
  // Set by hand first, so that finding it false shows the alien cleared it and not merely that
  // nobody set it.
  alien->animator->SetBool("Run", true);
  RunSeconds(0.1);
  EXPECT_FALSE(alien->animator->GetBool("Run"));
  EXPECT_EQ(alien->closestBlock.get(), nullptr);
  // The search fails in each of the 5 frames, yet the message comes once.
  EXPECT_EQ(log.CountContaining("finds no object tagged \"Mine\""), 1);
}

}  // namespace
