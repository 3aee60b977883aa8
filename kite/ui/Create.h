#pragma once

#include "kite/core/ObjectFactory.h"

#include <new>

namespace kite::ui {

// The two-phase creation every widget class shares: allocate without throwing, run init with the
// arguments given, autorelease; null (the object deleted) when either step fails.
template <class T, class... Args> T* createAutoreleased(const Args&... args)
{
    auto* object = new (std::nothrow) T();
    if (object && object->init(args...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// A static entry that registers T's create under a class name with the class-name factory before
// the program's entry point, so layout files can name the class.
template <class T> struct ClassNameRegistration {
    explicit ClassNameRegistration(const char* name) : entry(name, []() -> Ref* { return T::create(); }) { }
    ObjectFactory::TypeEntry entry;
};

}  // namespace kite::ui
