/*
 * Draws a node's target and children through a grid by wrapping them in a render group of their
 * own, with a custom command before and after that starts and ends the grid's capture. The grid
 * and the target are held through retain and release in the setters and the destructor. visit
 * pushes the group and the model-view matrix, visits the target and then the children between the
 * two commands, and pops both in reverse order.
 */
#include "kite/scene/NodeGrid.h"

#include "kite/render/Renderer.h"
#include "kite/scene/Director.h"
#include "kite/scene/Grid.h"

#include <new>

namespace kite {

NodeGrid* NodeGrid::create()
{
    // If allocation or init fails, null is returned and any partly built node is deleted.
    auto* node = new (std::nothrow) NodeGrid();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

NodeGrid::NodeGrid()
{
    // The lambdas bind this node's hooks; the renderer calls them when it reaches the commands in
    // its queue.
    _gridBeginCommand.func = [this]() { onGridBeginDraw(); };
    _gridEndCommand.func = [this]() { onGridEndDraw(); };
}

NodeGrid::~NodeGrid()
{
    if (_nodeGrid)
        _nodeGrid->release();
    if (_gridTarget)
        _gridTarget->release();
}

void NodeGrid::setTarget(Node* target)
{
    // Retaining the new object before releasing the old one keeps the count above zero when the
    // same object is set again.
    if (target)
        target->retain();
    if (_gridTarget)
        _gridTarget->release();
    _gridTarget = target;
}

void NodeGrid::setGrid(GridBase* grid)
{
    if (grid)
        grid->retain();
    if (_nodeGrid)
        _nodeGrid->release();
    _nodeGrid = grid;
}

void NodeGrid::onGridBeginDraw()
{
    if (_nodeGrid && _nodeGrid->isActive())
        _nodeGrid->beforeDraw();
}

void NodeGrid::onGridEndDraw()
{
    if (_nodeGrid && _nodeGrid->isActive())
        _nodeGrid->afterDraw(this);
}

void NodeGrid::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible)
        return;

    _groupCommand.init(_globalZOrder);
    renderer->addCommand(&_groupCommand);
    // Until popGroup, every command added goes into this group's queue.
    renderer->pushGroup(_groupCommand.getRenderQueueID());

    const uint32_t flags = processParentFlags(parentTransform, parentFlags);

    Director* director = Director::getInstance();
    director->pushModelView(_modelViewTransform);

    // The content is visited under the projection it will be drawn with.
    const bool gridActive = _nodeGrid && _nodeGrid->isActive();
    // The current projection is saved before the grid switches to 2D and is restored once the
    // children have been visited.
    const Director::Projection projection = director->getProjection();
    if (gridActive)
        _nodeGrid->set2DProjection();

    _gridBeginCommand.init(_globalZOrder);
    renderer->addCommand(&_gridBeginCommand);

    if (_gridTarget)
        _gridTarget->visit(renderer, _modelViewTransform, flags);
    visitChildrenAndDraw(renderer, flags);

    if (gridActive)
        director->setProjection(projection);

    _gridEndCommand.init(_globalZOrder);
    renderer->addCommand(&_gridEndCommand);

    renderer->popGroup();
    // This matches the pushModelView above.
    director->popMatrix(Director::MatrixStackType::MODELVIEW);
}

}  // namespace kite
