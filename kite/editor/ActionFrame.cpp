/*
 * Turns editor animation key frames into engine actions. Each frame kind builds an action to its
 * own values over a duration, and getEasingAction then wraps it in the easing chosen by the
 * frame's easing type. Types 1 to 30 index a table of easing constructors, and -1 builds a Bezier
 * curve from the easing parameters. Any other type leaves the action linear.
 */
#include "kite/editor/ActionFrame.h"

#include "kite/core/Log.h"
#include "kite/editor/ReaderValues.h"
#include "kite/scene/ActionEase.h"
#include "kite/scene/ActionInterval.h"

namespace kite::editor {

namespace {

// These adapters give every easing constructor the same signature, so the table below can hold
// them as plain function pointers.
template <class Ease> ActionInterval* ease(ActionInterval* action)
{
    return Ease::create(action);
}

// The elastic easings take a second argument as well, fixed here at 0.3.
template <class Ease> ActionInterval* elastic(ActionInterval* action)
{
    return Ease::create(action, 0.3f);
}

// The easing of each type from 1 to 30, in the numbering of the engine's easing curves.
ActionInterval* (*const kEasings[])(ActionInterval*) = {
    &ease<EaseSineIn>,
    &ease<EaseSineOut>,
    &ease<EaseSineInOut>,
    &ease<EaseQuadraticActionIn>,
    &ease<EaseQuadraticActionOut>,
    &ease<EaseQuadraticActionInOut>,
    &ease<EaseCubicActionIn>,
    &ease<EaseCubicActionOut>,
    &ease<EaseCubicActionInOut>,
    &ease<EaseQuarticActionIn>,
    &ease<EaseQuarticActionOut>,
    &ease<EaseQuarticActionInOut>,
    &ease<EaseQuinticActionIn>,
    &ease<EaseQuinticActionOut>,
    &ease<EaseQuinticActionInOut>,
    &ease<EaseExponentialIn>,
    &ease<EaseExponentialOut>,
    &ease<EaseExponentialInOut>,
    &ease<EaseCircleActionIn>,
    &ease<EaseCircleActionOut>,
    &ease<EaseCircleActionInOut>,
    &elastic<EaseElasticIn>,
    &elastic<EaseElasticOut>,
    &elastic<EaseElasticInOut>,
    &ease<EaseBackIn>,
    &ease<EaseBackOut>,
    &ease<EaseBackInOut>,
    &ease<EaseBounceIn>,
    &ease<EaseBounceOut>,
    &ease<EaseBounceInOut>,
};

constexpr int kBezier = -1;

}  // namespace

// A base frame has no values to move to, so it logs and gives no action.
ActionInterval* ActionFrame::getAction(float)
{
    log("Need a definition of <getAction> for ActionFrame");
    return nullptr;
}

// Ignores the source; among the frame kinds, only rotation overrides this.
ActionInterval* ActionFrame::getAction(float duration, ActionFrame*)
{
    return getAction(duration);
}

ActionInterval* ActionFrame::getEasingAction(ActionInterval* action)
{
    if (!action)
        return nullptr;
    if (_easingType == kBezier) {
        // A curve needs all four control values; with fewer the frame stays linear.
        if (_easingParameters.size() < 4)
            return action;
        // If the curve cannot be made, null is returned in place of the action.
        EaseBezierAction* bezier = EaseBezierAction::create(action);
        if (bezier)
            bezier->setBezierControlPoints(
                _easingParameters[0], _easingParameters[1], _easingParameters[2], _easingParameters[3]);
        return bezier;
    }
    constexpr int kCount = static_cast<int>(sizeof(kEasings) / sizeof(kEasings[0]));
    // Type 0 (linear) and any type past the table fall through unchanged. For example, type 5
    // picks kEasings[4], EaseQuadraticActionOut.
    if (_easingType < 1 || _easingType > kCount)
        return action;
    return kEasings[_easingType - 1](action);
}

ActionInterval* ActionMoveFrame::getAction(float duration)
{
    return getEasingAction(MoveTo::create(duration, _position));
}

ActionInterval* ActionScaleFrame::getAction(float duration)
{
    return getEasingAction(ScaleTo::create(duration, _scaleX, _scaleY));
}

ActionInterval* ActionRotationFrame::getAction(float duration)
{
    return getEasingAction(RotateTo::create(duration, _rotation));
}

ActionInterval* ActionRotationFrame::getAction(float duration, ActionFrame* source)
{
    auto* from = dynamic_cast<ActionRotationFrame*>(source);
    if (!from)
        return getAction(duration);
    // Turns by the difference: 90 after 30 gives RotateBy 60, so the widget turns relative to
    // where the previous frame left it.
    return getEasingAction(RotateBy::create(duration, _rotation - from->_rotation));
}

ActionInterval* ActionTintFrame::getAction(float duration)
{
    return getEasingAction(TintTo::create(duration, _color.r, _color.g, _color.b));
}

ActionInterval* ActionFadeFrame::getAction(float duration)
{
    return getEasingAction(FadeTo::create(duration, lowByte(integerOf(_opacity, 0))));
}

}  // namespace kite::editor
