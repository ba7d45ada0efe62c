#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes: the save of a headless run that was given no data folder.
#include <string>

namespace app {

class TempFolder {
 public:
  TempFolder() = default;
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // False (with the reason in *error) when no folder can be made.
  bool Create(std::string* error);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace app
