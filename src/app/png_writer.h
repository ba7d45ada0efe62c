#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace app {

// Writes rows of RGB bytes (top row first) as a PNG; false with the reason in *error.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb, std::string* error);

// Whether a picture could be written to `path` now, found without changing what is there: an
// existing file is opened for writing but not emptied, a new one is made and removed again.
// False with the system's reason in *error.
bool CanWriteFile(const std::string& path, std::string* error);

}  // namespace app
