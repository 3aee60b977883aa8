// Colour and opacity: the values set, the values drawn, and their cascade to the children.

#include "kite/scene/Node.h"

namespace kite {

namespace {

// Integer division truncates, so the result never exceeds value and a parent of 255 leaves it
// unchanged. For example, 200 under 128 gives 25600 / 255 = 100. The operands are promoted to int,
// so the product (at most 65025) does not overflow.
uint8_t modulate(uint8_t value, uint8_t parent)
{
    return static_cast<uint8_t>(value * parent / 255);
}

} // namespace

void Node::setOpacity(uint8_t opacity)
{
    // The displayed value is set here only as a start; updateCascadeOpacity then recomputes it
    // against the parent.
    _displayedOpacity = _realOpacity = opacity;
    updateCascadeOpacity();
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // The displayed value is always derived from the node's own value, never from its previous
    // displayed value, so repeated cascades do not compound.
    _displayedOpacity = modulate(_realOpacity, parentOpacity);
    updateColor();
    // Children receive this node's displayed opacity only while cascading is on.
    if (_cascadeOpacityEnabled) {
        for (Node* child : _children)
            child->updateDisplayedOpacity(_displayedOpacity);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    // Setting the same state again returns here, so no cascade runs.
    if (_cascadeOpacityEnabled == enabled)
        return;
    _cascadeOpacityEnabled = enabled;
    if (enabled)
        updateCascadeOpacity();
    else
        disableCascadeOpacity();
}

void Node::updateCascadeOpacity()
{
    uint8_t parentOpacity = 255;
    // A parent that does not cascade contributes 255, which leaves the node's own opacity as it
    // is.
    if (_parent && _parent->isCascadeOpacityEnabled())
        parentOpacity = _parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::disableCascadeOpacity()
{
    // Unlike the color path, the node resets its own displayed opacity here. Each child gets 255,
    // so its displayed opacity falls back to its own value.
    _displayedOpacity = _realOpacity;
    for (Node* child : _children)
        child->updateDisplayedOpacity(255);
}

void Node::setColor(const Color3B& color)
{
    _displayedColor = _realColor = color;
    updateCascadeColor();
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    _displayedColor.r = modulate(_realColor.r, parentColor.r);
    _displayedColor.g = modulate(_realColor.g, parentColor.g);
    _displayedColor.b = modulate(_realColor.b, parentColor.b);
    updateColor();
    if (_cascadeColorEnabled) {
        for (Node* child : _children)
            child->updateDisplayedColor(_displayedColor);
    }
}

void Node::setCascadeColorEnabled(bool enabled)
{
    if (_cascadeColorEnabled == enabled)
        return;
    _cascadeColorEnabled = enabled;
    if (enabled)
        updateCascadeColor();
    else
        disableCascadeColor();
}

void Node::updateCascadeColor()
{
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->isCascadeColorEnabled())
        parentColor = _parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::disableCascadeColor()
{
    // The children get white, so each shows its own color; this node's displayed color is left as
    // it was.
    for (Node* child : _children)
        child->updateDisplayedColor(Color3B::WHITE);
}

} // namespace kite
