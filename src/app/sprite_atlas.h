#pragma once
// The interface's sprites, painted in code into one RGBA image: resource icons ("coal", "iron",
// "battery", "module", "crystal"), the joystick ("joystick_base", "knob") and plain shapes
// ("rounded" with a nine-slice border, "circle", "arrow"). Icons are in colour; shapes are white
// so an Image's colour tints them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace app {

struct SpriteRegion {
  int x = 0, y = 0, width = 0, height = 0;  // pixels in the atlas, y down from its top row
  int border = 0;  // nine-slice corner size in pixels; 0 stretches the whole sprite
};

class SpriteAtlas {
 public:
  static constexpr int kSize = 512;
  // Sprites are painted at twice the size they are meant to show at on a reference screen.
  static constexpr float kPixelsPerUnit = 2;

  SpriteAtlas();
  const SpriteRegion* Find(const std::string& name) const;
  // A fully white pixel, for plain rectangles.
  const SpriteRegion& white() const { return white_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }  // RGBA rows, top first
  std::vector<std::string> names() const;

 private:
  std::vector<std::uint8_t> pixels_;
  std::map<std::string, SpriteRegion> regions_;
  SpriteRegion white_;
};

}  // namespace app
