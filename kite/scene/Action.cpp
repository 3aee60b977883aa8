// The three bases every action derives from.

#include "kite/scene/Action.h"

#include "kite/core/String.h"

#include <cmath>
#include <limits>

namespace kite {

namespace {
constexpr float kEpsilon = std::numeric_limits<float>::epsilon();
} // namespace

std::string Action::description() const
{
    return formatToString("<Action | Tag = %d", _tag);
}

Action* Action::clone() const
{
    return nullptr;
}

Action* Action::reverse() const
{
    return nullptr;
}

bool Action::isDone() const
{
    return true;
}

void Action::startWithTarget(Node* target)
{
    _originalTarget = target;
    _target = target;
}

void Action::stop()
{
    _target = nullptr;
}

void Action::step(float) { }

void Action::update(float) { }

bool ActionInterval::initWithDuration(float duration)
{
    // A zero duration becomes epsilon so the ratio in step stays finite; negative durations are
    // kept as given.
    _duration = duration == 0.0f ? kEpsilon : duration;
    _elapsed = 0.0f;
    _firstTick = true;
    return true;
}

bool ActionInterval::isDone() const
{
    return _elapsed >= _duration;
}

void ActionInterval::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    _elapsed = 0.0f;
    _firstTick = true;
}

void ActionInterval::step(float dt)
{
    // The first frame after a start shows time 0 whatever its length.
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0.0f;
    } else {
        _elapsed += dt;
    }

    // fmax also covers a zero or negative duration set later through setDuration. With a duration
    // of 2 and 0.5 elapsed, the ratio is 0.25.
    const float ratio = _elapsed / std::fmax(_duration, kEpsilon);
    float time = 0.0f;
    // A NaN ratio, such as an infinite elapsed time over an infinite duration, counts as finished.
    // Ratios of 0 or below give 0, so the time passed on stays within 0..1.
    if (ratio >= 1.0f || std::isnan(ratio))
        time = 1.0f;
    else if (ratio > 0.0f)
        time = ratio;
    update(time);
}

} // namespace kite
