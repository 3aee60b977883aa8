#pragma once

namespace kite {

// Equality tests of points, sizes and rectangles allow differences below the single-precision
// machine epsilon.
constexpr float MATH_EPSILON = 1.1920929e-7f;
// Below this a length, scale or determinant counts as zero (normalisation, inversion, decomposition).
constexpr float MATH_TOLERANCE = 2e-37f;

} // namespace kite
