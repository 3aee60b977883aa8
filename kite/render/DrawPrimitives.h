#pragma once

#include "kite/core/Types.h"
#include "kite/core/math/Vec2.h"

namespace kite {

// Immediate outline drawing with the built-in "ShaderPosition_uColor" program, in the draw colour.
namespace DrawPrimitives {

// Opaque white.
extern Color4F s_color;

// Takes the program from GLProgramCache on first use.
void lazyInit();
// Lines through the points in order, in s_color; closed joins the last point back to the first.
// Null points or a count of 0 draw nothing.
void drawPoly(const Vec2* points, unsigned int numberOfPoints, bool closePolygon);
// Lets the program go; the next draw takes it again.
void free();

}  // namespace DrawPrimitives
}  // namespace kite
