// The autoplay's view of a planet: a block looked up by itself lies where the whole list puts it,
// and the parts counted for the blocks in sight are those of the listed blocks, with the rover in
// sight (every block placed) and without it (blocks behind the camera left out). The places and
// bodies a view keeps from frame to frame follow a camera moved, a building moved or taken away
// and a spot's price changed in the very next frame, just as a view filled afresh sees them. A
// lump looked up alone lies where the list of lumps puts it, and one that stops being a loose lump
// leaves both in the next frame, as one that becomes one joins them. The buildings kept follow one
// switched on or off in the next frame.
#include "scenes/planet_player_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "buildings/building_manager.h"
#include "buildings/building_spot.h"
#include "engine/camera.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "engine/rigidbody.h"
#include "mining/block.h"
#include "mining/block_part.h"
#include "resources/resource_physics.h"
#include "resources/resource_stored.h"
#include "scenes/planet_scene.h"
#include "scenes/planet_systems.h"

namespace {

struct PlanetPlayerViewFixture : ::testing::Test {
  game::PlanetTuning tuning;
  eng::MemoryPrefStore store;
  eng::World world;
  game::PlanetPlayerView seen;
  void SetUp() override {
    Load();
  }
  void Load() {
    world.SetPrefs(&store);
    world.input().SetScreenSize(540, 960);
    game::AddPlanetSystems(world, tuning);
    game::RegisterPlanetScene(world, tuning);
    world.LoadSceneNow(0);
    for (int i = 0; i < 5; ++i) world.Frame(0.02f);  // the progress load generates the mine
  }
  // Every block of the list found again by its id in a view filled afresh from the same frame.
  void ExpectEachBlockFoundAsListed() {
    autoplay::PlayerView listed;
    seen.Fill(world, &listed);
    const std::vector<autoplay::ViewBlock> blocks = listed.blocks();
    int parts = 0;
    for (const autoplay::ViewBlock& b : blocks) parts += b.partsLeft;
    EXPECT_EQ(listed.blockPartsLeft(), parts);

    autoplay::PlayerView one;
    seen.Fill(world, &one);
    EXPECT_EQ(one.blockPartsLeft(), parts);
    for (const autoplay::ViewBlock& b : blocks) {
      const autoplay::ViewBlock* found = one.Block(b.id);
      ASSERT_TRUE(found) << b.id;
      EXPECT_EQ(found->center, b.center) << b.id;
      EXPECT_EQ(found->partsLeft, b.partsLeft) << b.id;
      EXPECT_EQ(found->material, b.material) << b.id;
    }
  }
};

// The lumps of a view filled this frame, each found again alone in a view filled afresh; by id.
std::vector<autoplay::ViewItem> ItemsFoundAsListed(eng::World& world, game::PlanetPlayerView& seen) {
  autoplay::PlayerView listed;
  seen.Fill(world, &listed);
  const std::vector<autoplay::ViewItem> items = listed.items();
  autoplay::PlayerView one;
  seen.Fill(world, &one);
  for (const autoplay::ViewItem& i : items) {
    const autoplay::ViewItem* found = one.Item(i.id);
    EXPECT_TRUE(found) << i.id;
    if (!found) continue;
    EXPECT_EQ(found->at, i.at) << i.id;
    EXPECT_EQ(found->crystal, i.crystal) << i.id;
    EXPECT_EQ(found->material, i.material) << i.id;
  }
  return items;
}

const autoplay::ViewItem* Listed(const std::vector<autoplay::ViewItem>& items, const eng::SceneObject* o) {
  for (const autoplay::ViewItem& i : items)
    if (i.id == reinterpret_cast<std::uintptr_t>(o)) return &i;
  return nullptr;
}

TEST_F(PlanetPlayerViewFixture, ALumpLookedUpAloneLiesWhereTheListPutsItAndFollowsItsChanges) {
  eng::SceneObject* rover = world.FindWithTag("Player");
  ASSERT_TRUE(rover);
  auto loose = [&](const char* name, eng::vec3 offset, bool body) {
    eng::SceneObject* o = world.CreateObject(name);
    o->SetPosition(rover->position() + offset);
    if (body) o->AddComponent<eng::Rigidbody>();
    o->AddComponent<game::ResourcePhysics>();
    return o;
  };
  eng::SceneObject* coal = loose("Coal Item", {2, 0, 1}, true);
  coal->AddComponent<game::ResourceStored>()->type = game::ResourceType::Coal;
  eng::SceneObject* iron = loose("Iron Item", {-1, 0, 3}, true);
  iron->AddComponent<game::ResourceStored>()->type = game::ResourceType::Iron;
  eng::SceneObject* crystal = loose("Crystal", {0, 0, 2}, true);
  eng::SceneObject* bodiless = loose("Coal Item", {1, 0, -2}, false);

  std::vector<autoplay::ViewItem> items = ItemsFoundAsListed(world, seen);
  ASSERT_TRUE(Listed(items, coal) && Listed(items, iron) && Listed(items, crystal));
  EXPECT_EQ(Listed(items, coal)->material, autoplay::Material::Coal);
  EXPECT_EQ(Listed(items, iron)->material, autoplay::Material::Iron);
  EXPECT_TRUE(Listed(items, crystal)->crystal);
  EXPECT_FALSE(Listed(items, coal)->crystal);
  EXPECT_FALSE(Listed(items, bodiless)) << "no body of its own: not lying loose";
  autoplay::PlayerView v;
  seen.Fill(world, &v);
  EXPECT_EQ(v.Item(reinterpret_cast<std::uintptr_t>(bodiless)), nullptr);

  // A body given, a lump switched off, one moved, one destroyed: the very next frame sees it.
  bodiless->AddComponent<eng::Rigidbody>();
  iron->SetActive(false);
  const autoplay::Pixel coalWas = Listed(items, coal)->at;
  coal->SetPosition(coal->position() + eng::vec3(0.5f, 0, 0));
  items = ItemsFoundAsListed(world, seen);
  EXPECT_TRUE(Listed(items, bodiless));
  EXPECT_FALSE(Listed(items, iron));
  ASSERT_TRUE(Listed(items, coal));
  EXPECT_NE(Listed(items, coal)->at, coalWas);
  seen.Fill(world, &v);
  EXPECT_EQ(v.Item(reinterpret_cast<std::uintptr_t>(iron)), nullptr);
  EXPECT_EQ(v.items().size(), items.size());

  const std::uintptr_t gone = reinterpret_cast<std::uintptr_t>(crystal);
  world.Destroy(crystal);
  world.Frame(0.02f);
  items = ItemsFoundAsListed(world, seen);
  for (const autoplay::ViewItem& i : items) EXPECT_NE(i.id, gone);
}

TEST_F(PlanetPlayerViewFixture, ABlockLookedUpAloneLiesWhereTheListPutsIt) {
  autoplay::PlayerView v;
  seen.Fill(world, &v);
  ASSERT_TRUE(v.roverSeen);
  ASSERT_FALSE(v.blocks().empty());
  ExpectEachBlockFoundAsListed();
}

TEST_F(PlanetPlayerViewFixture, WithoutTheRoverInSightBlocksBehindTheCameraAreLeftOutOfListAndCount) {
  autoplay::PlayerView before;
  seen.Fill(world, &before);
  const std::size_t all = before.blocks().size();
  // The camera turned away from the mine: the blocks behind it are drawn in towards the rover
  // while it is in sight, and cannot be placed without it.
  eng::Camera* camera = eng::Camera::Main(world);
  ASSERT_TRUE(camera);
  eng::SceneObject* eye = camera->gameObject();
  eye->SetRotation(glm::angleAxis(glm::pi<float>(), eng::vec3(0, 1, 0)) * eye->rotation());
  autoplay::PlayerView turned;
  seen.Fill(world, &turned);
  ASSERT_TRUE(turned.roverSeen);
  EXPECT_EQ(turned.blocks().size(), all);
  ExpectEachBlockFoundAsListed();

  eng::SceneObject* rover = world.FindWithTag("Player");
  ASSERT_TRUE(rover);
  rover->SetActive(false);
  autoplay::PlayerView v;
  seen.Fill(world, &v);
  EXPECT_FALSE(v.roverSeen);
  EXPECT_LT(v.blocks().size(), all);
  ExpectEachBlockFoundAsListed();
  for (const autoplay::ViewBlock& b : before.blocks()) {
    bool listed = false;
    for (const autoplay::ViewBlock& now : v.blocks()) listed = listed || now.id == b.id;
    if (!listed) {
      EXPECT_EQ(v.Block(b.id), nullptr) << b.id;
    }
  }
}

// A block added to the mine after its blocks were gathered is listed, counted and found alone in
// the next frame.
TEST_F(PlanetPlayerViewFixture, ABlockAddedToTheMineIsSeenInTheNextFrame) {
  eng::SceneObject* mine = world.FindWithTag("Mine");
  eng::SceneObject* rover = world.FindWithTag("Player");
  ASSERT_TRUE(mine && rover && mine->childCount() > 0);
  autoplay::PlayerView before;
  seen.Fill(world, &before);
  const int parts = before.blockPartsLeft();
  const std::size_t listed = before.blocks().size();

  eng::SceneObject* holder = mine->GetChild(0);
  eng::SceneObject* block = world.CreateObject("Block", holder);
  block->SetPosition(rover->position() + eng::vec3(0, 0, 3));
  block->AddComponent<game::Block>();
  for (int i = 0; i < 2; ++i) world.CreateObject("Part", block)->AddComponent<game::BlockPart>();
  const int id = 100000 + holder->childCount();

  autoplay::PlayerView v;
  seen.Fill(world, &v);
  EXPECT_EQ(v.blockPartsLeft(), parts + 2);
  ASSERT_TRUE(v.Block(id));
  EXPECT_EQ(v.Block(id)->partsLeft, 2);
  EXPECT_EQ(v.blocks().size(), listed + 1);
  ExpectEachBlockFoundAsListed();
}

// Without the rover in sight, the parts counted are those of the blocks listed while the camera
// sweeps from the whole mine behind it to the whole mine in front, and after a block is carried
// in front of a camera that saw none.
TEST_F(PlanetPlayerViewFixture, WithoutTheRoverInSightThePartsCountedFollowTheCameraAndABlockMoved) {
  autoplay::PlayerView all;
  seen.Fill(world, &all);
  const int total = all.blockPartsLeft();
  ASSERT_GT(total, 0);
  eng::SceneObject* rover = world.FindWithTag("Player");
  eng::SceneObject* mine = world.FindWithTag("Mine");
  ASSERT_TRUE(rover && mine);
  rover->SetActive(false);
  eng::SceneObject* eye = eng::Camera::Main(world)->gameObject();
  eye->SetRotation(glm::angleAxis(0.5f, eng::vec3(1, 0, 0)));
  eng::vec3 middle = mine->position();
  middle.y = 0;
  bool none = false, some = false, every = false;
  for (float t = -60.3f; t < 60; t += 3.1f) {
    eye->SetPosition(middle - eye->forward() * t);
    autoplay::PlayerView v;
    seen.Fill(world, &v);
    const int counted = v.blockPartsLeft();
    none = none || counted == 0;
    some = some || (counted > 0 && counted < total);
    every = every || counted == total;
    ExpectEachBlockFoundAsListed();
  }
  EXPECT_TRUE(none && some && every);

  // The whole mine behind the camera, then one block with parts left carried in front of it.
  // Looking down the z axis from 10 up, 80 beyond the mine's middle.
  eye->SetPosition(middle + eng::vec3(0, 10, 80));
  autoplay::PlayerView behind;
  seen.Fill(world, &behind);
  ASSERT_EQ(behind.blockPartsLeft(), 0);
  eng::SceneObject* carried = nullptr;
  for (const auto& holder : mine->children())
    for (const auto& block : holder->children())
      if (!carried && block->activeInHierarchy() && block->GetComponent<game::Block>()) carried = block.get();
  ASSERT_TRUE(carried);
  const eng::vec3 ahead = middle + eng::vec3(0, carried->position().y, 110);
  carried->SetPosition(ahead);
  autoplay::PlayerView v;
  seen.Fill(world, &v);
  EXPECT_GT(v.blockPartsLeft(), 0);
  ExpectEachBlockFoundAsListed();
}

// Past the tutorial: every building stands.
struct BuiltPlanetPlayerViewFixture : PlanetPlayerViewFixture {
  void SetUp() override {
    store.SetInt("TutorialStage", 7);
    Load();
  }
  // What a view shows of the places and bodies, outlines and all, as text to compare.
  static std::string Outlines(const autoplay::PlayerView& v) {
    std::string out;
    auto pixel = [&](autoplay::Pixel p) { out += std::to_string(p.x) + "," + std::to_string(p.y) + " "; };
    for (const autoplay::ViewPlace& p : v.places()) {
      out += std::string(autoplay::PlaceName(p.kind)) + " " + p.label + " " + std::to_string(p.pileCount) + ": ";
      for (const autoplay::Pixel& c : p.corners) pixel(c);
      pixel(p.center);
      out += "\n";
    }
    for (const autoplay::ViewObstacle& o : v.obstacles()) {
      out += "body: ";
      for (const autoplay::Pixel& c : o.corners) pixel(c);
      out += "\n";
    }
    return out;
  }
  // The kept view's outlines this frame, checked against a view filled afresh.
  std::string Seen() {
    autoplay::PlayerView kept, fresh;
    seen.Fill(world, &kept);
    game::PlanetPlayerView afresh;
    afresh.Fill(world, &fresh);
    const std::string outlines = Outlines(kept);
    EXPECT_EQ(outlines, Outlines(fresh));
    return outlines;
  }
};

TEST_F(BuiltPlanetPlayerViewFixture, KeptOutlinesFollowTheCameraTheBuildingsAndThePricesInTheNextFrame) {
  const std::string first = Seen();
  ASSERT_NE(first.find("battery generator's coal zone"), std::string::npos) << first;
  ASSERT_NE(first.find("body"), std::string::npos) << first;
  ASSERT_NE(first.find("resource shop "), std::string::npos) << first;
  EXPECT_EQ(Seen(), first);

  eng::SceneObject* eye = eng::Camera::Main(world)->gameObject();
  const eng::vec3 at = eye->position();
  eye->SetPosition(at + eng::vec3(0.25f, 0, 0));
  EXPECT_NE(Seen(), first) << "the camera moved";
  eye->SetPosition(at);
  EXPECT_EQ(Seen(), first) << "the camera back";

  const game::BuildingManager* m = game::BuildingManager::instance;
  ASSERT_TRUE(m);
  eng::SceneObject* generator = m->GetFinishedBuilding(1);
  ASSERT_TRUE(generator);
  const eng::vec3 stands = generator->position();
  generator->SetPosition(stands + eng::vec3(0, 0, 0.5f));
  const std::string moved = Seen();
  EXPECT_NE(moved, first) << "the generator moved";
  generator->SetActive(false);
  const std::string gone = Seen();
  EXPECT_EQ(gone.find("battery generator's coal zone"), std::string::npos) << gone;
  generator->SetActive(true);
  generator->SetPosition(stands);
  EXPECT_EQ(Seen(), first) << "the generator back";

  auto* spot = m->shopBuildingSpots->children()[0]->GetComponent<game::BuildingSpot>();
  ASSERT_TRUE(spot);
  const int price = spot->requiredAmount;
  spot->requiredAmount = price + 7;
  EXPECT_NE(Seen().find("resource shop " + std::to_string(price + 7) + " "), std::string::npos);
  spot->requiredAmount = price;
  EXPECT_EQ(Seen(), first) << "the price back";
}

// The spots, buildings and kiosks kept from frame to frame follow the manager switching one on or
// off, and everything switched off above them, in the very next frame.
TEST_F(BuiltPlanetPlayerViewFixture, KeptBuildingsFollowWhatIsSwitchedOnOrOffInTheNextFrame) {
  game::BuildingManager* m = game::BuildingManager::instance;
  ASSERT_TRUE(m);
  const std::string first = Seen();
  ASSERT_NE(first.find("loading zone"), std::string::npos) << first;
  ASSERT_EQ(first.find("launch pad "), std::string::npos) << first;
  m->EnableFinishedBuilding(0, false);
  m->EnableBuildingSpot(0, true);
  const std::string spot = Seen();
  EXPECT_EQ(spot.find("loading zone"), std::string::npos) << spot;
  EXPECT_NE(spot.find("launch pad "), std::string::npos) << spot;
  m->EnableBuildingSpot(0, false);
  m->EnableFinishedBuilding(0, true);
  EXPECT_EQ(Seen(), first);
  m->EnableShopBuildingSpot(1, false);
  EXPECT_EQ(Seen().find("upgrade shop "), std::string::npos);
  m->EnableShopBuildingSpot(1, true);
  EXPECT_EQ(Seen(), first);

  m->gameObject()->SetActive(false);
  EXPECT_EQ(Seen(), "");
  m->gameObject()->SetActive(true);
  EXPECT_EQ(Seen(), first);
}

// Without the rover in sight nothing is drawn in: a zone is in sight exactly when its centre lies
// at least the near depth in front of the camera and every corner in front of it, by the depths
// worked out the way the camera sees them. Swept from behind the camera to far in front, at a few
// headings, and with the zone's box grown, whose kept outline follows.
TEST_F(BuiltPlanetPlayerViewFixture, AZoneIsInSightExactlyWhenEachCornerLiesInFront) {
  const game::BuildingManager* m = game::BuildingManager::instance;
  ASSERT_TRUE(m);
  eng::SceneObject* pad = m->GetFinishedBuilding(0);
  ASSERT_TRUE(pad);
  eng::SceneObject* zone = pad->FindChild("Loading Zone");
  ASSERT_TRUE(zone);
  auto* box = zone->GetComponent<eng::BoxCollider>();
  ASSERT_TRUE(box);
  eng::SceneObject* rover = world.FindWithTag("Player");
  ASSERT_TRUE(rover);
  rover->SetActive(false);
  eng::SceneObject* eye = eng::Camera::Main(world)->gameObject();
  int inSight = 0, outOfSight = 0;
  for (const float grow : {1.0f, 3.0f}) {
    box->SetSize(box->size() * grow);
    const eng::vec3 h = box->size() * 0.5f;
    eng::vec3 ground[5] = {box->center(), box->center() + eng::vec3(-h.x, 0, -h.z), box->center() + eng::vec3(h.x, 0, -h.z),
                           box->center() + eng::vec3(h.x, 0, h.z), box->center() + eng::vec3(-h.x, 0, h.z)};
    for (eng::vec3& g : ground) {
      g = zone->TransformPoint(g);
      g.y = 0;
    }
    for (const float yaw : {0.0f, 0.7f, 1.9f, 3.3f}) {
      eye->SetRotation(glm::angleAxis(yaw, eng::vec3(0, 1, 0)) * glm::angleAxis(0.6f, eng::vec3(1, 0, 0)));
      for (float t = -4.13f; t < 16; t += 0.29f) {
        eye->SetPosition(ground[0] - eye->forward() * t);
        autoplay::PlayerView v;
        seen.Fill(world, &v);
        const eng::quat inverse = glm::conjugate(eye->rotation());
        auto depth = [&](eng::vec3 p) { return (inverse * (p - eye->position())).z; };
        bool inFront = depth(ground[0]) >= 2;
        for (const eng::vec3& g : ground) inFront = inFront && depth(g) > 0;
        EXPECT_EQ(v.Sees(autoplay::PlaceKind::LoadingZone), inFront) << "grown " << grow << ", heading " << yaw << ", " << t << " behind";
        ++(inFront ? inSight : outOfSight);
      }
    }
  }
  EXPECT_GT(inSight, 0);
  EXPECT_GT(outOfSight, 0);
}

}  // namespace
