#pragma once

namespace kite {

// The smallest power of two not below x, for 1 <= x <= 2^30; 0 when there is none in that range
// (x below 1 or above 2^30).
int nextPowerOfTwo(int x);

namespace utils {

// The decimal number at the start of text, read from at most its first 256 characters with at most
// 7 digits after the point (more digits only add float noise); null text gives 0.
double atof(const char* text);

// The decimal integer at the start of text as the C library's atoi reads it, held at the limits of int
// instead of overflowing on a long run of digits; null text gives 0.
int atoi(const char* text);

// The number cut toward zero and held at the limits of int (not a number gives 0): files may hold any
// number where an integer is wanted, and converting one past the range of int is undefined.
int truncatedToInt(double value);

} // namespace utils
} // namespace kite
