#pragma once

#include "kite/core/math/Geometry.h"
#include "kite/core/math/Vec2.h"

#include <string>
#include <vector>

namespace kite {

// Readers of the brace forms that sprite-sheet files use: "{x,y}" and "{{x,y},{w,h}}". Malformed text
// gives the zero value; numbers read through utils::atof, so a non-numeric piece reads as 0.
Vec2 PointFromString(const std::string& text);
Size SizeFromString(const std::string& text);
Rect RectFromString(const std::string& text);

// Splits "{first,second}" into its two pieces, appended to pieces. Fails on a missing or misplaced
// brace, nested braces, or anything but two non-empty pieces; a failed split of the content also
// empties pieces.
bool splitBraceForm(const std::string& text, std::vector<std::string>& pieces);

} // namespace kite
