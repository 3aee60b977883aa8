/*
 * Two growable arrays allocated with malloc. ObjectArray holds Ref pointers and keeps one retain
 * for each appended object; PlainArray holds 64-bit integers. Both start at seven slots when given
 * no positive capacity and double their slots through realloc on demand, leaving the array as it
 * was if that fails. Removal shifts later elements down with memmove, so order is kept.
 */
#include "kite/core/ObjectArray.h"

#include <cstdlib>
#include <cstring>

#include "kite/core/Ref.h"

namespace kite {

namespace {

constexpr int64_t kDefaultCapacity = 7;

// Grows a malloc'd slot array to twice its capacity. Leaves everything as it was on failure.
template <typename Array>
bool doubleSlots(Array* array)
{
    // create forces a positive capacity, so doubling always grows it: 7, 14, 28.
    const int64_t grown = array->capacity * 2;
    void* slots = std::realloc(array->data, static_cast<size_t>(grown) * sizeof(*array->data));
    if (!slots)
        return false;
    array->data = static_cast<decltype(array->data)>(slots);
    array->capacity = grown;
    return true;
}

}  // namespace

ObjectArray* ObjectArray::create(int64_t capacity)
{
    if (capacity <= 0)
        capacity = kDefaultCapacity;
    auto* array = static_cast<ObjectArray*>(std::malloc(sizeof(ObjectArray)));
    if (!array)
        return nullptr;
    // calloc zeroes the slots, so unused ones read as null.
    array->data = static_cast<Ref**>(std::calloc(static_cast<size_t>(capacity), sizeof(Ref*)));
    if (!array->data) {
        std::free(array);
        return nullptr;
    }
    array->count = 0;
    array->capacity = capacity;
    return array;
}

void ObjectArray::free(ObjectArray** array)
{
    // Releases every held object, frees both blocks and nulls the caller's pointer, so a second
    // call does nothing.
    if (!array || !*array)
        return;
    (*array)->removeAll();
    std::free((*array)->data);
    std::free(*array);
    *array = nullptr;
}

void ObjectArray::removeAll()
{
    while (count > 0) {
        --count;
        // Count drops before each release, from the last object to the first.
        if (Ref* object = data[count])
            object->release();
    }
}

bool ObjectArray::doubleCapacity()
{
    return doubleSlots(this);
}

bool ObjectArray::ensureExtraCapacity(int64_t extra)
{
    // Doubles until the extra fits: count 7, capacity 7 and extra 10 grow to 14, then 28.
    while (capacity < count + extra) {
        if (!doubleCapacity())
            return false;
    }
    return true;
}

int64_t ObjectArray::indexOf(const Ref* object) const
{
    for (int64_t i = 0; i < count; ++i) {
        if (data[i] == object)
            return i;
    }
    return -1;
}

bool ObjectArray::append(Ref* object)
{
    if (!object)
        return false;
    // The array grows only when full; if growth fails, the object is neither retained nor stored.
    if (count == capacity && !doubleCapacity())
        return false;
    object->retain();
    data[count++] = object;
    return true;
}

void ObjectArray::removeAt(int64_t index, bool release)
{
    // An out-of-range index does nothing. With release false, the array's reference passes to the
    // caller.
    if (index < 0 || index >= count)
        return;
    Ref* removed = data[index];
    --count;
    // Moves the elements after index: count 5 and index 1 leave count 4 and shift 3 pointers.
    std::memmove(data + index, data + index + 1, static_cast<size_t>(count - index) * sizeof(Ref*));
    if (release && removed)
        removed->release();
}

PlainArray* PlainArray::create(int64_t capacity)
{
    if (capacity <= 0)
        capacity = kDefaultCapacity;
    auto* array = static_cast<PlainArray*>(std::malloc(sizeof(PlainArray)));
    if (!array)
        return nullptr;
    array->data = static_cast<int64_t*>(std::malloc(static_cast<size_t>(capacity) * sizeof(int64_t)));
    if (!array->data) {
        std::free(array);
        return nullptr;
    }
    array->count = 0;
    array->capacity = capacity;
    return array;
}

void PlainArray::free(PlainArray* array)
{
    if (!array)
        return;
    // The caller's pointer is not cleared here.
    array->count = 0;
    std::free(array->data);
    std::free(array);
}

bool PlainArray::insertAt(int64_t value, int64_t index)
{
    // An index equal to count appends.
    if (index < 0 || index > count)
        return false;
    // Growth starts when count + 1 reaches capacity, so a slot stays free after each insert:
    // capacity 7 doubles when count is 6.
    if (count + 1 >= capacity && !doubleSlots(this))
        return false;
    std::memmove(data + index + 1, data + index, static_cast<size_t>(count - index) * sizeof(int64_t));
    ++count;
    data[index] = value;
    return true;
}

void PlainArray::removeAt(int64_t index)
{
    if (index < 0 || index >= count)
        return;
    --count;
    std::memmove(data + index, data + index + 1, static_cast<size_t>(count - index) * sizeof(int64_t));
}

}  // namespace kite
