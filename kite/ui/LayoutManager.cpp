/*
 * Positions a layout's children. The two linear managers stack widgets top to bottom or left to
 * right, applying each child's gravity and margin, and the relative manager places widgets against
 * the parent's edges or a named sibling. Each manager reads the layout's content size and elements
 * through LayoutProtocol and moves only children whose current parameter is of its own kind. The
 * relative manager keeps per-pass state in members: findRelativeWidget records the sibling's
 * parameter, calculateFinalPosition writes the final position, and applyMargin adjusts it before
 * doLayout applies it.
 */
#include "kite/ui/LayoutManager.h"

#include "kite/ui/Create.h"
#include "kite/ui/LayoutParameter.h"
#include "kite/ui/LayoutProtocol.h"
#include "kite/ui/Widget.h"

namespace kite::ui {

namespace {

using Gravity = LinearLayoutParameter::LinearGravity;

// The child's linear parameter when that is its current one, else null.
LinearLayoutParameter* linearParameterOf(Widget* child)
{
    // Returns null for a null child, or for a parameter of another kind, so such children are
    // skipped.
    return child ? dynamic_cast<LinearLayoutParameter*>(child->getLayoutParameter()) : nullptr;
}

}  // namespace

LinearVerticalLayoutManager* LinearVerticalLayoutManager::create()
{
    return createAutoreleased<LinearVerticalLayoutManager>();
}

void LinearVerticalLayoutManager::doLayout(LayoutProtocol* layout)
{
    const Size layoutSize = layout->getLayoutContentSize();
    const Vector<Node*> children = layout->getLayoutElements();
    // Cursor for the next child's top edge, starting at the layout's top.
    float top = layoutSize.height;
    for (Node* node : children) {
        auto* child = dynamic_cast<Widget*>(node);
        LinearLayoutParameter* parameter = linearParameterOf(child);
        if (!parameter)
            continue;
        const Vec2 anchor = child->getAnchorPoint();
        const Size size = child->getContentSize();
        // Left gravity by default. E.g. a 100-wide child with anchor 0.5 in a 300-wide layout gets
        // x = 50; RIGHT gives 300 - 50 = 250; CENTER_HORIZONTAL gives 150.
        float x = anchor.x * size.width;
        if (parameter->getGravity() == Gravity::RIGHT)
            x = layoutSize.width - (1.0f - anchor.x) * size.width;
        else if (parameter->getGravity() == Gravity::CENTER_HORIZONTAL)
            x = layoutSize.width * 0.5f - (0.5f - anchor.x) * size.width;
        const float y = top - (1.0f - anchor.y) * size.height;
        const Margin& margin = parameter->getMargin();
        // The node's setter: a stacked child keeps its position percent.
        child->Node::setPosition(x + margin.left, y - margin.top);
        // The cursor moves to the child's bottom edge less its bottom margin. E.g. a layout 400
        // high and a 50-high child with anchor 0.5, top margin 10 and bottom margin 5: y = 375,
        // the position is 365, and the cursor becomes 365 - 25 - 5 = 335.
        top = child->getPositionY() - anchor.y * size.height - margin.bottom;
    }
}

LinearHorizontalLayoutManager* LinearHorizontalLayoutManager::create()
{
    return createAutoreleased<LinearHorizontalLayoutManager>();
}

void LinearHorizontalLayoutManager::doLayout(LayoutProtocol* layout)
{
    const Size layoutSize = layout->getLayoutContentSize();
    const Vector<Node*> children = layout->getLayoutElements();
    // Cursor for the next child's left edge.
    float left = 0.0f;
    for (Node* node : children) {
        auto* child = dynamic_cast<Widget*>(node);
        LinearLayoutParameter* parameter = linearParameterOf(child);
        if (!parameter)
            continue;
        const Vec2 anchor = child->getAnchorPoint();
        const Size size = child->getContentSize();
        const float x = left + anchor.x * size.width;
        // Top gravity by default, and the top margin lowers every gravity alike.
        float y = layoutSize.height - (1.0f - anchor.y) * size.height;
        if (parameter->getGravity() == Gravity::BOTTOM)
            y = anchor.y * size.height;
        else if (parameter->getGravity() == Gravity::CENTER_VERTICAL)
            y = layoutSize.height * 0.5f - (0.5f - anchor.y) * size.height;
        const Margin& margin = parameter->getMargin();
        child->setPosition(Vec2(x + margin.left, y - margin.top));
        // Reads the boundary after the move, so the next child starts at this child's right edge
        // plus its right margin.
        left = child->rightBoundary() + margin.right;
    }
}

RelativeLayoutManager* RelativeLayoutManager::create()
{
    return createAutoreleased<RelativeLayoutManager>();
}

void RelativeLayoutManager::doLayout(LayoutProtocol* layout)
{
    // Children whose current parameter is of another kind take no part in the pass.
    _widgetChildren.clear();
    // Counts only children with a relative parameter and marks them all unplaced for this pass.
    _unplacedCount = 0;
    for (Node* node : layout->getLayoutElements()) {
        auto* child = dynamic_cast<Widget*>(node);
        if (!child)
            continue;
        _widgetChildren.pushBack(child);
        if (auto* parameter = dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter())) {
            parameter->_placed = false;
            ++_unplacedCount;
        }
    }

    // One sweep per widget child: enough to resolve the longest chain of siblings.
    for (; _unplacedCount > 0; --_unplacedCount) {
        // A child whose sibling is still unplaced is retried on a later sweep. If its sibling is
        // never placed, the child keeps its old position.
        for (Widget* child : _widgetChildren) {
            auto* parameter = dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter());
            if (!parameter || parameter->_placed)
                continue;
            // Fails only when the named sibling exists but has not been placed yet.
            if (!calculateFinalPosition(child, parameter, layout))
                continue;
            applyMargin(parameter);
            child->setPosition(Vec2(_finalPositionX, _finalPositionY));
            parameter->_placed = true;
        }
    }
    _widgetChildren.clear();
}

Widget* RelativeLayoutManager::findRelativeWidget(RelativeLayoutParameter* parameter)
{
    // Reset on every call, so it never refers to a sibling from an earlier lookup. The first
    // sibling whose relative name matches wins.
    _relativeWidgetParameter = nullptr;
    const std::string& name = parameter->getRelativeToWidgetName();
    if (name.empty())
        return nullptr;
    for (Widget* sibling : _widgetChildren) {
        auto* siblingParameter = dynamic_cast<RelativeLayoutParameter*>(sibling->getLayoutParameter());
        if (siblingParameter && siblingParameter->getRelativeName() == name) {
            _relativeWidgetParameter = siblingParameter;
            return sibling;
        }
    }
    return nullptr;
}

bool RelativeLayoutManager::calculateFinalPosition(
    Widget* widget, RelativeLayoutParameter* parameter, LayoutProtocol* layout)
{
    using Align = RelativeLayoutParameter::RelativeAlign;
    // E.g. a 300x200 layout and a 60x40 child with anchor 0.5 give leftX 30, centreX 150, rightX
    // 270, topY 180, middleY 100 and bottomY 20.
    const Vec2 ap = widget->getAnchorPoint();
    const Size cs = widget->getContentSize();
    const Size ls = layout->getLayoutContentSize();
    const Align align = parameter->getAlign();

    // Rows and columns inside the parent.
    const float leftX = ap.x * cs.width;
    const float centreX = ls.width * 0.5f - (0.5f - ap.x) * cs.width;
    const float rightX = ls.width - (1.0f - ap.x) * cs.width;
    const float topY = ls.height - (1.0f - ap.y) * cs.height;
    const float middleY = ls.height * 0.5f - (0.5f - ap.y) * cs.height;
    const float bottomY = ap.y * cs.height;

    float x = 0.0f;
    float y = 0.0f;
    switch (align) {
    // NONE is placed like top-left.
    case Align::NONE:
    case Align::PARENT_TOP_LEFT:
        x = leftX, y = topY;
        break;
    case Align::PARENT_TOP_CENTER_HORIZONTAL:
        x = centreX, y = topY;
        break;
    case Align::PARENT_TOP_RIGHT:
        x = rightX, y = topY;
        break;
    case Align::PARENT_LEFT_CENTER_VERTICAL:
        x = leftX, y = middleY;
        break;
    case Align::CENTER_IN_PARENT:
        x = centreX, y = middleY;
        break;
    case Align::PARENT_RIGHT_CENTER_VERTICAL:
        x = rightX, y = middleY;
        break;
    case Align::PARENT_LEFT_BOTTOM:
        x = leftX, y = bottomY;
        break;
    case Align::PARENT_BOTTOM_CENTER_HORIZONTAL:
        x = centreX, y = bottomY;
        break;
    case Align::PARENT_RIGHT_BOTTOM:
        x = rightX, y = bottomY;
        break;
    default: {
        Widget* sibling = findRelativeWidget(parameter);
        if (!sibling)
            break;  // (0, 0) plus the margin
        // Returns before the final position is written, so doLayout retries this child on the next
        // sweep.
        if (!_relativeWidgetParameter->_placed)
            return false;
        const float l = sibling->leftBoundary();
        const float b = sibling->bottomBoundary();
        const float r = sibling->rightBoundary();
        const float t = sibling->topBoundary();
        const Size rs = sibling->getContentSize();
        // Columns and rows against the sibling.
        const float alignLeft = l + ap.x * cs.width;
        const float alignCentreX = l + rs.width * 0.5f + ap.x * cs.width - cs.width * 0.5f;
        const float alignRight = r - (1.0f - ap.x) * cs.width;
        const float leftOf = l - (1.0f - ap.x) * cs.width;
        const float rightOf = r + ap.x * cs.width;
        const float above = t + ap.y * cs.height;
        const float below = b - (1.0f - ap.y) * cs.height;
        const float alignTop = t - (1.0f - ap.y) * cs.height;
        const float alignCentreY = b + rs.height * 0.5f + ap.y * cs.height - cs.height * 0.5f;
        const float alignBottom = b + ap.y * cs.height;
        switch (align) {
        case Align::LOCATION_ABOVE_LEFTALIGN:
            x = alignLeft, y = above;
            break;
        case Align::LOCATION_ABOVE_CENTER:
            x = alignCentreX, y = above;
            break;
        case Align::LOCATION_ABOVE_RIGHTALIGN:
            x = alignRight, y = above;
            break;
        case Align::LOCATION_LEFT_OF_TOPALIGN:
            x = leftOf, y = alignTop;
            break;
        case Align::LOCATION_LEFT_OF_CENTER:
            x = leftOf, y = alignCentreY;
            break;
        case Align::LOCATION_LEFT_OF_BOTTOMALIGN:
            x = leftOf, y = alignBottom;
            break;
        case Align::LOCATION_RIGHT_OF_TOPALIGN:
            x = rightOf, y = alignTop;
            break;
        case Align::LOCATION_RIGHT_OF_CENTER:
            x = rightOf, y = alignCentreY;
            break;
        case Align::LOCATION_RIGHT_OF_BOTTOMALIGN:
            x = rightOf, y = alignBottom;
            break;
        case Align::LOCATION_BELOW_LEFTALIGN:
            x = alignLeft, y = below;
            break;
        case Align::LOCATION_BELOW_CENTER:
            x = alignCentreX, y = below;
            break;
        case Align::LOCATION_BELOW_RIGHTALIGN:
            x = alignRight, y = below;
            break;
        default:
            break;
        }
    }
    }
    // Kept in members for applyMargin to adjust and doLayout to apply.
    _finalPositionX = x;
    _finalPositionY = y;
    return true;
}

void RelativeLayoutManager::applyMargin(RelativeLayoutParameter* parameter)
{
    using Align = RelativeLayoutParameter::RelativeAlign;
    const Margin& m = parameter->getMargin();
    // Which margins push each alignment: +1 adds, -1 subtracts, 0 ignores.
    struct Push {
        int left, right, top, bottom;
    };
    // Indexed by the alignment's integer value, so the rows must stay in the enum's order; the
    // range check below keeps the index inside the table.
    static const Push table[] = {
        { 1, 0, 1, 0 },  // NONE
        { 1, 0, 1, 0 },  // PARENT_TOP_LEFT
        { 0, 0, 1, 0 },  // PARENT_TOP_CENTER_HORIZONTAL
        { 0, 1, 1, 0 },  // PARENT_TOP_RIGHT
        { 1, 0, 0, 0 },  // PARENT_LEFT_CENTER_VERTICAL
        { 0, 0, 0, 0 },  // CENTER_IN_PARENT
        { 0, 1, 0, 0 },  // PARENT_RIGHT_CENTER_VERTICAL
        { 1, 0, 0, 1 },  // PARENT_LEFT_BOTTOM
        { 0, 0, 0, 1 },  // PARENT_BOTTOM_CENTER_HORIZONTAL
        { 0, 1, 0, 1 },  // PARENT_RIGHT_BOTTOM
        { 1, 0, 0, 1 },  // LOCATION_ABOVE_LEFTALIGN
        { 0, 0, 0, 1 },  // LOCATION_ABOVE_CENTER
        { 0, 1, 0, 1 },  // LOCATION_ABOVE_RIGHTALIGN
        { 0, 1, 1, 0 },  // LOCATION_LEFT_OF_TOPALIGN
        { 0, 1, 0, 0 },  // LOCATION_LEFT_OF_CENTER
        { 0, 1, 0, 1 },  // LOCATION_LEFT_OF_BOTTOMALIGN
        { 1, 0, 1, 0 },  // LOCATION_RIGHT_OF_TOPALIGN
        { 1, 0, 0, 0 },  // LOCATION_RIGHT_OF_CENTER
        { 1, 0, 0, 1 },  // LOCATION_RIGHT_OF_BOTTOMALIGN
        { 1, 0, 1, 0 },  // LOCATION_BELOW_LEFTALIGN
        { 0, 0, 1, 0 },  // LOCATION_BELOW_CENTER
        { 0, 1, 1, 0 },  // LOCATION_BELOW_RIGHTALIGN
    };
    const auto code = static_cast<int32_t>(parameter->getAlign());
    if (code < 0 || code > static_cast<int32_t>(Align::LOCATION_BELOW_RIGHTALIGN))
        return;
    const Push& push = table[code];
    // E.g. PARENT_RIGHT_BOTTOM with right margin 10 and bottom margin 5 moves the child 10 left
    // and 5 up.
    _finalPositionX += push.left * m.left - push.right * m.right;
    _finalPositionY += push.bottom * m.bottom - push.top * m.top;
}

}  // namespace kite::ui
