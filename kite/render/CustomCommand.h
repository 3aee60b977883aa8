#pragma once

#include "kite/render/RenderCommand.h"

#include <functional>

namespace kite {

// A callback the renderer runs in its place in the draw order, after drawing everything batched
// before it. Owners assign func directly, typically to a bound member function.
class CustomCommand : public RenderCommand {
public:
    CustomCommand();

    void init(float globalOrder);
    // Calls func when it is set.
    void execute();

    std::function<void()> func;
};

} // namespace kite
