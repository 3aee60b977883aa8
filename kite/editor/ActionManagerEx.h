#pragma once

#include "kite/core/Ref.h"
#include "kite/core/Vector.h"
#include "kite/editor/ActionObject.h"

#include <rapidjson/document.h>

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
    // The animation of that name stored for the file (the name with or without its directory), or null.
    ActionObject* getActionByName(const char* fileName, const char* animationName) const;
    // Every animation stored for the file (empty when none).
    const Vector<ActionObject*>& getActionObjects(const char* fileName) const;

private:
    ActionManagerEx() = default;

    std::unordered_map<std::string, Vector<ActionObject*>> _animations;
};

}  // namespace kite::editor
