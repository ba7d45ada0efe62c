// Cost of a mine of 1,000, 10,000 and 100,000 parts: one frame (one physics step included)
// while the rover's drill mines one part, and one save and one load of the mine's layout.
// Untouched parts must cost nothing per frame, and a save of a 10,000-part mine must take
// less than 5 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/collider.h"
#include "engine/log.h"
#include "engine/physics_world.h"
#include "engine/prefs.h"
#include "engine/rigidbody.h"
#include "engine/world.h"
#include "mining/alien_mining.h"
#include "mining/block.h"
#include "mining/block_part.h"
#include "mining/bonus_manager.h"
#include "mining/drilling_effect.h"
#include "mining/mine_data.h"
#include "mining/mine_generator.h"
#include "mining/mining_audio_player.h"
#include "mining/mining_difficulty_manager.h"
#include "mining/mining_time_manager.h"

namespace {

constexpr int kDrill = 6, kRoverBody = 8, kPart = 9, kItem = 10, kShell = 16;

// The planet's block: a 1 x 1 x 1 shell on its own layer and four quarter-column parts.
eng::Template BlockTemplate(game::ResourceType type) {
  return eng::Template("Block", [type](eng::SceneObject& root) {
    root.SetLayer(kShell);
    root.AddComponent<game::Block>()->resourceType = type;
    root.AddComponent<eng::BoxCollider>();
    for (int i = 0; i < 4; ++i) {
      eng::SceneObject* part = root.world().CreateObject("Part", &root);
      part->SetLayer(kPart);
      part->SetLocalPosition(eng::vec3(i % 2 ? 0.25f : -0.25f, 0.5f, i / 2 ? -0.25f : 0.25f));
      part->AddComponent<eng::BoxCollider>()->SetSize(eng::vec3(0.5f, 1, 0.5f));
      part->AddComponent<game::BlockPart>();
      part->AddComponent<game::AlienMining>();
    }
  });
}

// Keeps the rover driving into the mine, as a player holding the joystick does: the body stays
// awake and presses against the first block while the drill reaches into one of its parts.
struct Push : eng::Component {
  eng::Rigidbody* body = nullptr;
  void FixedUpdate() override { body->SetVelocity(eng::vec3(0, 0, 1)); }
};

// Frames run after the mine is built before the steady frame is measured; the first frames after
// a build are measured on their own.
constexpr int kSettleSteps = 300;

struct Mine {
  explicit Mine(int parts, int settleSteps = kSettleSteps) {
    eng::log::SetQuiet(true);
    world.SetPrefs(&store);
    auto& physics = world.AddSystem<eng::PhysicsWorld>(world);
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b) physics.SetLayerCollision(a, b, false);
    for (auto [a, b] : {std::pair{kDrill, kPart}, {kRoverBody, kPart}, {kItem, kPart}, {kItem, kShell}, {kRoverBody, 0}})
      physics.SetLayerCollision(a, b, true);

    world.BeginBuild();
    eng::SceneObject* managers = world.CreateObject("Managers");
    // A mining time no contact reaches, so the one part stays in mining for the whole run.
    managers->AddComponent<game::MiningDifficultyManager>()->miningDifficultyLevels = {{1e9f, 1e9f, 1e9f}};
    managers->AddComponent<game::BonusManager>();
    managers->AddComponent<game::MiningAudioPlayer>();

    eng::SceneObject* rover = world.CreateObject("Rover");
    rover->tag = "Player";
    rover->SetLayer(kRoverBody);
    rover->SetPosition(eng::vec3(-0.25f, 0.5f, -1.2f));  // the body's front touches the first block
    auto* body = rover->AddComponent<eng::Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(10);
    body->SetConstraints(eng::kFreezeRotation | eng::kFreezePositionY);
    rover->AddComponent<eng::BoxCollider>()->SetSize(eng::vec3(1, 0.6f, 1.4f));
    rover->AddComponent<Push>()->body = body;
    rover->AddComponent<game::MiningTimeManager>();
    rover->AddComponent<game::DrillingEffect>()->stopAfter = 0.2f;
    eng::SceneObject* drill = world.CreateObject("Drill", rover);
    drill->SetLayer(kDrill);
    drill->SetLocalPosition(eng::vec3(0, 0, 0.85f));  // reaches 0.3 into a part of the first block
    drill->AddComponent<eng::BoxCollider>()->SetSize(eng::vec3(0.2f, 0.2f, 0.3f));

    eng::SceneObject* root = world.CreateObject("Mine");
    root->tag = "Mine";
    holder = world.CreateObject("Holder 0", root);
    eng::SceneObject* manager = world.CreateObject("Mine Manager");
    generator = manager->AddComponent<game::MineGenerator>();
    generator->stoneBlock = BlockTemplate(game::ResourceType::Stone);
    generator->coalBlock = BlockTemplate(game::ResourceType::Coal);
    generator->ironBlock = BlockTemplate(game::ResourceType::Iron);
    generator->coalChance = 30;
    generator->ironChance = 35;
    generator->holders.emplace_back(holder);
    const int side = static_cast<int>(std::ceil(std::sqrt(parts / 4.0)));
    generator->stepX = generator->stepZ = 1.1f;
    generator->minPosX = generator->minPosZ = 0;
    generator->maxPosX = 1.1f * (side - 1) + 0.01f;
    generator->maxPosZ = 1.1f * (static_cast<float>(parts / 4) / side - 1) + 0.01f;
    data = manager->AddComponent<game::MineData>();
    world.EndBuild();
    data->Load();
    world.RunFrames(3, 0.02f);
    world.RunFrames(settleSteps, 0.02f);
  }
  int PartCount() const { return holder->childCount() * 4; }

  eng::World world;
  eng::MemoryPrefStore store;
  eng::SceneObject* holder = nullptr;
  game::MineGenerator* generator = nullptr;
  game::MineData* data = nullptr;
};

void BM_MineFrameWhileMiningOnePart(benchmark::State& state) {
  Mine mine(static_cast<int>(state.range(0)));
  // Blocks are turned at random: the touched part is the one in the drill's quarter.
  game::BlockPart* part = nullptr;
  for (const auto& p : mine.holder->GetChild(0)->children())
    if (p->GetComponent<game::BlockPart>()->isMining) part = p->GetComponent<game::BlockPart>();
  if (!part) {
    state.SkipWithError("the drill does not touch the first block");
    return;
  }
  for (auto _ : state) mine.world.Frame(0.02f);  // one physics step per frame
  if (!part->isMining || part->timer <= 0) state.SkipWithError("the part was not mined throughout");
  state.counters["parts"] = mine.PartCount();
  state.counters["on_frame_list"] = static_cast<double>(mine.world.updateListSize());
}
BENCHMARK(BM_MineFrameWhileMiningOnePart)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The first 300 frames (6 s) after the mine was built, all its shapes new to the broadphase.
void BM_MineFrameJustAfterLoad(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto mine = std::make_unique<Mine>(static_cast<int>(state.range(0)), 0);
    state.ResumeTiming();
    mine->world.RunFrames(kSettleSteps, 0.02f);
    state.PauseTiming();
    mine.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = kSettleSteps;
}
BENCHMARK(BM_MineFrameJustAfterLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MineSave(benchmark::State& state) {
  Mine mine(static_cast<int>(state.range(0)), 0);
  for (auto _ : state) mine.data->Save();
  state.counters["parts"] = mine.PartCount();
  state.counters["layout_bytes"] = static_cast<double>(mine.store.GetString("Mine 0").size());
}
BENCHMARK(BM_MineSave)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same save as the game makes it: inside one transaction of the SQLite store on disk.
void BM_MineSaveToFile(benchmark::State& state) {
  Mine mine(static_cast<int>(state.range(0)), 0);
  char pattern[] = "/tmp/mine_bench_XXXXXX";
  const std::string dir = mkdtemp(pattern);
  {
    auto file = eng::OpenPrefStore(dir + "/prefs.sqlite");
    mine.world.SetPrefs(file.get());
    for (auto _ : state) file->Transaction([&] { mine.data->Save(); });
    mine.world.SetPrefs(&mine.store);
  }
  std::filesystem::remove_all(dir);
  state.counters["parts"] = mine.PartCount();
}
BENCHMARK(BM_MineSaveToFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Parsing the saved text and building every block with its colliders.
void BM_MineLoad(benchmark::State& state) {
  Mine mine(static_cast<int>(state.range(0)), 0);
  mine.data->Save();
  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& block : mine.holder->children()) mine.world.Destroy(block.get());
    mine.world.Frame(0.02f);
    state.ResumeTiming();
    mine.data->Load();
  }
  state.counters["parts"] = mine.PartCount();
}
BENCHMARK(BM_MineLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
