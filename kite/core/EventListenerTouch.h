#pragma once

#include <functional>
#include <vector>

#include "kite/core/EventListener.h"

namespace kite {

class Touch;

// Receives touches one at a time. A touch reaches the later phases only when onTouchBegan claimed it
// (answered true); a swallowing listener hides the touches it claims from the listeners after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static constexpr const char LISTENER_ID[] = "__kt_touch_one_by_one";

    using TouchBeganCallback = std::function<bool(Touch*, Event*)>;
    using TouchCallback = std::function<void(Touch*, Event*)>;

    // An autoreleased listener, or null.
    static EventListenerTouchOneByOne* create();

    EventListenerTouchOneByOne();
    ~EventListenerTouchOneByOne() override;

    bool init();
    // True when onTouchBegan is set.
    bool checkAvailable() override;
    // Also carries the claimed touches and the swallow flag.
    EventListenerTouchOneByOne* clone() override;

    void setSwallowTouches(bool needSwallow) { _needSwallow = needSwallow; }
    bool isSwallowTouches() const { return _needSwallow; }

    // Touches claimed in BEGAN and not yet ended or cancelled; not retained.
    const std::vector<Touch*>& getClaimedTouches() const { return _claimedTouches; }

    TouchBeganCallback onTouchBegan;
    TouchCallback onTouchMoved;
    TouchCallback onTouchEnded;
    TouchCallback onTouchCancelled;

private:
    friend class EventDispatcher;

    std::vector<Touch*> _claimedTouches;
    bool _needSwallow = false;
};

// Receives, once per phase, every touch that no swallowing one-by-one listener took.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static constexpr const char LISTENER_ID[] = "__kt_touch_all_at_once";

    using TouchesCallback = std::function<void(const std::vector<Touch*>&, Event*)>;

    // An autoreleased listener, or null.
    static EventListenerTouchAllAtOnce* create();

    EventListenerTouchAllAtOnce();
    ~EventListenerTouchAllAtOnce() override;

    bool init();
    // True when any of the four callbacks is set.
    bool checkAvailable() override;
    EventListenerTouchAllAtOnce* clone() override;

    TouchesCallback onTouchesBegan;
    TouchesCallback onTouchesMoved;
    TouchesCallback onTouchesEnded;
    TouchesCallback onTouchesCancelled;
};

}  // namespace kite
