/*
 * Connects grid actions to a NodeGrid target. On start, a grid action either keeps the grid
 * already on the node or installs the one from getGrid and activates it. The 3D vertex helpers
 * read and write through the node's grid when that grid is a Grid3D. StopGrid is an instant action
 * that deactivates its target's active grid. A target that is not a NodeGrid leaves
 * _gridNodeTarget null, and then none of these touch a grid.
 */
#include "kite/scene/ActionGrid.h"

#include "kite/scene/Grid.h"
#include "kite/scene/NodeGrid.h"

#include <new>

namespace kite {

// ---- GridAction ----

bool GridAction::initWithDuration(float duration, const Size& gridSize)
{
    ActionInterval::initWithDuration(duration);
    _gridSize = gridSize;
    return true;
}

GridBase* GridAction::getGrid()
{
    // The base answers null, so startWithTarget hands setGrid a null grid unless a subclass
    // overrides this.
    return nullptr;
}

void GridAction::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _gridNodeTarget = dynamic_cast<NodeGrid*>(target);
    if (!_gridNodeTarget)
        return;

    GridBase* current = _gridNodeTarget->getGrid();
    // While the current grid has a reuse count, no new grid is installed; it is reused only when
    // active and of the same size.
    if (current && current->getReuseCount() > 0) {
        if (current->isActive() && current->getGridSize().equals(_gridSize))
            current->reuse();
        return;
    }

    if (current && current->isActive())
        current->setActive(false);
    GridBase* fresh = getGrid();
    _gridNodeTarget->setGrid(fresh);
    if (fresh)
        fresh->setActive(true);
}

ActionInterval* GridAction::reverse() const
{
    // The reverse is a clone played backwards in time through ReverseTime.
    return ReverseTime::create(clone());
}

// ---- Grid3DAction ----

namespace {

Grid3D* grid3DOf(NodeGrid* node)
{
    // The cast answers null when the node's grid is not a Grid3D; the getters then answer a
    // default Vec3, and setVertex does nothing.
    return node ? dynamic_cast<Grid3D*>(node->getGrid()) : nullptr;
}

}  // namespace

Vec3 Grid3DAction::getOriginalVertex(const Vec2& position) const
{
    const Grid3D* grid = grid3DOf(_gridNodeTarget);
    return grid ? grid->getOriginalVertex(position) : Vec3();
}

Vec3 Grid3DAction::getVertex(const Vec2& position) const
{
    const Grid3D* grid = grid3DOf(_gridNodeTarget);
    return grid ? grid->getVertex(position) : Vec3();
}

void Grid3DAction::setVertex(const Vec2& position, const Vec3& vertex)
{
    if (Grid3D* grid = grid3DOf(_gridNodeTarget))
        grid->setVertex(position, vertex);
}

// ---- StopGrid ----

StopGrid* StopGrid::create()
{
    return finishCreate(new (std::nothrow) StopGrid(), true);
}

void StopGrid::startWithTarget(Node* target)
{
    ActionInstant::startWithTarget(target);
    _gridNodeTarget = dynamic_cast<NodeGrid*>(target);
    GridBase* grid = _gridNodeTarget ? _gridNodeTarget->getGrid() : nullptr;
    if (grid && grid->isActive())
        grid->setActive(false);
}

StopGrid* StopGrid::clone() const
{
    return StopGrid::create();
}

StopGrid* StopGrid::reverse() const
{
    return clone();
}

}  // namespace kite
