#pragma once

#include "kite/core/Ref.h"
#include "kite/core/Vector.h"
#include "kite/ui/Widget.h"

namespace kite::ui {

class LayoutProtocol;
class RelativeLayoutParameter;

// Places a container's children for one layout pass; the container makes a new one each pass.
class LayoutManager : public Ref {
public:
    ~LayoutManager() override = default;
    virtual void doLayout(LayoutProtocol* layout) = 0;
};

// Stacks the children from the top down, each below the previous one's bottom margin.
class LinearVerticalLayoutManager : public LayoutManager {
public:
    static LinearVerticalLayoutManager* create();
    bool init() { return true; }
    void doLayout(LayoutProtocol* layout) override;
};

// Lines the children up from the left, each right of the previous one's right margin.
class LinearHorizontalLayoutManager : public LayoutManager {
public:
    static LinearHorizontalLayoutManager* create();
    bool init() { return true; }
    void doLayout(LayoutProtocol* layout) override;
};

// Places each child against the container's edges or against a named sibling. Chains of siblings
// resolve over as many sweeps as there are widget children; a child that cannot be placed (it waits
// on itself, directly or round a loop) keeps its position.
class RelativeLayoutManager : public LayoutManager {
public:
    static RelativeLayoutManager* create();
    bool init() { return true; }
    void doLayout(LayoutProtocol* layout) override;

private:
    // The widget's position for its alignment; false while the sibling it refers to is not placed.
    bool calculateFinalPosition(Widget* widget, RelativeLayoutParameter* parameter, LayoutProtocol* layout);
    void applyMargin(RelativeLayoutParameter* parameter);
    // The first widget child whose relative name is the parameter's relative-to name, or null.
    Widget* findRelativeWidget(RelativeLayoutParameter* parameter);

    int64_t _unplacedCount = 0;
    Vector<Widget*> _widgetChildren;
    float _finalPositionX = 0.0f;
    float _finalPositionY = 0.0f;
    RelativeLayoutParameter* _relativeWidgetParameter = nullptr;
};

}  // namespace kite::ui
