#include "kite/core/Ref.h"

#include <atomic>

#include "kite/core/AutoreleasePool.h"
#include "kite/core/ScriptEngine.h"

namespace kite {

namespace {
// Objects are made on the texture loader's thread too, so ids come from an atomic counter.
std::atomic<uint32_t> lastObjectId{0};
}  // namespace

Ref::Ref() : _ID(++lastObjectId) {}

Ref::~Ref()
{
    ScriptEngineManager* manager = ScriptEngineManager::getInstance();
    if (manager && manager->getScriptEngine())
        manager->getScriptEngine()->removeScriptObjectByObject(this);
}

void Ref::retain()
{
    ++_referenceCount;
}

void Ref::release()
{
    --_referenceCount;
    if (_referenceCount == 0)
        delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePoolStack::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

}  // namespace kite
