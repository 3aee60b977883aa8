/*
 * Gives a layer window-sized content and input switches. Each switch registers dispatcher
 * listeners whose callbacks forward to the virtual handlers, so a subclass overrides handlers
 * rather than touching listeners. A switch does nothing when the value is unchanged, and the
 * accelerometer and keyboard switches remove any old listener before making a new one. Touch mode
 * and swallowing take effect by turning touch off and on, which rebuilds the listener.
 */
#include "kite/scene/Layer.h"

#include "kite/core/EventAcceleration.h"
#include "kite/core/EventListenerAcceleration.h"
#include "kite/core/EventListenerKeyboard.h"
#include "kite/core/EventListenerTouch.h"
#include "kite/core/String.h"
#include "kite/render/DeviceHooks.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"

namespace kite {

Layer::Layer()
{
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Layer::~Layer() = default;

std::string Layer::getDescription() const
{
    return formatToString("<Layer | Tag = %d>", _tag);
}

bool Layer::init()
{
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

bool Layer::onTouchBegan(Touch*, Event*)
{
    return true;
}

void Layer::onTouchMoved(Touch*, Event*) { }
void Layer::onTouchEnded(Touch*, Event*) { }
void Layer::onTouchCancelled(Touch*, Event*) { }
void Layer::onTouchesBegan(const std::vector<Touch*>&, Event*) { }
void Layer::onTouchesMoved(const std::vector<Touch*>&, Event*) { }
void Layer::onTouchesEnded(const std::vector<Touch*>&, Event*) { }
void Layer::onTouchesCancelled(const std::vector<Touch*>&, Event*) { }
void Layer::onAcceleration(Acceleration*, Event*) { }
void Layer::onKeyPressed(EventKeyboard::KeyCode, Event*) { }
void Layer::onKeyReleased(EventKeyboard::KeyCode, Event*) { }

void Layer::forgetListener(EventListener*& listener)
{
    // The pointer is cleared even without a dispatcher, so the field never keeps a listener that
    // was handed back.
    if (listener && _eventDispatcher)
        _eventDispatcher->removeEventListener(listener);
    listener = nullptr;
}

void Layer::registerTouchListener()
{
    EventListener* listener = nullptr;
    if (_touchMode == TouchMode::ALL_AT_ONCE) {
        auto* touches = EventListenerTouchAllAtOnce::create();
        if (!touches)
            return;
        // The callbacks capture this and forward to the layer's virtual handlers.
        touches->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
        touches->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
        touches->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
        touches->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) { onTouchesCancelled(t, e); };
        listener = touches;
    } else {
        auto* single = EventListenerTouchOneByOne::create();
        if (!single)
            return;
        // Swallowing is read only here, so the all-at-once listener ignores it.
        single->setSwallowTouches(_swallowsTouches);
        single->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        single->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        single->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        single->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        listener = single;
    }
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    _touchListener = listener;
}

void Layer::setTouchEnabled(bool enabled)
{
    if (_touchEnabled == enabled)
        return;
    // Enabling registers a listener only when none is held; disabling removes the held one.
    _touchEnabled = enabled;
    if (!enabled)
        forgetListener(_touchListener);
    else if (!_touchListener)
        registerTouchListener();
}

void Layer::setTouchMode(TouchMode mode)
{
    if (_touchMode == mode)
        return;
    _touchMode = mode;
    // The field changes first, so the off-on cycle rebuilds the listener with the new mode; while
    // touch is off, the value waits for the next enable.
    if (_touchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void Layer::setSwallowsTouches(bool swallows)
{
    if (_swallowsTouches == swallows)
        return;
    _swallowsTouches = swallows;
    // Rebuilt the same way in either mode, though only the one-by-one listener reads the swallow
    // setting.
    if (_touchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void Layer::setAccelerometerEnabled(bool enabled)
{
    if (_accelerometerEnabled == enabled)
        return;
    _accelerometerEnabled = enabled;
    // The device sensor follows the switch on every change, and any old listener goes before a new
    // one is made.
    deviceSetAccelerometerEnabled(enabled);
    forgetListener(_accelerationListener);
    if (!enabled)
        return;
    auto* listener = EventListenerAcceleration::create([this](Acceleration* a, Event* e) { onAcceleration(a, e); });
    if (!listener)
        return;
    _accelerationListener = listener;
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
}

void Layer::setAccelerometerInterval(double seconds)
{
    // The interval is not stored, so a call made while off or not running never reaches the device
    // later.
    if (_accelerometerEnabled && _running)
        deviceSetAccelerometerInterval(static_cast<float>(seconds));
}

void Layer::setKeyboardEnabled(bool enabled)
{
    if (_keyboardEnabled == enabled)
        return;
    _keyboardEnabled = enabled;
    forgetListener(_keyboardListener);
    if (!enabled)
        return;
    auto* listener = EventListenerKeyboard::create();
    if (!listener)
        return;
    listener->onKeyPressed = [this](EventKeyboard::KeyCode key, Event* e) { onKeyPressed(key, e); };
    listener->onKeyReleased = [this](EventKeyboard::KeyCode key, Event* e) { onKeyReleased(key, e); };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    _keyboardListener = listener;
}

}  // namespace kite
