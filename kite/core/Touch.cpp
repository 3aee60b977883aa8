/*
 * Records each new touch position: the current point becomes the previous one, and the first
 * update also captures the start point.
 */
#include "kite/core/Touch.h"

namespace kite {

Touch::Touch() = default;

Touch::~Touch() = default;

void Touch::setTouchInfo(int32_t id, float x, float y, const Vec2& location)
{
    _id = id;
    _prevPoint = _point;
    _prevLocation = _location;
    _point.x = x;
    _point.y = y;
    _location = location;
    if (!_startPointCaptured) {
        _startPoint = _point;
        _prevPoint = _point;
        _prevLocation = _location;
        _startPointCaptured = true;
    }
}

}  // namespace kite
