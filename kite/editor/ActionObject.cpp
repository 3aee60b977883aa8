#include "kite/editor/ActionObject.h"

#include "kite/editor/ReaderValues.h"

#include <algorithm>
#include <new>

namespace kite::editor {

void ActionObject::initWithDictionary(const rapidjson::Value& object, Ref* root)
{
    const char* name = json().getStringValue(object, "name", nullptr);
    _name = name ? name : "";
    _loop = json().getBooleanValue(object, "loop", false);
    setUnitTime(json().getFloatValue(object, "unittime", 0.0f));

    int longestSpan = 0;
    const int nodes = json().getArrayCount(object, "actionnodelist", 0);
    for (int i = 0; i < nodes; ++i) {
        auto* node = new (std::nothrow) ActionNode();
        if (!node)
            continue;
        node->autorelease();
        node->initWithDictionary(json().getSubDictionaryAtIndex(object, "actionnodelist", i), root);
        node->setUnitTime(_unitTime);
        _actionNodes.pushBack(node);
        longestSpan = std::max(longestSpan, node->getLastFrameIndex() - node->getFirstFrameIndex());
    }
    _totalTime = static_cast<float>(longestSpan) * _unitTime;
}

void ActionObject::setUnitTime(float unitTime)
{
    _unitTime = unitTime;
    for (ActionNode* node : _actionNodes)
        node->setUnitTime(unitTime);
}

}  // namespace kite::editor
