/*
 * Decides whether a point of an image's rectangle lies in its filled part, by comparing its
 * position or angle with the clamped fill amount.
 */
#include "engine/image.h"

#include <cmath>

namespace eng {

bool Image::FillCovers(vec2 uv) const {
  const float f = Clamp01(fillAmount);
  switch (fillMethod) {
    case FillMethod::Simple:
      return true;
    case FillMethod::Horizontal:
      if (f <= 0) return false;
      return fillOrigin == 1 ? uv.x >= 1 - f : uv.x <= f;
    case FillMethod::Radial360: {
      if (f <= 0) return false;
      if (f >= 1) return true;
      // Angle of the point from the centre, counter-clockwise from the origin direction.
      static constexpr float kStart[4] = {-glm::half_pi<float>(), 0, glm::half_pi<float>(), glm::pi<float>()};
      const vec2 d = uv - vec2(0.5f);
      float a = std::atan2(d.y, d.x) - kStart[Mod(fillOrigin, 4)];
      if (fillClockwise) a = -a;
      a = std::fmod(a, glm::two_pi<float>());
      // Brings the angle into one turn from the origin. With origin 0 and clockwise fill, the left
      // middle gives -270 degrees, then 90, so it is covered once fillAmount passes 0.25.
      if (a < 0) a += glm::two_pi<float>();
      return a <= f * glm::two_pi<float>();
    }
  }
  return true;
}

}  // namespace eng
