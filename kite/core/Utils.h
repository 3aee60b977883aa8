#pragma once

namespace kite {

// The smallest power of two not below x, for 1 <= x <= 2^30; 0 when there is none in that range
// (x below 1 or above 2^30).
int nextPowerOfTwo(int x);

namespace utils {

// The decimal number at the start of text, read from at most its first 256 characters with at most
// 7 digits after the point (more digits only add float noise); null text gives 0.
double atof(const char* text);

} // namespace utils
} // namespace kite
