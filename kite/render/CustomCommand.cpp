/*
 * A render command whose execution only calls the owner-assigned func, skipped when unset.
 */
#include "kite/render/CustomCommand.h"

namespace kite {

CustomCommand::CustomCommand()
{
    _type = Type::CUSTOM_COMMAND;
}

void CustomCommand::init(float globalOrder)
{
    _globalOrder = globalOrder;
}

void CustomCommand::execute()
{
    if (func)
        func();
}

} // namespace kite
