#pragma once

#include "kite/core/Ref.h"

#include <functional>

namespace kite::ui {

// Holds a reference for the lifetime of a scope: event handlers may remove (and so release) the
// widget that calls them.
class KeepAlive {
public:
    explicit KeepAlive(Ref* object) : _object(object) { _object->retain(); }
    ~KeepAlive() { _object->release(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    Ref* _object;
};

// The receivers of one kind of widget-specific event: a target object with a member function (not
// retained), and the widget's own function object.
template <class Code> struct WidgetEventReceivers {
    using Selector = void (Ref::*)(Ref* sender, Code code);
    using Callback = std::function<void(Ref* sender, Code code)>;

    Ref* target = nullptr;
    Selector selector = nullptr;
    Callback callback;

    // The target's member function first, then the own callback, then the generic widget
    // callback (given the code as an int); the sender is kept alive throughout.
    void deliver(Ref* sender, Code code, const std::function<void(Ref*, int)>& generic) const
    {
        KeepAlive keep(sender);
        if (target && selector)
            (target->*selector)(sender, code);
        if (callback)
            callback(sender, code);
        if (generic)
            generic(sender, static_cast<int>(code));
    }
};

}  // namespace kite::ui
