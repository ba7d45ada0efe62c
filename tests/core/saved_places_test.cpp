/*
 * Checks the order in which ProgressManager visits the saved places on load, save, reset and level
 * change, and what happens when a place is empty, filled late or held twice. Recorder components
 * register callbacks for a place in Awake and append their calls to the fixture's list. Begin()
 * builds the scene and runs the load; a test then calls ProgressManager and compares Take() with
 * the expected sequence.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/saved_places.h"
#include "flow_scene.h"

using namespace game;
using flowtest::FlowTest;
using progress::Place;

namespace {

// Used for the recorded calls and the object names. The switch has no default, so a compiler can
// warn about an unhandled enumerator; the last return covers values outside the enum.
const char* Name(Place place) {
  switch (place) {
    case Place::Tutorial: return "Tutorial";
    case Place::Inventory: return "Inventory";
    case Place::Buildings: return "Buildings";
    case Place::Mine: return "Mine";
    case Place::Difficulty: return "Difficulty";
    case Place::Rocket: return "Rocket";
  }
  return "?";
}

// Fills one place and writes each call into `calls` as "<place> <operation>".
struct SavedRecorder : eng::Component {
  // Read in Awake to register, so it has to be set before that.
  Place place = Place::Mine;
  std::vector<std::string>* calls = nullptr;
  // Called inside this recorder's load, before it is recorded.
  std::function<void()> onLoad;

  void Awake() override {
    // record("save") returns a callback with the word bound in. The load callback copies record,
    // since this local is gone by the time the load runs.
    auto record = [this](const char* what) {
      return [this, what] { calls->push_back(std::string(Name(place)) + " " + what); };
    };
    SavedPlaces::Register(place, this,
                          {.load =
                               [this, record] {
                                 if (onLoad) onLoad();
                                 record("load")();
                               },
                           .save = record("save"),
                           .resetProgress = record("reset"),
                           .resetLevel = record("level")});
  }
  void OnDestroy() override { SavedPlaces::Unregister(this); }
};

class SavedPlacesTest : public FlowTest {
 protected:
  // Set up before its Awake, also when it is made during a load.
  SavedRecorder* Add(eng::World& w, Place place) {
    // Holds Awake back until EndBuild(), as Awake would otherwise register the default place.
    w.BeginBuild();
    auto* r = w.CreateObject(std::string(Name(place)) + "Manager")->AddComponent<SavedRecorder>();
    r->place = place;
    r->calls = &calls;
    w.EndBuild();
    return r;
  }
  // Hands over the calls so far and leaves the list empty, so the next check sees later calls
  // alone.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
  int EmptyWarnings(const char* manager) const {
    return log.CountContaining(std::string("no ") + manager + " in the scene");
  }

  std::vector<std::string> calls;
};

const std::vector<std::string> kSave = {"Inventory save", "Tutorial save",   "Buildings save",
                                        "Mine save",      "Difficulty save", "Rocket save"};

}  // namespace

TEST_F(SavedPlacesTest, EveryOrderVisitsThePlacesInItsOwnSequence) {
  // Registered in an order that matches none of the sequences.
  scene.extra = [this](eng::World& w) {
    for (Place p : {Place::Rocket, Place::Mine, Place::Inventory, Place::Difficulty, Place::Buildings, Place::Tutorial})
      Add(w, p);
  };
  Begin();
  EXPECT_EQ(Take(), (std::vector<std::string>{"Tutorial load", "Inventory load", "Buildings load", "Mine load",
                                              "Difficulty load", "Rocket load"}));
  ProgressManager::instance->Save();
  EXPECT_EQ(Take(), kSave);
  // Buildings gets two calls in a reset, first for its progress and then for its level.
  ProgressManager::instance->ResetProgress();
  EXPECT_EQ(Take(), (std::vector<std::string>{"Inventory reset", "Tutorial reset",
                                              "Buildings reset", "Buildings level", "Mine reset", "Difficulty reset",
                                              "Rocket reset"}));
  ProgressManager::instance->NextLevel();
  // Tutorial and Difficulty get no level call. The full save follows the four level calls, making
  // ten in all, and the scene load is requested but has not run yet.
  std::vector<std::string> nextLevel = {"Inventory level", "Buildings level", "Mine level", "Rocket level"};
  nextLevel.insert(nextLevel.end(), kSave.begin(), kSave.end());
  EXPECT_EQ(Take(), nextLevel);
  EXPECT_TRUE(world.loadPending());
  EXPECT_EQ(log.CountContaining(" in the scene; the "), 0);
}

TEST_F(SavedPlacesTest, AnEmptyPlaceWarnsOnceAndTheMissingRocketNotAtAll) {
  scene.extra = [this](eng::World& w) { Add(w, Place::Mine); };
  Begin();
  ProgressManager::instance->Save();
  // Load, save and reset each meet the four empty places, yet the count stays at one warning per
  // place.
  ProgressManager::instance->ResetProgress();
  for (const char* manager : {"TutorialManager", "Inventory", "BuildingManager", "MiningDifficultyManager"})
    EXPECT_EQ(EmptyWarnings(manager), 1) << manager;
  EXPECT_EQ(EmptyWarnings("RocketBuilding"), 0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Mine load", "Mine save", "Mine reset"}));

  // A new scene load warns again, once.
  log.Clear();
  world.LoadSceneNow(0);
  world.Frame(kDt);
  EXPECT_EQ(EmptyWarnings("Inventory"), 1);
}

// The launch pad brings the rocket assembly into being while the buildings load; it is loaded in
// the same load and saved until it is gone.
TEST_F(SavedPlacesTest, APlaceFilledDuringTheLoadIsLoadedInItsTurnAndEmptiedWithItsHolder) {
  eng::Ref<SavedRecorder> rocket;
  scene.extra = [this, &rocket](eng::World& w) {
    // Buildings load before Rocket, so a recorder made here registers before Rocket's turn comes.
    Add(w, Place::Buildings)->onLoad = [this, &w, &rocket] { rocket = Add(w, Place::Rocket); };
    Add(w, Place::Mine);
  };
  Begin();
  EXPECT_EQ(Take(), (std::vector<std::string>{"Buildings load", "Mine load", "Rocket load"}));
  ASSERT_TRUE(rocket);
  world.Destroy(rocket->gameObject());
  // The destroyed recorder unregisters in OnDestroy; the frame lets that happen before the save.
  world.Frame(kDt);
  ProgressManager::instance->Save();
  EXPECT_EQ(Take(), (std::vector<std::string>{"Buildings save", "Mine save"}));
}

TEST_F(SavedPlacesTest, OnlyTheLastRegisteredHolderGivesThePlaceUp) {
  SavedRecorder* first = nullptr;
  SavedRecorder* second = nullptr;
  scene.extra = [&](eng::World& w) {
    first = Add(w, Place::Mine);
    second = Add(w, Place::Mine);
  };
  Begin();
  Take();
  // The second recorder has replaced the first in the place, so the first one's Unregister call
  // must leave it filled.
  world.Destroy(first->gameObject());
  world.Frame(kDt);
  ProgressManager::instance->Save();
  EXPECT_EQ(Take(), (std::vector<std::string>{"Mine save"}));
  world.Destroy(second->gameObject());
  world.Frame(kDt);
  ProgressManager::instance->Save();
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(SavedPlaces::Filled(Place::Mine));
}
