/*
 * Destroys the script-engine holder and then the autorelease pool stack whenever any application
 * object is destroyed.
 */
#include "kite/platform/ios/ApplicationProtocol.h"

#include "kite/core/AutoreleasePool.h"
#include "kite/core/ScriptEngine.h"

namespace kite {

ApplicationProtocol::~ApplicationProtocol()
{
    ScriptEngineManager::destroyInstance();
    AutoreleasePoolStack::destroyInstance();
}

} // namespace kite
