/*
 * Holds one table entry per place, pairing the owner with its operations. Managers fill and empty
 * entries, and ProgressManager looks them up step by step.
 */
#include "core/saved_places.h"

#include <array>

namespace game {

namespace {

struct Entry {
  const eng::Component* owner = nullptr;
  SavedOperations operations;
};

// Built on first use, so a registration never meets an unconstructed table.
std::array<Entry, progress::kPlaceCount>& Entries() {
  static std::array<Entry, progress::kPlaceCount> entries;
  return entries;
}

// The enumerator is the index: Mine is 3, so a new place needs kPlaceCount raised with it.
Entry& At(progress::Place place) { return Entries()[static_cast<std::size_t>(place)]; }

}  // namespace

void SavedPlaces::Register(progress::Place place, const eng::Component* owner, SavedOperations operations) {
  At(place) = {owner, std::move(operations)};
}

// A manager whose place was taken over matches no entry here, so its late destruction leaves the
// successor registered.
void SavedPlaces::Unregister(const eng::Component* owner) {
  for (Entry& entry : Entries())
    if (entry.owner == owner) entry = {};
}

bool SavedPlaces::Filled(progress::Place place) { return At(place).owner != nullptr; }

std::function<void()> SavedPlaces::Get(progress::Place place, progress::Operation operation) {
  const SavedOperations& ops = At(place).operations;
  switch (operation) {
    case progress::Operation::Load: return ops.load;
    case progress::Operation::Save: return ops.save;
    case progress::Operation::ResetProgress: return ops.resetProgress;
    case progress::Operation::ResetLevel: return ops.resetLevel;
  }
  return {};
}

}  // namespace game
