/*
 * Reports the engine's name and version as one fixed text.
 */
#include "kite/kite.h"

namespace kite {

const char* getEngineVersion()
{
    return "kite 0.1.0";
}

}  // namespace kite
