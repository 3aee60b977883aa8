// The container side of focus navigation: moving along a vertical or horizontal layout, handing the
// focus into child layouts and up to the enclosing ones, and choosing the child nearest to (or
// farthest from) the focused widget.

#include "kite/ui/Layout.h"

#include <cfloat>
#include <cmath>

namespace kite::ui {

namespace {

using Direction = Widget::FocusDirection;

bool isKnownDirection(Direction direction)
{
    // Callers treat values outside 0..3 as unknown: indexOfExtremeChild returns 0 and
    // findNextFocusedWidget returns the current widget.
    return static_cast<int32_t>(direction) >= 0 && static_cast<int32_t>(direction) <= 3;
}

Layout* asLayout(Node* node)
{
    // Null when the node is not a Layout.
    return dynamic_cast<Layout*>(node);
}

// The size a layout's focus centre is taken from: the children's sizes with half their margins; a
// stacking layout counts its children's extent across the stack once, not once per child.
Size accumulatedChildrenSize(Layout* layout)
{
    Size sum;
    int widgets = 0;
    for (Node* node : layout->getChildren()) {
        if (Layout* child = asLayout(node)) {
            // A nested layout adds its own accumulated size without any margin and does not count
            // towards the widget average.
            const Size size = accumulatedChildrenSize(child);
            sum = sum + size;
        } else if (auto* widget = dynamic_cast<Widget*>(node)) {
            ++widgets;
            Margin margin;
            if (LayoutParameter* parameter = widget->getLayoutParameter())
                margin = parameter->getMargin();
            const Size& size = widget->getContentSize();
            sum = sum
                + Size(size.width + (margin.left + margin.right) * 0.5f,
                    size.height + (margin.top + margin.bottom) * 0.5f);
        }
    }
    // With no plain widget child there is nothing to average over.
    if (widgets > 0) {
        // Across the stack the summed extent is reduced to its average. E.g. three 40x20 widgets
        // with no margins in a vertical layout sum to 120x60, and the width becomes 120 - 2*40 =
        // 40, giving 40x60.
        if (layout->getLayoutType() == Layout::Type::VERTICAL)
            sum.width -= (widgets - 1) * (sum.width / widgets);
        else if (layout->getLayoutType() == Layout::Type::HORIZONTAL)
            sum.height -= (widgets - 1) * (sum.height / widgets);
    }
    return sum;
}

Vec2 focusCentreOf(Widget* widget)
{
    Layout* layout = asLayout(widget);
    // A layout's centre comes from the accumulated children size measured from its origin, not
    // from its own content size.
    const Size size = layout ? accumulatedChildrenSize(layout) : widget->getContentSize();
    return widget->convertToWorldSpace(Vec2(size.width / 2.0f, size.height / 2.0f));
}

// The first widget below the layout, depth first through child layouts.
Widget* firstWidgetDescendant(Layout* layout)
{
    for (Node* node : layout->getChildren()) {
        if (Layout* child = asLayout(node)) {
            // A child layout with no widget below it is skipped; layouts themselves are never
            // returned.
            if (Widget* found = firstWidgetDescendant(child))
                return found;
        } else if (auto* widget = dynamic_cast<Widget*>(node)) {
            return widget;
        }
    }
    return nullptr;
}

// The smallest (nearest) or largest distance from point to the focus centres of the focus-enabled
// widgets inside the layout, each truncated to a whole number.
float extremeDistanceInside(Layout* layout, const Vec2& point, bool nearest)
{
    // A layout with no focus-enabled widget yields the starting sentinel, which never beats a real
    // distance under the caller's strict comparison.
    float best = nearest ? FLT_MAX : -FLT_MAX;
    for (Node* node : layout->getChildren()) {
        auto* widget = dynamic_cast<Widget*>(node);
        if (!widget || !widget->isFocusEnabled())
            continue;
        const float distance = asLayout(widget) ? extremeDistanceInside(asLayout(widget), point, nearest)
                                                : std::trunc((focusCentreOf(widget) - point).length());
        if (nearest ? distance < best : distance > best)
            best = distance;
    }
    return best;
}

// The index of the child the focus is handed to, by the nearest or the farthest rule.
int indexOfExtremeChild(Layout* layout, Direction direction, Widget* base, bool nearest)
{
    const Vector<Node*>& children = layout->getChildren();
    // With no base, or the layout as base, the answer is the first focus-enabled child, or 0 if
    // there is none.
    if (!base || base == layout) {
        for (ssize_t i = 0; i < children.size(); ++i) {
            auto* widget = dynamic_cast<Widget*>(children.at(i));
            if (widget && widget->isFocusEnabled())
                return static_cast<int>(i);
        }
        return 0;
    }
    if (!isKnownDirection(direction))
        return 0;

    const Vec2 point = focusCentreOf(base);
    float best = nearest ? FLT_MAX : -FLT_MAX;
    // Stays 0 when no child qualifies. The strict comparison keeps the earlier child on a tie.
    int found = 0;
    for (ssize_t i = 0; i < children.size(); ++i) {
        auto* widget = dynamic_cast<Widget*>(children.at(i));
        if (!widget || !widget->isFocusEnabled())
            continue;
        const float score = asLayout(widget) ? extremeDistanceInside(asLayout(widget), point, nearest)
                                             : (focusCentreOf(widget) - point).length();
        if (nearest ? score < best : score > best) {
            best = score;
            found = static_cast<int>(i);
        }
    }
    return found;
}

// Whether moving in the direction leaves the widget's container chain at its edge.
bool isLastInContainer(Widget* widget, Direction direction)
{
    Layout* parent = asLayout(widget->getParent());
    // A widget whose parent is not a layout counts as being at the edge.
    if (!parent)
        return true;
    const ssize_t index = parent->getChildren().getIndex(widget);
    const bool first = index == 0;
    const bool last = index == parent->getChildren().size() - 1;
    // Along the stacking axis the widget must be first or last and its parent must also be at its
    // own edge. Across the axis only the ancestors decide. Absolute and relative parents never
    // count as an edge.
    switch (parent->getLayoutType()) {
    case Layout::Type::HORIZONTAL:
        if (direction == Direction::LEFT)
            return first && isLastInContainer(parent, direction);
        if (direction == Direction::RIGHT)
            return last && isLastInContainer(parent, direction);
        if (direction == Direction::UP || direction == Direction::DOWN)
            return isLastInContainer(parent, direction);
        return false;
    case Layout::Type::VERTICAL:
        if (direction == Direction::UP)
            return first && isLastInContainer(parent, direction);
        if (direction == Direction::DOWN)
            return last && isLastInContainer(parent, direction);
        if (direction == Direction::LEFT || direction == Direction::RIGHT)
            return isLastInContainer(parent, direction);
        return false;
    case Layout::Type::ABSOLUTE:
    case Layout::Type::RELATIVE:
        break;
    }
    return false;
}

// Whether the first looping layout above the widget loops along the direction.
bool ancestorLoopsFocus(Widget* widget, Direction direction)
{
    // Non-looping ancestors are skipped. A looping stacking layout across the direction does not
    // stop the walk, while a looping absolute or relative layout ends it with false.
    for (Layout* parent = asLayout(widget->getParent()); parent; parent = asLayout(parent->getParent())) {
        if (!parent->isLoopFocus())
            continue;
        switch (parent->getLayoutType()) {
        case Layout::Type::VERTICAL:
            if (direction == Direction::UP || direction == Direction::DOWN)
                return true;
            break;
        case Layout::Type::HORIZONTAL:
            if (direction == Direction::LEFT || direction == Direction::RIGHT)
                return true;
            break;
        case Layout::Type::ABSOLUTE:
        case Layout::Type::RELATIVE:
            return false;
        }
    }
    return false;
}

}  // namespace

int Layout::indexOfNearestChild(FocusDirection direction, Widget* base)
{
    return indexOfExtremeChild(this, direction, base, true);
}

int Layout::indexOfFarthestChild(FocusDirection direction, Widget* base)
{
    return indexOfExtremeChild(this, direction, base, false);
}

bool Layout::hasFocusEnabledWidgetChild() const
{
    for (Node* node : _children) {
        auto* widget = dynamic_cast<Widget*>(node);
        if (widget && widget->isFocusEnabled())
            return true;
    }
    return false;
}

Widget* Layout::childWidgetAtOrAfter(int index) const
{
    // Searches from the index to the end, then wraps to the children before it; a negative index
    // starts at 0. Null only when no child is a widget.
    for (ssize_t i = std::max(index, 0); i < _children.size(); ++i) {
        if (auto* widget = dynamic_cast<Widget*>(_children.at(i)))
            return widget;
    }
    for (ssize_t i = 0; i < std::min<ssize_t>(index, _children.size()); ++i) {
        if (auto* widget = dynamic_cast<Widget*>(_children.at(i)))
            return widget;
    }
    return nullptr;
}

void Layout::choosePassFocusRule(FocusDirection direction)
{
    // Leaves the previous callback in place when nothing is focused or the layout has no widget
    // descendant.
    Widget* focused = focusedWidget();
    Widget* first = firstWidgetDescendant(this);
    if (!focused || !first)
        return;
    const Vec2 from = focusCentreOf(focused);
    const Vec2 to = focusCentreOf(first);
    // An unknown direction keeps the nearest rule.
    bool nearest = true;
    switch (direction) {
    case FocusDirection::LEFT:
        // E.g. moving LEFT from x=300 towards a first widget at x=100 uses the nearest rule; from
        // x=50 it uses the farthest.
        nearest = from.x > to.x;
        break;
    case FocusDirection::RIGHT:
        nearest = !(from.x > to.x);
        break;
    case FocusDirection::UP:
        nearest = from.y < to.y;
        break;
    case FocusDirection::DOWN:
        nearest = from.y > to.y;
        break;
    }
    if (nearest)
        _passFocusToChildCallback = [this](FocusDirection d, Widget* base) { return indexOfNearestChild(d, base); };
    else
        _passFocusToChildCallback = [this](FocusDirection d, Widget* base) { return indexOfFarthestChild(d, base); };
}

Widget* Layout::passFocusToChild(FocusDirection direction, Widget* current)
{
    // With no focus-enabled child, the layout itself takes the focus.
    if (!hasFocusEnabledWidgetChild())
        return this;
    choosePassFocusRule(direction);
    const int index = _passFocusToChildCallback(direction, focusedWidget());
    // Cannot be null here, because a widget child was found above.
    Widget* target = childWidgetAtOrAfter(index);
    if (Layout* layout = asLayout(target)) {
        // A layout target continues the search inside itself in passing mode instead of taking the
        // focus.
        layout->_focusPassing = true;
        return layout->findNextFocusedWidget(direction, layout);
    }
    moveFocus(current, target);
    return target;
}

Widget* Layout::focusUpFrom(FocusDirection direction)
{
    // The qualified call skips Layout's override, so the search continues from this layout as a
    // whole.
    return Widget::findNextFocusedWidget(direction, this);
}

Widget* Layout::takeCandidate(Widget* candidate, FocusDirection direction, Widget* current, bool& searchOn)
{
    // A disabled candidate comes back with searchOn set, so the caller steps past it. A layout
    // candidate passes the focus inward, and a plain widget receives the focus.
    searchOn = false;
    if (!candidate->isFocusEnabled()) {
        searchOn = true;
        return candidate;
    }
    if (Layout* layout = asLayout(candidate)) {
        layout->_focusPassing = true;
        return layout->findNextFocusedWidget(direction, layout);
    }
    moveFocus(current, candidate);
    return candidate;
}

Widget* Layout::focusNextChild(FocusDirection direction, Widget* current)
{
    return focusAlongChildren(direction, current, true);
}

Widget* Layout::focusPreviousChild(FocusDirection direction, Widget* current)
{
    return focusAlongChildren(direction, current, false);
}

Widget* Layout::focusAlongChildren(FocusDirection direction, Widget* current, bool forward)
{
    const ssize_t count = _children.size();
    // Each step moves past one child; the bound stops a walk that finds no focus-enabled widget.
    for (ssize_t steps = 0; steps <= count + 1; ++steps) {
        const ssize_t index = _children.getIndex(current);
        const ssize_t next = forward ? index + 1 : index - 1;
        Widget* candidate = nullptr;
        if (forward ? next >= count : index <= 0) {
            // Past the end: up to the enclosing layouts, round to the other end, or stay.
            if (!_loopFocus) {
                // If the widget is not at the edge of its container chain, or an ancestor loops
                // this way, the enclosing layout continues the search; otherwise the walk stops.
                if (!isLastInContainer(current, direction) || ancestorLoopsFocus(this, direction))
                    return focusUpFrom(direction);
                break;
            }
            if (!hasFocusEnabledWidgetChild())
                break;
            // With looping on, the walk wraps to the first widget (forward) or the last
            // (backward).
            candidate = childWidgetAtOrAfter(static_cast<int>(forward ? 0 : count - 1));
        } else {
            candidate = childWidgetAtOrAfter(static_cast<int>(next));
            if (!candidate)
                return current;
        }
        bool searchOn = false;
        Widget* result = takeCandidate(candidate, direction, current, searchOn);
        if (!searchOn)
            return result;
        // The disabled candidate becomes the position the next step moves past.
        current = result;
    }
    // When the walk stops, a layout current is returned; otherwise the widget that currently holds
    // the focus is returned.
    return asLayout(current) ? current : focusedWidget();
}

Widget* Layout::findNextFocusedWidget(FocusDirection direction, Widget* current)
{
    // If the layout is neither passing focus nor focused itself, it moves among its own children.
    // Otherwise it hands the focus into a child and then up to its parent.
    if (!_focusPassing && !_focused) {
        // An unfocused plain widget is returned unchanged as the target.
        if (current && !current->isFocused() && !asLayout(current))
            return current;
        if (!isKnownDirection(direction))
            return current;
        const bool horizontal = _layoutType == Type::HORIZONTAL;
        const bool vertical = _layoutType == Type::VERTICAL;
        // Absolute and relative layouts do not navigate among their children.
        if (!horizontal && !vertical)
            return current;
        // Forward is RIGHT for horizontal layouts and DOWN for vertical ones.
        const FocusDirection forward = horizontal ? FocusDirection::RIGHT : FocusDirection::DOWN;
        const FocusDirection backward = horizontal ? FocusDirection::LEFT : FocusDirection::UP;
        if (direction == forward)
            return focusNextChild(direction, current);
        if (direction == backward)
            return focusPreviousChild(direction, current);
        // Across the stack.
        if (isLastInContainer(this, direction) && !ancestorLoopsFocus(current, direction))
            return current;
        return focusUpFrom(direction);
    }

    // Cleared on entry, so the flag affects only the one call made right after it is set.
    _focusPassing = false;
    Layout* parent = asLayout(_parent);
    if (_passFocusToChildEnabled) {
        Widget* target = passFocusToChild(direction, current);
        if (!target)
            return nullptr;
        // A plain widget result, or no parent, ends the search; a layout result is handed up with
        // this layout as current.
        if (!asLayout(target) || !parent)
            return target;
    } else if (!parent) {
        return this;
    }
    // Set so that the parent takes the passing branch for this layout.
    parent->_focusPassing = true;
    return parent->findNextFocusedWidget(direction, this);
}

}  // namespace kite::ui
