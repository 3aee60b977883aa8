/*
 * Keeps a list of interrupt targets and passes mute and enable changes on to them, starting each
 * new member at the group's current values.
 */
#include "kite/audio/ios/KAAudioInterruptTargetGroup.h"

#include <algorithm>

namespace kite::audio::ios {

namespace {

constexpr size_t kExpectedMembers = 32;

}  // namespace

KAAudioInterruptTargetGroup::KAAudioInterruptTargetGroup()
{
    // Room for 32 members up front; more members simply grow the vector.
    _children.reserve(kExpectedMembers);
}

void KAAudioInterruptTargetGroup::addAudioInterruptTarget(KAAudioInterruptProtocol* target)
{
    target->setMute(_mute);
    target->setEnabled(_enabled);
    // There is no duplicate check: a target added twice is stored twice, and removal erases every
    // copy.
    _children.push_back(target);
}

void KAAudioInterruptTargetGroup::removeAudioInterruptTarget(KAAudioInterruptProtocol* target)
{
    _children.erase(std::remove(_children.begin(), _children.end(), target), _children.end());
}

void KAAudioInterruptTargetGroup::setMute(bool mute)
{
    if (mute == _mute)
        return;
    _mute = mute;
    for (KAAudioInterruptProtocol* child : _children)
        child->setMute(mute);
}

void KAAudioInterruptTargetGroup::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    for (KAAudioInterruptProtocol* child : _children)
        child->setEnabled(enabled);
}

}  // namespace kite::audio::ios
