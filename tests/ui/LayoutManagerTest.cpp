/*
 * Checks how layout containers place their children: vertical and horizontal stacks by size,
 * margin and gravity, relative placement against named siblings, and the parameter kind each
 * container type gives its children. The free helpers box, linear and relative build fixed-size
 * widgets and their parameters. The fixture's container adds a sized layout of a chosen type to
 * the scene. Tests call doLayout() directly, or frame() where the pass should run on its own
 * during a visit.
 */
#include "kite/ui/LayoutManager.h"

#include "kite/ui/Layout.h"
#include "kite/ui/LayoutParameter.h"
#include "tests/ui/UITestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kite {
namespace {

using namespace test;
using ui::Layout;
using ui::LinearLayoutParameter;
using ui::Margin;
using ui::RelativeLayoutParameter;
using ui::Widget;
using Align = RelativeLayoutParameter::RelativeAlign;
using Gravity = LinearLayoutParameter::LinearGravity;

// Gives a widget of a fixed size that does not follow its renderer, anchored at the bottom left
// unless another anchor is given.
Widget* box(const Size& size, const Vec2& anchor = Vec2::ZERO)
{
    Widget* widget = Widget::create();
    widget->setSizeFollowsRenderer(false);
    widget->setContentSize(size);
    widget->setAnchorPoint(anchor);
    return widget;
}

LinearLayoutParameter* linear(Gravity gravity, const Margin& margin = Margin())
{
    LinearLayoutParameter* parameter = LinearLayoutParameter::create();
    parameter->setGravity(gravity);
    parameter->setMargin(margin);
    return parameter;
}

RelativeLayoutParameter* relative(
    Align align, const std::string& name, const std::string& to = "", const Margin& margin = Margin())
{
    RelativeLayoutParameter* parameter = RelativeLayoutParameter::create();
    parameter->setAlign(align);
    parameter->setRelativeName(name);
    parameter->setRelativeToWidgetName(to);
    parameter->setMargin(margin);
    return parameter;
}

class LayoutManagerTest : public UITest {
protected:
    Layout* container(Layout::Type type, const Size& size)
    {
        Layout* layout = Layout::create();
        layout->setContentSize(size);
        layout->setLayoutType(type);
        scene->addChild(layout);
        return layout;
    }
};

TEST_F(LayoutManagerTest, AVerticalStackGoesDownByHeightsAndMargins)
{
    Layout* layout = container(Layout::Type::VERTICAL, Size(200, 100));
    std::vector<Widget*> children;
    for (int i = 0; i < 3; ++i) {
        Widget* child = box(Size(50, 20));
        // The numbers below show Margin taking left, top, right, bottom. The top and bottom
        // margins of 5 give the 10-point gaps between children.
        child->setLayoutParameter(linear(Gravity::NONE, Margin(0, 5, 0, 5)));
        layout->addChild(child);
        children.push_back(child);
    }
    // Gravity places across the stack.
    children[1]->setLayoutParameter(linear(Gravity::RIGHT, Margin(0, 5, 0, 5)));
    children[2]->setLayoutParameter(linear(Gravity::CENTER_HORIZONTAL, Margin(10, 5, 0, 5)));
    layout->doLayout();

    // From the top, the first child sits at 100 - 5 - 20 = 75. Each next one drops its own height
    // plus a 5-point bottom and top margin: 75 - 30 = 45, then 45 - 30 = 15. RIGHT puts the second
    // at 200 - 50 = 150. The third centres at (200 - 50) / 2 = 75 and adds its 10-point left
    // margin, giving 85.
    EXPECT_EQ(children[0]->getPosition(), Vec2(0, 75));
    EXPECT_EQ(children[1]->getPosition(), Vec2(150, 45));
    EXPECT_EQ(children[2]->getPosition(), Vec2(85, 15));
}

TEST_F(LayoutManagerTest, AHorizontalRowSkipsChildrenWithoutALinearParameter)
{
    Layout* layout = container(Layout::Type::HORIZONTAL, Size(300, 100));
    Widget* a = box(Size(50, 20), Vec2(0.5f, 0.5f));
    Widget* b = box(Size(40, 30));
    Widget* c = box(Size(30, 10));
    layout->addChild(a);
    layout->addChild(b);
    layout->addChild(c);
    a->setLayoutParameter(linear(Gravity::NONE, Margin(5, 0, 10, 0)));
    // Because the parameter set last is relative, the horizontal pass leaves b where setPosition
    // puts it and gives it no room in the row.
    b->setLayoutParameter(relative(Align::NONE, "b"));  // its current parameter is not linear
    b->setPosition(Vec2(7, 7));
    c->setLayoutParameter(linear(Gravity::BOTTOM));
    layout->doLayout();

    // a has its anchor in the middle. Its x is the 5-point left margin plus half of 50, which is
    // 30. With gravity NONE it sits at the top: 100 minus half of 20 is 90.
    EXPECT_EQ(a->getPosition(), Vec2(30, 90));
    EXPECT_EQ(b->getPosition(), Vec2(7, 7)) << "left in place";
    // c follows straight after a, at 5 + 50 + 10 = 65, so the skipped b takes no room.
    EXPECT_EQ(c->getPosition(), Vec2(65, 0)) << "after a's right edge and right margin";
}

TEST_F(LayoutManagerTest, RelativeChildrenResolveChainsAndSkipWhatCannotBePlaced)
{
    struct Case {
        const char* name;
        std::vector<RelativeLayoutParameter*> parameters;
        std::vector<Vec2> expected;
    };
    // No pass would give this position, so a child the pass skips shows up plainly.
    const Vec2 old(-1, -1);
    // Each case lists parameters in adding order and the positions expected for 20 x 20 children
    // in a 400 x 200 parent. In the chain, base goes to (0, 0), middle goes right of it at x 20
    // with tops aligned, and top goes above middle at y 20, centred on it. Mutual references stay
    // at old, while c centres at (380 / 2, 180 / 2). The last case puts x left of the first twin
    // at 380 - 20 - 2 = 358, with bottoms aligned plus its 1-point bottom margin, giving 181.
    const std::vector<Case> cases = {
        { "a chain listed against its order",
            { relative(Align::LOCATION_ABOVE_CENTER, "top", "middle"),
                relative(Align::LOCATION_RIGHT_OF_TOPALIGN, "middle", "base"),
                relative(Align::PARENT_LEFT_BOTTOM, "base") },
            { { 20, 20 }, { 20, 0 }, { 0, 0 } } },
        { "two children referring to each other keep their positions",
            { relative(Align::LOCATION_BELOW_LEFTALIGN, "a", "b"), relative(Align::LOCATION_ABOVE_LEFTALIGN, "b", "a"),
                relative(Align::CENTER_IN_PARENT, "c") },
            { old, old, { 190, 90 } } },
        { "an unknown name places at the origin plus the margin",
            { relative(Align::LOCATION_BELOW_CENTER, "a", "nobody", Margin(3, 4, 5, 6)) }, { { 0, -4 } } },
        { "the first of two children with the same name is the sibling",
            { relative(Align::PARENT_TOP_RIGHT, "twin"), relative(Align::PARENT_LEFT_BOTTOM, "twin"),
                relative(Align::LOCATION_LEFT_OF_BOTTOMALIGN, "x", "twin", Margin(0, 0, 2, 1)) },
            { { 380, 180 }, { 0, 0 }, { 358, 181 } } },
    };
    for (const Case& c : cases) {
        Layout* layout = container(Layout::Type::RELATIVE, Size(400, 200));
        std::vector<Widget*> children;
        for (RelativeLayoutParameter* parameter : c.parameters) {
            Widget* child = box(Size(20, 20));
            child->setPosition(old);
            child->setLayoutParameter(parameter);
            layout->addChild(child);
            children.push_back(child);
        }
        layout->doLayout();
        for (size_t i = 0; i < children.size(); ++i)
            EXPECT_EQ(children[i]->getPosition(), c.expected[i]) << c.name << ", child " << i;
        // Each case gets a fresh container, so names from an earlier case cannot match.
        layout->removeFromParent();
    }
}

TEST_F(LayoutManagerTest, ARelativePassLeavesChildrenWithAnotherKindOfParameter)
{
    Layout* layout = container(Layout::Type::RELATIVE, Size(400, 200));
    Widget* placed = box(Size(20, 20));
    Widget* linearChild = box(Size(20, 20));
    layout->addChild(placed);
    layout->addChild(linearChild);
    placed->setLayoutParameter(relative(Align::PARENT_TOP_RIGHT, "p"));
    linearChild->setLayoutParameter(linear(Gravity::NONE));  // made current after the container supplied one
    linearChild->setPosition(Vec2(5, 5));
    layout->doLayout();
    // Only the child whose current parameter is relative is placed. PARENT_TOP_RIGHT gives (400 -
    // 20, 200 - 20).
    EXPECT_EQ(placed->getPosition(), Vec2(380, 180));
    EXPECT_EQ(linearChild->getPosition(), Vec2(5, 5));
}

TEST_F(LayoutManagerTest, ContainersSupplyTheParameterTheirTypeNeeds)
{
    Layout* layout = container(Layout::Type::VERTICAL, Size(100, 100));
    Widget* child = box(Size(10, 10));
    layout->addChild(child);
    // Adding the child to a VERTICAL container gives it a linear parameter.
    auto* linearParameter = dynamic_cast<LinearLayoutParameter*>(child->getLayoutParameter());
    ASSERT_NE(linearParameter, nullptr);

    // Switching to RELATIVE makes a relative parameter current. The linear one remains reachable
    // through getLayoutParameter with its type.
    layout->setLayoutType(Layout::Type::RELATIVE);
    EXPECT_NE(dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter()), nullptr);
    EXPECT_EQ(child->getLayoutParameter(ui::LayoutParameter::Type::LINEAR), linearParameter) << "still stored";

    // The pass runs on the next visit, once per change.
    layout->setLayoutType(Layout::Type::VERTICAL);
    child->setPosition(Vec2(50, 50));
    frame();
    // The vertical pass puts the 10-point child at the top: 100 - 10 = 90.
    EXPECT_EQ(child->getPosition(), Vec2(0, 90));
    // Moving the child does not ask for another pass, so the next frame leaves it where it was
    // put.
    child->setPosition(Vec2(50, 50));
    frame();
    EXPECT_EQ(child->getPosition(), Vec2(50, 50)) << "nothing changed since the last pass";
}

}  // namespace
}  // namespace kite
