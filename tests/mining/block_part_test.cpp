/*
 * Mines block parts in a small physics world and checks when they finish and what follows. The
 * fixture builds the managers, a rover with a drill and an alien once per test, with both kept out
 * of contact at first. A test then makes a block, runs one frame so that its parts start, brings
 * the drill or the alien into contact and steps frames of 0.02 s. Contact adds to a part's timer
 * until the mining time for its type is reached. The part then goes inactive, and drops, sounds
 * and events are read off the managers and the world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/layers.h"
#include "engine/log.h"
#include "engine/physics_world.h"
#include "engine/render_data.h"
#include "engine/rigidbody.h"
#include "mine_scene.h"
#include "mining/bonus_manager.h"
#include "mining/drilling_effect.h"
#include "mining/mining_audio_player.h"
#include "mining/mining_difficulty_manager.h"
#include "mining/mining_time_manager.h"

using game::BlockPart;
using game::ResourceType;

namespace {

constexpr int kDrillLayer = game::layers::kDrill, kRoverLayer = game::layers::kRoverBody, kAlienLayer = game::layers::kAlien;

// Keeps a body pressing on along +x, as a walking miner does.
struct Pusher : eng::Component {
  eng::Rigidbody* body = nullptr;
  bool on = false;
  void FixedUpdate() override {
    // Set anew at every physics step, because the contact with the part would otherwise take the
    // speed away and end the pressing.
    if (on) body->SetVelocity(eng::vec3(0.5f, 0, 0));
  }
};

// Matches the exact name, which is how the tests count dropped items and crystals.
int CountNamed(const eng::World& world, const std::string& name) {
  int n = 0;
  world.ForEachObject([&](eng::SceneObject& o) { n += o.name == name; });
  return n;
}

// A block at the origin, a rover whose drill (a child box on layer 6) reaches into part 2 from
// behind, and an alien (layer 13) that can be brought against the same part from the side.
class BlockMiningTest : public ::testing::Test {
 protected:
  BlockMiningTest() {
    world.SetPrefs(&store);
    world.random().Seed(5);
    physics = &world.AddSystem<eng::PhysicsWorld>(world);
    physics->SetGravity(eng::vec3(0));
    // First switches off every pair of the 32 layers, then allows two, so the order matters. The
    // rover's own body, other parts and overlapping blocks can't disturb a test; only the drill
    // and the alien touch parts.
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b) physics->SetLayerCollision(a, b, false);
    physics->SetLayerCollision(kDrillLayer, test_mine::kPartLayer, true);
    physics->SetLayerCollision(kAlienLayer, test_mine::kPartLayer, true);

    world.BeginBuild();
    eng::SceneObject* managers = world.CreateObject("Managers");
    difficulty = managers->AddComponent<game::MiningDifficultyManager>();
    difficulty->miningDifficultyLevels = {{1.0f, 0.5f, 0.7f}};
    bonus = managers->AddComponent<game::BonusManager>();
    // An empty template is enough: the spawned object only has to carry a name and a place.
    bonus->crystalTemplate = eng::Template("Crystal", [](eng::SceneObject&) {});
    bonus->blockPositionOffset = eng::vec3(0, 0.8f, 0);
    audio = managers->AddComponent<game::MiningAudioPlayer>();
    audio->blocksMinedForSFX = 1;

    rover = world.CreateObject("Rover");
    rover->tag = "Player";
    rover->SetLayer(kRoverLayer);
    rover->SetPosition(eng::vec3(-0.25f, 0.5f, -2));
    auto* body = rover->AddComponent<eng::Rigidbody>();
    // Held still, so that pressing against the part can't change how deep the drill reaches.
    body->SetConstraints(eng::kFreezeAll);
    rover->AddComponent<eng::BoxCollider>()->SetSize(eng::vec3(0.5f));
    speeds = rover->AddComponent<game::MiningTimeManager>();
    drilling = rover->AddComponent<game::DrillingEffect>();
    drilling->stopAfter = 0.2f;
    particles = rover->AddComponent<eng::ParticleSystem>();
    drilling->drillingParticleEffect = particles;
    drill = world.CreateObject("Drill", rover);
    drill->SetLayer(kDrillLayer);
    drill->SetLocalPosition(eng::vec3(0, 0, 1.45f));  // world z -0.55: 5 cm into part 2
    drillBox = drill->AddComponent<eng::BoxCollider>();
    drillBox->SetSize(eng::vec3(0.2f));
    // Starts disabled, so contact begins at a frame the test chooses.
    drillBox->SetEnabled(false);

    alien = world.CreateObject("Alien");
    alien->SetLayer(kAlienLayer);
    alien->SetPosition(eng::vec3(-3, 0.5f, -0.25f));
    auto* alienBody = alien->AddComponent<eng::Rigidbody>();
    alienBody->SetConstraints(eng::kFreezeRotation);
    alien->AddComponent<eng::BoxCollider>()->SetSize(eng::vec3(0.2f));
    pusher = alien->AddComponent<Pusher>();
    pusher->body = alienBody;
    world.EndBuild();
  }

  // The item is named "Coal Item" for every resource type. chance is a percentage: the tests use 0
  // for no drop and 100 for a certain one. At the default place, part 2 lies within reach of the
  // drill.
  eng::SceneObject* MakeBlock(ResourceType type, int chance, eng::vec3 at = eng::vec3(0)) {
    eng::Template item("Coal Item", [](eng::SceneObject&) {});
    return world.Instantiate(test_mine::BlockTemplate(type, item, chance), at, eng::quat(1, 0, 0, 0));
  }
  void DrillOn(bool on) { drillBox->SetEnabled(on); }
  void AlienOn(bool on) {
    // The box is 0.2 wide, so at x -0.55 its right side lies at -0.45, against the side of part 2.
    // Switching off both moves it away and stops the push; otherwise it would wander back towards
    // the block.
    alien->SetPosition(on ? eng::vec3(-0.55f, 0.5f, -0.25f) : eng::vec3(-3, 0.5f, -0.25f));
    pusher->on = on;
  }

  eng::World world;
  eng::MemoryPrefStore store;
  // These point to objects held by the world above; the tests do not delete them.
  eng::PhysicsWorld* physics = nullptr;
  game::MiningDifficultyManager* difficulty = nullptr;
  game::BonusManager* bonus = nullptr;
  game::MiningAudioPlayer* audio = nullptr;
  game::MiningTimeManager* speeds = nullptr;
  game::DrillingEffect* drilling = nullptr;
  eng::ParticleSystem* particles = nullptr;
  eng::SceneObject* rover = nullptr;
  eng::SceneObject* drill = nullptr;
  eng::BoxCollider* drillBox = nullptr;
  eng::SceneObject* alien = nullptr;
  Pusher* pusher = nullptr;
};

}  // namespace

TEST_F(BlockMiningTest, APartInContinuousContactFinishesInTheFirstFrameItsContactTimeReachesTheMiningTime) {
  // Mining times by type: coal 1.0, iron 0.5, stone 0.7; at 1.818182 per second they need 0.55,
  // 0.275 and 0.385 s of contact, reached in frame 28, 14 and 20 of 0.02 s.
  const std::pair<ResourceType, int> cases[] = {{ResourceType::Coal, 28}, {ResourceType::Iron, 14}, {ResourceType::Stone, 20}};
  for (auto [type, frame] : cases) {
    eng::SceneObject* block = MakeBlock(type, 0);
    eng::SceneObject* part = block->GetChild(2);
    world.Frame(0.02f);  // the parts start
    DrillOn(true);
    // The part must survive every frame before the expected one, so finishing early fails as
    // surely as finishing late.
    for (int i = 1; i < frame; ++i) {
      world.Frame(0.02f);
      ASSERT_TRUE(part->activeSelf()) << static_cast<int>(type) << " frame " << i;
    }
    world.Frame(0.02f);
    EXPECT_FALSE(part->activeSelf()) << static_cast<int>(type) << " frame " << frame;
    EXPECT_TRUE(part->GetComponent<BlockPart>()->isMined);
    for (int p : {0, 1, 3}) EXPECT_TRUE(block->GetChild(p)->activeSelf());
    DrillOn(false);
    // The next case puts its block in the same place, so this one has to be gone first.
    world.Destroy(block);
    world.Frame(0.02f);
  }
}

TEST_F(BlockMiningTest, ProgressOfABrokenContactCountsTowardsTheNext) {
  eng::SceneObject* part = MakeBlock(ResourceType::Coal, 0)->GetChild(2);
  world.Frame(0.02f);
  DrillOn(true);
  world.RunFrames(11, 0.02f);  // 0.22 s of the 0.55 s needed: 40 %
  DrillOn(false);
  auto* mining = part->GetComponent<BlockPart>();
  EXPECT_NEAR(mining->timer, 0.4f, 1e-4f);
  EXPECT_FALSE(mining->isMining);
  // Progress neither fades nor grows during a second without contact.
  world.RunFrames(50, 0.02f);
  EXPECT_NEAR(mining->timer, 0.4f, 1e-4f);
  EXPECT_TRUE(part->activeSelf());
  DrillOn(true);
  // 16 frames bring the timer to 0.4 + 0.32 * 1.818182 = 0.982, just short of 1.0; the 17th brings
  // it to 1.018.
  world.RunFrames(16, 0.02f);
  EXPECT_TRUE(part->activeSelf());
  world.Frame(0.02f);  // 17 more frames: the remaining 60 %
  EXPECT_FALSE(part->activeSelf());
}

TEST_F(BlockMiningTest, OnlyPartsInContactAreOnTheFrameList) {
  // Fifty blocks in a 10 by 5 grid starting at x and z 3, out of reach of the drill and the alien.
  // If idle parts were updated each frame, they would show in the list size.
  for (int i = 0; i < 50; ++i) MakeBlock(ResourceType::Stone, 0, eng::vec3(3.0f + 1.5f * (i % 10), 0, 3.0f + 1.5f * (i / 10)));
  MakeBlock(ResourceType::Stone, 0);
  world.RunFrames(3, 0.02f);
  const std::size_t idle = world.updateListSize();
  DrillOn(true);
  world.Frame(0.02f);
  EXPECT_EQ(world.updateListSize(), idle + 2) << "the touched part and the drilling effect";
  DrillOn(false);
  // 0.4 s is longer than the effect's stopAfter of 0.2 s, so the drilling effect has left the list
  // as well as the part.
  world.RunFrames(20, 0.02f);
  EXPECT_EQ(world.updateListSize(), idle);
}

TEST_F(BlockMiningTest, TheRoverMakesSoundCountsBonusRollsAndParticlesAnAlienNone) {
  bonus->chanceForBonusCrystal = 100;
  // With 3, one part counted leaves blocksMined at 1. With 1 the count would return to 0 at once
  // and look like no count at all.
  audio->blocksMinedForSFX = 3;
  difficulty->miningDifficultyLevels = {{0.1f, 0.1f, 0.1f}};
  // An alien alone, then an alien and the rover together: the alien flag decides.
  for (bool withRover : {false, true}) {
    // Earlier blocks stay where they are. Their part 2 is inactive by then, so the alien and the
    // drill meet only the new one.
    eng::SceneObject* part = MakeBlock(ResourceType::Coal, 100)->GetChild(2);
    world.Frame(0.02f);
    AlienOn(true);
    DrillOn(withRover);
    for (int i = 0; i < 40 && part->activeSelf(); ++i) world.Frame(0.02f);
    ASSERT_FALSE(part->activeSelf());
    EXPECT_NEAR(part->GetComponent<BlockPart>()->timer, 0.1f, 0.5f * 0.02f + 1e-5f) << "alien speed";
    AlienOn(false);
    DrillOn(false);
    world.RunFrames(5, 0.02f);
  }
  // Parts mined by the alien still drop their resource; only the crystal, the sound count and the
  // particles are withheld.
  EXPECT_EQ(CountNamed(world, "Coal Item"), 2);
  EXPECT_EQ(CountNamed(world, "Crystal"), 0);
  EXPECT_EQ(audio->blocksMined, 0);
  EXPECT_EQ(particles->playCount(), 0);

  eng::SceneObject* part = MakeBlock(ResourceType::Coal, 100)->GetChild(2);
  world.Frame(0.02f);
  DrillOn(true);
  // Four frames of the rover alone give 0.08 * 1.818182 = 0.145, past the mining time of 0.1.
  world.RunFrames(4, 0.02f);
  EXPECT_FALSE(part->activeSelf());
  EXPECT_EQ(CountNamed(world, "Coal Item"), 3);
  EXPECT_EQ(CountNamed(world, "Crystal"), 1);
  EXPECT_EQ(audio->blocksMined, 1);
  EXPECT_EQ(particles->playCount(), 1);
  eng::SceneObject* crystal = world.Find("Crystal");
  EXPECT_NEAR(glm::distance(crystal->position(), part->position() + eng::vec3(0, 0.8f, 0)), 0, 1e-5f);
}

TEST_F(BlockMiningTest, ResourceChanceAndTemplateDecideTheDrop) {
  difficulty->miningDifficultyLevels = {{0.1f, 0.1f, 0.1f}};
  struct Case {
    ResourceType type;
    int chance;
    bool withTemplate;
    int items;
  };
  const Case cases[] = {{ResourceType::Coal, 100, true, 4}, {ResourceType::Coal, 0, true, 0},
                        {ResourceType::Stone, 100, false, 0}};
  for (const Case& c : cases) {
    // A world of its own for each case, so that items are counted from zero. It has no rover or
    // alien.
    eng::World w;
    eng::MemoryPrefStore s;
    w.SetPrefs(&s);
    w.AddSystem<eng::PhysicsWorld>(w);
    w.BeginBuild();
    eng::SceneObject* m = w.CreateObject("Managers");
    m->AddComponent<game::MiningDifficultyManager>()->miningDifficultyLevels = {{0.1f, 0.1f, 0.1f}};
    m->AddComponent<game::MiningTimeManager>();
    m->AddComponent<game::BonusManager>();
    m->AddComponent<game::MiningAudioPlayer>();
    w.EndBuild();
    eng::Template item("Coal Item", [](eng::SceneObject&) {});
    eng::SceneObject* block =
        w.Instantiate(test_mine::BlockTemplate(c.type, c.withTemplate ? item : eng::Template{}, c.chance));
    block->GetComponent<game::Block>()->resourceSpawnPositionOffset = eng::vec3(0, 0.8f, 0);
    w.Frame(0.02f);
    // Mining is started directly, without any contact. The frame before lets the parts start
    // first.
    for (int p = 0; p < 4; ++p) block->GetChild(p)->GetComponent<BlockPart>()->StartMining();
    eng::LogCapture log;
    // 0.2 s is twice the mining time of 0.1. The parts must finish in each case, even where
    // nothing drops.
    w.RunFrames(10, 0.02f);
    EXPECT_EQ(CountNamed(w, "Coal Item"), c.items);
    for (int p = 0; p < 4; ++p) EXPECT_FALSE(block->GetChild(p)->activeSelf());
    if (c.items) {
      eng::SceneObject* dropped = w.Find("Coal Item");
      // A part's centre is at height 0.5, and the block's offset lifts the item by 0.8 to 1.3.
      EXPECT_NEAR(dropped->position().y, 0.5f + 0.8f, 1e-5f);
    }
  }
}

TEST_F(BlockMiningTest, ARaisedDifficultyAppliesAtOnceAndAFinishedPartStaysFinished) {
  difficulty->miningDifficultyLevels = {{1.0f, 1.0f, 1.0f}, {0.2f, 0.2f, 0.2f}};
  eng::SceneObject* part = MakeBlock(ResourceType::Coal, 0)->GetChild(2);
  world.Frame(0.02f);
  DrillOn(true);
  world.RunFrames(10, 0.02f);  // progress 0.36
  EXPECT_TRUE(part->activeSelf());
  difficulty->IncreaseDifficultyLevel();
  // The timer stands at about 0.36, already above the new mining time of 0.2, so a single frame
  // finishes the part. A mining time remembered from the start of contact would fail here.
  world.Frame(0.02f);
  EXPECT_FALSE(part->activeSelf());
  auto* mining = part->GetComponent<BlockPart>();
  const float timer = mining->timer;
  // Starting a finished part again must have no effect: its timer stays exactly as it was.
  mining->StartMining();
  world.RunFrames(5, 0.02f);
  EXPECT_EQ(mining->timer, timer);
}

TEST_F(BlockMiningTest, DrillingParticlesStopAShortWhileAfterTheLastDrillingFrame) {
  MakeBlock(ResourceType::Coal, 0);
  world.Frame(0.02f);
  DrillOn(true);
  world.RunFrames(5, 0.02f);
  EXPECT_TRUE(particles->isPlaying());
  // Five frames of drilling start the particles once, not once per frame.
  EXPECT_EQ(particles->playCount(), 1);
  DrillOn(false);
  // stopAfter is 0.2 s, or ten frames. The checks fall after nine and eleven, leaving out the
  // tenth, where rounding could decide.
  world.RunFrames(9, 0.02f);
  EXPECT_TRUE(particles->isPlaying());
  world.RunFrames(2, 0.02f);
  EXPECT_FALSE(particles->isPlaying());
}

TEST_F(BlockMiningTest, TheMiningSoundCountsEveryNthRoverPart) {
  struct Case {
    int every;
    std::vector<int> countsAfterEachPart;
  };
  // The count returns to 0 on reaching the interval: with 3 it goes 1, 2, 0, and with 1 it is back
  // at 0 after each part. An interval of 0 leaves it at 0.
  const Case cases[] = {{0, {0, 0, 0}}, {1, {0, 0, 0}}, {3, {1, 2, 0}}};
  for (const Case& c : cases) {
    audio->blocksMinedForSFX = c.every;
    audio->blocksMined = 0;
    std::vector<int> counts;
    for (int i = 0; i < 3; ++i) {
      audio->BlockMined();
      counts.push_back(audio->blocksMined);
    }
    EXPECT_EQ(counts, c.countsAfterEachPart) << c.every;
  }
}

// The block tells of its end once, with the place of the part that went last, and only then.
TEST_F(BlockMiningTest, ABlockToldWhenItsLastPartIsMinedWithThatPartsPlace) {
  difficulty->miningDifficultyLevels = {{0.1f, 0.1f, 0.1f}};
  for (bool othersLeft : {true, false}) {
    SCOPED_TRACE(othersLeft ? "three parts left" : "the last part");
    eng::SceneObject* block = MakeBlock(ResourceType::Coal, 0, eng::vec3(0));
    // Parts switched off count as gone, which makes part 2 the last one without mining the other
    // three.
    if (!othersLeft)
      for (int i : {0, 1, 3}) block->GetChild(i)->SetActive(false);
    std::vector<eng::vec3> told;
    // The handler writes to a vector local to this pass, so the block is destroyed below before
    // the vector goes out of scope.
    block->GetComponent<game::Block>()->lastPartMinedEvent.Subscribe([&](eng::vec3 p) { told.push_back(p); });
    eng::SceneObject* part = block->GetChild(2);
    const eng::vec3 place = part->position();
    world.Frame(0.02f);
    DrillOn(true);
    for (int i = 0; i < 40 && part->activeSelf(); ++i) world.Frame(0.02f);
    DrillOn(false);
    // Further frames after the end, so that a second report of the same event would be caught by
    // the count of one.
    world.RunFrames(3, 0.02f);
    ASSERT_FALSE(part->activeSelf());
    if (othersLeft) {
      EXPECT_TRUE(told.empty());
    } else {
      ASSERT_EQ(told.size(), 1u);
      EXPECT_NEAR(glm::distance(told[0], place), 0, 1e-5f);
    }
    world.Destroy(block);
    world.Frame(0.02f);
  }
}
