#pragma once
// A steering value from the pointer's horizontal place on the screen, ignoring a strip at each
// side.
#include "engine/component.h"

namespace game {

class Swerve final : public eng::Component {
 public:
  float minX = 0;          // output at the left edge of the used space
  float maxX = 1;          // output at its right edge
  float unusedSpace = 0;   // fraction of the screen width ignored at each side
  int unusedPixels = 0;    // set when the scene starts
  int mouseSpace = 0;      // width of the used space in pixels, set when the scene starts

  // minX..maxX across the used space while the button is held; (maxX - minX) / 2 otherwise.
  float GetSwerveInput() const;

  void Start() override;
};

}  // namespace game
