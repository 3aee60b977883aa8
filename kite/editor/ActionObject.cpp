/*
 * Builds an animation object from either a JSON dictionary or a packed binary node. Both readers
 * collect the name, loop flag, unit time and the number of node entries, then hand a per-node
 * reader to initWith. initWith makes each ActionNode, lets that reader fill it, forces the
 * object's unit time onto it and keeps the longest frame span as the total time. setUnitTime later
 * pushes a new unit time to every node kept so far.
 */
#include "kite/editor/ActionObject.h"

#include "kite/editor/BinaryProperty.h"
#include "kite/editor/ReaderValues.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace kite::editor {

void ActionObject::initWithDictionary(const rapidjson::Value& object, Ref* root)
{
    const char* name = json().getStringValue(object, "name", nullptr);
    const int nodes = json().getArrayCount(object, "actionnodelist", 0);
    // A missing "name" comes back null and is stored as an empty string; a missing "unittime"
    // gives 0, which makes every node's unit time and the total time 0.
    initWith(name ? name : "", json().getBooleanValue(object, "loop", false),
        json().getFloatValue(object, "unittime", 0.0f), nodes, [&](ActionNode* node, int i) {
            node->initWithDictionary(json().getSubDictionaryAtIndex(object, "actionnodelist", i), root);
        });
}

void ActionObject::initWithBinary(const BinaryFileLoader* loader, const BinaryNode* object, Ref* root)
{
    std::string name;
    bool loop = false;
    float unitTime = 0.0f;
    const BinaryNode* nodes = nullptr;
    // Members of other names are skipped; for a repeated name the last value wins, except the node
    // list, where only the first one is kept.
    for (const BinaryNode& member : childrenIfType(loader, object, BinaryNode::OBJECT)) {
        const BinaryProperty property(loader, member);
        if (property.is("name"))
            name = property.text();
        else if (property.is("loop"))
            loop = std::strcmp(property.text(), "1") == 0;
        else if (property.is("unittime"))
            unitTime = property.number();
        else if (property.is("actionnodelist") && !nodes)
            nodes = &member;
    }
    const BinaryMembers elements = childrenIfType(loader, nodes, BinaryNode::ARRAY);
    // Each array element becomes one node, read by its position i in the array.
    initWith(name, loop, unitTime, elements.size(),
        [&](ActionNode* node, int i) { node->initWithBinary(loader, elements.at(i), root); });
}

void ActionObject::initWith(const std::string& name, bool loop, float unitTime, int nodes,
    const std::function<void(ActionNode*, int)>& readNode)
{
    _name = name;
    _loop = loop;
    setUnitTime(unitTime);

    // Counted wide: the first and last frame indices may be any two integers.
    int64_t longestSpan = 0;
    for (int i = 0; i < nodes; ++i) {
        auto* node = new (std::nothrow) ActionNode();
        // A node that cannot be allocated is skipped, so the list can hold fewer than nodes
        // entries while later nodes still read from their own position i.
        if (!node)
            continue;
        node->autorelease();
        readNode(node, i);
        // Applied after the reader runs, so the object's unit time overrides whatever the node's
        // own data set.
        node->setUnitTime(_unitTime);
        _actionNodes.pushBack(node);
        // Example: first index 2 and last index 12 give a span of 10, and with unit time 0.1 the
        // total time is 1 second; a node without frames spans 0.
        longestSpan
            = std::max(longestSpan, static_cast<int64_t>(node->getLastFrameIndex()) - node->getFirstFrameIndex());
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
