/*
 * Delivers an event to the listeners of its id, then settles the changes that callbacks made.
 * dispatchEvent counts itself in _inDispatch and pushes the ids it walks onto _dispatchingIDs.
 * Ordinary events take one walk through dispatchEventToListeners. Touches go through
 * dispatchTouchEvent, which walks the one-by-one id once per touch and then the all-at-once id
 * once. updateListeners ends each dispatch by erasing unregistered listeners of any id no outer
 * dispatch is walking; only the outermost dispatch also drops empty ids and lists the listeners
 * queued meanwhile.
 */
#include "kite/scene/EventDispatcher.h"

#include <algorithm>

#include "kite/core/EventCustom.h"
#include "kite/core/EventListenerAcceleration.h"
#include "kite/core/EventListenerKeyboard.h"
#include "kite/core/EventListenerTouch.h"
#include "kite/core/EventListenerVector.h"
#include "kite/core/EventTouch.h"

namespace kite {

namespace {
// Unregistered listeners stay in the sequences until the end-of-dispatch purge, so the walk has to
// skip them here.
bool isEligible(const EventListener* listener)
{
    return listener->isEnabled() && !listener->isPaused() && listener->isRegistered();
}

// A custom event or listener may carry any name, also the id of a fixed kind: each kind's base
// callback only ever sees the event class it was written for.
bool acceptsEventType(const EventListener* listener, Event::Type eventType)
{
    // Touch listeners never run through this check: touches reach them only through
    // dispatchTouchEvent, which tests their exact kind itself. A listener of UNKNOWN kind takes
    // any event. Example: a custom event named with the keyboard id walks the keyboard id's lists,
    // and this answers false for its keyboard listeners because the event is CUSTOM.
    switch (listener->getType()) {
    case EventListener::Type::KEYBOARD:
        return eventType == Event::Type::KEYBOARD;
    case EventListener::Type::ACCELERATION:
        return eventType == Event::Type::ACCELERATION;
    case EventListener::Type::CUSTOM:
        return eventType == Event::Type::CUSTOM;
    case EventListener::Type::TOUCH_ONE_BY_ONE:
    case EventListener::Type::TOUCH_ALL_AT_ONCE:
        return false;
    case EventListener::Type::UNKNOWN:
        break;
    }
    return true;
}

bool contains(const std::vector<Touch*>& touches, Touch* touch)
{
    return std::find(touches.begin(), touches.end(), touch) != touches.end();
}
}  // namespace

// Maps the event's type to the id whose lists it walks; a custom event's id is its name. A touch
// has two ids and gets a default-constructed id here, so its callers name both touch ids
// themselves.
EventListener::ListenerID EventDispatcher::getListenerID(Event* event)
{
    switch (event->getType()) {
    case Event::Type::KEYBOARD:
        return EventListenerKeyboard::LISTENER_ID;
    case Event::Type::ACCELERATION:
        return EventListenerAcceleration::LISTENER_ID;
    case Event::Type::MOUSE:
        return EventListener::MOUSE_LISTENER_ID;
    case Event::Type::FOCUS:
        return EventListener::FOCUS_LISTENER_ID;
    case Event::Type::GAME_CONTROLLER:
        return EventListener::CONTROLLER_LISTENER_ID;
    case Event::Type::CUSTOM:
        return static_cast<EventCustom*>(event)->getEventName();
    case Event::Type::TOUCH:
        break;
    }
    return ListenerID();
}

void EventDispatcher::dispatchEvent(Event* event)
{
    if (!_isEnabled || !event)
        return;
    // Dirty nodes become dirty flags before anything is sorted, so a scene change made since the
    // last dispatch reorders the scene-graph listeners of the ids bound to them.
    updateDirtyFlagForSceneGraph();

    const bool isTouch = event->getType() == Event::Type::TOUCH;
    std::vector<ListenerID> walkedIDs;
    // A touch walks both touch ids, so a dispatch nested inside it finds either id counted twice.
    if (isTouch)
        walkedIDs = { EventListenerTouchOneByOne::LISTENER_ID, EventListenerTouchAllAtOnce::LISTENER_ID };
    else
        walkedIDs = { getListenerID(event) };

    // Counts this dispatch in until it returns, however it returns.
    struct DispatchScope {
        EventDispatcher& dispatcher;
        size_t walkedCount;
        ~DispatchScope()
        {
            auto& ids = dispatcher._dispatchingIDs;
            // Pops exactly the ids this dispatch pushed: inner dispatches have already popped
            // theirs, so this dispatch's ids sit at the end.
            ids.erase(ids.end() - static_cast<ptrdiff_t>(walkedCount), ids.end());
            --dispatcher._inDispatch;
        }
    };
    // The counter and the ids go up before any callback can run, so a dispatch started from a
    // callback sees _inDispatch above 1 and finds this dispatch's ids listed before its own.
    ++_inDispatch;
    _dispatchingIDs.insert(_dispatchingIDs.end(), walkedIDs.begin(), walkedIDs.end());
    DispatchScope scope { *this, walkedIDs.size() };

    if (isTouch) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
        return;
    }

    const ListenerID& listenerID = walkedIDs.front();
    // Only this id is sorted now; flags on other ids wait for a dispatch that walks them.
    sortEventListeners(listenerID);
    if (EventListenerVector* listeners = findListeners(listenerID)) {
        const Event::Type eventType = event->getType();
        dispatchEventToListeners(listeners, [event, eventType](EventListener* listener) {
            // A listener of another kind, or one without a callback, is passed over without ending
            // the walk; a stopped event ends it, and later listeners are not called.
            if (!acceptsEventType(listener, eventType) || !listener->onEvent)
                return false;
            event->setCurrentTarget(listener->getAssociatedNode());
            listener->onEvent(event);
            return event->isStopped();
        });
    }
    updateListeners(event);
}

void EventDispatcher::dispatchEventToListeners(EventListenerVector* listeners, const ListenerAction& action)
{
    // Sizes are read again after every call: callbacks may not shrink these sequences (removals wait
    // for the end of the dispatch), but the walk must not rely on more than that. After an action
    // answered true nothing here is touched again: it may have ended the dispatch's bookkeeping.
    Listeners* fixedListeners = listeners->getFixedPriorityListeners();
    Listeners* sceneGraphListeners = listeners->getSceneGraphPriorityListeners();
    size_t index = 0;

    if (fixedListeners) {
        // A negative gt0Index counts as no negative listeners. Example: fixed priorities -3, -1, 4
        // with gt0Index 2, and scene-graph listeners S1, S2, run as -3, -1, S1, S2, 4, because
        // index carries over from the first loop into the last.
        const size_t negativeCount = static_cast<size_t>(std::max(listeners->getGt0Index(), 0));
        for (; index < negativeCount && index < fixedListeners->size(); ++index) {
            EventListener* listener = (*fixedListeners)[index];
            if (isEligible(listener) && action(listener))
                return;
        }
    }
    if (sceneGraphListeners) {
        for (size_t i = 0; i < sceneGraphListeners->size(); ++i) {
            EventListener* listener = (*sceneGraphListeners)[i];
            if (isEligible(listener) && action(listener))
                return;
        }
    }
    if (fixedListeners) {
        for (; index < fixedListeners->size(); ++index) {
            EventListener* listener = (*fixedListeners)[index];
            if (isEligible(listener) && action(listener))
                return;
        }
    }
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event)
{
    sortEventListeners(EventListenerTouchOneByOne::LISTENER_ID);
    sortEventListeners(EventListenerTouchAllAtOnce::LISTENER_ID);
    EventListenerVector* oneByOneListeners = findListeners(EventListenerTouchOneByOne::LISTENER_ID);
    EventListenerVector* allAtOnceListeners = findListeners(EventListenerTouchAllAtOnce::LISTENER_ID);
    if (!oneByOneListeners && !allAtOnceListeners)
        return;

    // Touches only need to be taken out of remainingTouches when all-at-once listeners will see
    // what is left; with one-by-one listeners alone, a swallowing listener just ends that touch's
    // walk.
    const bool needsMutableSet = oneByOneListeners && allAtOnceListeners;
    // Copies: callbacks may change the event's own list.
    const std::vector<Touch*> originalTouches = event->getTouches();
    std::vector<Touch*> remainingTouches = originalTouches;
    const EventTouch::EventCode code = event->getEventCode();

    if (oneByOneListeners) {
        // Stands on the current touch inside remainingTouches.
        size_t cursor = 0;
        for (Touch* touch : originalTouches) {
            bool swallowed = false;
            auto deliverTouch = [&](EventListener* baseListener) {
                if (baseListener->getType() != EventListener::Type::TOUCH_ONE_BY_ONE || !baseListener->isRegistered())
                    return false;
                auto* listener = static_cast<EventListenerTouchOneByOne*>(baseListener);
                event->setCurrentTarget(listener->getAssociatedNode());

                bool claimed = false;
                // A beginning touch goes to each listener in order until one swallows it; later
                // phases reach only the listeners that claimed the touch when it began.
                if (code == EventTouch::EventCode::BEGAN) {
                    if (listener->onTouchBegan) {
                        claimed = listener->onTouchBegan(touch, event);
                        // A listener that removed itself keeps no claim.
                        if (claimed && listener->isRegistered())
                            listener->_claimedTouches.push_back(touch);
                    }
                } else if (contains(listener->_claimedTouches, touch)) {
                    // A listener that never claimed this touch gets no moved, ended or cancelled
                    // call.
                    claimed = true;
                    switch (code) {
                    case EventTouch::EventCode::MOVED:
                        if (listener->onTouchMoved)
                            listener->onTouchMoved(touch, event);
                        break;
                    case EventTouch::EventCode::ENDED:
                    case EventTouch::EventCode::CANCELLED: {
                        const auto& callback = code == EventTouch::EventCode::ENDED ? listener->onTouchEnded
                                                                                    : listener->onTouchCancelled;
                        if (callback)
                            callback(touch, event);
                        // A nested dispatch of this touch may have let go of it already.
                        auto& claimedTouches = listener->_claimedTouches;
                        auto claim = std::find(claimedTouches.begin(), claimedTouches.end(), touch);
                        if (listener->isRegistered() && claim != claimedTouches.end())
                            claimedTouches.erase(claim);
                        break;
                    }
                    case EventTouch::EventCode::BEGAN:
                        break;
                    }
                }

                // A stopped event ends the whole touch dispatch. updateListeners runs here because
                // the returns that follow skip the one at the end.
                if (event->isStopped()) {
                    updateListeners(event);
                    return true;
                }
                // The claim has to survive the callback: a listener that removed itself during the
                // callback does not swallow.
                if (claimed && listener->isRegistered() && listener->isSwallowTouches()) {
                    if (needsMutableSet) {
                        // Example: touches A, B, C with B swallowed. A moves the cursor from 0 to
                        // 1; B is erased at 1 and the cursor stays; C now sits at 1 and is found
                        // there.
                        remainingTouches.erase(remainingTouches.begin() + static_cast<ptrdiff_t>(cursor));
                        swallowed = true;
                    }
                    return true;
                }
                return false;
            };
            dispatchEventToListeners(oneByOneListeners, deliverTouch);
            if (event->isStopped())
                return;
            if (!swallowed)
                ++cursor;
        }
    }

    // Skipped when the one-by-one listeners swallowed every touch.
    if (allAtOnceListeners && !remainingTouches.empty()) {
        auto deliverTouches = [&](EventListener* baseListener) {
            if (baseListener->getType() != EventListener::Type::TOUCH_ALL_AT_ONCE || !baseListener->isRegistered())
                return false;
            auto* listener = static_cast<EventListenerTouchAllAtOnce*>(baseListener);
            event->setCurrentTarget(listener->getAssociatedNode());
            const EventListenerTouchAllAtOnce::TouchesCallback* callback = nullptr;
            switch (code) {
            case EventTouch::EventCode::BEGAN:
                callback = &listener->onTouchesBegan;
                break;
            case EventTouch::EventCode::MOVED:
                callback = &listener->onTouchesMoved;
                break;
            case EventTouch::EventCode::ENDED:
                callback = &listener->onTouchesEnded;
                break;
            case EventTouch::EventCode::CANCELLED:
                callback = &listener->onTouchesCancelled;
                break;
            }
            if (callback && *callback)
                (*callback)(remainingTouches, event);
            if (event->isStopped()) {
                updateListeners(event);
                return true;
            }
            return false;
        };
        dispatchEventToListeners(allAtOnceListeners, deliverTouches);
        if (event->isStopped())
            return;
    }
    // Reached only when nothing stopped the event, since both stopping paths already ran
    // updateListeners.
    updateListeners(event);
}

void EventDispatcher::updateListeners(Event* event)
{
    // Purges the ids this dispatch walked; each purge passes over an id that an outer dispatch is
    // still walking.
    if (event->getType() == Event::Type::TOUCH) {
        purgeUnregisteredListeners(EventListenerTouchOneByOne::LISTENER_ID);
        purgeUnregisteredListeners(EventListenerTouchAllAtOnce::LISTENER_ID);
    } else {
        purgeUnregisteredListeners(getListenerID(event));
    }
    // A nested dispatch stops here. Queued listeners and empty ids wait for the outermost
    // dispatch, when no walk still reads the sequences.
    if (_inDispatch > 1)
        return;

    // The outermost dispatch also clears what removals left behind under other ids.
    std::set<ListenerID> leftBehind;
    // Swapped out so the member set is empty again before the purges run.
    leftBehind.swap(_listenerIDsToPurge);
    for (const ListenerID& listenerID : leftBehind)
        purgeUnregisteredListeners(listenerID);

    // An id whose vector reports empty loses its entry and its dirty flag, so a later listener
    // under that id starts afresh.
    for (auto entry = _listenerMap.begin(); entry != _listenerMap.end();) {
        if (entry->second->empty()) {
            _priorityDirtyFlagMap.erase(entry->first);
            entry = _listenerMap.erase(entry);
        } else {
            ++entry;
        }
    }

    // The reference taken when each was queued becomes the listed one.
    for (EventListener* listener : _toAddedListeners)
        forceAddEventListener(listener);
    _toAddedListeners.clear();
}

void EventDispatcher::purgeUnregisteredListeners(const ListenerID& listenerID)
{
    if (isWalkedByOuterDispatch(listenerID))
        return;
    EventListenerVector* listeners = findListeners(listenerID);
    if (!listeners)
        return;

    // Releases wait until neither sequence lists the listeners any more, so a release that frees
    // one leaves no pointer to it in either sequence.
    Listeners released;
    auto purge = [&released](Listeners* sequence) {
        if (!sequence)
            return;
        auto kept = std::remove_if(sequence->begin(), sequence->end(), [&released](EventListener* listener) {
            if (listener->isRegistered())
                return false;
            released.push_back(listener);
            return true;
        });
        sequence->erase(kept, sequence->end());
    };
    purge(listeners->getSceneGraphPriorityListeners());
    purge(listeners->getFixedPriorityListeners());
    if (listeners->getSceneGraphPriorityListeners() && listeners->getSceneGraphPriorityListeners()->empty())
        listeners->clearSceneGraphListeners();
    if (listeners->getFixedPriorityListeners() && listeners->getFixedPriorityListeners()->empty())
        listeners->clearFixedListeners();
    for (EventListener* listener : released)
        listener->release();
}

// Example: a keyboard dispatch nested in another gives K, K, a count of 2, so the inner one
// neither sorts nor purges K. A custom event fired from a touch callback gives one-by-one,
// all-at-once, name, and its name counts 1.
bool EventDispatcher::isWalkedByOuterDispatch(const ListenerID& listenerID) const
{
    // The running dispatch lists its own ids last, once.
    return std::count(_dispatchingIDs.begin(), _dispatchingIDs.end(), listenerID) > 1;
}

}  // namespace kite
