#include "player/swerve.h"

#include "engine/world.h"

namespace game {

void Swerve::Start() {
  const float width = static_cast<float>(world().input().screenWidth());
  unusedPixels = static_cast<int>(unusedSpace * width);
  mouseSpace = static_cast<int>((1 - 2 * unusedSpace) * width);
}

float Swerve::GetSwerveInput() const {
  const eng::Input& input = world().input();
  const float rest = (maxX - minX) * 0.5f;
  // No used space (a minimised window, or the whole width set aside) gives no steering.
  if (!input.GetMouseButton(0) || mouseSpace <= 0) return rest;
  const float x = input.mousePosition().x;
  if (x < static_cast<float>(unusedPixels) || x > static_cast<float>(input.screenWidth() - unusedPixels)) return rest;
  return minX + (x - static_cast<float>(unusedPixels)) / static_cast<float>(mouseSpace) * (maxX - minX);
}

}  // namespace game
