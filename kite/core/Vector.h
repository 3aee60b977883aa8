#pragma once

#include <algorithm>
#include <cstddef>
#include <sys/types.h>
#include <type_traits>
#include <utility>
#include <vector>

#include "kite/core/Ref.h"

namespace kite {

// A vector of pointers to Ref-derived objects in insertion order. Every stored pointer holds one
// reference (one per occurrence); null is never stored. Reading never touches reference counts.
//
// Whenever an element leaves, the vector stops holding it before releasing it: a release may
// destroy the element, and its destructor may come back to this vector, which must then no longer
// list it.
template <class T>
class Vector {
    static_assert(std::is_convertible<T, const Ref*>::value, "Vector holds pointers to Ref-derived objects");

public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    using reverse_iterator = typename std::vector<T>::reverse_iterator;
    using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

    Vector() = default;
    explicit Vector(ssize_t capacity) { reserve(capacity); }
    Vector(const Vector& other) : _data(other._data) { retainAll(_data); }
    Vector(Vector&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    ~Vector() { clear(); }

    Vector& operator=(const Vector& other)
    {
        if (this != &other) {
            retainAll(other._data);
            std::vector<T> old;
            old.swap(_data);
            _data = other._data;
            releaseAll(old);
        }
        return *this;
    }

    Vector& operator=(Vector&& other) noexcept
    {
        if (this != &other) {
            std::vector<T> old;
            old.swap(_data);
            _data.swap(other._data);
            releaseAll(old);
        }
        return *this;
    }

    iterator begin() { return _data.begin(); }
    const_iterator begin() const { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator end() const { return _data.end(); }
    const_iterator cbegin() const { return _data.cbegin(); }
    const_iterator cend() const { return _data.cend(); }
    reverse_iterator rbegin() { return _data.rbegin(); }
    const_reverse_iterator rbegin() const { return _data.rbegin(); }
    reverse_iterator rend() { return _data.rend(); }
    const_reverse_iterator rend() const { return _data.rend(); }

    void reserve(ssize_t capacity)
    {
        if (capacity > 0)
            _data.reserve(static_cast<size_t>(capacity));
    }
    ssize_t capacity() const { return static_cast<ssize_t>(_data.capacity()); }
    ssize_t size() const { return static_cast<ssize_t>(_data.size()); }
    bool empty() const { return _data.empty(); }

    // Position of the first occurrence, or -1.
    ssize_t getIndex(T object) const
    {
        auto found = std::find(_data.begin(), _data.end(), object);
        return found == _data.end() ? -1 : static_cast<ssize_t>(found - _data.begin());
    }
    const_iterator find(T object) const { return std::find(_data.begin(), _data.end(), object); }
    iterator find(T object) { return std::find(_data.begin(), _data.end(), object); }
    bool contains(T object) const { return find(object) != _data.end(); }

    // The index must be below size().
    T at(ssize_t index) const { return _data[static_cast<size_t>(index)]; }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }

    // Appends and retains the object; null is ignored.
    void pushBack(T object)
    {
        if (!object)
            return;
        _data.push_back(object);
        object->retain();
    }
    // Appends every element of other, retaining each.
    void pushBack(const Vector& other)
    {
        retainAll(other._data);
        _data.insert(_data.end(), other._data.begin(), other._data.end());
    }
    // Inserts and retains the object at index (0..size()); null or a bad index is ignored.
    void insert(ssize_t index, T object)
    {
        if (!object || index < 0 || index > size())
            return;
        _data.insert(_data.begin() + index, object);
        object->retain();
    }
    // Puts object at index (below size()) in place of the element there, which is then released.
    void replace(ssize_t index, T object)
    {
        if (!object || index < 0 || index >= size())
            return;
        object->retain();
        T old = _data[static_cast<size_t>(index)];
        _data[static_cast<size_t>(index)] = object;
        old->release();
    }

    // Removes and releases the last element, if any.
    void popBack()
    {
        if (_data.empty())
            return;
        T last = _data.back();
        _data.pop_back();
        last->release();
    }

    // Removes the element at index and releases it. Answers the position that now holds the
    // element that followed it (end() when it was last); an index outside the vector gives end().
    iterator erase(ssize_t index)
    {
        if (index < 0 || index >= size())
            return _data.end();
        T removed = _data[static_cast<size_t>(index)];
        _data.erase(_data.begin() + index);
        removed->release();
        // The release may have changed the vector; answer a position that is valid now.
        return _data.begin() + std::min(index, size());
    }
    iterator erase(const_iterator position) { return erase(static_cast<ssize_t>(position - _data.cbegin())); }

    // Removes the first occurrence of object, or every occurrence with removeAll, releasing it
    // once per removed occurrence. Nothing happens when it is absent.
    void eraseObject(T object, bool removeAll = false)
    {
        if (!removeAll) {
            auto found = find(object);
            if (found != _data.end())
                erase(found);
            return;
        }
        auto kept = std::remove(_data.begin(), _data.end(), object);
        const auto removed = _data.end() - kept;
        _data.erase(kept, _data.end());
        for (ptrdiff_t i = 0; i < removed; ++i)
            object->release();
    }

    // Empties the vector, then releases the former elements first to last.
    void clear()
    {
        std::vector<T> old;
        old.swap(_data);
        releaseAll(old);
    }

private:
    static void retainAll(const std::vector<T>& objects)
    {
        for (T object : objects)
            object->retain();
    }
    static void releaseAll(const std::vector<T>& objects)
    {
        for (T object : objects)
            object->release();
    }

    std::vector<T> _data;
};

}  // namespace kite
