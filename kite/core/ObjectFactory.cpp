#include "kite/core/ObjectFactory.h"

#include <new>

namespace kite {

ObjectFactory::TypeEntry::TypeEntry(const std::string& name, Creator creator)
    : name(name), creator(creator)
{
    if (ObjectFactory* factory = ObjectFactory::getInstance())
        factory->registerType(*this);
}

ObjectFactory* ObjectFactory::getInstance()
{
    // Never destroyed: static entries of other translation units may register or look up at any time.
    static ObjectFactory* instance = new (std::nothrow) ObjectFactory();
    return instance;
}

ObjectFactory::ObjectFactory()
{
    _typeMap.max_load_factor(1.0f);
}

ObjectFactory::~ObjectFactory() = default;

void ObjectFactory::registerType(const TypeEntry& entry)
{
    _typeMap.emplace(entry.name, entry);
}

Ref* ObjectFactory::createObject(const std::string& name)
{
    // A lookup never adds an entry, so a name asked for too early can still be registered later.
    auto found = _typeMap.find(name);
    if (found == _typeMap.end())
        return nullptr;
    // Entries are never removed and map nodes never move, so the reference outlives registrations
    // made by the creator itself.
    const TypeEntry& entry = found->second;
    if (entry.creator)
        return entry.creator();
    if (entry.creatorFunction)
        return entry.creatorFunction();
    return nullptr;
}

}  // namespace kite
