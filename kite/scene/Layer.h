#pragma once

#include "kite/core/EventKeyboard.h"
#include "kite/scene/Node.h"

#include <vector>

namespace kite {

class Acceleration;
class Event;
class EventListener;
class Touch;

// A node that fills the window and receives input. Its switches register listeners in the event
// dispatcher bound to the handler slots below, so subclasses receive the events by overriding them.
// The listeners take their turn from the layer's place in the tree and pause with the layer.
class Layer : public Node {
public:
    // How the touch switch listens: one listener for every touch set, or one per touch with claiming
    // and swallowing.
    enum class TouchMode : int32_t {
        ALL_AT_ONCE = 0,
        ONE_BY_ONE = 1,
    };

    Layer();
    ~Layer() override;

    std::string getDescription() const override;
    // Takes the window size.
    bool init() override;

    // Claims every touch unless overridden.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event);
    virtual void onAcceleration(Acceleration* acceleration, Event* event);
    virtual void onKeyPressed(EventKeyboard::KeyCode keyCode, Event* event);
    virtual void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event);

    // Mode and swallowing re-register the touch listener when touch is on.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    virtual void setTouchMode(TouchMode mode);
    virtual TouchMode getTouchMode() const { return _touchMode; }
    virtual void setSwallowsTouches(bool swallows);
    virtual bool isSwallowsTouches() const { return _swallowsTouches; }

    // Also switches the device's sensor.
    virtual bool isAccelerometerEnabled() const { return _accelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool enabled);
    // Reaches the device only while the accelerometer is on and the layer runs.
    virtual void setAccelerometerInterval(double seconds);

    virtual bool isKeyboardEnabled() const { return _keyboardEnabled; }
    virtual void setKeyboardEnabled(bool enabled);
    virtual bool isKeyboardEnabledAlias() const { return _keyboardEnabled; }
    virtual void setKeyboardEnabledAlias(bool enabled) { setKeyboardEnabled(enabled); }

protected:
    // Removes listener from the dispatcher when there is one and clears the pointer.
    void forgetListener(EventListener*& listener);
    void registerTouchListener();

    bool _touchEnabled = false;
    bool _accelerometerEnabled = false;
    bool _keyboardEnabled = false;
    // Registered by the switches; held by the dispatcher.
    EventListener* _touchListener = nullptr;
    EventListener* _keyboardListener = nullptr;
    EventListener* _accelerationListener = nullptr;
    TouchMode _touchMode = TouchMode::ALL_AT_ONCE;
    bool _swallowsTouches = true;
};

}  // namespace kite
