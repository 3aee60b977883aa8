#pragma once

#include "kite/core/Ref.h"
#include "kite/core/Vector.h"
#include "kite/editor/ActionNode.h"

#include <rapidjson/document.h>

#include <functional>
#include <string>

namespace kite::editor {

// One named user-interface animation of a layout file: the key frames of each widget it moves.
class ActionObject : public Ref {
public:
    // Reads "name", "loop", "unittime" and "actionnodelist"; the widgets are looked up under root.
    void initWithDictionary(const rapidjson::Value& object, Ref* root);
    // The same from an object node of a packed tree file.
    void initWithBinary(const BinaryFileLoader* loader, const BinaryNode* object, Ref* root);

    const std::string& getName() const { return _name; }
    bool getLoop() const { return _loop; }
    // Seconds per frame index, passed on to every node.
    void setUnitTime(float unitTime);
    float getUnitTime() const { return _unitTime; }
    // The longest span of frames over the nodes, in seconds.
    float getTotalTime() const { return _totalTime; }
    const Vector<ActionNode*>& getActionNodes() const { return _actionNodes; }

private:
    // Takes the read values and makes the nodes, each read by readNode (node, position in the list).
    void initWith(const std::string& name, bool loop, float unitTime, int nodes,
        const std::function<void(ActionNode*, int)>& readNode);

    Vector<ActionNode*> _actionNodes;
    std::string _name;
    bool _loop = false;
    float _unitTime = 0.1f;
    float _totalTime = 0.0f;
};

}  // namespace kite::editor
