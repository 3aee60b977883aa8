// Blinks, fades and tints.

#include "kite/scene/ActionInterval.h"
#include "kite/scene/Node.h"

#include <cmath>
#include <new>

namespace kite {

namespace {

// start + (end - start) * time, truncated toward zero. Eased times outside 0..1 can overshoot; the
// value is held at the byte's bounds rather than wrapping round to the far end.
uint8_t interpolateByte(uint8_t start, uint8_t end, float time)
{
    // start and end promote to int, so a falling value gives a negative difference instead of
    // wrapping. Trace: start 200, end 100, time 0.5 gives 200 + (-100) * 0.5 = 150.
    const float value = std::trunc(static_cast<float>(start) + static_cast<float>(end - start) * time);
    // Written as a negated test so that a NaN value also comes out as 0.
    if (!(value > 0.0f))
        return 0;
    if (value > 255.0f)
        return 255;
    return static_cast<uint8_t>(value);
}

} // namespace

// ---- Blink ----

Blink* Blink::create(float duration, int32_t blinks)
{
    auto* blink = new (std::nothrow) Blink();
    return finishCreate(blink, blink && blink->initWithDuration(duration, blinks));
}

bool Blink::initWithDuration(float duration, int32_t blinks)
{
    ActionInterval::initWithDuration(duration);
    _times = blinks >= 0 ? blinks : 0;
    return true;
}

Blink* Blink::clone() const
{
    return create(_duration, _times);
}

Blink* Blink::reverse() const
{
    // A blink looks the same played backwards, so the reverse is a plain copy.
    return create(_duration, _times);
}

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Recorded here so that stop can put the visibility back whichever slice the blink ended in.
    if (target)
        _originalState = target->isVisible();
}

void Blink::stop()
{
    if (_target)
        _target->setVisible(_originalState);
    ActionInterval::stop();
}

void Blink::update(float time)
{
    // Once done, the end of the blink is left to stop, which restores the visibility.
    if (!_target || isDone())
        return;
    // No blinks: hidden for the whole duration.
    if (_times == 0) {
        _target->setVisible(false);
        return;
    }
    // Trace: 4 blinks give a slice of 0.25. At time 0.3 the phase is 0.05, which is not past
    // 0.125, so the node is hidden; at time 0.4 the phase is 0.15, so it is shown.
    const float slice = 1.0f / static_cast<float>(_times);
    const float phase = std::fmod(time, slice);
    _target->setVisible(phase > slice / 2.0f);
}

// ---- FadeTo ----

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    auto* fade = new (std::nothrow) FadeTo();
    return finishCreate(fade, fade && fade->initWithDuration(duration, opacity));
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity)
{
    ActionInterval::initWithDuration(duration);
    _toOpacity = opacity;
    return true;
}

FadeTo* FadeTo::clone() const
{
    return create(_duration, _toOpacity);
}

FadeTo* FadeTo::reverse() const
{
    return nullptr;
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Without a target, _fromOpacity keeps the value from the last start, or 0 if there was none.
    if (target)
        _fromOpacity = target->getOpacity();
}

void FadeTo::update(float time)
{
    if (_target)
        _target->setOpacity(interpolateByte(_fromOpacity, _toOpacity, time));
}

// ---- FadeIn ----

FadeIn* FadeIn::create(float duration)
{
    auto* fade = new (std::nothrow) FadeIn();
    return finishCreate(fade, fade && fade->initWithDuration(duration, 255));
}

FadeIn::~FadeIn()
{
    if (_reverseAction)
        _reverseAction->release();
}

void FadeIn::setReverseAction(FadeTo* partner)
{
    if (partner)
        partner->retain();
    if (_reverseAction)
        _reverseAction->release();
    _reverseAction = partner;
}

FadeIn* FadeIn::clone() const
{
    return create(_duration);
}

FadeTo* FadeIn::reverse() const
{
    FadeOut* fade = FadeOut::create(_duration);
    // The new FadeOut retains this fade and reads its start opacity when it begins, so it returns
    // the node to whatever opacity this FadeIn found. The const_cast is needed because reverse is
    // const but retaining changes the reference count.
    if (fade)
        fade->setReverseAction(const_cast<FadeIn*>(this));
    return fade;
}

void FadeIn::startWithTarget(Node* target)
{
    // Set before FadeTo::startWithTarget, which only records the start opacity. Trace: a FadeOut
    // that started at opacity 180, once reversed, gives a FadeIn that goes back to 180, not to
    // 255; a partner that never started gives 0.
    _toOpacity = _reverseAction ? _reverseAction->getOpacityAtStart() : 255;
    FadeTo::startWithTarget(target);
}

// ---- FadeOut ----

FadeOut* FadeOut::create(float duration)
{
    auto* fade = new (std::nothrow) FadeOut();
    return finishCreate(fade, fade && fade->initWithDuration(duration, 0));
}

FadeOut::~FadeOut()
{
    if (_reverseAction)
        _reverseAction->release();
}

void FadeOut::setReverseAction(FadeTo* partner)
{
    if (partner)
        partner->retain();
    if (_reverseAction)
        _reverseAction->release();
    _reverseAction = partner;
}

FadeOut* FadeOut::clone() const
{
    return create(_duration);
}

FadeTo* FadeOut::reverse() const
{
    FadeIn* fade = FadeIn::create(_duration);
    if (fade)
        fade->setReverseAction(const_cast<FadeOut*>(this));
    return fade;
}

void FadeOut::startWithTarget(Node* target)
{
    // Mirrors FadeIn: a FadeOut made by reversing a FadeIn goes back to that fade's start opacity
    // instead of 0.
    _toOpacity = _reverseAction ? _reverseAction->getOpacityAtStart() : 0;
    FadeTo::startWithTarget(target);
}

// ---- TintTo ----

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    auto* tint = new (std::nothrow) TintTo();
    return finishCreate(tint, tint && tint->initWithDuration(duration, red, green, blue));
}

bool TintTo::initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    ActionInterval::initWithDuration(duration);
    _to = Color3B(red, green, blue);
    return true;
}

TintTo* TintTo::clone() const
{
    return create(_duration, _to.r, _to.g, _to.b);
}

TintTo* TintTo::reverse() const
{
    return nullptr;
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Without a target, _from keeps its earlier value.
    if (target)
        _from = target->getColor();
}

void TintTo::update(float time)
{
    if (!_target)
        return;
    // Each channel is interpolated on its own. Trace: from (255, 0, 0) to (0, 0, 255) at time 0.5
    // gives (127, 0, 127), because both 127.5 values are truncated.
    _target->setColor(Color3B(interpolateByte(_from.r, _to.r, time), interpolateByte(_from.g, _to.g, time),
        interpolateByte(_from.b, _to.b, time)));
}

} // namespace kite
