#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace app {

// Writes rows of RGB bytes (top row first) as a PNG; false with the reason in *error.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb, std::string* error);

}  // namespace app
