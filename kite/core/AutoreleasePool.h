#pragma once

#include <string>
#include <vector>

namespace kite {

class Ref;

// A named list of autoreleased objects. Constructing a pool makes it the current one.
class AutoreleasePool {
public:
    explicit AutoreleasePool(const std::string& name);
    ~AutoreleasePool();

    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    // Lists the object; never retains. An object listed n times loses n references at the next clear.
    void addObject(Ref* object);
    // Releases every listed object once, in the order listed. Objects autoreleased while this runs
    // (by a destructor, say) stay for the next clear.
    void clear();

    bool contains(Ref* object) const;
    size_t size() const { return _managedObjects.size(); }
    const std::string& getName() const { return _name; }

private:
    std::vector<Ref*> _managedObjects;
    std::string _name;
};

// The process-wide stack of pools; the last one is current. Owns its pools.
class AutoreleasePoolStack {
public:
    // Creates the stack and its first pool, "kite autorelease pool", on first use.
    static AutoreleasePoolStack* getInstance();
    static void destroyInstance();

    AutoreleasePool* getCurrentPool() const;
    bool isObjectInPools(Ref* object) const;
    size_t getPoolCount() const { return _pools.size(); }

    void push(AutoreleasePool* pool);
    void pop();

private:
    AutoreleasePoolStack();
    ~AutoreleasePoolStack();

    std::vector<AutoreleasePool*> _pools;
};

}  // namespace kite
