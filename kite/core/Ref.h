#pragma once

#include <cstdint>

namespace kite {

class Ref;

// Second base of objects that can copy themselves (strings, actions, sprite frames).
class Clonable {
public:
    virtual ~Clonable() = default;
    // Returns an autoreleased copy.
    virtual Clonable* clone() const = 0;
};

// Base of every shared engine object: an explicit reference count that starts at 1, deletion when it
// reaches 0, and autorelease, which hands one reference to the current pool (drained once a frame).
// Counts are plain integers: objects are shared on the main thread only.
class Ref {
public:
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    uint32_t getReferenceCount() const { return _referenceCount; }

    // Process-wide identity, 1 for the first object ever made.
    uint32_t _ID;
    // Hooks for a script engine; none is ever installed, so they stay 0 and null.
    int _luaID = 0;
    void* _scriptObject = nullptr;

protected:
    Ref();

private:
    uint32_t _referenceCount = 1;
};

// Keeps one reference to value (which may be null) in slot, letting go of what slot held. The new
// object is retained first, so holding again what slot already holds is safe.
template <class T> void retainInto(T*& slot, T* value)
{
    if (value)
        value->retain();
    if (slot)
        slot->release();
    slot = value;
}

}  // namespace kite
