// Scissor clipping of the layout: the content is cut to the layout's rectangle in world points,
// itself cut by the rectangle of the nearest clipping layout above it.

#include "kite/render/Renderer.h"
#include "kite/scene/Director.h"
#include "kite/scene/GLView.h"
#include "kite/ui/Layout.h"

#include <GLES2/gl2.h>
#include <algorithm>

namespace kite::ui {

Layout* Layout::findClippingParent() const
{
    for (auto* parent = dynamic_cast<Layout*>(_parent); parent; parent = dynamic_cast<Layout*>(parent->_parent)) {
        if (parent->isClippingEnabled())
            return parent;
    }
    return nullptr;
}

const Rect& Layout::getClippingRect()
{
    // Worked out afresh on each use, so the box follows the layout and its clipping parent wherever
    // they move.
    const Vec2 origin = convertToWorldSpace(Vec2::ZERO);
    const AffineTransform toWorld = getNodeToWorldAffineTransform();
    const float width = _contentSize.width * toWorld.a;
    const float height = _contentSize.height * toWorld.d;
    // The node-space origin is the layout's bottom-left corner whatever its anchor point.
    _clippingRect = Rect(origin.x, origin.y, width, height);

    if (Layout* clippingParent = findClippingParent()) {
        const Rect parentRect = clippingParent->getClippingRect();
        Rect& r = _clippingRect;
        if (origin.x < parentRect.getMinX()) {
            r.origin.x = parentRect.getMinX();
            r.size.width -= parentRect.getMinX() - origin.x;
        }
        if (origin.x + width > parentRect.getMaxX())
            r.size.width -= origin.x + width - parentRect.getMaxX();
        if (origin.y + height > parentRect.getMaxY())
            r.size.height -= origin.y + height - parentRect.getMaxY();
        if (origin.y < parentRect.getMinY()) {
            r.origin.y = parentRect.getMinY();
            r.size.height -= parentRect.getMinY() - origin.y;
        }
        r.size.width = std::max(r.size.width, 0.0f);
        r.size.height = std::max(r.size.height, 0.0f);
    }
    return _clippingRect;
}

void Layout::scissorClippingVisit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    _beforeVisitScissorCommand.init(_globalZOrder);
    _beforeVisitScissorCommand.func = [this]() { onBeforeVisitScissor(); };
    renderer->addCommand(&_beforeVisitScissorCommand);

    ProtectedNode::visit(renderer, parentTransform, parentFlags);

    _afterVisitScissorCommand.init(_globalZOrder);
    _afterVisitScissorCommand.func = [this]() { onAfterVisitScissor(); };
    renderer->addCommand(&_afterVisitScissorCommand);
}

void Layout::onBeforeVisitScissor()
{
    // An outer clipping layout's box is put back afterwards, so content drawn after this layout
    // stays clipped by it.
    _scissorWasEnabled = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    glGetIntegerv(GL_SCISSOR_BOX, _savedScissorBox.data());
    const Rect& box = getClippingRect();
    glEnable(GL_SCISSOR_TEST);
    if (GLView* view = Director::getInstance()->getOpenGLView())
        view->setScissorInPoints(box.origin.x, box.origin.y, box.size.width, box.size.height);
}

void Layout::onAfterVisitScissor()
{
    if (_scissorWasEnabled)
        glScissor(_savedScissorBox[0], _savedScissorBox[1], _savedScissorBox[2], _savedScissorBox[3]);
    else
        glDisable(GL_SCISSOR_TEST);
}

}  // namespace kite::ui
