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

private:
    std::vector<RenderCommand*> _belowZero;
    std::vector<RenderCommand*> _zero;
    std::vector<RenderCommand*> _aboveZero;
};

} // namespace kite
