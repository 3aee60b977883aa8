// Actions that combine other actions in time: sequences, spawns, endless repeats, delays, reversed time
// and the filler of one-action combinations.

#include "kite/scene/ActionInterval.h"

#include <cmath>
#include <new>

namespace kite {

namespace {

// Folds actions from the left into Combination(Combination(a, b), c)...; a single action is paired with
// an ExtraAction. Null when the first action is null or a pair cannot be made.
template <class Combination, class Next> Combination* foldActions(FiniteTimeAction* first, Next next)
{
    // A null first action ends the fold before anything is built.
    if (!first)
        return nullptr;
    FiniteTimeAction* result = first;
    // Stays true only if next gives no second action.
    bool single = true;
    // next returns null at the end: va_arg reads up to the null sentinel, and the vector lambda
    // returns null past its last index. A null element inside the vector also ends the loop there.
    while (FiniteTimeAction* action = next()) {
        // Trace: a, b, c give result Combination(a, b), then Combination(Combination(a, b), c).
        result = Combination::createWithTwoActions(result, action);
        // A single failed pair makes the whole fold null.
        if (!result)
            return nullptr;
        single = false;
    }
    if (single)
        return Combination::createWithTwoActions(first, ExtraAction::create());
    // The cast holds because the loop ran at least once, so result came from
    // Combination::createWithTwoActions.
    return static_cast<Combination*>(result);
}

template <class Combination> Combination* foldVector(const Vector<FiniteTimeAction*>& actions)
{
    if (actions.empty())
        return nullptr;
    // Starts at 1 because element 0 is passed as the first action.
    ssize_t index = 1;
    return foldActions<Combination>(
        actions.at(0), [&]() -> FiniteTimeAction* { return index < actions.size() ? actions.at(index++) : nullptr; });
}

} // namespace

// ---- Sequence ----

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    auto* sequence = new (std::nothrow) Sequence();
    return finishCreate(sequence, sequence && sequence->initWithTwoActions(first, second));
}

Sequence* Sequence::create(FiniteTimeAction* first, ...)
{
    va_list args;
    va_start(args, first);
    Sequence* sequence = createWithVariableList(first, args);
    va_end(args);
    return sequence;
}

Sequence* Sequence::createWithVariableList(FiniteTimeAction* first, va_list args)
{
    // The lambda captures args by reference, so each call takes the next variadic argument.
    return foldActions<Sequence>(first, [&]() { return va_arg(args, FiniteTimeAction*); });
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions)
{
    return foldVector<Sequence>(actions);
}

Sequence::~Sequence()
{
    for (FiniteTimeAction* action : _actions) {
        if (action)
            action->release();
    }
}

bool Sequence::initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    if (!first || !second)
        return false;
    initWithDuration(first->getDuration() + second->getDuration());
    first->retain();
    second->retain();
    _actions[0] = first;
    _actions[1] = second;
    return true;
}

Sequence* Sequence::clone() const
{
    return createWithTwoActions(_actions[0]->clone(), _actions[1]->clone());
}

Sequence* Sequence::reverse() const
{
    return createWithTwoActions(_actions[1]->reverse(), _actions[0]->reverse());
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Trace: a first action of 1 s and a second of 3 s give a duration of 4 and a split of 0.25.
    _split = _actions[0]->getDuration() / _duration;
    // Reset so that a restarted sequence begins with neither half started.
    _last = -1;
}

void Sequence::stop()
{
    if (_last != -1)
        _actions[_last]->stop();
    ActionInterval::stop();
}

void Sequence::update(float time)
{
    int32_t found = 0;
    float localTime = 0.0f;

    if (time < _split) {
        found = 0;
        // Maps [0, split) onto [0, 1). Trace: split 0.25 and time 0.125 give local time 0.5.
        localTime = _split != 0.0f ? time / _split : 1.0f;
        if (_last == 1) {
            // Time went back into the first half: rewind the second action and leave it.
            _actions[1]->update(0.0f);
            _actions[1]->stop();
        }
    } else {
        found = 1;
        // Trace: split 0.25 and time 0.625 give (0.625 - 0.25) / 0.75 = 0.5. A split of 1 means
        // the second action has no duration, so it is run at its end.
        localTime = _split == 1.0f ? 1.0f : (time - _split) / (1.0f - _split);
        if (_last == -1) {
            // The first half was skipped over: still give it its full effect.
            _actions[0]->startWithTarget(_target);
            _actions[0]->update(1.0f);
            _actions[0]->stop();
        } else if (_last == 0) {
            _actions[0]->update(1.0f);
            _actions[0]->stop();
        }
    }

    // Instant actions do their work once per half.
    if (found == _last && _actions[found]->isDone())
        return;
    // Starting only when the half changes keeps a running part from being restarted every frame.
    if (found != _last)
        _actions[found]->startWithTarget(_target);
    _actions[found]->update(localTime);
    // stop and the next update rely on this to know which part is live.
    _last = found;
}

// ---- Spawn ----

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    auto* spawn = new (std::nothrow) Spawn();
    return finishCreate(spawn, spawn && spawn->initWithTwoActions(first, second));
}

Spawn* Spawn::create(FiniteTimeAction* first, ...)
{
    va_list args;
    va_start(args, first);
    Spawn* spawn = createWithVariableList(first, args);
    va_end(args);
    return spawn;
}

Spawn* Spawn::createWithVariableList(FiniteTimeAction* first, va_list args)
{
    return foldActions<Spawn>(first, [&]() { return va_arg(args, FiniteTimeAction*); });
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions)
{
    return foldVector<Spawn>(actions);
}

Spawn::~Spawn()
{
    if (_first)
        _first->release();
    if (_second)
        _second->release();
}

bool Spawn::initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    if (!first || !second)
        return false;

    const float firstDuration = first->getDuration();
    const float secondDuration = second->getDuration();
    initWithDuration(std::fmax(firstDuration, secondDuration));

    // Pad the shorter action so both end together.
    if (firstDuration > secondDuration)
        second = Sequence::createWithTwoActions(second, DelayTime::create(firstDuration - secondDuration));
    else if (firstDuration < secondDuration)
        first = Sequence::createWithTwoActions(first, DelayTime::create(secondDuration - firstDuration));
    // Padding builds new actions, and either create can give null.
    if (!first || !second)
        return false;

    // Retained after padding, so a padded part is the Sequence, which in turn holds the original
    // action. Trace: parts of 2 s and 0.5 s make the second one Sequence(second, DelayTime 1.5),
    // so both last 2 s.
    first->retain();
    second->retain();
    _first = first;
    _second = second;
    return true;
}

Spawn* Spawn::clone() const
{
    return createWithTwoActions(_first->clone(), _second->clone());
}

Spawn* Spawn::reverse() const
{
    // A padded part is a Sequence, so its reverse puts the delay first and the reversed action
    // ends with the spawn. The durations already match, so no new padding is added.
    return createWithTwoActions(_first->reverse(), _second->reverse());
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _first->startWithTarget(target);
    _second->startWithTarget(target);
}

void Spawn::stop()
{
    _first->stop();
    _second->stop();
    ActionInterval::stop();
}

void Spawn::update(float time)
{
    // Padding makes both parts span the whole duration, so the same time fits both.
    _first->update(time);
    _second->update(time);
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    auto* repeat = new (std::nothrow) RepeatForever();
    return finishCreate(repeat, repeat && repeat->initWithAction(action));
}

RepeatForever::~RepeatForever()
{
    if (_innerAction)
        _innerAction->release();
}

bool RepeatForever::initWithAction(ActionInterval* action)
{
    if (!action)
        return false;
    retainInto(_innerAction, action);
    return true;
}

RepeatForever* RepeatForever::clone() const
{
    return create(_innerAction->clone());
}

RepeatForever* RepeatForever::reverse() const
{
    return create(_innerAction->reverse());
}

void RepeatForever::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

void RepeatForever::step(float dt)
{
    _innerAction->step(dt);
    if (!_innerAction->isDone())
        return;

    // Carry the time past the end into the next round, at most one round's worth after fmodf.
    const float duration = _innerAction->getDuration();
    // Trace: with duration 1 and elapsed 1.3 the carry is 0.3; with elapsed 3.5 the carry is 2.5,
    // which fmod brings to 0.5.
    float carry = _innerAction->getElapsed() - duration;
    if (carry > duration)
        carry = std::fmod(carry, duration);
    // The inner action is restarted on the same target, then stepped by zero and then by the
    // carried time.
    _innerAction->startWithTarget(_target);
    _innerAction->step(0.0f);
    _innerAction->step(carry);
}

bool RepeatForever::isDone() const
{
    return false;
}

// ---- DelayTime ----

DelayTime* DelayTime::create(float duration)
{
    auto* delay = new (std::nothrow) DelayTime();
    return finishCreate(delay, delay && delay->initWithDuration(duration));
}

DelayTime* DelayTime::clone() const
{
    return create(_duration);
}

DelayTime* DelayTime::reverse() const
{
    // Doing nothing looks the same either way, so the reverse is a copy.
    return create(_duration);
}

// ---- ReverseTime ----

ReverseTime* ReverseTime::create(FiniteTimeAction* action)
{
    auto* reverseTime = new (std::nothrow) ReverseTime();
    return finishCreate(reverseTime, reverseTime && reverseTime->initWithAction(action));
}

ReverseTime::~ReverseTime()
{
    if (_other)
        _other->release();
}

bool ReverseTime::initWithAction(FiniteTimeAction* action)
{
    // A null action, or a clone that fails, makes init fail before any state changes.
    FiniteTimeAction* copy = action ? action->clone() : nullptr;
    if (!copy)
        return false;
    initWithDuration(action->getDuration());
    copy->retain();
    if (_other)
        _other->release();
    _other = copy;
    return true;
}

ReverseTime* ReverseTime::clone() const
{
    // create clones _other again, so each ReverseTime plays its own copy.
    return create(_other);
}

ActionInterval* ReverseTime::reverse() const
{
    // Reversing a reversal plays the action forwards, so a plain clone is enough.
    return dynamic_cast<ActionInterval*>(_other->clone());
}

void ReverseTime::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _other->startWithTarget(target);
}

void ReverseTime::stop()
{
    _other->stop();
    ActionInterval::stop();
}

void ReverseTime::update(float time)
{
    // Trace: time 0.25 updates the copy at 0.75, so it starts from its end state and finishes at
    // its start.
    _other->update(1.0f - time);
}

// ---- ExtraAction ----

ExtraAction* ExtraAction::create()
{
    return finishCreate(new (std::nothrow) ExtraAction(), true);
}

ExtraAction* ExtraAction::clone() const
{
    // ExtraAction carries no state, so a fresh one serves as both clone and reverse.
    return create();
}

ExtraAction* ExtraAction::reverse() const
{
    return create();
}

} // namespace kite
