// Any bytes as the saved game's prefs.sqlite: the store opens (moving a damaged file aside), every
// key reads as every kind, and a save it says is stored is read back by the next open.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"
#include "fuzz_check.h"

namespace {

namespace fs = std::filesystem;

// One folder per fuzzing process, emptied before every input; in memory where the system has
// such a folder, as the store syncs its file at every save.
struct Folder {
  Folder() {
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                              : fs::temp_directory_path();
    std::string pattern = (base / "rover-fuzz-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) fuzz::Fail("cannot make a temporary folder");
    path = pattern;
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  void Empty() const {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(path, ec)) fs::remove_all(entry.path(), ec);
  }
  fs::path path;
};

Folder* folder = nullptr;

void ReadEveryKind(const eng::PrefStore& store) {
  for (const auto& [key, value] : store.values()) {
    store.GetInt(key, -1);
    store.GetFloat(key, -1);
    store.GetString(key, "default");
  }
  for (const char* key : {"Money", "TutorialStage", "Mine 0", "MineSaved", "no such key"}) {
    store.GetInt(key);
    store.GetFloat(key);
    store.GetString(key);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::log::SetQuiet(true);
  static Folder f;
  folder = &f;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  folder->Empty();
  const std::string path = (folder->path / "prefs.sqlite").string();
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    std::unique_ptr<eng::PrefStore> store = eng::OpenPrefStore(path);
    fuzz::Check(store != nullptr, "no store");
    ReadEveryKind(*store);
    if (!store->notStoredReason().empty()) return 0;
    const bool stored = store->Transaction([&] {
      store->SetInt("Money", 1234);
      store->SetString("Mine 0", "{\"Items\":[]}");
    });
    if (!stored) return 0;
  }
  std::unique_ptr<eng::PrefStore> reopened = eng::OpenPrefStore(path);
  fuzz::Check(reopened->GetInt("Money") == 1234 && reopened->GetString("Mine 0") == "{\"Items\":[]}",
              "a stored save does not read back");
  ReadEveryKind(*reopened);
  return 0;
}
