#pragma once
// The seeded random source. Draw rules: a whole-number draw between a and b gives a value from
// a to b - 1; a float draw gives a value from a to b inclusive; a percent chance draws a whole
// number from 0 to 99 and succeeds when it is below the chance.
#include <cstdint>

namespace eng {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);

  // a .. b-1; returns a when b <= a.
  int Range(int a, int b);
  // a .. b inclusive.
  float Range(float a, float b);
  // true with `percent` percent probability (draws 0..99 and compares with < percent).
  bool Chance(int percent) { return Range(0, 100) < percent; }
  // 0 .. 1 inclusive.
  float Value() { return Range(0.0f, 1.0f); }

  std::uint64_t NextU64();

 private:
  std::uint64_t s_[4];
};

}  // namespace eng
