#pragma once

#include "kite/core/math/Geometry.h"
#include "kite/core/math/Vec2.h"
#include "kite/core/math/Vec3.h"
#include "kite/scene/ActionInstant.h"
#include "kite/scene/ActionInterval.h"

namespace kite {

class GridBase;
class NodeGrid;

// An action that bends the picture of a node grid: starting it gives the node grid a fresh grid of
// the action's size and switches it on. The grid stays on after the action ends, until a StopGrid.
// On a node that is not a node grid, the action does nothing.
class GridAction : public ActionInterval {
public:
    bool initWithDuration(float duration, const Size& gridSize);

    // The grid this effect draws through; null in the base.
    virtual GridBase* getGrid();

    void startWithTarget(Node* target) override;
    GridAction* clone() const override { return nullptr; }
    // The same effect played backwards in time.
    ActionInterval* reverse() const override;

    const Size& getGridSize() const { return _gridSize; }

protected:
    GridAction() = default;

    Size _gridSize;
    NodeGrid* _gridNodeTarget = nullptr;  // the target, when it is a node grid; not owned
};

// A grid action whose grid points move in three dimensions.
class Grid3DAction : public GridAction {
public:
    // The flat position and the current position of a grid point; (0, 0, 0) without a 3D grid.
    Vec3 getOriginalVertex(const Vec2& position) const;
    Vec3 getVertex(const Vec2& position) const;
    // Nothing without a 3D grid.
    void setVertex(const Vec2& position, const Vec3& vertex);

protected:
    Grid3DAction() = default;
};

// Curls the picture away like a page turned from its bottom-right corner.
class PageTurn3D : public Grid3DAction {
public:
    // Null when it cannot be made.
    static PageTurn3D* create(float duration, const Size& gridSize);

    // A 3D grid drawn with depth testing, since the page folds over itself.
    GridBase* getGrid() override;
    PageTurn3D* clone() const override;
    void update(float time) override;

protected:
    PageTurn3D() = default;
};

// Switches the grid of a node grid off, so it draws its content directly again.
class StopGrid : public ActionInstant {
public:
    static StopGrid* create();

    void startWithTarget(Node* target) override;
    StopGrid* clone() const override;
    StopGrid* reverse() const override;

protected:
    StopGrid() = default;

    NodeGrid* _gridNodeTarget = nullptr;  // not owned
};

}  // namespace kite
