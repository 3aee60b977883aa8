#pragma once

#include <cstdint>
#include <vector>

namespace kite {

// 8-bit signed distance fields of glyph bitmaps, by the anti-aliased Euclidean distance transform of
// Gustavson and Strand: the coverage's sub-pixel edge position is estimated from its gradient, so the
// field is smooth even at small glyph sizes.

// The field of a width x height coverage bitmap: (width + 6) x (height + 6) bytes. The glyph sits 3
// columns in from the left and right and in the top row (the 6 extra rows are all below it). 128 is
// the edge; bytes grow by 16 per pixel inside the glyph and shrink by 16 per pixel outside.
std::vector<unsigned char> makeDistanceMap(const unsigned char* img, int32_t width, int32_t height);

// The steps of the transform over an image of coverage values in 0..1, exposed for testing.
// The unit gradient of every pixel not on the border whose coverage lies strictly between 0 and 1.
void computeGradient(
    const std::vector<double>& img, int32_t width, int32_t height, std::vector<double>& gx, std::vector<double>& gy);
// Distance from a pixel's centre to the edge that crosses it with coverage a and gradient (gx, gy).
double edgeDistance(double gx, double gy, double a);
// Distances of every pixel to the nearest edge (1000000 where no edge is near); dx and dy receive the
// offsets of the pixels holding those edges.
void distanceTransform(const std::vector<double>& img, const std::vector<double>& gx, const std::vector<double>& gy,
    int32_t width, int32_t height, std::vector<int16_t>& dx, std::vector<int16_t>& dy, std::vector<double>& dist);

}  // namespace kite
