// Writes the saved game the rocket replays start from: the first planet after the tutorial (the
// launch pad and both generators stand) with a full rocket's worth of modules on the rover's
// back, written through the game's own store and key table.
//   make_rocket_store FILE.sqlite
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/save_keys.h"
#include "engine/prefs.h"
#include "scenes/planet_tuning.h"
#include "services/tutorial_manager.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_rocket_store FILE.sqlite\n");
    return 2;
  }
  const std::filesystem::path path = argv[1];
  // A store left from an earlier run would add its rows to this one.
  std::error_code error;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix, error);
  const auto store = eng::OpenPrefStore(path.string());
  const int modules = game::PlanetTuning{}.rocket.modulesRequired;
  const bool saved = store->Transaction([&] {
    store->SetInt(game::keys::kTutorialStage.name, game::TutorialManager::kStages);
    store->SetInt(game::keys::kModule.name, modules);
  });
  if (!saved || !store->notStoredReason().empty()) {
    std::fprintf(stderr, "make_rocket_store: %s was not written: %s\n", argv[1], store->notStoredReason().c_str());
    return 1;
  }
  std::printf("%s: the tutorial done, %d modules on the rover\n", argv[1], modules);
  return 0;
}
