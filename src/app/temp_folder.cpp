/*
 * Makes a uniquely named folder with mkdtemp and deletes the whole tree with its owner; path_
 * stays empty until creation succeeds, and an empty path_ means there is nothing to delete.
 */
#include "app/temp_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace app {

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  // The error_code overload reports a failed removal in ec instead of throwing from the
  // destructor.
  std::filesystem::remove_all(path_, ec);
}

bool TempFolder::Create(std::string* error) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) {
    *error = "cannot find the temporary folder: " + ec.message();
    return false;
  }
  const std::string pattern = (base / "rover-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  // mkdtemp writes the final name over the X's, so it needs a writable, null-terminated buffer.
  name.push_back('\0');
  if (!::mkdtemp(name.data())) {
    *error = "cannot make a temporary folder in '" + base.string() + "': " + std::strerror(errno);
    return false;
  }
  path_ = name.data();
  return true;
}

}  // namespace app
