#pragma once
// Numbers written as text exactly as the C library's printf writes them, for
// output that writes many of them (a listing of a large design): the same
// characters, without printf's parsing of a format or its locale.
#include <cstddef>

namespace platform {

// Room enough for any text the writers below make.
inline constexpr std::size_t kNumberTextRoom = 32;

// The value as printf's "%g" writes it: six significant digits, fixed or with
// an exponent by the value's size, trailing zeros dropped; "inf", "nan" and
// their signs as printf writes them. Writes at out (no terminating NUL) and
// answers the end of the text.
char* writeGeneralNumber(float value, char* out);

// n hundredths as printf's "%.2f" writes n / 100.0 ("-0.05", "12.30").
char* writeHundredths(int n, char* out);

}  // namespace platform
