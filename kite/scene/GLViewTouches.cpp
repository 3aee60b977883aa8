// Touch intake: platform touch identifiers get one of 15 process-wide slots while they are down, and
// each phase goes out as one touch event through the director's event dispatcher.
#include "kite/core/EventTouch.h"
#include "kite/core/Touch.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/GLView.h"

#include <map>
#include <new>
#include <vector>

namespace kite {
namespace {

constexpr int32_t kMaxTouches = EventTouch::MAX_TOUCHES;

// Bit i is set while slot i holds a live touch.
uint32_t s_indexBitsUsed = 0;
// Slot i owns the touch with index i (one reference).
Touch* s_touches[kMaxTouches] = {};
// Platform touch identifier -> slot index, exactly for the touches that are down.
std::map<int64_t, int32_t> s_touchIdToSlot;

// The lowest free slot, or -1 when all are taken.
int32_t takeFreeSlot()
{
    for (int32_t slot = 0; slot < kMaxTouches; ++slot) {
        const uint32_t bit = 1u << slot;
        if ((s_indexBitsUsed & bit) == 0) {
            s_indexBitsUsed |= bit;
            return slot;
        }
    }
    return -1;
}

void freeSlot(int32_t slot)
{
    s_touches[slot] = nullptr;
    s_indexBitsUsed &= ~(1u << slot);
}

bool hasEntries(int32_t num, const int64_t ids[], const float xs[], const float ys[])
{
    return num > 0 && ids && xs && ys;
}

void dispatch(EventTouch::EventCode eventCode, const std::vector<Touch*>& touches)
{
    EventTouch event;
    event.setEventCode(eventCode);
    event.setTouches(touches);
    if (Director* director = Director::getInstance())
        director->getEventDispatcher()->dispatchEvent(&event);
}

} // namespace

void GLView::placeTouch(Touch* touch, int32_t slot, float x, float y) const
{
    const Vec2 point = toDesignPoint(x, y);
    const Director* director = Director::getInstance();
    touch->setTouchInfo(slot, point.x, point.y, director ? director->convertToGL(point) : point);
}

void GLView::handleTouchesBegin(int32_t num, const int64_t ids[], const float xs[], const float ys[])
{
    if (!hasEntries(num, ids, xs, ys))
        return;
    std::vector<Touch*> touches;
    for (int32_t i = 0; i < num; ++i) {
        if (s_touchIdToSlot.count(ids[i]))
            continue;
        const int32_t slot = takeFreeSlot();
        if (slot < 0)
            continue;
        Touch* touch = new (std::nothrow) Touch();
        if (!touch) {
            freeSlot(slot);
            continue;
        }
        s_touches[slot] = touch;
        placeTouch(touch, slot, xs[i], ys[i]);
        s_touchIdToSlot[ids[i]] = slot;
        touches.push_back(touch);
    }
    if (!touches.empty())
        dispatch(EventTouch::EventCode::BEGAN, touches);
}

void GLView::handleTouchesMove(int32_t num, const int64_t ids[], const float xs[], const float ys[])
{
    if (!hasEntries(num, ids, xs, ys))
        return;
    std::vector<Touch*> touches;
    for (int32_t i = 0; i < num; ++i) {
        const auto found = s_touchIdToSlot.find(ids[i]);
        if (found == s_touchIdToSlot.end())
            continue;
        Touch* touch = s_touches[found->second];
        placeTouch(touch, found->second, xs[i], ys[i]);
        touches.push_back(touch);
    }
    if (!touches.empty())
        dispatch(EventTouch::EventCode::MOVED, touches);
}

void GLView::handleTouchesEnd(int32_t num, const int64_t ids[], const float xs[], const float ys[])
{
    handleTouchesOfEndOrCancel(EventTouch::EventCode::ENDED, num, ids, xs, ys);
}

void GLView::handleTouchesCancel(int32_t num, const int64_t ids[], const float xs[], const float ys[])
{
    handleTouchesOfEndOrCancel(EventTouch::EventCode::CANCELLED, num, ids, xs, ys);
}

void GLView::handleTouchesOfEndOrCancel(
    EventTouch::EventCode eventCode, int32_t num, const int64_t ids[], const float xs[], const float ys[])
{
    if (!hasEntries(num, ids, xs, ys))
        return;
    std::vector<Touch*> touches;
    for (int32_t i = 0; i < num; ++i) {
        const auto found = s_touchIdToSlot.find(ids[i]);
        if (found == s_touchIdToSlot.end())
            continue;
        const int32_t slot = found->second;
        Touch* touch = s_touches[slot];
        placeTouch(touch, slot, xs[i], ys[i]);
        touches.push_back(touch);
        freeSlot(slot);
        s_touchIdToSlot.erase(found);
    }
    if (touches.empty())
        return;
    dispatch(eventCode, touches);
    // The slots' references: a touch no listener kept goes away here.
    for (Touch* touch : touches)
        touch->release();
}

} // namespace kite
