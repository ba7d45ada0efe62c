/*
 * Checks what a building spot does when it is paid: the price leaves the rover, the building
 * appears, the spot goes off and the result is saved. The tests load the scene, give the rover
 * items and call Build on the spot, in one case through a trigger volume. They then compare the
 * inventory, the active flags and the store. Items handed over move during later frames, while
 * counts and flags change within the call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "building_scene.h"
#include "core/trigger_stay_action.h"
#include "engine/collider.h"
#include "engine/rigidbody.h"

using game::ResourceType;

namespace {

class BuildingSpotTest : public test_buildings::BuildingTest {
 protected:
  // The items of the rover's pile of `type`, top last.
  static std::vector<eng::Ref<eng::SceneObject>> Items(ResourceType type) {
    // References instead of plain pointers, so that a test can tell whether an item still exists.
    std::vector<eng::Ref<eng::SceneObject>> out;
    const game::Stock& pile = *inventory().GetStock(type);
    for (int i = 0; i < pile.GetCount(); ++i) out.push_back(pile.stockList[static_cast<std::size_t>(i)].resource);
    return out;
  }
};

// The expected price is the default launch pad cost of 10.
TEST_F(BuildingSpotTest, TheLabelShowsThePrice) {
  stage = 1;
  Begin();
  world.Frame(kDt);  // the spot's first frame
  EXPECT_EQ(mainSpot(0).requiredCount->text, "10");
  EXPECT_EQ(mainSpot(0).requiredIcon->sprite, "Iron Icon");
}

// With 9 of 10 iron the call must take nothing. The frames after it give a late payment or flight
// the chance to show.
TEST_F(BuildingSpotTest, OneUnitShortChangesNothing) {
  stage = 1;
  Begin();
  Give(ResourceType::Iron, 9);
  RunSeconds(0.6);
  mainSpot(0).Build();
  RunSeconds(0.6);
  EXPECT_EQ(inventory().GetCount(ResourceType::Iron), 9);
  EXPECT_EQ(inventory().GetStock(ResourceType::Iron)->GetCount(), 9);
  EXPECT_TRUE(Visible().mainSpots[0]);
  EXPECT_FALSE(Visible().mainBuildings[0]);
  EXPECT_FALSE(log.Contains("Constructed"));
}

TEST_F(BuildingSpotTest, ExactlyThePriceRaisesTheBuildingAndTheItemsFlyToTheSpot) {
  stage = 1;
  Begin();
  Give(ResourceType::Iron, 10);
  RunSeconds(0.6);
  // Taken before the payment, because the pile no longer lists the items afterwards.
  const auto paid = Items(ResourceType::Iron);
  ASSERT_EQ(paid.size(), 10u);
  eng::SceneObject* spot = manager().GetBuildingSpot(0);
  const eng::vec3 at = spot->position();

  mainSpot(0).Build();
  // No frame has run since the call, so the payment and the flags take effect at once.
  EXPECT_EQ(inventory().GetCount(ResourceType::Iron), 0);
  EXPECT_TRUE(Visible().mainBuildings[0]);
  EXPECT_FALSE(Visible().mainSpots[0]);
  RunSeconds(0.6);
  for (const auto& item : paid) {
    ASSERT_TRUE(item);
    EXPECT_LT(glm::distance(item->position(), at), 1e-3f);
  }
  EXPECT_EQ(store.GetInt("Iron", -1), 0);  // saved with the build
}

// A shop stands after a restart because the build saved its flag together with the payment.
TEST_F(BuildingSpotTest, ABuiltShopStandsAfterAReload) {
  // At stage 7 with no shop keys stored, all three shop spots show. The shop costs 15 of the 17
  // coal, so 2 remain.
  Begin();
  Give(ResourceType::Coal, 17);
  RunSeconds(0.6);
  ASSERT_TRUE(Visible().shopSpots[0]);
  shopSpot(0).Build();
  EXPECT_EQ(store.GetInt("ResourceShop", -1), 1);
  EXPECT_EQ(store.GetInt("Coal", -1), 2);

  Reload();
  EXPECT_TRUE(Visible().shops[0]);
  EXPECT_FALSE(Visible().shopSpots[0]);
  EXPECT_EQ(inventory().GetCount(ResourceType::Coal), 2);
}

// Every contact of one physics step calls Build; only the first one pays.
TEST_F(BuildingSpotTest, SeveralCallsInOneStepPayOnce) {
  Begin();
  Give(ResourceType::Coal, 40);
  RunSeconds(0.6);
  shopSpot(0).Build();
  shopSpot(0).Build();
  // 40 - 15 = 25; a second payment would leave 10.
  EXPECT_EQ(inventory().GetCount(ResourceType::Coal), 25);
  EXPECT_TRUE(Visible().shops[0]);
}

// The scene's wiring: two stay actions on the spot's trigger volume, bound to Build, while the
// rover drives in. The spot is paid once and stays off.
TEST_F(BuildingSpotTest, TheStayTriggerReachesBuild) {
  Begin();
  Give(ResourceType::Coal, 40);
  eng::SceneObject* spot = manager().shopBuildingSpots->GetChild(0);
  auto* volume = spot->AddComponent<eng::BoxCollider>();
  volume->SetSize(eng::vec3(3));
  volume->SetTrigger(true);
  // Two actions make two calls of Build for one contact.
  for (int i = 0; i < 2; ++i) {
    auto* stay = spot->AddComponent<game::TriggerStayAction>();
    stay->collideWithTags = {"Player"};
    // The callback holds a reference and tests it, so it does nothing once the spot is gone.
    stay->action.Subscribe([s = eng::Ref<game::BuildingSpot>(&shopSpot(0))] {
      if (s) s->Build();
    });
  }
  eng::SceneObject* rover = inventory().gameObject();
  rover->AddComponent<eng::SphereCollider>();
  // Kinematic, so the rover moves by SetPosition alone.
  rover->AddComponent<eng::Rigidbody>()->SetKinematic(true);
  RunSeconds(0.6);
  EXPECT_EQ(inventory().GetCount(ResourceType::Coal), 40);  // far from the spot

  rover->SetPosition(spot->position());
  // 25 frames inside the volume, with two actions bound, still cost one price.
  RunSeconds(0.5);
  EXPECT_EQ(inventory().GetCount(ResourceType::Coal), 25);
  EXPECT_TRUE(Visible().shops[0]);
  EXPECT_FALSE(Visible().shopSpots[0]);
}

TEST_F(BuildingSpotTest, ASpotWithATemplateCreatesItsBuildingAtTheTopOfTheScene) {
  stage = 1;
  Begin();
  game::BuildingSpot& spot = mainSpot(0);
  // Switches this spot from raising the standing pad to creating its own from the template.
  spot.dontCreateCopy = false;
  spot.offset = eng::vec3(0, 0.5f, 1);
  spot.gameObject()->SetEulerAngles(eng::vec3(0, 90, 0));
  spot.building = eng::Template("Pad", [](eng::SceneObject& root) { root.name = "Created Pad"; });
  Give(ResourceType::Iron, 10);
  spot.Build();
  eng::SceneObject* pad = world.Find("Created Pad");
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->parent(), nullptr);
  // The offset is added along the world's axes: (0, 0, -12) + (0, 0.5, 1) = (0, 0.5, -11). Turned
  // with the spot it would give (1, 0.5, -12). The rotation itself is passed on, so the pad faces
  // +x.
  EXPECT_LT(glm::distance(pad->position(), eng::vec3(0, 0.5f, -11)), 1e-4f);
  EXPECT_LT(glm::distance(pad->forward(), eng::vec3(1, 0, 0)), 1e-4f);
  EXPECT_FALSE(Visible().mainBuildings[0]);  // the standing pad is left alone
  EXPECT_FALSE(spot.gameObject()->activeSelf());
}

}  // namespace
