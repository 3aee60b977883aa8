/*
 * Splits the engine's sources into groups and picks a free source from a group in round robin.
 * Each group's statuses hold one entry per member: the source index times two, with the low bit
 * set while a KASoundSource holds that source. lockSource sets and clears that bit, and
 * getSourceIndexForSourceGroup skips entries that have it.
 */
#include "kite/audio/ios/KASoundEngine.h"

#include <algorithm>

namespace kite::audio::ios {

void KASoundEngine::setUpSourceGroups(const std::vector<int>& sizes)
{
    _sourceGroups.clear();
    int32_t nextSource = 0;
    for (int size : sizes) {
        SourceGroup group;
        // Members past the last source made would name sources that do not exist.
        group.total = std::clamp(size, 0, _sourceTotal - nextSource);
        for (int32_t member = 0; member < group.total; ++member)
            group.statuses.push_back(nextSource++ * 2);
        _sourceGroups.push_back(std::move(group));
    }
}

void KASoundEngine::defineSourceGroups(const ValueVector& sizes)
{
    std::vector<int> counts;
    for (const Value& size : sizes) {
        const Value::Type type = size.getType();
        // Any value that is not a number counts as a group of 0 sources.
        const bool number = type == Value::Type::BYTE || type == Value::Type::INTEGER || type == Value::Type::FLOAT
            || type == Value::Type::DOUBLE;
        counts.push_back(number ? size.asInt() : 0);
    }
    defineSourceGroups(counts.data(), static_cast<int>(counts.size()));
}

void KASoundEngine::defineSourceGroups(const int* sizes, int total)
{
    // Sounds are stopped before the groups are rebuilt, since the new statuses start with every
    // lock bit clear.
    stopAllSounds();
    setUpSourceGroups(std::vector<int>(sizes, sizes + std::max(total, 0)));
}

bool KASoundEngine::validGroup(int32_t groupId) const
{
    return groupId >= 0 && static_cast<size_t>(groupId) < _sourceGroups.size();
}

void KASoundEngine::setSourceGroupNonInterruptible(int32_t groupId, bool nonInterruptible)
{
    if (validGroup(groupId))
        _sourceGroups[groupId].nonInterruptible = nonInterruptible;
}

void KASoundEngine::setSourceGroupEnabled(int32_t groupId, bool enabled)
{
    if (!validGroup(groupId))
        return;
    // The switch is inverted: enabled blocks the group.
    _sourceGroups[groupId].blocking = enabled;
    if (enabled)
        stopSourceGroup(groupId);
}

bool KASoundEngine::sourceGroupEnabled(int32_t groupId) const
{
    return validGroup(groupId) && _sourceGroups[groupId].blocking;
}

void KASoundEngine::stopSourceGroup(int32_t groupId)
{
    if (!_functioning || !validGroup(groupId))
        return;
    for (int32_t status : _sourceGroups[groupId].statuses)
        alSourceStop(_sources[status >> 1].sourceId);
}

uint32_t KASoundEngine::getSourceIndexForSourceGroup(int32_t groupId)
{
    if (!validGroup(groupId))
        return KA_RESULT_NO_SOURCE;
    SourceGroup& group = _sourceGroups[groupId];
    if (group.total == 0)
        return KA_RESULT_NO_SOURCE;
    // A group may have shrunk since the last pick, so a start past the end wraps to 0.
    if (group.startIndex >= group.total)
        group.startIndex = 0;
    group.currentIndex = group.startIndex;
    // Example: 3 members and a start of 1 are tried in the order 1, 2, 0, and the member after the
    // one chosen becomes the next start. In a non-interruptible group, a playing source is passed
    // over as well.
    do {
        const int32_t status = group.statuses[group.currentIndex];
        const int32_t sourceIndex = status >> 1;
        const bool locked = status & 1;
        if (!locked && (!group.nonInterruptible || !isSourcePlaying(_sources[sourceIndex].sourceId))) {
            group.startIndex = (group.currentIndex + 1) % group.total;
            return static_cast<uint32_t>(sourceIndex);
        }
        group.currentIndex = (group.currentIndex + 1) % group.total;
    } while (group.currentIndex != group.startIndex);
    return KA_RESULT_NO_SOURCE;
}

void KASoundEngine::lockSource(int32_t sourceIndex, bool lock)
{
    // Every group is searched, so the bit is set wherever the source appears.
    for (SourceGroup& group : _sourceGroups) {
        for (int32_t& status : group.statuses) {
            if (status >> 1 == sourceIndex)
                status = lock ? (status | 1) : (status & ~1);
        }
    }
}

}  // namespace kite::audio::ios
