#pragma once

#include <cstdint>

#include "kite/core/Ref.h"
#include "kite/core/math/Vec2.h"

namespace kite {

// One finger on the screen, from its BEGAN to its ENDED or CANCELLED phase; owned by the GL view.
// Points are in design-resolution view space: origin at the top left, y growing downwards.
class Touch : public Ref {
public:
    Touch();
    ~Touch() override;

    // The current point in GL coordinates (origin at the bottom left).
    Vec2 getLocation() const;
    // The previous point in GL coordinates.
    Vec2 getPreviousLocation() const;
    // The same two points as the view gave them.
    const Vec2& getLocationInView() const { return _point; }
    const Vec2& getPreviousLocationInView() const { return _prevPoint; }

    // Moves the touch to (x, y): the old current point becomes the previous one. The first call
    // also captures the start, so after it all three points are equal.
    void setTouchInfo(int32_t id, float x, float y);
    // The GL view's slot index of this touch (0 to 14).
    int32_t getId() const { return _id; }

private:
    int32_t _id = 0;
    bool _startPointCaptured = false;
    Vec2 _startPoint;
    Vec2 _point;
    Vec2 _prevPoint;
};

}  // namespace kite
