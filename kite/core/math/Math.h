#pragma once

// The engine's math value types and kernels in one include.

#include "kite/core/math/AffineTransform.h"
#include "kite/core/math/BraceForm.h"
#include "kite/core/math/Geometry.h"
#include "kite/core/math/Mat4.h"
#include "kite/core/math/MathBase.h"
#include "kite/core/math/MathUtil.h"
#include "kite/core/math/Quaternion.h"
#include "kite/core/math/Vec2.h"
#include "kite/core/math/Vec3.h"
#include "kite/core/math/Vec4.h"
