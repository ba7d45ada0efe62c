#pragma once
// A small world for the runner kit: physics without gravity, tweens, an in-memory store, a
// GameManager in play, and a crowd of followers built from a plain template (a kinematic capsule
// on the followers' layer).
#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "engine/collider.h"
#include "engine/log.h"
#include "engine/physics_world.h"
#include "engine/prefs.h"
#include "engine/rigidbody.h"
#include "engine/text.h"
#include "engine/tween_system.h"
#include "engine/world.h"
#include "kits/runner/formation_entity.h"
#include "kits/runner/formation_manager.h"
#include "kits/runner/runner_layers.h"

namespace runnertest {

inline eng::Template FollowerTemplate() {
  return eng::Template("Follower", [](eng::SceneObject& root) {
    root.SetLayer(game::runner_layers::kFollower);
    root.AddComponent<eng::CapsuleCollider>();
    root.AddComponent<eng::Rigidbody>()->SetKinematic(true);
    auto* e = root.AddComponent<game::FormationEntity>();
    e->swerveSpeed = 1000;  // reaches its target within a step
  });
}

class RunnerTest : public ::testing::Test {
 protected:
  RunnerTest() {
    world.SetPrefs(&store);
    world.AddSystem<eng::PhysicsWorld>(world).SetGravity(eng::vec3(0));
    world.AddSystem<eng::TweenSystem>(world);
    world.BeginBuild();
    gm = world.CreateObject("Game")->AddComponent<game::GameManager>();
    world.EndBuild();
    world.Frame(kDt);
    gm->StartGame();
  }

  // A leader at the origin with a pool of `pool` followers and `count` of them active, its
  // counter on a panel; one frame has run.
  game::FormationManager* MakeCrowd(int pool, int count, int minRow = 1, int maxRow = 5) {
    world.BeginBuild();
    eng::SceneObject* leader = world.CreateObject("Leader");
    leader->tag = "Player";
    auto* f = leader->AddComponent<game::FormationManager>();
    f->entityTemplate = FollowerTemplate();
    f->holder = world.CreateObject("Followers");
    f->maxEntities = pool;
    f->count = count;
    f->minRowLength = minRow;
    f->maxRowLength = maxRow;
    f->gapX = 1;
    f->gapZ = 1;
    f->lagTime = 0;
    f->canvas = world.CreateObject("Counter Panel");
    f->counter = world.CreateObject("Counter", f->canvas.get())->AddComponent<eng::Text>();
    world.EndBuild();
    world.Frame(kDt);
    return f;
  }

  static int ActiveFollowers(const game::FormationManager& f) {
    int n = 0;
    for (const auto& e : f.entities) n += e && e->gameObject()->activeSelf();
    return n;
  }

  void RunSeconds(double seconds) { world.RunFrames(static_cast<int>(seconds / kDt + 0.5), kDt); }

  static constexpr float kDt = 0.02f;
  eng::LogCapture log;
  eng::MemoryPrefStore store;
  eng::World world;
  game::GameManager* gm = nullptr;
};

}  // namespace runnertest
