#include "app/png_writer.h"

#include <stb_image_write.h>

namespace app {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb, std::string* error) {
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3) {
    *error = "no picture to write";
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
    *error = "cannot write the picture '" + path + "'";
    return false;
  }
  return true;
}

}  // namespace app
