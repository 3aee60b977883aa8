/*
 * Base menu item holding enabled and selected flags and a callback that activate runs with the
 * item as sender; the target-and-selector form wraps the call in such a callback.
 */
#include "kite/scene/MenuItem.h"

#include "kite/core/String.h"

namespace kite {

MenuItem::MenuItem() = default;

MenuItem::~MenuItem()
{
    // Covers an item destroyed without ever leaving the running tree; onExit nulls _target so it
    // is not released twice.
    if (_target)
        _target->release();
}

std::string MenuItem::getDescription() const
{
    return formatToString("<MenuItem | tag = %d>", _tag);
}

void MenuItem::onExit()
{
    Node::onExit();
    if (_target) {
        _target->release();
        _target = nullptr;
    }
}

void MenuItem::activate()
{
    if (_enabled && _callback)
        _callback(this);
}

bool MenuItem::initWithCallback(const MenuCallback& callback)
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _callback = callback;
    _selected = false;
    _enabled = true;
    return true;
}

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector)
{
    if (target)
        target->retain();
    if (_target)
        _target->release();
    _target = target;
    // Looks the target up at call time: once given back it may be gone.
    return initWithCallback([this, selector](Ref* sender) {
        if (_target && selector)
            (_target->*selector)(sender);
    });
}

Rect MenuItem::rect() const
{
    // Example: position (100, 50), size 40x20 and anchor (0.5, 0.5) give a rectangle at (80, 40),
    // 40 by 20; scale and rotation are not applied.
    return Rect(_position.x - _contentSize.width * _anchorPoint.x, _position.y - _contentSize.height * _anchorPoint.y,
        _contentSize.width, _contentSize.height);
}

}  // namespace kite
