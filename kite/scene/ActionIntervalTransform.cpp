// Rotations and scales.

#include "kite/scene/ActionInterval.h"
#include "kite/scene/Node.h"

#include <cmath>
#include <new>

namespace kite {

namespace {

// One rotation while both skews turn alike, else the two skews apart.
void applyRotation(Node* target, const Vec3& start, const Vec3& change, float time)
{
    // A single setRotation is used only when both skews start equal and change by the same amount.
    // Example: skews (30,30) turning by (90,90) set rotation 75 at time 0.5.
    if (start.x == start.y && change.x == change.y) {
        target->setRotation(start.x + change.x * time);
    } else {
        target->setRotationSkewX(start.x + change.x * time);
        target->setRotationSkewY(start.y + change.y * time);
    }
}

} // namespace

// ---- RotateTo ----

RotateTo* RotateTo::create(float duration, float angle)
{
    auto* rotate = new (std::nothrow) RotateTo();
    return finishCreate(rotate, rotate && rotate->initWithDuration(duration, angle));
}

bool RotateTo::initWithDuration(float duration, float angle)
{
    ActionInterval::initWithDuration(duration);
    // Both skews get the same target and z stays 0, so clone needs only x.
    _dstAngle = Vec3(angle, angle, 0.0f);
    return true;
}

RotateTo* RotateTo::clone() const
{
    return create(_duration, _dstAngle.x);
}

RotateTo* RotateTo::reverse() const
{
    // There is no reverse here: callers get null.
    return nullptr;
}

void RotateTo::calculateAngles(float& start, float& difference, float destination)
{
    // The start angle is rewritten in place; fmod keeps the dividend's sign, so 370 becomes 10 and
    // -370 becomes -10.
    start = start > 0.0f ? std::fmod(start, 360.0f) : std::fmod(start, -360.0f);
    difference = destination - start;
    // The difference is wrapped into -180..180 so the turn goes the short way: start 10 to
    // destination 350 gives 340, then -20.
    if (difference > 180.0f)
        difference -= 360.0f;
    if (difference < -180.0f)
        difference += 360.0f;
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (!target)
        return;
    _startAngle.x = target->getRotationSkewX();
    _startAngle.y = target->getRotationSkewY();
    // Each skew is normalised and wrapped on its own, so unequal skews can turn by different
    // amounts.
    calculateAngles(_startAngle.x, _diffAngle.x, _dstAngle.x);
    calculateAngles(_startAngle.y, _diffAngle.y, _dstAngle.y);
}

void RotateTo::update(float time)
{
    if (_target)
        applyRotation(_target, _startAngle, _diffAngle, time);
}

// ---- RotateBy ----

RotateBy* RotateBy::create(float duration, float angle)
{
    // The same angle goes to both skews, so applyRotation takes the single-rotation path when the
    // node's skews start equal.
    return create(duration, angle, angle);
}

RotateBy* RotateBy::create(float duration, float angleX, float angleY)
{
    auto* rotate = new (std::nothrow) RotateBy();
    return finishCreate(rotate, rotate && rotate->initWithDuration(duration, angleX, angleY));
}

RotateBy* RotateBy::create(float duration, const Vec3& angle3D)
{
    auto* rotate = new (std::nothrow) RotateBy();
    return finishCreate(rotate, rotate && rotate->initWithDuration(duration, angle3D));
}

bool RotateBy::initWithDuration(float duration, float angleX, float angleY)
{
    ActionInterval::initWithDuration(duration);
    _angle = Vec3(angleX, angleY, 0.0f);
    _is3D = false;
    return true;
}

bool RotateBy::initWithDuration(float duration, const Vec3& angle3D)
{
    ActionInterval::initWithDuration(duration);
    _angle = angle3D;
    _is3D = true;
    return true;
}

RotateBy* RotateBy::clone() const
{
    // The clone keeps the same path: 3D rotation or the two skews.
    return _is3D ? create(_duration, _angle) : create(_duration, _angle.x, _angle.y);
}

RotateBy* RotateBy::reverse() const
{
    // Negating all three components lets the reverse undo a run of this action from where it
    // ended.
    const Vec3 negated = _angle * -1.0f;
    return _is3D ? create(_duration, negated) : create(_duration, negated.x, negated.y);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (!target)
        return;
    // The 3D path starts from the node's full rotation vector; the 2D path reads the two skews and
    // sets z to 0.
    if (_is3D)
        _startAngle = target->getRotation3D();
    else
        _startAngle = Vec3(target->getRotationSkewX(), target->getRotationSkewY(), 0.0f);
}

void RotateBy::update(float time)
{
    if (!_target)
        return;
    // Both paths add angle times time to the start, so time 1 adds the whole angle: start 20 and
    // angle 90 end at 110.
    if (_is3D)
        _target->setRotation3D(_startAngle + _angle * time);
    else
        applyRotation(_target, _startAngle, _angle, time);
}

// ---- ScaleTo ----

ScaleTo* ScaleTo::create(float duration, float scale)
{
    auto* scaleTo = new (std::nothrow) ScaleTo();
    // One scale value sets the end scale of all three axes.
    return finishCreate(scaleTo, scaleTo && scaleTo->initWithDuration(duration, scale, scale, scale));
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    auto* scaleTo = new (std::nothrow) ScaleTo();
    // The two-axis form sets the z end to 1, so the z scale moves toward 1 over the run.
    return finishCreate(scaleTo, scaleTo && scaleTo->initWithDuration(duration, scaleX, scaleY, 1.0f));
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY, float scaleZ)
{
    ActionInterval::initWithDuration(duration);
    _endScaleX = scaleX;
    _endScaleY = scaleY;
    _endScaleZ = scaleZ;
    return true;
}

ScaleTo* ScaleTo::clone() const
{
    auto* scaleTo = new (std::nothrow) ScaleTo();
    return finishCreate(scaleTo, scaleTo && scaleTo->initWithDuration(_duration, _endScaleX, _endScaleY, _endScaleZ));
}

ScaleTo* ScaleTo::reverse() const
{
    return nullptr;
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (!target)
        return;
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
    _startScaleZ = target->getScaleZ();
    // The deltas are fixed when the action starts. update interpolates linearly: start 1, end 3,
    // time 0.25 gives 1.5.
    _deltaX = _endScaleX - _startScaleX;
    _deltaY = _endScaleY - _startScaleY;
    _deltaZ = _endScaleZ - _startScaleZ;
}

void ScaleTo::update(float time)
{
    if (!_target)
        return;
    _target->setScaleX(_startScaleX + _deltaX * time);
    _target->setScaleY(_startScaleY + _deltaY * time);
    _target->setScaleZ(_startScaleZ + _deltaZ * time);
}

} // namespace kite
