/*
 * Keeps a process-wide stack of autorelease pools in which each pool pushes itself when
 * constructed and pops itself when destroyed, so the last pool on the stack is the current one.
 * Each object added to a pool loses one reference when that pool clears. Destroying the stack
 * deletes its pools from the top down.
 */
#include "kite/core/AutoreleasePool.h"

#include <algorithm>
#include <new>

#include "kite/core/Ref.h"

namespace kite {

AutoreleasePool::AutoreleasePool(const std::string& name) : _name(name)
{
    _managedObjects.reserve(150);
    AutoreleasePoolStack::getInstance()->push(this);
}

AutoreleasePool::~AutoreleasePool()
{
    clear();
    AutoreleasePoolStack::getInstance()->pop();
}

void AutoreleasePool::addObject(Ref* object)
{
    _managedObjects.push_back(object);
}

void AutoreleasePool::clear()
{
    std::vector<Ref*> releasing;
    // Swapping in an empty vector with the same capacity means objects autoreleased during a
    // release land in a fresh list instead of the one being walked.
    releasing.reserve(_managedObjects.capacity());
    releasing.swap(_managedObjects);
    for (Ref* object : releasing)
        object->release();
}

bool AutoreleasePool::contains(Ref* object) const
{
    return std::find(_managedObjects.begin(), _managedObjects.end(), object) != _managedObjects.end();
}

namespace {
AutoreleasePoolStack* sharedStack = nullptr;
}  // namespace

AutoreleasePoolStack* AutoreleasePoolStack::getInstance()
{
    if (!sharedStack) {
        sharedStack = new (std::nothrow) AutoreleasePoolStack();
        // The first pool's constructor calls getInstance to push itself; sharedStack is already
        // set, so that call returns this stack instead of making another.
        if (sharedStack)
            new AutoreleasePool("kite autorelease pool");
    }
    return sharedStack;
}

void AutoreleasePoolStack::destroyInstance()
{
    delete sharedStack;
    sharedStack = nullptr;
}

AutoreleasePoolStack::AutoreleasePoolStack()
{
    _pools.reserve(10);
}

AutoreleasePoolStack::~AutoreleasePoolStack()
{
    // Each pool pops itself while it is deleted, so the stack must still answer getInstance.
    while (!_pools.empty())
        delete _pools.back();
}

AutoreleasePool* AutoreleasePoolStack::getCurrentPool() const
{
    return _pools.empty() ? nullptr : _pools.back();
}

bool AutoreleasePoolStack::isObjectInPools(Ref* object) const
{
    for (const AutoreleasePool* pool : _pools)
        if (pool->contains(object))
            return true;
    return false;
}

void AutoreleasePoolStack::push(AutoreleasePool* pool)
{
    _pools.push_back(pool);
}

void AutoreleasePoolStack::pop()
{
    if (!_pools.empty())
        _pools.pop_back();
}

}  // namespace kite
