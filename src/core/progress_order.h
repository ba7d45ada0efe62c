#pragma once
// The places of the saved progress and the fixed orders in which ProgressManager visits them.
// Later steps rely on earlier ones (the buildings read the tutorial stage; the rocket assembly
// comes into being while the buildings load), so each order is written out here once:
//
//   load             Tutorial, Inventory, Buildings, Mine, Difficulty, Rocket
//   save             Inventory, Tutorial, Buildings, Mine, Difficulty, Rocket
//   full reset       Inventory, Tutorial, Buildings, Buildings' generators, Mine, Difficulty, Rocket
//   next level       Inventory, Buildings' generators, Mine, Rocket; then a save
//
// A manager takes its place by registering with SavedPlaces (core/saved_places.h) in its Awake
// and unregistering in its OnDestroy:
//
//   void MineData::Awake() {
//     SavedPlaces::Register(progress::Place::Mine, this,
//                           {.load = [this] { Load(); },
//                            .save = [this] { Save(); },
//                            .resetProgress = [this] { ResetProgress(); },
//                            .resetLevel = [this] { ResetProgress(); }});
//   }
//   void MineData::OnDestroy() { SavedPlaces::Unregister(this); }
//
// `resetProgress` runs in the full reset, `resetLevel` in the move to the next level (and, for the
// buildings, right after their `resetProgress` in the full reset: the generators' piles). An
// operation left empty takes no part in the orders that name it.

#include <array>
#include <cstddef>

namespace game::progress {

enum class Place { Tutorial, Inventory, Buildings, Mine, Difficulty, Rocket };
inline constexpr std::size_t kPlaceCount = 6;

enum class Operation { Load, Save, ResetProgress, ResetLevel };

struct Step {
  Place place;
  Operation operation;
};

// Who fills a place, and what a scene without it loses. An optional place may stay empty
// without a warning: the rocket assembly exists only once the launch pad is built.
struct PlaceInfo {
  const char* manager;
  const char* lost;
  bool optional = false;
};

inline constexpr std::array<PlaceInfo, kPlaceCount> kPlaces{{
    {"TutorialManager", "the tutorial stage is not loaded or saved"},
    {"Inventory", "the rover's resources are not loaded or saved"},
    {"BuildingManager", "the buildings are not loaded or saved"},
    {"MineData", "the mine is not loaded or saved"},
    {"MiningDifficultyManager", "the difficulty is not loaded or saved"},
    {"RocketBuilding", "the rocket is not loaded or saved", true},
}};

constexpr const PlaceInfo& Info(Place place) { return kPlaces[static_cast<std::size_t>(place)]; }

inline constexpr Step kLoadOrder[] = {
    {Place::Tutorial, Operation::Load},   {Place::Inventory, Operation::Load},  {Place::Buildings, Operation::Load},
    {Place::Mine, Operation::Load},       {Place::Difficulty, Operation::Load}, {Place::Rocket, Operation::Load},
};

inline constexpr Step kSaveOrder[] = {
    {Place::Inventory, Operation::Save}, {Place::Tutorial, Operation::Save},   {Place::Buildings, Operation::Save},
    {Place::Mine, Operation::Save},      {Place::Difficulty, Operation::Save}, {Place::Rocket, Operation::Save},
};

inline constexpr Step kResetOrder[] = {
    {Place::Inventory, Operation::ResetProgress}, {Place::Tutorial, Operation::ResetProgress},
    {Place::Buildings, Operation::ResetProgress}, {Place::Buildings, Operation::ResetLevel},
    {Place::Mine, Operation::ResetProgress},      {Place::Difficulty, Operation::ResetProgress},
    {Place::Rocket, Operation::ResetProgress},
};

inline constexpr Step kNextLevelOrder[] = {
    {Place::Inventory, Operation::ResetLevel},
    {Place::Buildings, Operation::ResetLevel},
    {Place::Mine, Operation::ResetLevel},
    {Place::Rocket, Operation::ResetLevel},
};

}  // namespace game::progress
