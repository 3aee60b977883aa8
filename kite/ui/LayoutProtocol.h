#pragma once

#include "kite/core/Vector.h"
#include "kite/core/math/Geometry.h"

namespace kite {

class Node;

namespace ui {

class LayoutManager;

// What a container shows the layout managers: its size, its children and its layout pass.
class LayoutProtocol {
public:
    virtual ~LayoutProtocol() = default;
    // A new autoreleased manager for the container's layout type, or null for none.
    virtual LayoutManager* createLayoutManager() = 0;
    virtual Size getLayoutContentSize() const = 0;
    virtual const Vector<Node*>& getLayoutElements() const = 0;
    virtual void doLayout() = 0;
};

}  // namespace ui
}  // namespace kite
