/*
 * Checks the lookup that returns a manager's static instance, or null with a warning when the
 * scene has none. The fixture loads a scene with two managers and leaves the UIManager out, so
 * both outcomes can be seen in one world.
 */
#include <gtest/gtest.h>

#include "core/instance.h"
#include "core/money_manager.h"
#include "core/ui_manager.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "mining/mining_difficulty_manager.h"

namespace {

// A scene with a wallet and the difficulty (whose instance has its own spelling), and no UIManager.
class InstanceTest : public ::testing::Test {
 protected:
  InstanceTest() {
    world.SetPrefs(&store);
    world.AddScene({"Planet", [](eng::World& w) {
                      eng::SceneObject* managers = w.CreateObject("Managers");
                      managers->AddComponent<game::MoneyManager>();
                      managers->AddComponent<game::MiningDifficultyManager>();
                    }});
    world.LoadSceneNow(0);
    world.Frame(0.02f);
  }
  // The log and the store are declared before the world, so the world is destroyed first and its
  // pointer to the store stays valid until then.
  eng::LogCapture log;
  eng::MemoryPrefStore store;
  eng::World world;
};

}  // namespace

TEST_F(InstanceTest, FindsTheManagerOrWarnsOncePerClassAndSceneLoad) {
  EXPECT_EQ(game::Instance<game::MoneyManager>("no money"), game::MoneyManager::instance);
  EXPECT_EQ(game::Instance<game::MiningDifficultyManager>("no difficulty"), game::MiningDifficultyManager::instnace);
  EXPECT_NE(game::MiningDifficultyManager::instnace, nullptr);
  log.Clear();
  EXPECT_EQ(game::Instance<game::UIManager>("the counters are not shown"), nullptr);
  // A different text does not bring a second warning, because the limit goes by class and not by
  // message.
  EXPECT_EQ(game::Instance<game::UIManager>("the scene is not reloaded"), nullptr);
  ASSERT_EQ(log.Count(eng::LogLevel::Warning), 1);
  EXPECT_EQ(log.lines()[0].text, "no UIManager in the scene; the counters are not shown");

  // The load allows one new warning. The log was not cleared, so the total becomes 2.
  world.LoadSceneNow(0);
  world.Frame(0.02f);
  game::Instance<game::UIManager>("the scene is not reloaded");
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2);
  EXPECT_EQ(log.CountContaining("no UIManager in the scene; the scene is not reloaded"), 1);
}
