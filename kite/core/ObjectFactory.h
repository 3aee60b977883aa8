#pragma once

#include <functional>
#include <string>
#include <unordered_map>

namespace kite {

class Ref;

// Creates objects from class names read from layout files. Classes register once, before the first
// lookup, usually through a static TypeEntry; the first registration of a name wins. Nothing is ever
// removed.
class ObjectFactory {
public:
    using Creator = Ref* (*)();
    using CreatorFunction = std::function<Ref*()>;

    struct TypeEntry {
        TypeEntry() = default;
        // Registers a copy of itself with the process-wide factory.
        TypeEntry(const std::string& name, Creator creator);

        std::string name;
        Creator creator = nullptr;
        // Used when creator is null.
        CreatorFunction creatorFunction;
    };

    // Created on first use and kept until the process ends.
    static ObjectFactory* getInstance();

    virtual ~ObjectFactory();

    // Keeps a copy of the entry unless its name is already registered.
    void registerType(const TypeEntry& entry);
    // What the entry's creator returns (autoreleased by convention; the factory does not retain it),
    // or null for a name never registered.
    Ref* createObject(const std::string& name);

private:
    ObjectFactory();

    std::unordered_map<std::string, TypeEntry> _typeMap;
};

}  // namespace kite
