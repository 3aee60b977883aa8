/*
 * Splits commands into three lists by the sign of their global Z, so only the non-zero lists need
 * sorting, and exposes them as one sequence: below zero, zero, above zero.
 */
#include "kite/render/RenderQueue.h"

#include "kite/render/RenderCommand.h"

#include <algorithm>

namespace kite {
namespace {

bool drawsBefore(const RenderCommand* a, const RenderCommand* b)
{
    return a->getGlobalOrder() < b->getGlobalOrder();
}

} // namespace

void RenderQueue::push_back(RenderCommand* command)
{
    const float z = command->getGlobalOrder();
    // Negative zero and NaN fail both tests and land in the zero list, which sort leaves in
    // insertion order.
    if (z < 0.0f)
        _belowZero.push_back(command);
    else if (z > 0.0f)
        _aboveZero.push_back(command);
    else
        _zero.push_back(command);
}

int64_t RenderQueue::size() const
{
    return static_cast<int64_t>(_belowZero.size() + _zero.size() + _aboveZero.size());
}

void RenderQueue::sort()
{
    std::stable_sort(_belowZero.begin(), _belowZero.end(), drawsBefore);
    std::stable_sort(_aboveZero.begin(), _aboveZero.end(), drawsBefore);
}

RenderCommand* RenderQueue::operator[](int64_t index) const
{
    if (index < 0)
        return nullptr;
    auto position = static_cast<size_t>(index);
    // With lists of 2, 3 and 4 commands, index 6 skips 2, then 3, and returns element 1 of the
    // above-zero list; index 9 runs past all three and gives null.
    for (int which = 0; which < LIST_COUNT; ++which) {
        const std::vector<RenderCommand*>& commands = list(which);
        if (position < commands.size())
            return commands[position];
        position -= commands.size();
    }
    return nullptr;
}

void RenderQueue::clear()
{
    _belowZero.clear();
    _zero.clear();
    _aboveZero.clear();
}

} // namespace kite
