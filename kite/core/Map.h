#pragma once

#include <sys/types.h>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kite/core/Ref.h"

namespace kite {

// A hash map from a key (text or integer) to pointers to Ref-derived objects; every stored value
// holds one reference and null is never stored. Lookups never touch reference counts.
//
// Whenever a value leaves, the map stops holding it before releasing it: a release may destroy the
// value, and its destructor may come back to this map, which must then no longer list it.
template <class K, class V>
class Map {
    static_assert(std::is_convertible<V, const Ref*>::value, "Map holds pointers to Ref-derived objects");
    using Table = std::unordered_map<K, V>;

public:
    using iterator = typename Table::iterator;
    using const_iterator = typename Table::const_iterator;

    Map() = default;
    explicit Map(ssize_t capacity) { reserve(capacity); }
    Map(const Map& other) : _data(other._data) { retainAll(_data); }
    Map(Map&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    ~Map() { clear(); }

    Map& operator=(const Map& other)
    {
        if (this != &other) {
            retainAll(other._data);
            Table old;
            old.swap(_data);
            _data = other._data;
            releaseAll(old);
        }
        return *this;
    }

    Map& operator=(Map&& other) noexcept
    {
        if (this != &other) {
            Table old;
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

    void reserve(ssize_t capacity)
    {
        if (capacity > 0)
            _data.reserve(static_cast<size_t>(capacity));
    }
    ssize_t size() const { return static_cast<ssize_t>(_data.size()); }
    bool empty() const { return _data.empty(); }

    std::vector<K> keys() const
    {
        std::vector<K> keys;
        keys.reserve(_data.size());
        for (const auto& entry : _data)
            keys.push_back(entry.first);
        return keys;
    }
    // The keys under which object is stored.
    std::vector<K> keys(V object) const
    {
        std::vector<K> keys;
        for (const auto& entry : _data) {
            if (entry.second == object)
                keys.push_back(entry.first);
        }
        return keys;
    }

    // The value under key, or null.
    V at(const K& key) const
    {
        auto found = _data.find(key);
        return found == _data.end() ? nullptr : found->second;
    }
    iterator find(const K& key) { return _data.find(key); }
    const_iterator find(const K& key) const { return _data.find(key); }

    // Stores object under key, retaining it; the value it replaces is released after the
    // replacement. Storing the value a key already has leaves its count as it was. Null is ignored.
    void insert(const K& key, V object)
    {
        if (!object)
            return;
        object->retain();
        auto found = _data.find(key);
        if (found == _data.end()) {
            _data.emplace(key, object);
            return;
        }
        V old = found->second;
        found->second = object;
        old->release();
    }

    // Removes the entry of key and releases its value: 1 when there was one, 0 otherwise.
    size_t erase(const K& key)
    {
        auto found = _data.find(key);
        if (found == _data.end())
            return 0;
        V removed = found->second;
        _data.erase(found);
        removed->release();
        return 1;
    }

    // Empties the map, then releases the former values in their iteration order.
    void clear()
    {
        Table old;
        old.swap(_data);
        releaseAll(old);
    }

private:
    static void retainAll(const Table& table)
    {
        for (const auto& entry : table)
            entry.second->retain();
    }
    static void releaseAll(const Table& table)
    {
        for (const auto& entry : table)
            entry.second->release();
    }

    Table _data;
};

}  // namespace kite
