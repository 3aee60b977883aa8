#include "kite/core/Utils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kite {

int nextPowerOfTwo(int x)
{
    // Below 1 the bit trick gives 0 (or overflows at INT_MIN); above 2^30 the power does not fit.
    if (x < 1 || x > (1 << 30))
        return 0;
    int v = x - 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}

namespace utils {

double atof(const char* text)
{
    if (!text)
        return 0.0;
    constexpr size_t maxLength = 256;
    constexpr size_t maxFractionDigits = 7;
    char copy[maxLength + 1];
    std::strncpy(copy, text, maxLength);
    copy[maxLength] = '\0';
    if (const char* point = std::strchr(copy, '.')) {
        const size_t index = static_cast<size_t>(point - copy);
        // Only when the cut still falls inside the copy.
        if (index + 1 + maxFractionDigits < maxLength)
            copy[index + 1 + maxFractionDigits] = '\0';
    }
    return std::atof(copy);
}

int atoi(const char* text)
{
    if (!text)
        return 0;
    // strtol stops at the limits of long, which hold those of int.
    return static_cast<int>(std::clamp<long>(std::strtol(text, nullptr, 10), INT_MIN, INT_MAX));
}

int truncatedToInt(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

} // namespace utils
} // namespace kite
