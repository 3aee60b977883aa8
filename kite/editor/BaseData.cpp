/*
 * Copies poses between data objects and computes the change from one pose to another. subtract
 * stores to minus from in its own fields: positions, scales and skews plainly, and colours as
 * wrapping 32-bit differences. The skews are optionally wrapped by one turn and then offset by
 * whole turns from to's tweenRotate. FrameData's copy also takes the timing, display, easing and
 * blend fields when the source is a frame too.
 */
#include "kite/editor/BaseData.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kite::editor {

namespace {

constexpr double kPi = M_PI;
// Single precision, as the wrapped skews are stored.
constexpr float kTwoPi = 6.2831855f;

// Colours come from files as any 32-bit values: their differences wrap rather than overflow.
int32_t difference(int32_t to, int32_t from)
{
    // For example, to 0 and from 255 give -255, and to INT32_MIN with from 1 gives INT32_MAX
    // instead of overflowing.
    return static_cast<int32_t>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from));
}

float wrapSkew(float skew)
{
    // At most one turn is taken off or added: 4.0 becomes about -2.283, while 10.0 only becomes
    // about 3.717.
    if (skew > kPi)
        skew -= kTwoPi;
    if (skew < -kPi)
        skew += kTwoPi;
    return skew;
}

}  // namespace

void BaseData::copy(const BaseData* source)
{
    if (source == this)
        return;
    x = source->x;
    y = source->y;
    zOrder = source->zOrder;
    skewX = source->skewX;
    skewY = source->skewY;
    scaleX = source->scaleX;
    scaleY = source->scaleY;
    tweenRotate = source->tweenRotate;
    hasColor = source->hasColor;
    a = source->a;
    r = source->r;
    g = source->g;
    b = source->b;
}

void BaseData::subtract(const BaseData* from, const BaseData* to, bool limit)
{
    x = to->x - from->x;
    y = to->y - from->y;
    scaleX = to->scaleX - from->scaleX;
    scaleY = to->scaleY - from->scaleY;
    skewX = to->skewX - from->skewX;
    skewY = to->skewY - from->skewY;

    // This object's own hasColor counts too, so a result that held colour before stays coloured
    // even between two colourless poses.
    if (hasColor || from->hasColor || to->hasColor) {
        a = difference(to->a, from->a);
        r = difference(to->r, from->r);
        g = difference(to->g, from->g);
        b = difference(to->b, from->b);
        hasColor = true;
    } else {
        a = r = g = b = 0;
        hasColor = false;
    }

    if (limit) {
        skewX = wrapSkew(skewX);
        skewY = wrapSkew(skewY);
    }
    // Each turn adds 2π to skewX and takes 2π from skewY, so a tweenRotate of 0.5 moves them by +π
    // and -π.
    if (to->tweenRotate != 0.0f) {
        skewX = static_cast<float>(skewX + to->tweenRotate * 2.0 * kPi);
        skewY = static_cast<float>(skewY - to->tweenRotate * 2.0 * kPi);
    }
}

void BaseData::setColor(const Color4B& color)
{
    r = color.r;
    g = color.g;
    b = color.b;
    a = color.a;
}

Color4B BaseData::getColor() const
{
    // Each channel keeps only its low 8 bits, so a difference of -255 reads back as 1.
    return Color4B(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a));
}

void FrameData::copy(const BaseData* source)
{
    if (source == this)
        return;
    BaseData::copy(source);
    // A source that is only BaseData leaves the frame fields as they were.
    const auto* frame = dynamic_cast<const FrameData*>(source);
    if (!frame)
        return;
    duration = frame->duration;
    displayIndex = frame->displayIndex;
    tweenEasing = frame->tweenEasing;
    easingParamNumber = frame->easingParamNumber;
    // The count decides: a frame that claims no parameters has none, whatever its array holds.
    if (easingParamNumber > 0)
        easingParams.assign(frame->easingParams.begin(),
            frame->easingParams.begin()
                + std::min<size_t>(frame->easingParams.size(), static_cast<size_t>(easingParamNumber)));
    else
        easingParams.clear();
    blendFunc = frame->blendFunc;
    isTween = frame->isTween;
}

void FrameData::setEasingParams(std::vector<float> params)
{
    easingParams = std::move(params);
    // The count always follows the size of the new list.
    easingParamNumber = static_cast<int32_t>(easingParams.size());
}

}  // namespace kite::editor
