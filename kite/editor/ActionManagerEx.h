#pragma once

#include "kite/core/Ref.h"
#include "kite/core/Vector.h"
#include "kite/editor/ActionObject.h"

#include <rapidjson/document.h>

#include <functional>
#include <string>
#include <unordered_map>

namespace kite::editor {

// Keeps the user-interface animations of every layout file read, under the file's name without its
// directory. Loading a file again replaces its animations.
class ActionManagerEx : public Ref {
public:
    static ActionManagerEx* getInstance();

    // Stores the animations of the layout's "animation" object, finding their widgets under root.
    void initWithDictionary(const char* fileName, const rapidjson::Value& animation, Ref* root);
    // The same from a node of a packed tree file whose member "actionlist" holds the animations.
    void initWithBinary(const char* fileName, Ref* root, const BinaryFileLoader* loader, const BinaryNode* animation);
    // The animation of that name stored for the file (the name with or without its directory), or null.
    ActionObject* getActionByName(const char* fileName, const char* animationName) const;
    // Every animation stored for the file (empty when none).
    const Vector<ActionObject*>& getActionObjects(const char* fileName) const;

private:
    ActionManagerEx() = default;
    // Replaces the file's animations by count new ones, each read by readObject (object, position).
    void storeActionObjects(const char* fileName, int count, const std::function<void(ActionObject*, int)>& readObject);

    std::unordered_map<std::string, Vector<ActionObject*>> _animations;
};

}  // namespace kite::editor
