/*
 * Keeps the loaded layout animations, keyed by the last path component of each file's name. Both
 * loaders count the entries of "actionlist". storeActionObjects then makes one ActionObject per
 * entry, lets the loader's callback read it, and replaces the list the key held. Lookups strip the
 * directory the same way, so "ui/a.json" and "a.json" find the same list.
 */
#include "kite/editor/ActionManagerEx.h"

#include "kite/editor/BinaryProperty.h"
#include "kite/editor/ReaderValues.h"

#include <new>

namespace kite::editor {

namespace {

std::string lastPathComponent(const char* fileName)
{
    // Null reads as empty. "ui/main.json" gives "main.json", and a name with no slash comes back
    // whole.
    const std::string name = fileName ? fileName : "";
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

ActionManagerEx* ActionManagerEx::getInstance()
{
    // Built on the first call and kept for the life of the program; null if that allocation
    // failed.
    static ActionManagerEx* const instance = new (std::nothrow) ActionManagerEx();
    return instance;
}

void ActionManagerEx::initWithDictionary(const char* fileName, const rapidjson::Value& animation, Ref* root)
{
    const int count = json().getArrayCount(animation, "actionlist", 0);
    storeActionObjects(fileName, count, [&](ActionObject* object, int i) {
        object->initWithDictionary(json().getSubDictionaryAtIndex(animation, "actionlist", i), root);
    });
}

void ActionManagerEx::initWithBinary(
    const char* fileName, Ref* root, const BinaryFileLoader* loader, const BinaryNode* animation)
{
    const BinaryMembers elements
        = childrenIfType(loader, firstChildNamed(loader, animation, "actionlist"), BinaryNode::ARRAY);
    storeActionObjects(fileName, elements.size(),
        [&](ActionObject* object, int i) { object->initWithBinary(loader, elements.at(i), root); });
}

void ActionManagerEx::storeActionObjects(
    const char* fileName, int count, const std::function<void(ActionObject*, int)>& readObject)
{
    Vector<ActionObject*> objects;
    for (int i = 0; i < count; ++i) {
        auto* object = new (std::nothrow) ActionObject();
        // An entry that cannot be allocated is skipped, and the others are still read at their own
        // positions.
        if (!object)
            continue;
        object->autorelease();
        readObject(object, i);
        objects.pushBack(object);
    }
    _animations[lastPathComponent(fileName)] = std::move(objects);
}

ActionObject* ActionManagerEx::getActionByName(const char* fileName, const char* animationName) const
{
    const std::string name = animationName ? animationName : "";
    for (ActionObject* object : getActionObjects(fileName)) {
        if (object->getName() == name)
            return object;
    }
    return nullptr;
}

const Vector<ActionObject*>& ActionManagerEx::getActionObjects(const char* fileName) const
{
    // A static empty list lets an unknown file still return a reference.
    static const Vector<ActionObject*> none;
    const auto found = _animations.find(lastPathComponent(fileName));
    return found == _animations.end() ? none : found->second;
}

}  // namespace kite::editor
