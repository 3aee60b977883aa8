#pragma once

#include <cstdint>
#include <vector>

namespace kite {

class RenderCommand;

// The commands of one render queue in three lists by the sign of their global Z order. Position i means
// the i-th command of the lists below zero, zero and above zero in that order.
class RenderQueue {
public:
    // Into the list matching the sign of the command's global Z order.
    void push_back(RenderCommand* command);
    int64_t size() const;
    // Orders the lists below and above zero by global Z ascending. The sort is stable, so commands of
    // equal order keep the order they were added in and the draw order holds from frame to frame; the
    // zero list is already in insertion order.
    void sort();
    // Null past the end.
    RenderCommand* operator[](int64_t index) const;
    void clear();

    // The lists in drawing order: 0 below zero, 1 zero, 2 above zero. A walk over them reaches each
    // command without the search that operator[] makes per position.
    static constexpr int LIST_COUNT = 3;
    const std::vector<RenderCommand*>& list(int which) const
    {
        return which == 0 ? _belowZero : which == 1 ? _zero : _aboveZero;
    }

private:
    std::vector<RenderCommand*> _belowZero;
    std::vector<RenderCommand*> _zero;
    std::vector<RenderCommand*> _aboveZero;
};

} // namespace kite
