#pragma once
// Floating-point numbers to and from text as std::to_chars and std::from_chars do it: the
// shortest text that reads back as the same value, and reading without locale or leading space.
// Where the standard library lacks the floating-point forms (the browser build's), the C library
// does the same work: the shortest of printf's "%.*e" that reads back, written out as fixed or
// scientific, whichever is shorter (fixed on a tie).
#include <charconv>

namespace eng {

std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
std::from_chars_result FromChars(const char* first, const char* last, float& value,
                                 std::chars_format format = std::chars_format::general);
std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                 std::chars_format format = std::chars_format::general);

// The C library's way, whichever the standard library has; for comparing the two.
std::to_chars_result CToChars(char* first, char* last, float value);
std::to_chars_result CToChars(char* first, char* last, double value);
std::from_chars_result CFromChars(const char* first, const char* last, float& value,
                                  std::chars_format format = std::chars_format::general);
std::from_chars_result CFromChars(const char* first, const char* last, double& value,
                                  std::chars_format format = std::chars_format::general);

}  // namespace eng
