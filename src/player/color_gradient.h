#pragma once
// A colour gradient over 0..1 made of colour keys and alpha keys, blended linearly between keys
// and held flat before the first and after the last, as the sky colours need.
#include <vector>

#include "engine/math.h"

namespace game {

struct GradientColorKey {
  eng::vec3 color{1};
  float time = 0;  // 0..1
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;  // 0..1
};

class ColorGradient {
 public:
  ColorGradient() = default;
  ColorGradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
  }
  // Keys may come in any order; they are kept sorted by time.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

  // `t` is clamped to 0..1. Without colour keys the colour is white; without alpha keys alpha is 1.
  eng::vec4 Evaluate(float t) const;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace game
