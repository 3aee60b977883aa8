#pragma once

#include <cstdint>

#include "kite/core/Ref.h"
#include "kite/core/math/Vec2.h"

namespace kite {

// One finger on the screen, from its BEGAN to its ENDED or CANCELLED phase; owned by the GL view.
// Each point is kept twice: in design-resolution view space (origin at the top left, y growing
// downwards) and in GL space, as the GL view converted it when the touch came in.
class Touch : public Ref {
public:
    Touch();
    ~Touch() override;

    // The current point in GL coordinates (origin at the bottom left).
    const Vec2& getLocation() const { return _location; }
    // The previous point in GL coordinates.
    const Vec2& getPreviousLocation() const { return _prevLocation; }
    // The same two points as the view gave them.
    const Vec2& getLocationInView() const { return _point; }
    const Vec2& getPreviousLocationInView() const { return _prevPoint; }

    // Moves the touch to (x, y) in the view, which is location in GL space: the old current point
    // becomes the previous one. The first call also captures the start, so after it all three points
    // are equal.
    void setTouchInfo(int32_t id, float x, float y, const Vec2& location);
    // The GL view's slot index of this touch (0 to 14).
    int32_t getId() const { return _id; }

private:
    int32_t _id = 0;
    bool _startPointCaptured = false;
    Vec2 _startPoint;
    Vec2 _point;
    Vec2 _prevPoint;
    Vec2 _location;
    Vec2 _prevLocation;
};

}  // namespace kite
