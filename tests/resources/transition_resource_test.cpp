/*
 * Follows single items as they move: gliding into a pile, sticking to a slot on the moving rover,
 * flying to a building, changing size, and being touched by the rover. Most tests start a move
 * with one call, run a known number of 0.02 s frames, and compare the item with SlotTarget, which
 * works out the slot's place from the pile as it stands at that moment. The flags and links in
 * TransitionResource decide how an item moves, so many tests check them as well. The rover's piles
 * come with the scene, while building piles are made on demand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/collision.h"
#include "engine/rigidbody.h"
#include "resource_scene.h"
#include "resources/resource_physics.h"

using game::ResourceType;
using game::Stock;
using game::TransitionResource;
using test_resources::PileSettings;

namespace {

class TransitionTest : public ::testing::Test {
 protected:
  // The parent stands away from the origin, so a slot position mistaken for a world position would
  // show.
  Stock* BuildingPile(ResourceType type, float transitionSpeed, const std::string& parent = "Generator") {
    PileSettings s;
    s.type = type;
    s.item = test_resources::ItemTemplate(type, transitionSpeed);
    scene.world.BeginBuild();
    eng::SceneObject* p = scene.world.CreateObject(parent);
    p->SetPosition(eng::vec3(10, 0, 0));
    Stock* pile = test_resources::AddPile(scene.world, p, "Pile", s);
    scene.world.EndBuild();
    return pile;
  }
  // Builds the world position from the pile's own axes, without going through the holder the items
  // hang on. That makes it an independent check of the holder, and it includes any tilt of the
  // pile. The scale of the pile is not applied.
  eng::vec3 SlotTarget(const Stock& pile, int index) const {
    const eng::vec3 p = pile.GetLocalPosition(index);
    const eng::SceneObject& o = *pile.gameObject();
    return o.position() + o.right() * p.x + o.up() * p.y + o.forward() * p.z;
  }
  // A loose item on the ground, in no pile yet and not turned: the quaternion takes w first, so
  // (1, 0, 0, 0) is no rotation.
  eng::SceneObject* Item(ResourceType type, float transitionSpeed = 12) {
    return scene.world.Instantiate(test_resources::ItemTemplate(type, transitionSpeed), eng::vec3(3, 0, 3),
                                   eng::quat(1, 0, 0, 0));
  }
  test_resources::Scene scene{3};
};

}  // namespace

TEST_F(TransitionTest, InABuildingPileAnItemCoversAFixedShareOfTheWayPerStep) {
  // What remains after one step is 1 - speed * 0.02, but not less than 0: speed 10 leaves 0.8 of
  // the 5 units, which is 4, and speed 25 leaves half. Speed 80 would give -0.6, so without the
  // limit the item would shoot past its slot.
  const std::pair<float, float> cases[] = {{10, 0.8f}, {25, 0.5f}, {50, 0}, {80, 0}};
  for (auto [speed, remaining] : cases) {
    Stock* pile = BuildingPile(ResourceType::Battery, speed);
    pile->Populate(1);
    eng::SceneObject* item = pile->stockList[0].resource.get();
    const float before = glm::distance(item->position(), SlotTarget(*pile, 0));
    ASSERT_NEAR(before, 5, 1e-4f);
    scene.world.Frame(0.02f);  // one physics step
    EXPECT_NEAR(glm::distance(item->position(), SlotTarget(*pile, 0)), before * remaining, 1e-4f) << speed;
  }
}

TEST_F(TransitionTest, JoiningTheRoverGlidesForHalfASecondThenSticksToTheSlot) {
  eng::SceneObject* item = Item(ResourceType::Coal, 5);
  auto* t = item->GetComponent<TransitionResource>();
  t->TransitionToInventory();
  Stock& coal = scene.Pile(ResourceType::Coal);
  // The item counts in the pile and in the inventory from the call on, while it is still on its
  // way.
  EXPECT_EQ(coal.GetCount(), 1);
  EXPECT_EQ(scene.inventory->coalAmount, 1);
  EXPECT_TRUE(t->isInInventory);
  EXPECT_FALSE(t->snapInInventory);
  scene.world.RunFrames(10, 0.02f);
  EXPECT_GT(glm::distance(item->position(), SlotTarget(coal, 0)), 0.1f) << "still gliding";
  // With the 10 frames before, this makes 26 frames or 0.52 s, just past the half second.
  scene.world.RunFrames(16, 0.02f);
  EXPECT_TRUE(t->snapInInventory);
  // The rover drives on: the item is drawn exactly on its slot, frame after frame.
  for (int i = 0; i < 5; ++i) {
    scene.rover->SetPosition(scene.rover->position() + eng::vec3(0.12f, 0, 0.05f));
    scene.rover->SetRotation(eng::FromEuler(eng::vec3(0, 10.0f * i, 0)));
    scene.world.Frame(0.02f);
    EXPECT_NEAR(glm::distance(item->position(), SlotTarget(coal, 0)), 0, 1e-5f) << i;
  }
}

TEST_F(TransitionTest, AStuckItemIsBackOnItsSlotAfterAnyMoveOfThePileItsHolderOrItself) {
  // The third slot lies off the pile's forward axis, so a roll of the pile moves it in the holder.
  eng::SceneObject* items[3];
  for (eng::SceneObject*& it : items) {
    it = Item(ResourceType::Coal);
    it->GetComponent<TransitionResource>()->TransitionToInventory();
  }
  eng::SceneObject* item = items[2];
  Stock& coal = scene.Pile(ResourceType::Coal);
  // 0.6 s, enough for all three glides to end; before that, the items would not be expected on
  // their slots.
  scene.world.RunFrames(30, 0.02f);
  for (eng::SceneObject* it : items) ASSERT_TRUE(it->GetComponent<TransitionResource>()->snapInInventory);
  eng::SceneObject* pile = coal.gameObject();
  struct Move {
    const char* what;
    std::function<void()> apply;
  };
  const Move moves[] = {
      {"nothing", [] {}},
      {"the rover driving", [&] { scene.rover->SetPosition(scene.rover->position() + eng::vec3(1, 0, 0.5f)); }},
      {"the rover turning", [&] { scene.rover->SetRotation(eng::FromEuler(eng::vec3(0, 35, 0))); }},
      {"the rover tilting", [&] { scene.rover->SetRotation(eng::FromEuler(eng::vec3(12, 50, -7))); }},
      {"the rover tilting the other way", [&] { scene.rover->SetRotation(eng::FromEuler(eng::vec3(-9, 70, 14))); }},
      {"the pile on the rover", [&] { pile->SetLocalPosition(pile->localPosition() + eng::vec3(0, 0.2f, 0)); }},
      {"the holder", [&] { coal.stockHolder->SetPosition(eng::vec3(0, 1, 2)); }},
      {"the holder turning", [&] { coal.stockHolder->SetRotation(eng::FromEuler(eng::vec3(0, 90, 0))); }},
      {"the item", [&] { item->SetPosition(eng::vec3(7, 7, 7)); }},
      {"the item turning", [&] { item->SetRotation(eng::FromEuler(eng::vec3(10, 20, 30))); }},
  };
  // A frame with a physics step, and one too short for a step, where only the placement after
  // the steps runs.
  for (float dt : {0.02f, 0.001f})
    for (const Move& m : moves) {
      // The moves add up, as nothing is put back between them, so each one starts from the pose
      // the earlier ones left. The ten short frames come to 0.01 s in all, half a physics step.
      m.apply();
      scene.world.Frame(dt);
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(glm::distance(items[i]->position(), SlotTarget(coal, i)), 0, 1e-5f) << m.what << " " << dt << " " << i;
        // A quaternion and its negative are the same rotation, so only the size of the dot product
        // counts. The expected rotation is built from the forward direction alone: an item faces
        // where the pile faces but does not roll with it, though its position does follow the
        // roll.
        EXPECT_NEAR(std::fabs(glm::dot(items[i]->rotation(), eng::LookRotation(pile->forward()))), 1, 1e-5f)
            << m.what << " " << dt << " " << i;
      }
    }
}

TEST_F(TransitionTest, WhileThePileDrivesAndTurnsAStuckItemKeepsItsPlaceInTheHolderWhichFollowsThePile) {
  eng::SceneObject* item = Item(ResourceType::Coal);
  item->GetComponent<TransitionResource>()->TransitionToInventory();
  Stock& coal = scene.Pile(ResourceType::Coal);
  scene.world.RunFrames(30, 0.02f);
  const eng::vec3 local = item->localPosition();
  const eng::quat turn = item->localRotation();
  // Exact comparison: once stuck, the item has the slot position itself as its local position, not
  // a value close to it.
  EXPECT_EQ(local, coal.GetLocalPosition(0));
  EXPECT_EQ(turn, eng::quat(1, 0, 0, 0));
  for (int i = 0; i < 5; ++i) {
    scene.rover->SetPosition(scene.rover->position() + eng::vec3(0.3f, 0, 0.1f));
    scene.rover->SetRotation(eng::FromEuler(eng::vec3(0, 25.0f * i, 0)));
    scene.world.Frame(0.02f);
    // Must be exactly equal in every frame. The movement of the rover reaches the item through the
    // holder alone, and its own local place is left as it was.
    EXPECT_EQ(item->localPosition(), local) << i;
    EXPECT_EQ(item->localRotation(), turn) << i;
    // The holder is not a child of the pile, so it has to be moved after it; if it lagged by a
    // frame, it would be off by about 0.3 units here.
    EXPECT_NEAR(glm::distance(coal.stockHolder->position(), coal.gameObject()->position()), 0, 1e-5f) << i;
    EXPECT_NEAR(std::fabs(glm::dot(coal.stockHolder->rotation(), coal.gameObject()->rotation())), 1, 1e-5f) << i;
    EXPECT_NEAR(glm::distance(item->position(), SlotTarget(coal, 0)), 0, 1e-5f) << i;
  }
}

TEST_F(TransitionTest, TwoPickUpsOfOneItemAddItOnce) {
  eng::SceneObject* item = Item(ResourceType::Iron);
  auto* t = item->GetComponent<TransitionResource>();
  t->TransitionToInventory();
  // The item is already in a pile, so this call is ignored. Without that rule it would take two
  // slots and be counted twice.
  t->TransitionToInventory();
  EXPECT_EQ(scene.Pile(ResourceType::Iron).GetCount(), 1);
  EXPECT_EQ(scene.inventory->ironAmount, 1);
  t->TransitionToStock(&scene.Pile(ResourceType::Iron));
  Stock* other = BuildingPile(ResourceType::Iron, 10);
  // An item in one pile cannot be claimed by another through this call either. To change piles it
  // has to be sent by the pile that holds it, as SendToStock does.
  t->TransitionToStock(other);
  EXPECT_EQ(scene.Pile(ResourceType::Iron).GetCount(), 1);
  EXPECT_EQ(other->GetCount(), 0);
}

TEST_F(TransitionTest, AFullPileLeavesTheItemOnTheGroundWithItsTriggerOn) {
  // Twelve coal fill the rover's pile, so the pick-up below has no slot to go to.
  scene.store.SetInt("Coal", 12);
  scene.inventory->Load();
  eng::SceneObject* item = Item(ResourceType::Coal);
  eng::SceneObject* trigger = scene.world.CreateObject("Pick-up", item);
  auto* t = item->GetComponent<TransitionResource>();
  t->playerTrigger = trigger;
  const eng::vec3 at = item->position();
  t->TransitionToInventory();
  EXPECT_EQ(scene.inventory->coalAmount, 12);
  // The trigger has to stay on after a refusal, or the item could not be picked up later, when
  // there is room.
  EXPECT_TRUE(trigger->activeSelf());
  EXPECT_FALSE(t->isInStock);
  scene.world.RunFrames(3, 0.02f);
  EXPECT_EQ(item->position(), at);
  // Frees one slot, so the same item is accepted at the second try: 12 - 1 + 1 = 12.
  scene.Pile(ResourceType::Coal).GiveTo(scene.world.CreateObject("Shop"), 1);
  t->TransitionToInventory();
  EXPECT_FALSE(trigger->activeSelf());
  EXPECT_EQ(scene.inventory->coalAmount, 12);
}

TEST_F(TransitionTest, ASettledItemMovedToABuildingPileIsPlacedOnItsNewSlotAtOnce) {
  scene.store.SetInt("Battery", 2);
  scene.inventory->Load();
  // Lets the loaded items settle on the rover first; the test is about an item that already sticks
  // to its slot.
  scene.world.RunFrames(30, 0.02f);
  Stock* generator = BuildingPile(ResourceType::Battery, 1);
  Stock& rover = scene.Pile(ResourceType::Battery);
  eng::SceneObject* top = rover.stockList[1].resource.get();
  rover.SendToStock(generator);
  EXPECT_EQ(scene.inventory->batteryAmount, 1);
  auto* t = top->GetComponent<TransitionResource>();
  // The flag from the rover stays set in the building pile. The item is placed exactly on the new
  // slot within one frame, where a glide at speed 1 would cover only 0.02 of the way.
  EXPECT_TRUE(t->isInInventory);
  scene.world.Frame(0.02f);
  EXPECT_NEAR(glm::distance(top->position(), SlotTarget(*generator, 0)), 0, 1e-5f);
}

TEST_F(TransitionTest, DisableTransitionsAndFlightsLeaveTheItemLoose) {
  eng::SceneObject* item = Item(ResourceType::Module);
  auto* t = item->GetComponent<TransitionResource>();
  t->TransitionToInventory();
  EXPECT_EQ(scene.inventory->GetCount(ResourceType::Module), 1);
  // Cuts the item's own links: both flags, the pile and the slot index go back to those of an item
  // that was never piled.
  t->DisableTransitions();
  EXPECT_FALSE(t->isInStock);
  EXPECT_FALSE(t->isInInventory);
  EXPECT_FALSE(t->stock);
  EXPECT_EQ(t->indexInStock, 0);
}

TEST_F(TransitionTest, ScaleByFactorIsRelativeToTheDefaultScale) {
  eng::SceneObject* item = Item(ResourceType::Module);
  auto* scale = item->GetComponent<game::ScaleResource>();
  // The part that is scaled is the first child, not the item itself, so a template needs that
  // child in first place.
  EXPECT_EQ(scale->gfx.get(), item->GetChild(0));
  scale->SetDefaultScale(eng::vec3(1, 1.5f, 1));
  // The factor multiplies the default size on each axis, (1, 1.5, 1) * 2 = (2, 3, 2), and the
  // result is reported before any frame runs.
  scale->ScaleTo(2.0f);
  EXPECT_EQ(scale->GetCurrentScale(), eng::vec3(2, 3, 2));
}

TEST_F(TransitionTest, ACrystalTouchingTheRoverPaysOnceAndAPiledItemNever) {
  auto crystal = eng::Template("Crystal", [](eng::SceneObject& root) {
    root.world().CreateObject("GFX", &root);
    root.AddComponent<eng::Rigidbody>();
    root.AddComponent<game::ResourcePhysics>();
    root.AddComponent<game::ResourceStored>()->type = ResourceType::Coal;
    root.AddComponent<TransitionResource>();
    root.AddComponent<game::ScaleResource>();
  });
  eng::Collision touch;
  touch.gameObject = scene.rover;
  eng::Collision other;
  other.gameObject = scene.world.CreateObject("Rock");

  eng::SceneObject* loose = scene.world.Instantiate(crystal);
  eng::SceneObject* piled = scene.world.Instantiate(crystal);
  piled->GetComponent<TransitionResource>()->TransitionToInventory();
  for (eng::SceneObject* o : {loose, piled}) {
    auto* physics = o->GetComponent<game::ResourcePhysics>();
    // The collisions are handed in directly, without the physics engine. Each crystal meets a rock
    // once and the rover twice, yet the total is 1: the loose one pays for its first touch only,
    // the piled one for none.
    physics->OnCollisionEnter(other);
    physics->OnCollisionEnter(touch);
    physics->OnCollisionEnter(touch);
  }
  EXPECT_EQ(scene.money->Money(), 1);
  // These references turn false when their object is destroyed, so they can be tested after the
  // frame; the plain pointer to the loose crystal would dangle by then.
  eng::Ref<eng::SceneObject> looseRef(loose), piledRef(piled);
  scene.world.Frame(0.02f);
  EXPECT_FALSE(looseRef);
  EXPECT_TRUE(piledRef);
}

TEST_F(TransitionTest, AFlightToABuildingEndsWhereTheBuildingWasAndStaysThere) {
  scene.store.SetInt("Coal", 1);
  scene.inventory->Load();
  scene.world.RunFrames(30, 0.02f);
  // Fetched while the item is still in the pile, as it is no longer in stockList once it has been
  // given away.
  eng::SceneObject* item = scene.Pile(ResourceType::Coal).stockList[0].resource.get();
  eng::SceneObject* shop = scene.world.CreateObject("Shop");
  shop->SetPosition(eng::vec3(-6, 0, 8));
  const eng::vec3 start = item->position();
  scene.inventory->GiveResourceTo(shop, ResourceType::Coal, 1);
  shop->SetPosition(eng::vec3(40, 0, 40));  // the goal is where the shop was at the call
  scene.world.RunFrames(12, 0.02f);  // 0.24 s of 0.5
  // The item flies straight from start to goal, so the distance covered over the whole distance is
  // the eased progress. After 0.24 s it is 0.5 - 0.5 * cos(0.48 * pi), about 0.47, a little behind
  // a steady speed at 0.48.
  const float share = glm::distance(start, item->position()) / glm::distance(start, eng::vec3(-6, 0, 8));
  EXPECT_NEAR(share, 0.5f - 0.5f * std::cos(3.14159265f * 0.24f / 0.5f), 1e-3f);  // sine in-out
  scene.world.RunFrames(20, 0.02f);
  EXPECT_NEAR(glm::distance(item->position(), eng::vec3(-6, 0, 8)), 0, 1e-5f);
  // The item has left the rover's pile, so driving on must not drag it along.
  scene.rover->SetPosition(eng::vec3(3, 0, 0));
  scene.world.RunFrames(10, 0.02f);
  EXPECT_NEAR(glm::distance(item->position(), eng::vec3(-6, 0, 8)), 0, 1e-5f);
}

TEST_F(TransitionTest, ItemsTakeThePileSizeOnRealTime) {
  test_resources::PileSettings s;
  s.itemScale = eng::vec3(0.3f, 0.4f, 0.3f);
  s.item = test_resources::ItemTemplate(ResourceType::Battery);
  s.type = ResourceType::Battery;
  scene.world.BeginBuild();
  Stock* pile = test_resources::AddPile(scene.world, scene.world.CreateObject("G"), "Pile", s);
  scene.world.EndBuild();
  // Stops game time, while the frames still pass 0.02 s of real time each.
  scene.world.SetTimeScale(0);
  pile->Populate(1);
  eng::SceneObject* gfx = pile->stockList[0].resource->GetChild(0);
  // After 9 frames, 0.18 s, the item is still changing size; after 11, 0.22 s, it has exactly the
  // size of the pile.
  scene.world.RunFrames(9, 0.02f);
  EXPECT_NE(gfx->localScale(), s.itemScale);
  scene.world.RunFrames(2, 0.02f);
  EXPECT_EQ(gfx->localScale(), s.itemScale);
  // Back to the default size on game time: frozen while the time scale is 0.
  auto* scale = pile->stockList[0].resource->GetComponent<game::ScaleResource>();
  scale->ScaleToDefault();
  scene.world.RunFrames(20, 0.02f);
  EXPECT_EQ(gfx->localScale(), s.itemScale);
  scene.world.SetTimeScale(1);
  // The way back starts only now that game time runs again, and 0.24 s is enough to finish it.
  scene.world.RunFrames(12, 0.02f);
  EXPECT_EQ(gfx->localScale(), eng::vec3(1));
}
