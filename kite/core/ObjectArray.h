#pragma once

#include <cstdint>

namespace kite {

class Ref;

// A growable array of retained object pointers behind a plain header, for hot paths that step
// through their elements by index (scheduler timers, a node's actions). Made by create and
// destroyed by free only: header and slots come from malloc, so it is never constructed or deleted.
struct ObjectArray {
    int64_t count;     // elements in use; each of data[0..count) holds one reference
    int64_t capacity;  // slots in data
    Ref** data;

    // Zero-filled slots for capacity elements (0 means 7); count 0. Null when memory is short.
    static ObjectArray* create(int64_t capacity);
    // Releases the elements, frees the array and nulls the caller's pointer. Null is fine.
    static void free(ObjectArray** array);

    // Releases from the last element to the first, dropping each from count before its release,
    // so a destructor that looks at the array never sees a released element.
    void removeAll();
    // False, with the array unchanged, when memory is short.
    bool doubleCapacity();
    // Doubles until count + extra fit. False when memory is short.
    bool ensureExtraCapacity(int64_t extra);

    // First index holding the object, or -1.
    int64_t indexOf(const Ref* object) const;
    bool contains(const Ref* object) const { return indexOf(object) != -1; }

    // Retains the object and stores it at the end. Callers make room first; a full array still
    // grows here rather than overflow. False (nothing retained) for null or when memory is short.
    bool append(Ref* object);
    // Takes the element out (later ones move down), then releases it when release is set, so its
    // destructor sees the array already shrunk. An index outside [0, count) does nothing.
    void removeAt(int64_t index, bool release);
};

// The same header over plain 8-byte values (uninitialised slots); nothing is retained.
struct PlainArray {
    int64_t count;
    int64_t capacity;
    int64_t* data;

    // Capacity 0 means 7. Null when memory is short.
    static PlainArray* create(int64_t capacity);
    // Frees the array; null is fine. The caller's pointer dangles afterwards.
    static void free(PlainArray* array);

    // Stores value at index (0..count), moving later values up. The array doubles first when
    // count + 1 reaches capacity. False, with nothing stored, for a bad index or short memory.
    bool insertAt(int64_t value, int64_t index);
    // Drops the value at index, moving later values down. An index outside [0, count) does nothing.
    void removeAt(int64_t index);
};

}  // namespace kite
