/*
 * Builds and plays the editor animation of one widget. Frames read from a JSON or packed tree
 * element are sorted by kind into five lists, and the target widget is then found by action tag.
 * refreshActionProperty turns each list into a sequence of timed steps and runs all sequences side
 * by side in one Spawn, which playAction wraps and hands to the node's action manager.
 * updateActionToTimeLine instead sets the widget straight to its state at a given time, without
 * scheduling.
 */
#include "kite/editor/ActionNode.h"

#include "kite/editor/BinaryProperty.h"
#include "kite/editor/ReaderValues.h"
#include "kite/scene/ActionInterval.h"
#include "kite/scene/ActionManager.h"
#include "kite/scene/Node.h"
#include "kite/ui/Helper.h"
#include "kite/ui/Widget.h"

#include <algorithm>
#include <new>
#include <utility>

namespace kite::editor {

namespace {

// What one element of "actionframelist" gives the frames made from it; a member it lacks stays 0.
struct FrameValues {
    int index = 0;
    int easingType = 0;
    std::vector<float> easing;
    Vec2 position;
    // These also start at zero, unlike ActionScaleFrame's 1, so a JSON element with scalex but no
    // scaley makes a frame of scaleY 0.
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    float rotation = 0.0f;
    int opacity = 0;
    Color3B color { 0, 0, 0 };
};

// A new frame of the element's index and easing, given its own values by setValues.
template <class Frame, class SetValues> ActionFrame* newFrame(const FrameValues& values, SetValues setValues)
{
    auto* frame = new (std::nothrow) Frame();
    if (!frame)
        return nullptr;
    // Autoreleased at once, before any setter runs. A null from a failed allocation is passed on,
    // and addFrame skips it.
    frame->autorelease();
    frame->setFrameIndex(values.index);
    frame->setEasingType(values.easingType);
    frame->setEasingParameter(values.easing);
    setValues(frame);
    return frame;
}

// The frame of one kind made from an element's values; null when it cannot be allocated.
ActionFrame* frameOf(ActionFrame::FrameType type, const FrameValues& values)
{
    switch (type) {
    case ActionFrame::MOVE:
        return newFrame<ActionMoveFrame>(values, [&](ActionMoveFrame* frame) { frame->setPosition(values.position); });
    case ActionFrame::SCALE:
        return newFrame<ActionScaleFrame>(values, [&](ActionScaleFrame* frame) {
            frame->setScaleX(values.scaleX);
            frame->setScaleY(values.scaleY);
        });
    case ActionFrame::ROTATE:
        return newFrame<ActionRotationFrame>(
            values, [&](ActionRotationFrame* frame) { frame->setRotation(values.rotation); });
    case ActionFrame::FADE:
        return newFrame<ActionFadeFrame>(values, [&](ActionFadeFrame* frame) { frame->setOpacity(values.opacity); });
    case ActionFrame::TINT:
        return newFrame<ActionTintFrame>(values, [&](ActionTintFrame* frame) { frame->setColor(values.color); });
    }
    // Reached only for a type outside the enum.
    return nullptr;
}

// Combines the index of one end frame of every list that has frames, from start; 0 without frames.
template <class Lists, class End, class Combine>
int foldFrameIndex(const Lists& lists, int start, End end, Combine combine)
{
    // With first frames at 3 and 7 in two lists, the result is min(99999, 3, 7) = 3. When every
    // list is empty it is 0, not the start value.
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

// The frame indices from one frame to another, counted wide: the files may hold any two integers.
float framesBetween(const ActionFrame* from, const ActionFrame* to)
{
    // For example, from -2000000000 to 2000000000 is 4000000000, which an int subtraction could
    // not hold.
    return static_cast<float>(static_cast<int64_t>(to->getFrameIndex()) - from->getFrameIndex());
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
    // Clears the three references this node keeps through retainInto.
    retainInto(_actionRun, static_cast<Action*>(nullptr));
    retainInto(_actionSpawn, static_cast<Spawn*>(nullptr));
    retainInto(_target, static_cast<Ref*>(nullptr));
}

void ActionNode::initWithDictionary(const rapidjson::Value& node, Ref* root)
{
    // The member that makes a frame of each kind, in the order the frames are made.
    static constexpr std::pair<const char*, ActionFrame::FrameType> kFrameKeys[] = {
        { "positionx", ActionFrame::MOVE },
        { "scalex", ActionFrame::SCALE },
        { "rotation", ActionFrame::ROTATE },
        { "opacity", ActionFrame::FADE },
        { "colorr", ActionFrame::TINT },
    };

    _actionTag = json().getIntValue(node, "ActionTag", 0);
    const int frames = json().getArrayCount(node, "actionframelist", 0);
    for (int i = 0; i < frames; ++i) {
        const rapidjson::Value& object = json().getSubDictionaryAtIndex(node, "actionframelist", i);
        FrameValues values;
        values.index = json().getIntValue(object, "frameid", 0);
        values.easingType = json().getIntValue(object, "tweenType", 0);
        const int parameters = json().getArrayCount(object, "tweenParameter", 0);
        for (int p = 0; p < parameters; ++p)
            values.easing.push_back(json().getFloatValueFromArray(object, "tweenParameter", p, 0.0f));
        values.position
            = Vec2(json().getFloatValue(object, "positionx", 0.0f), json().getFloatValue(object, "positiony", 0.0f));
        values.scaleX = json().getFloatValue(object, "scalex", 0.0f);
        values.scaleY = json().getFloatValue(object, "scaley", 0.0f);
        values.rotation = json().getFloatValue(object, "rotation", 0.0f);
        values.opacity = json().getIntValue(object, "opacity", 0);
        values.color = colorOf(object, "colorr", "colorg", "colorb", Color3B(0, 0, 0));
        // Each key present makes its own frame, so one element can give up to five frames, all
        // with the same index and easing. positiony, scaley and the other color members are read
        // but do not decide whether a frame is made.
        for (const auto& [key, type] : kFrameKeys) {
            if (json().hasMember(object, key))
                addFrame(frameOf(type, values));
        }
    }
    // The tag is known only now, so the target is looked up after every frame has been read.
    initActionNodeFromRoot(root);
}

void ActionNode::initWithBinary(const BinaryFileLoader* loader, const BinaryNode* node, Ref* root)
{
    // Members are taken in file order. ActionTag may come before or after the frame list, since
    // the target is looked up only at the end.
    for (const BinaryNode& member : childrenIfType(loader, node, BinaryNode::OBJECT)) {
        const BinaryProperty property(loader, member);
        if (property.is("ActionTag"))
            _actionTag = property.integer();
        else if (property.is("actionframelist")) {
            for (const BinaryNode& frame : childrenIfType(loader, &member, BinaryNode::ARRAY))
                readFramesFromBinary(loader, &frame);
        }
    }
    initActionNodeFromRoot(root);
}

void ActionNode::readFramesFromBinary(const BinaryFileLoader* loader, const BinaryNode* frame)
{
    // The editor writes each kind's members together, ending with the one that makes the frame; a frame
    // takes the values met up to then.
    FrameValues values;
    // Values are not reset between frames within one element. For example, frameid 12 followed by
    // positionx, positiony and then opacity gives a move frame and a fade frame, both at index 12,
    // and the fade keeps the position.
    for (const BinaryNode& member : childrenIfType(loader, frame, BinaryNode::OBJECT)) {
        const BinaryProperty property(loader, member);
        if (property.is("frameid"))
            values.index = property.integer();
        else if (property.is("tweenType"))
            values.easingType = property.integer();
        else if (property.is("tweenParameter")) {
            // Cleared so that a repeated tweenParameter replaces the list rather than extending
            // it.
            values.easing.clear();
            for (const BinaryNode& parameter : childrenIfType(loader, &member, BinaryNode::ARRAY))
                values.easing.push_back(BinaryProperty(loader, parameter).number());
        } else if (property.is("positionx"))
            values.position.x = property.number();
        else if (property.is("positiony")) {
            values.position.y = property.number();
            addFrame(frameOf(ActionFrame::MOVE, values));
        } else if (property.is("scalex"))
            values.scaleX = property.number();
        else if (property.is("scaley")) {
            values.scaleY = property.number();
            addFrame(frameOf(ActionFrame::SCALE, values));
        } else if (property.is("rotation")) {
            values.rotation = property.number();
            addFrame(frameOf(ActionFrame::ROTATE, values));
        } else if (property.is("opacity")) {
            values.opacity = property.integer();
            addFrame(frameOf(ActionFrame::FADE, values));
        } else if (property.is("colorb"))
            values.color.b = lowByte(property.integer());
        else if (property.is("colorg"))
            values.color.g = lowByte(property.integer());
        else if (property.is("colorr")) {
            values.color.r = lowByte(property.integer());
            addFrame(frameOf(ActionFrame::TINT, values));
        }
    }
}

void ActionNode::initActionNodeFromRoot(Ref* root)
{
    auto* widget = dynamic_cast<ui::Widget*>(root);
    // A root that is not a widget leaves the node without a target.
    setTarget(widget ? ui::Helper::seekActionWidgetByActionTag(widget, _actionTag) : nullptr);
}

void ActionNode::setTarget(Ref* target)
{
    retainInto(_target, target);
}

void ActionNode::setUnitTime(float unitTime)
{
    _unitTime = unitTime;
    // Step durations depend on the unit time, so the spawn is rebuilt. Without a target it is left
    // as it was.
    refreshActionProperty();
}

void ActionNode::addFrame(ActionFrame* frame)
{
    // Null frames from failed allocation are dropped. Frames keep the order they were added in,
    // which is the order their steps play.
    if (frame)
        _frameLists[listOf(frame)].pushBack(frame);
}

int ActionNode::getFirstFrameIndex() const
{
    // Uses each list's first-added frame, which is its lowest index only when the file lists
    // frames in order.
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
    // A target that is not a Node gives null, and runAction and stopAction then do nothing.
    return dynamic_cast<Node*>(_target);
}

Spawn* ActionNode::refreshActionProperty()
{
    if (!_target)
        return nullptr;
    Vector<FiniteTimeAction*> sequences;
    // Frame indices 0, 10 and 25 with unit time 0.1 give steps of 1.0 and 1.5 seconds; the first
    // frame itself makes no step.
    for (const auto& frames : _frameLists) {
        Vector<FiniteTimeAction*> steps;
        for (ssize_t i = 1; i < frames.size(); ++i) {
            ActionFrame* previous = frames.at(i - 1);
            ActionFrame* frame = frames.at(i);
            // Frames listed out of order would give a negative duration; they are reached at once.
            const float duration = std::max(0.0f, framesBetween(previous, frame) * _unitTime);
            // Each step goes to its frame's values, not by the change from the frame before, so a widget
            // that starts elsewhere still ends on the frames.
            if (ActionInterval* action = frame->getAction(duration))
                steps.pushBack(action);
        }
        // A list of one frame has nothing to play.
        if (!steps.empty())
            sequences.pushBack(Sequence::create(steps));
    }
    // Null when no list has two frames. retainInto replaces the previous spawn either way, and
    // playAction then does nothing.
    Spawn* spawn = sequences.empty() ? nullptr : Spawn::create(sequences);
    retainInto(_actionSpawn, spawn);
    return spawn;
}

void ActionNode::playAction()
{
    if (!_target || !_actionSpawn)
        return;
    // refreshActionProperty or setUnitTime must have built the spawn first; each play wraps it in
    // a fresh sequence.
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
    // _actionRun is kept after removal, so isActionDoneOnce still reports on it after a stop.
    if (node && _actionRun && node->getActionManager())
        node->getActionManager()->removeAction(_actionRun);
}

bool ActionNode::isActionDoneOnce()
{
    // Also true when nothing has been played.
    return !_actionRun || _actionRun->isDone();
}

bool ActionNode::updateActionToTimeLine(float time)
{
    bool found = false;
    for (const auto& frames : _frameLists) {
        for (ssize_t i = 0; i < frames.size(); ++i) {
            ActionFrame* frame = frames.at(i);
            const float frameTime = static_cast<float>(frame->getFrameIndex()) * _unitTime;
            // An exact float comparison: time must equal the index times the unit time as computed
            // here. For example, frame 5 at unit 0.1 matches only 5 * 0.1f.
            if (frameTime == time) {
                easingToFrame(1.0f, 1.0f, nullptr, frame);
                found = true;
                break;
            }
            if (time < frameTime) {
                // A time before the list's first frame puts the widget at that frame's values. A
                // time after its last frame leaves this list untouched.
                if (i == 0) {
                    easingToFrame(1.0f, 1.0f, nullptr, frame);
                    found = false;
                } else {
                    ActionFrame* previous = frames.at(i - 1);
                    const float span = _unitTime * framesBetween(previous, frame);
                    const float previousTime = static_cast<float>(previous->getFrameIndex()) * _unitTime;
                    // The widget is set to the earlier frame first, so the second step, which for
                    // rotation turns by the difference from it, starts from that frame's values.
                    easingToFrame(1.0f, 1.0f, nullptr, previous);
                    // Frames 10 and 20 at unit 0.1 span 1.0 second, and time 1.5 is 0.5 past 1.0,
                    // so progress is 0.5. Equal indices give a span of 0 and progress 1.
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
    // The action is started and moved to the given fraction at once and never scheduled, so the
    // widget jumps straight to that state.
    action->startWithTarget(node);
    action->update(progress);
}

}  // namespace kite::editor
