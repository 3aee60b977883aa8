#pragma once

#include "kite/render/CustomCommand.h"
#include "kite/render/GroupCommand.h"
#include "kite/scene/Node.h"

namespace kite {

class GridBase;

// A node that draws its target and children through a grid while the grid is active: the drawing goes
// into the grid's texture, which is then drawn through the grid's mesh. Without an active grid it
// draws like a plain node. Grid actions run on a node grid.
class NodeGrid : public Node {
public:
    // An autoreleased node grid, or null.
    static NodeGrid* create();

    ~NodeGrid() override;

    // The node drawn first inside the grid, retained; it is not a child. Null allowed.
    void setTarget(Node* target);
    Node* getTarget() const { return _gridTarget; }
    // Retained; null allowed.
    void setGrid(GridBase* grid);
    GridBase* getGrid() const { return _nodeGrid; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    NodeGrid();

    // Run by the renderer around the grid's content: start and end the capture of an active grid.
    void onGridBeginDraw();
    void onGridEndDraw();

    Node* _gridTarget = nullptr;
    GridBase* _nodeGrid = nullptr;
    // A render queue of its own, so the capture holds exactly this node's content.
    GroupCommand _groupCommand;
    CustomCommand _gridBeginCommand;
    CustomCommand _gridEndCommand;
};

}  // namespace kite
