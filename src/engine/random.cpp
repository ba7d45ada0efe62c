/*
 * Spreads one seed over four words of state and steps them for every draw. Both Range overloads
 * scale a single NextU64 result, so the same seed and order of calls repeat the same values.
 */
#include "engine/random.h"

namespace eng {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
  for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**: the same sequence on every platform, unlike the standard distributions.
std::uint64_t Random::NextU64() {
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Random::Range(int a, int b) {
  // An empty range returns without drawing and leaves the sequence where it was.
  if (b <= a) return a;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  // The high 64 bits of the product are the draw scaled to 0..span-1: with span 100, a draw of
  // 2^63 gives 50.
  const unsigned __int128 m = static_cast<unsigned __int128>(NextU64()) * span;
  return static_cast<int>(a + static_cast<std::int64_t>(m >> 64));
}

float Random::Range(float a, float b) {
  // Dividing 24 bits by 2^24 - 1 lets u reach exactly 1, which makes b attainable.
  const double u = static_cast<double>(NextU64() >> 40) / static_cast<double>((1ULL << 24) - 1);
  return static_cast<float>(a + (static_cast<double>(b) - a) * u);
}

}  // namespace eng
