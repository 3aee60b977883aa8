// Moves by an offset and to a position.

#include "kite/scene/ActionInterval.h"
#include "kite/scene/Node.h"

#include <new>

namespace kite {

MoveBy* MoveBy::create(float duration, const Vec2& offset)
{
    // The && short-circuits, so initWithDuration runs only when the allocation succeeded.
    auto* move = new (std::nothrow) MoveBy();
    return finishCreate(move, move && move->initWithDuration(duration, offset));
}

bool MoveBy::initWithDuration(float duration, const Vec2& offset)
{
    ActionInterval::initWithDuration(duration);
    _positionDelta = offset;
    return true;
}

MoveBy* MoveBy::clone() const
{
    return create(_duration, _positionDelta);
}

MoveBy* MoveBy::reverse() const
{
    // The reverse uses the same duration with the offset negated, so running it after this move
    // brings the node back by the same vector.
    return create(_duration, -_positionDelta);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Both start at the node's position, so the first update sees no outside movement.
    if (target)
        _previousPosition = _startPosition = target->getPosition();
}

void MoveBy::update(float time)
{
    if (!_target)
        return;
    // Whatever else moved the node since the last frame shifts this move's start, so moves add up.
    const Vec2 current = _target->getPosition();
    // Example: start (0,0) and offset (100,0) give (50,0) at time 0.5; if another action then
    // moves the node to (50,10), start becomes (0,10) and time 1 lands at (100,10).
    _startPosition += current - _previousPosition;
    const Vec2 position = _startPosition + _positionDelta * time;
    _target->setPosition(position);
    _previousPosition = position;
}

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    auto* move = new (std::nothrow) MoveTo();
    return finishCreate(move, move && move->initWithDuration(duration, position));
}

bool MoveTo::initWithDuration(float duration, const Vec2& position)
{
    ActionInterval::initWithDuration(duration);
    _endPosition = position;
    return true;
}

MoveTo* MoveTo::clone() const
{
    return create(_duration, _endPosition);
}

void MoveTo::startWithTarget(Node* target)
{
    MoveBy::startWithTarget(target);
    // MoveTo steps with MoveBy's update. Its offset is taken from the node's position each time it
    // starts, after the base call has recorded that position.
    if (target)
        _positionDelta = _endPosition - target->getPosition();
}

} // namespace kite
