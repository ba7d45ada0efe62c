/*
 * Converts floats and doubles to their shortest round-trip text and back. ToChars and FromChars
 * use the standard library where it has the floating-point forms, and otherwise CToChars and
 * CFromChars, which only pick the template's type. Shortest builds both notations from one string
 * of digits and hands the shorter to Put. Read first finds where the number ends by its own
 * grammar, and only then lets strtof or strtod convert that span.
 */
#include "engine/number_text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace eng {

namespace {

// All or nothing: text that does not fit leaves the buffer untouched. No terminating null is
// written, so callers must use the returned pointer as the end.
std::to_chars_result Put(char* first, char* last, const std::string& text) {
  if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

// Parsing in the value's own type matters: "1e-01" gives back 0.1f through strtof, while strtod
// gives a double that differs from the widened float.
template <class T>
T ReadBack(const char* text) {
  if constexpr (std::is_same_v<T, float>)
    return std::strtof(text, nullptr);
  else
    return std::strtod(text, nullptr);
}

template <class T>
std::to_chars_result Shortest(char* first, char* last, T value) {
  // signbit, unlike a comparison with zero, also sees the sign of -0 and of a NaN.
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return Put(first, last, sign + "nan");
  if (std::isinf(value)) return Put(first, last, sign + "inf");
  if (value == 0) return Put(first, last, sign + "0");
  // The fewest significant digits that read back as the value; printf rounds them correctly, so
  // they are also the nearest such digits.
  char sci[48];
  // max_digits10 digits (9 for float, 17 for double) are enough to tell any value apart, so sci
  // round-trips even at the last pass.
  for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    if (ReadBack<T>(sci) == value) break;
  }
  // sci is [-]d[.ddd]e(+|-)XX
  const char* p = sci + (sci[0] == '-' ? 1 : 0);
  std::string digits;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  const int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string scientific = sign + digits.substr(0, 1);
  if (digits.size() > 1) {
    scientific += '.';
    scientific.append(digits, 1);
  }
  const int magnitude = std::abs(exponent);
  scientific += std::string(exponent < 0 ? "e-" : "e+") + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);

  std::string fixed = sign;
  if (exponent >= 0) {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    // 2^30 as a float has the digits 10737418 and exponent 9: padding with zeros would give
    // 1073741800, so the exact 1073741824 is printed instead.
    if (digits.size() <= whole) {
      // A whole number is written with all its digits, as "%.0f" does.
      char exact[400];
      std::snprintf(exact, sizeof exact, "%.0f", std::fabs(static_cast<double>(value)));
      fixed += exact;
    } else {
      // Digits 12345 with exponent 2 have three whole digits, giving 123.45.
      fixed += digits.substr(0, whole) + "." + digits.substr(whole);
    }
  } else {
    // Digits 15 with exponent -4 take three zeros: 0.00015, which ties with 1.5e-04 and so stays
    // fixed.
    fixed += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  return Put(first, last, fixed.size() <= scientific.size() ? fixed : scientific);
}

// `word` must be lower-case letters, since setting bit 0x20 lowers only the input's side.
bool StartsWithNoCase(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p)
    if (p == last || (*p | 0x20) != *word) return false;
  return true;
}

template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value, std::chars_format format) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const char* end = nullptr;
  // The longer word is tried first; "inf" would otherwise match and leave "inity" unread.
  if (StartsWithNoCase(p, last, "infinity")) {
    end = p + 8;
  } else if (StartsWithNoCase(p, last, "inf")) {
    end = p + 3;
  } else if (StartsWithNoCase(p, last, "nan")) {
    end = p + 3;
    // nan(letters, digits and '_')
    if (end != last && *end == '(') {
      const char* q = end + 1;
      while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
      // Without the closing bracket the number ends right after "nan".
      if (q != last && *q == ')') end = q + 1;
    }
  } else {
    const char* q = p;
    // Counted on both sides of the point, so "5." and ".5" are numbers but "." is not. A leading
    // space or '+' also ends up here with no digits.
    int digitCount = 0;
    while (q != last && *q >= '0' && *q <= '9') ++q, ++digitCount;
    if (q != last && *q == '.') {
      ++q;
      while (q != last && *q >= '0' && *q <= '9') ++q, ++digitCount;
    }
    if (digitCount == 0) return {first, std::errc::invalid_argument};
    bool hasExponent = false;
    if ((format & std::chars_format::scientific) == std::chars_format::scientific && q != last && (*q == 'e' || *q == 'E')) {
      const char* e = q + 1;
      if (e != last && (*e == '+' || *e == '-')) ++e;
      const char* digitsStart = e;
      while (e != last && *e >= '0' && *e <= '9') ++e;
      hasExponent = e != digitsStart;
      // An 'e' without digits is left unread: "1e+" gives 1 and stops at the 'e'.
      if (hasExponent) q = e;
    }
    // Scientific alone needs its exponent.
    if (format == std::chars_format::scientific && !hasExponent) return {first, std::errc::invalid_argument};
    end = q;
  }
  // The copy supplies the null the C functions need and keeps them inside the accepted span: of
  // "0x10" they see only "0", never a hexadecimal number.
  const std::string text(first, end);
  errno = 0;
  T v;
  if constexpr (std::is_same_v<T, float>)
    v = std::strtof(text.c_str(), nullptr);
  else
    v = std::strtod(text.c_str(), nullptr);
  // ERANGE may also be set for a tiny but representable result, so only overflow to infinity or
  // underflow to zero fails, leaving `value` as it was.
  if (errno == ERANGE && (std::isinf(v) || v == 0)) return {end, std::errc::result_out_of_range};
  value = v;
  return {end, std::errc()};
}

}  // namespace

std::to_chars_result CToChars(char* first, char* last, float value) { return Shortest(first, last, value); }
std::to_chars_result CToChars(char* first, char* last, double value) { return Shortest(first, last, value); }
std::from_chars_result CFromChars(const char* first, const char* last, float& value, std::chars_format format) {
  return Read(first, last, value, format);
}
std::from_chars_result CFromChars(const char* first, const char* last, double& value, std::chars_format format) {
  return Read(first, last, value, format);
}

#if defined(__cpp_lib_to_chars)
std::to_chars_result ToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, float& value, std::chars_format format) {
  return std::from_chars(first, last, value, format);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value, std::chars_format format) {
  return std::from_chars(first, last, value, format);
}
#else
std::to_chars_result ToChars(char* first, char* last, float value) { return CToChars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value) { return CToChars(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, float& value, std::chars_format format) {
  return CFromChars(first, last, value, format);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value, std::chars_format format) {
  return CFromChars(first, last, value, format);
}
#endif

}  // namespace eng
