#include "kite/editor/ActionNode.h"

#include "kite/editor/ReaderValues.h"
#include "kite/scene/ActionInterval.h"
#include "kite/scene/ActionManager.h"
#include "kite/scene/Node.h"
#include "kite/ui/Helper.h"
#include "kite/ui/Widget.h"

#include <algorithm>
#include <new>

namespace kite::editor {

namespace {

// Keeps one reference to value in slot, letting go of what it held.
template <class T> void retainInto(T*& slot, T* value)
{
    if (value)
        value->retain();
    if (slot)
        slot->release();
    slot = value;
}

template <class Frame> Frame* newFrame(int index, int easingType, const std::vector<float>& easing)
{
    auto* frame = new (std::nothrow) Frame();
    if (!frame)
        return nullptr;
    frame->autorelease();
    frame->setFrameIndex(index);
    frame->setEasingType(easingType);
    frame->setEasingParameter(easing);
    return frame;
}

// Combines the index of one end frame of every list that has frames, from start; 0 without frames.
template <class Lists, class End, class Combine>
int foldFrameIndex(const Lists& lists, int start, End end, Combine combine)
{
    int index = start;
    bool any = false;
    for (const auto& frames : lists) {
        if (!frames.empty()) {
            index = combine(index, end(frames)->getFrameIndex());
            any = true;
        }
    }
    return any ? index : 0;
}

int listOf(const ActionFrame* frame)
{
    switch (frame->getFrameType()) {
    case ActionFrame::MOVE:
        return ActionNode::MOVE_LIST;
    case ActionFrame::SCALE:
        return ActionNode::SCALE_LIST;
    case ActionFrame::ROTATE:
        return ActionNode::ROTATION_LIST;
    case ActionFrame::FADE:
        return ActionNode::FADE_LIST;
    default:
        return ActionNode::TINT_LIST;
    }
}

}  // namespace

ActionNode::~ActionNode()
{
    retainInto(_actionRun, static_cast<Action*>(nullptr));
    retainInto(_actionSpawn, static_cast<Spawn*>(nullptr));
    retainInto(_target, static_cast<Ref*>(nullptr));
}

void ActionNode::initWithDictionary(const rapidjson::Value& node, Ref* root)
{
    _actionTag = json().getIntValue(node, "ActionTag", 0);
    const int frames = json().getArrayCount(node, "actionframelist", 0);
    for (int i = 0; i < frames; ++i) {
        const rapidjson::Value& object = json().getSubDictionaryAtIndex(node, "actionframelist", i);
        const int index = json().getIntValue(object, "frameid", 0);
        const int easingType = json().getIntValue(object, "tweenType", 0);
        std::vector<float> easing;
        const int parameters = json().getArrayCount(object, "tweenParameter", 0);
        for (int p = 0; p < parameters; ++p)
            easing.push_back(json().getFloatValueFromArray(object, "tweenParameter", p, 0.0f));

        if (json().hasMember(object, "positionx")) {
            if (auto* frame = newFrame<ActionMoveFrame>(index, easingType, easing)) {
                frame->setPosition(Vec2(
                    json().getFloatValue(object, "positionx", 0.0f), json().getFloatValue(object, "positiony", 0.0f)));
                addFrame(frame);
            }
        }
        if (json().hasMember(object, "scalex")) {
            if (auto* frame = newFrame<ActionScaleFrame>(index, easingType, easing)) {
                frame->setScaleX(json().getFloatValue(object, "scalex", 0.0f));
                frame->setScaleY(json().getFloatValue(object, "scaley", 0.0f));
                addFrame(frame);
            }
        }
        if (json().hasMember(object, "rotation")) {
            if (auto* frame = newFrame<ActionRotationFrame>(index, easingType, easing)) {
                frame->setRotation(json().getFloatValue(object, "rotation", 0.0f));
                addFrame(frame);
            }
        }
        if (json().hasMember(object, "opacity")) {
            if (auto* frame = newFrame<ActionFadeFrame>(index, easingType, easing)) {
                frame->setOpacity(json().getIntValue(object, "opacity", 0));
                addFrame(frame);
            }
        }
        if (json().hasMember(object, "colorr")) {
            if (auto* frame = newFrame<ActionTintFrame>(index, easingType, easing)) {
                frame->setColor(colorOf(object, "colorr", "colorg", "colorb", Color3B(0, 0, 0)));
                addFrame(frame);
            }
        }
    }
    initActionNodeFromRoot(root);
}

void ActionNode::initActionNodeFromRoot(Ref* root)
{
    auto* widget = dynamic_cast<ui::Widget*>(root);
    setTarget(widget ? ui::Helper::seekActionWidgetByActionTag(widget, _actionTag) : nullptr);
}

void ActionNode::setTarget(Ref* target)
{
    retainInto(_target, target);
}

void ActionNode::setUnitTime(float unitTime)
{
    _unitTime = unitTime;
    refreshActionProperty();
}

void ActionNode::addFrame(ActionFrame* frame)
{
    if (frame)
        _frameLists[listOf(frame)].pushBack(frame);
}

int ActionNode::getFirstFrameIndex() const
{
    return foldFrameIndex(
        _frameLists, 99999, [](const Vector<ActionFrame*>& frames) { return frames.front(); },
        [](int a, int b) { return std::min(a, b); });
}

int ActionNode::getLastFrameIndex() const
{
    return foldFrameIndex(
        _frameLists, -1, [](const Vector<ActionFrame*>& frames) { return frames.back(); },
        [](int a, int b) { return std::max(a, b); });
}

Node* ActionNode::getActionNode()
{
    return dynamic_cast<Node*>(_target);
}

Spawn* ActionNode::refreshActionProperty()
{
    if (!_target)
        return nullptr;
    Vector<FiniteTimeAction*> sequences;
    for (const auto& frames : _frameLists) {
        Vector<FiniteTimeAction*> steps;
        for (ssize_t i = 1; i < frames.size(); ++i) {
            ActionFrame* previous = frames.at(i - 1);
            ActionFrame* frame = frames.at(i);
            // Frames listed out of order would give a negative duration; they are reached at once.
            const float duration
                = std::max(0.0f, static_cast<float>(frame->getFrameIndex() - previous->getFrameIndex()) * _unitTime);
            if (ActionInterval* action = frame->getAction(duration, previous))
                steps.pushBack(action);
        }
        // A list of one frame has nothing to play.
        if (!steps.empty())
            sequences.pushBack(Sequence::create(steps));
    }
    Spawn* spawn = sequences.empty() ? nullptr : Spawn::create(sequences);
    retainInto(_actionSpawn, spawn);
    return spawn;
}

void ActionNode::playAction()
{
    if (!_target || !_actionSpawn)
        return;
    retainInto(_actionRun, static_cast<Action*>(Sequence::create(_actionSpawn, nullptr)));
    runAction();
}

void ActionNode::runAction()
{
    Node* node = getActionNode();
    if (node && _actionRun && node->getActionManager())
        node->getActionManager()->addAction(_actionRun, node, !node->isRunning());
}

void ActionNode::stopAction()
{
    Node* node = getActionNode();
    if (node && _actionRun && node->getActionManager())
        node->getActionManager()->removeAction(_actionRun);
}

bool ActionNode::isActionDoneOnce()
{
    return !_actionRun || _actionRun->isDone();
}

bool ActionNode::updateActionToTimeLine(float time)
{
    bool found = false;
    for (const auto& frames : _frameLists) {
        for (ssize_t i = 0; i < frames.size(); ++i) {
            ActionFrame* frame = frames.at(i);
            const float frameTime = static_cast<float>(frame->getFrameIndex()) * _unitTime;
            if (frameTime == time) {
                easingToFrame(1.0f, 1.0f, nullptr, frame);
                found = true;
                break;
            }
            if (time < frameTime) {
                if (i == 0) {
                    easingToFrame(1.0f, 1.0f, nullptr, frame);
                    found = false;
                } else {
                    ActionFrame* previous = frames.at(i - 1);
                    const float span
                        = _unitTime * static_cast<float>(frame->getFrameIndex() - previous->getFrameIndex());
                    const float previousTime = static_cast<float>(previous->getFrameIndex()) * _unitTime;
                    easingToFrame(1.0f, 1.0f, nullptr, previous);
                    easingToFrame(span, span > 0.0f ? (time - previousTime) / span : 1.0f, previous, frame);
                    found = true;
                }
                break;
            }
        }
    }
    return found;
}

void ActionNode::easingToFrame(float duration, float progress, ActionFrame* source, ActionFrame* destination)
{
    ActionInterval* action = destination->getAction(duration, source);
    Node* node = getActionNode();
    if (!action || !node)
        return;
    action->startWithTarget(node);
    action->update(progress);
}

}  // namespace kite::editor
