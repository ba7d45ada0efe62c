/*
 * Holds eng::CToChars and eng::CFromChars to the results of std::to_chars and std::from_chars,
 * which serve as the reference. Writing is compared as whole strings, over chosen values and then
 * random bit patterns. Reading is compared by error code, by where parsing stopped, and by value
 * when it succeeded.
 */
#include "engine/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

template <class T>
std::string Std(T v) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}
// The result has no terminator, so r.ptr marks its end. EXPECT is used because ASSERT cannot
// return from a function that yields a value.
template <class T>
std::string C(T v) {
  char buf[64];
  const auto r = eng::CToChars(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

// The C library's way writes what the standard library writes, to the character.
TEST(NumberText, WritesAsTheStandardLibraryDoes) {
  // The shorter of the plain and exponent forms wins, plain on a tie: 0.001 stays beside the
  // equally long "1e-03", while 0.0001 becomes "1e-04".
  const std::vector<float> floats = {0.0f, -0.0f, 0.1f, 1, 2.5f, -3, 100, 1e6f, 1e7f, 123456789.0f, 1e20f, 1e-4f, 1.5e-5f,
                                     0.001f, 16777216.0f, 3.14159265f, std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  for (float f : floats) EXPECT_EQ(C(f), Std(f)) << Std(f);
  const std::vector<double> doubles = {0.0, 0.1, 1.0 / 3, 1e22, 1e23, 123456789012345678.0, 5e-324, 2.5e-7, 1e-5, 0.0001,
                                       std::numeric_limits<double>::max(), -1e100, 4.35, 1e15, 1e16, 1e17};
  for (double d : doubles) EXPECT_EQ(C(d), Std(d)) << Std(d);

  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    // Raw bits reach tiny, huge, subnormal and infinite values that evenly spread numbers would
    // hardly touch.
    const std::uint32_t bits = random();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (std::isnan(f)) continue;
    ASSERT_EQ(C(f), Std(f));
    const std::uint64_t wide = (std::uint64_t{random()} << 32) | random();
    double d;
    std::memcpy(&d, &wide, sizeof d);
    if (std::isnan(d)) continue;
    ASSERT_EQ(C(d), Std(d));
  }
  char small[4];
  EXPECT_EQ(eng::CToChars(small, small + sizeof small, 0.125f).ec, std::errc::value_too_large);
}

TEST(NumberText, ReadsAsTheStandardLibraryDoes) {
  // strtod would take some of these further: it skips leading spaces, accepts "+1" and reads
  // "0x10" as 16, where from_chars refuses the first two and stops after the "0".
  const std::vector<std::string> texts = {"0", "-0", "1", "0.1", "-2.5", "1e20", "1E-3", "2.", ".5", "1e", "1e+", "1e+5x",
                                          "  1", "+1", "", "-", ".", "abc", "inf", "-INF", "infinity", "infinit", "nan",
                                          "nan(123)", "0x10", "1.5.2", "12abc", "1e400", "-1e400", "1e-400", "3.4028235e38"};
  // The format moves the end: "1e+5x" is read for four characters as general or scientific, but
  // only for one as fixed.
  for (const auto format : {std::chars_format::general, std::chars_format::fixed, std::chars_format::scientific}) {
    for (const std::string& t : texts) {
      double a = 42, b = 42;
      const auto ra = std::from_chars(t.data(), t.data() + t.size(), a, format);
      const auto rb = eng::CFromChars(t.data(), t.data() + t.size(), b, format);
      EXPECT_EQ(rb.ec, ra.ec) << "'" << t << "' format " << static_cast<int>(format);
      EXPECT_EQ(rb.ptr - t.data(), ra.ptr - t.data()) << "'" << t << "' format " << static_cast<int>(format);
      // NaN equals nothing, itself included, so only its error code and end are compared.
      if (ra.ec == std::errc() && !std::isnan(a)) {
        EXPECT_EQ(b, a) << "'" << t << "'";
      }
      float fa = 42, fb = 42;
      const auto fra = std::from_chars(t.data(), t.data() + t.size(), fa, format);
      const auto frb = eng::CFromChars(t.data(), t.data() + t.size(), fb, format);
      EXPECT_EQ(frb.ec, fra.ec) << "'" << t << "' (float)";
      EXPECT_EQ(frb.ptr, fra.ptr) << "'" << t << "' (float)";
      if (fra.ec == std::errc() && !std::isnan(fa)) {
        EXPECT_EQ(fb, fa) << "'" << t << "' (float)";
      }
    }
  }
}

}  // namespace
