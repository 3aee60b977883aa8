#pragma once

// The engine's public API in one include.

#include "kite/core/AutoreleasePool.h"
#include "kite/core/Log.h"
#include "kite/core/Ref.h"
#include "kite/core/ScriptEngine.h"

namespace kite {

// "kite" and the engine's version.
const char* getEngineVersion();

}  // namespace kite
