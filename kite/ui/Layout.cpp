/*
 * Implements the container widget's creation, child bookkeeping, layout pass, scene events and
 * cloning. Child changes, layout type changes, size changes and entering the scene only mark the
 * layout dirty. Each visit then fits renderers and runs doLayout, which sorts the children and
 * hands them to a manager made for the current type, before drawing either plainly or through
 * stencil or scissor clipping.
 */
#include "kite/ui/Layout.h"

#include "kite/scene/LayerColor.h"
#include "kite/scene/LayerGradient.h"
#include "kite/ui/Create.h"
#include "kite/ui/LayoutManager.h"
#include "kite/ui/Scale9Sprite.h"

namespace kite::ui {

namespace {

const ClassNameRegistration<Layout> registration("Layout");

}  // namespace

Layout* Layout::create()
{
    return createAutoreleased<Layout>();
}

Layout::Layout() = default;

Layout::~Layout()
{
    // The stencil node exists only while stencil clipping is on, so it is released only then.
    if (_clippingStencil)
        releaseClippingStencil();
}

std::string Layout::getDescription() const
{
    return "Layout";
}

bool Layout::init()
{
    if (!Widget::init())
        return false;
    // A new layout has zero size, keeps its own size rather than its renderer's, and anchors at
    // its lower-left corner.
    setSizeFollowsRenderer(false);
    setContentSize(Size());
    setAnchorPoint(Vec2::ZERO);
    // By default, focus passes into the child nearest the base widget in the given direction.
    _passFocusToChildCallback
        = [this](FocusDirection direction, Widget* base) { return indexOfNearestChild(direction, base); };
    return true;
}

// ---- Children ----

void Layout::addChild(Node* child)
{
    // The shorter forms fill in the child's own z order and tag and route through the tag form, so
    // the parameter is supplied once; a null child is ignored.
    if (child)
        addChild(child, child->getLocalZOrder(), child->getTag());
}

void Layout::addChild(Node* child, int32_t localZOrder)
{
    if (child)
        addChild(child, localZOrder, child->getTag());
}

void Layout::addChild(Node* child, int32_t localZOrder, int32_t tag)
{
    // The parameter is supplied before the base class adds the child, so it is in place for the
    // next layout pass; plain nodes get none.
    if (auto* widget = dynamic_cast<Widget*>(child))
        supplyLayoutParameter(widget);
    Widget::addChild(child, localZOrder, tag);
    _layoutDirty = true;
}

void Layout::addChild(Node* child, int32_t localZOrder, const std::string& name)
{
    if (auto* widget = dynamic_cast<Widget*>(child))
        supplyLayoutParameter(widget);
    Widget::addChild(child, localZOrder, name);
    _layoutDirty = true;
}

void Layout::removeChild(Node* child, bool cleanup)
{
    Widget::removeChild(child, cleanup);
    _layoutDirty = true;
}

void Layout::removeAllChildren()
{
    Widget::removeAllChildren();
    _layoutDirty = true;
}

void Layout::removeAllChildrenWithCleanup(bool cleanup)
{
    Widget::removeAllChildrenWithCleanup(cleanup);
    _layoutDirty = true;
}

// ---- Layout ----

void Layout::supplyLayoutParameter(Widget* child)
{
    LayoutParameter* current = child->getLayoutParameter();
    switch (_layoutType) {
    case Type::RELATIVE:
        // A parameter already of the needed kind is kept with its settings; any other kind, or
        // none, is replaced by a fresh one.
        if (!dynamic_cast<RelativeLayoutParameter*>(current))
            child->setLayoutParameter(RelativeLayoutParameter::create());
        break;
    case Type::VERTICAL:
    case Type::HORIZONTAL:
        if (!dynamic_cast<LinearLayoutParameter*>(current))
            child->setLayoutParameter(LinearLayoutParameter::create());
        break;
    case Type::ABSOLUTE:
        // An absolute layout leaves each child's parameter as it is.
        break;
    }
}

void Layout::setLayoutType(Type type)
{
    _layoutType = type;
    // Children already present get parameters of the new kind.
    for (ssize_t i = 0; i < _children.size(); ++i) {
        if (auto* widget = dynamic_cast<Widget*>(_children.at(i)))
            supplyLayoutParameter(widget);
    }
    _layoutDirty = true;
}

LayoutManager* Layout::createLayoutManager()
{
    switch (_layoutType) {
    case Type::VERTICAL:
        return LinearVerticalLayoutManager::create();
    case Type::HORIZONTAL:
        return LinearHorizontalLayoutManager::create();
    case Type::RELATIVE:
        return RelativeLayoutManager::create();
    case Type::ABSOLUTE:
        break;
    }
    // An absolute layout has no manager, so doLayout only sorts its children.
    return nullptr;
}

void Layout::doLayout()
{
    if (!_layoutDirty)
        return;
    // Sorting first hands the manager the children in their sorted order.
    sortAllChildren();
    if (LayoutManager* manager = createLayoutManager())
        manager->doLayout(this);
    // The flag clears even without a manager, so an absolute layout sorts once per change, not on
    // every visit.
    _layoutDirty = false;
}

// ---- Scene events, size and drawing ----

void Layout::onEnter()
{
    Widget::onEnter();
    setClippingStencilRunning(true);
    // The next visit arranges the children again after entering the scene.
    _layoutDirty = true;
}

void Layout::onExit()
{
    Widget::onExit();
    setClippingStencilRunning(false);
}

void Layout::onSizeChanged()
{
    Widget::onSizeChanged();
    // The stencil shape and the background renderers follow the new size.
    setStencilClippingSize();
    _layoutDirty = true;
    const Size& size = getContentSize();
    placeBackGroundImage();
    if (_colorLayer)
        _colorLayer->setContentSize(size);
    if (_gradientLayer)
        _gradientLayer->setContentSize(size);
}

void Layout::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    // An invisible layout neither arranges nor draws; pending changes wait until it is shown.
    if (!_visible)
        return;
    // Renderers are fitted and children arranged before drawing, so the frame shows the current
    // state.
    adaptRenderers();
    doLayout();
    if (!_clippingEnabled) {
        Widget::visit(renderer, parentTransform, parentFlags);
        return;
    }
    switch (_clippingType) {
    case ClippingType::STENCIL:
        stencilClippingVisit(renderer, parentTransform, parentFlags);
        break;
    case ClippingType::SCISSOR:
        scissorClippingVisit(renderer, parentTransform, parentFlags);
        break;
    }
}

// ---- Cloning ----

Widget* Layout::createCloneInstance()
{
    return create();
}

void Layout::copySpecialProperties(Widget* source)
{
    auto* layout = dynamic_cast<Layout*>(source);
    if (!layout)
        return;
    setBackGroundImageScale9Enabled(layout->_backGroundImageScale9Enabled);
    setBackGroundImage(layout->_backGroundImageFileName, layout->_backGroundImageTextureType);
    setBackGroundImageCapInsets(layout->_backGroundImageCapInsets);
    setBackGroundColorType(layout->_backGroundColorType);
    // Both the solid and gradient colours are copied whatever the colour type, so a later switch
    // of type shows the source's colours.
    setBackGroundColor(layout->_backGroundColor);
    setBackGroundColor(layout->_backGroundStartColor, layout->_backGroundEndColor);
    setBackGroundColorOpacity(layout->_backGroundColorOpacity);
    setBackGroundColorVector(layout->_backGroundColorVector);
    // Going through setLayoutType gives any children already present matching parameters.
    setLayoutType(layout->_layoutType);
    setClippingEnabled(layout->_clippingEnabled);
    setClippingType(layout->_clippingType);
    // These flags are copied as plain fields, with no setter involved.
    _loopFocus = layout->_loopFocus;
    _passFocusToChildEnabled = layout->_passFocusToChildEnabled;
    _touchIntercepted = layout->_touchIntercepted;
}

}  // namespace kite::ui
