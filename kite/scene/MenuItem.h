#pragma once

#include "kite/scene/Node.h"

#include <functional>

namespace kite {

// A member function of a Ref-derived target that receives the activated item.
using SEL_MenuHandler = void (Ref::*)(Ref* sender);

// A node a menu selects and activates. The callback runs on activation; an item made with a target
// and selector holds the target until it first leaves the running tree and calls it only while held.
class MenuItem : public Node {
public:
    using MenuCallback = std::function<void(Ref* sender)>;

    MenuItem();
    ~MenuItem() override;

    std::string getDescription() const override;
    // Gives the target back: after this the item no longer calls it.
    void onExit() override;

    // Calls the callback with this item when enabled.
    virtual void activate();
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    virtual bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    virtual bool isSelected() const { return _selected; }

    bool initWithCallback(const MenuCallback& callback);
    // Retains target; the callback calls selector on it while the item holds it.
    bool initWithTarget(Ref* target, SEL_MenuHandler selector);
    void setCallback(const MenuCallback& callback) { _callback = callback; }

    // The item's content rectangle in the parent's space.
    Rect rect() const;
    Ref* getTarget() const { return _target; }

protected:
    bool _selected = false;
    bool _enabled = false;
    MenuCallback _callback;
    Ref* _target = nullptr;
};

}  // namespace kite
