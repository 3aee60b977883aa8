// Cloning of widget trees: the common properties here, each widget kind adding its own through
// copySpecialProperties.

#include "kite/ui/Widget.h"

namespace kite::ui {

// The copy comes from createCloneInstance. Its properties are copied first, including the
// subclass's own through copySpecialProperties, and then its widget children are cloned one by
// one. If no instance can be made, the result is nullptr.
Widget* Widget::clone()
{
    Widget* copy = createCloneInstance();
    if (!copy)
        return nullptr;
    copy->copyProperties(this);
    copy->copyClonedWidgetChildren(this);
    return copy;
}

// The base builds the copy with create(); a widget kind that needs another concrete type overrides
// this method.
Widget* Widget::createCloneInstance()
{
    return create();
}

// Only Widget children are cloned; other node kinds are skipped. A child whose clone returns
// nullptr is left out, so the copy can end up with fewer children than the source.
void Widget::copyClonedWidgetChildren(Widget* source)
{
    for (Node* child : source->getWidgetChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            if (Widget* copy = widget->clone())
                addChild(copy);
        }
    }
}

void Widget::copyProperties(Widget* source)
{
    setEnabled(source->isEnabled());
    setVisible(source->isVisible());
    setBright(source->isBright());
    setTouchEnabled(source->isTouchEnabled());
    setLocalZOrder(source->getLocalZOrder());
    setTag(source->getTag());
    setName(source->getName());
    setActionTag(source->getActionTag());
    _sizeFollowsRenderer = source->_sizeFollowsRenderer;

    // The size and position fields are assigned after setContentSize, so they end up equal to the
    // source's values whatever the setter itself changed.
    setContentSize(source->getContentSize());
    _customSize = source->_customSize;
    _sizeType = source->_sizeType;
    _sizePercent = source->_sizePercent;
    _positionType = source->_positionType;
    _positionPercent = source->_positionPercent;

    setPosition(source->getPosition());
    setAnchorPoint(source->getAnchorPoint());
    setScaleX(source->getScaleX());
    setScaleY(source->getScaleY());
    setRotation(source->getRotation());
    setRotationSkewX(source->getRotationSkewX());
    setRotationSkewY(source->getRotationSkewY());
    setFlippedX(source->isFlippedX());
    setFlippedY(source->isFlippedY());
    setColor(source->getColor());
    setOpacity(source->getOpacity());

    // Handlers and the selector target are copied as they are, so the clone reports to the same
    // receivers. _focused is set directly rather than through setFocused, so the focused widget
    // does not become the clone.
    _touchCallback = source->_touchCallback;
    _touchEventTarget = source->_touchEventTarget;
    _touchEventSelector = source->_touchEventSelector;
    _clickCallback = source->_clickCallback;
    _focused = source->_focused;
    _focusEnabled = source->_focusEnabled;
    _propagateTouchEvents = source->_propagateTouchEvents;

    // Subclass properties follow the common ones, and layout parameters come last, each copied
    // through its own clone().
    copySpecialProperties(source);

    for (const auto& [type, parameter] : source->_layoutParameters)
        setLayoutParameter(parameter->clone());
}

}  // namespace kite::ui
