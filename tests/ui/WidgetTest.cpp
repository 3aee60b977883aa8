/*
 * Checks Widget's defaults, its percent sizes and positions under a Layout parent, how it keeps
 * its scale apart from mirroring, and the layout parameters it stores. The tests build widgets
 * through fixedWidget or Widget::create and place them in a Layout added to the fixture's scene.
 * They then compare sizes, positions and percents. The first percent test reads results right
 * after the parent enters the scene. The second resizes a parent that is already running and
 * expects the child to follow.
 */
#include "kite/ui/Widget.h"

#include "kite/ui/Layout.h"
#include "tests/ui/UITestSupport.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

using namespace test;
using ui::Layout;
using ui::LayoutParameter;
using ui::LinearLayoutParameter;
using ui::RelativeLayoutParameter;
using ui::Widget;

using WidgetTest = UITest;

// Turns off size-follows-renderer, so the content size given here is the one kept.
Widget* fixedWidget(const Size& size)
{
    Widget* widget = Widget::create();
    widget->setSizeFollowsRenderer(false);
    widget->setContentSize(size);
    return widget;
}

TEST_F(WidgetTest, ANewWidgetFollowsItsRendererFromTheCentre)
{
    Widget* widget = Widget::create();
    EXPECT_EQ(widget->getDescription(), "Widget");
    EXPECT_TRUE(widget->sizeFollowsRenderer());
    EXPECT_EQ(widget->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(widget->getBrightStyle(), Widget::BrightStyle::NORMAL);
    EXPECT_FALSE(widget->isTouchEnabled());
    EXPECT_EQ(widget->getLayoutParameter(), nullptr);
}

TEST_F(WidgetTest, PercentSizesAndPositionsFollowTheParentOnEntering)
{
    struct Case {
        const char* name;
        Size parent;
        Widget::SizeType sizeType;
        Vec2 sizePercent;
        Size customSize;
        Size expectedSize;
        Vec2 expectedSizePercent;
    };
    // "percent": 400 x 200 times 0.5 x 0.25 gives 200 x 50. "absolute": 100 x 100 under 400 x 200
    // gives percents 0.25 and 0.5. Under a parent of width 0 the x percent is expected to be 0.
    const Case cases[] = {
        { "percent", { 400, 200 }, Widget::SizeType::PERCENT, { 0.5f, 0.25f }, {}, { 200, 50 }, { 0.5f, 0.25f } },
        { "absolute", { 400, 200 }, Widget::SizeType::ABSOLUTE, {}, { 100, 100 }, { 100, 100 }, { 0.25f, 0.5f } },
        { "absolute under a parent of no width", { 0, 200 }, Widget::SizeType::ABSOLUTE, {}, { 100, 100 }, { 100, 100 },
            { 0.0f, 0.5f } },
    };
    for (const Case& c : cases) {
        Layout* parent = Layout::create();
        parent->setContentSize(c.parent);
        Widget* widget = fixedWidget(c.customSize);
        widget->setSizeType(c.sizeType);
        widget->setSizePercent(c.sizePercent);
        parent->addChild(widget);
        scene->addChild(parent);
        EXPECT_EQ(widget->getContentSize(), c.expectedSize) << c.name;
        EXPECT_EQ(widget->getSizePercent(), c.expectedSizePercent) << c.name;
        // Each case removes its parent, so the next case starts from the same scene.
        parent->removeFromParent();
    }
}

TEST_F(WidgetTest, PercentChildrenFollowTheirParentsSizeChanges)
{
    Layout* parent = Layout::create();
    parent->setContentSize(Size(400, 200));
    scene->addChild(parent);
    Widget* child = fixedWidget(Size(10, 10));
    child->setSizeType(Widget::SizeType::PERCENT);
    child->setPositionType(Widget::PositionType::PERCENT);
    parent->addChild(child);
    // Percents set on a child already in a running parent apply at once: half of 400 x 200 is 200
    // x 100, and 0.25, 0.75 of it is the point 100, 150.
    child->setSizePercent(Vec2(0.5f, 0.5f));
    child->setPositionPercent(Vec2(0.25f, 0.75f));
    EXPECT_EQ(child->getContentSize(), Size(200, 100));
    EXPECT_EQ(child->getPosition(), Vec2(100, 150));

    // Resizing the parent to 800 x 100 recomputes the child: 400 x 50 at 200, 75.
    parent->setContentSize(Size(800, 100));
    EXPECT_EQ(child->getContentSize(), Size(400, 50));
    EXPECT_EQ(child->getPosition(), Vec2(200, 75));

    // An absolute position keeps its percent current while running.
    child->setPositionType(Widget::PositionType::ABSOLUTE);
    // 400, 50 in an 800 x 100 parent is 0.5, 0.5. The child is 400 x 50 with a centre anchor, so
    // its left edge is 400 - 200 = 200 and its top is 50 + 25 = 75.
    child->setPosition(Vec2(400, 50));
    EXPECT_EQ(child->getPositionPercent(), Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(child->leftBoundary(), 200.0f);
    EXPECT_FLOAT_EQ(child->topBoundary(), 75.0f);
}

// Widget's scale getters report the scale set on the widget, while Node's getters carry the sign a
// flip applies.
TEST_F(WidgetTest, MirroringKeepsTheWidgetLevelScale)
{
    Widget* widget = Widget::create();
    widget->setFlippedX(true);
    widget->setScaleX(2.0f);
    EXPECT_FLOAT_EQ(widget->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(widget->Node::getScaleX(), -2.0f);
    widget->setFlippedX(false);
    EXPECT_FLOAT_EQ(widget->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(widget->Node::getScaleX(), 2.0f);

    // setScale after a Y flip sets both axes to 3, and the node-level Y keeps the flip's minus
    // sign.
    widget->setFlippedY(true);
    widget->setScale(3.0f);
    EXPECT_FLOAT_EQ(widget->getScale(), 3.0f);
    EXPECT_FLOAT_EQ(widget->getScaleY(), 3.0f);
    EXPECT_FLOAT_EQ(widget->Node::getScaleY(), -3.0f);
}

TEST_F(WidgetTest, OneLayoutParameterIsKeptPerKind)
{
    Widget* widget = Widget::create();
    // Setting null must leave no parameter rather than storing an empty entry.
    widget->setLayoutParameter(nullptr);
    EXPECT_EQ(widget->getLayoutParameter(), nullptr);

    LinearLayoutParameter* first = LinearLayoutParameter::create();
    LinearLayoutParameter* second = LinearLayoutParameter::create();
    // Parameters are stored per kind: a second linear one replaces the first.
    widget->setLayoutParameter(first);
    widget->setLayoutParameter(second);
    EXPECT_EQ(widget->getLayoutParameter(), second);

    RelativeLayoutParameter* relative = RelativeLayoutParameter::create();
    // A relative parameter becomes the current one, while the linear one stays reachable by its
    // type.
    widget->setLayoutParameter(relative);
    EXPECT_EQ(widget->getLayoutParameter(), relative);
    EXPECT_EQ(widget->getLayoutParameter(LayoutParameter::Type::LINEAR), second);
}

TEST_F(WidgetTest, LayoutParametersCloneTheirOwnKind)
{
    LinearLayoutParameter* linear = LinearLayoutParameter::create();
    linear->setMargin(ui::Margin(1, 2, 3, 4));
    linear->setGravity(LinearLayoutParameter::LinearGravity::RIGHT);
    // clone must return the parameter's own kind and copy its margin and gravity.
    auto* copy = dynamic_cast<LinearLayoutParameter*>(linear->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getMargin(), ui::Margin(1, 2, 3, 4));
    EXPECT_EQ(copy->getGravity(), LinearLayoutParameter::LinearGravity::RIGHT);

    RelativeLayoutParameter* relative = RelativeLayoutParameter::create();
    relative->setMargin(ui::Margin(5, 6, 7, 8));
    relative->setRelativeName("a");
    LinearLayoutParameter* target = LinearLayoutParameter::create();
    // Copying from a different kind takes only the shared margin, and the gravity stays at NONE.
    target->copyProperties(relative);
    EXPECT_EQ(target->getMargin(), ui::Margin(5, 6, 7, 8));
    EXPECT_EQ(target->getGravity(), LinearLayoutParameter::LinearGravity::NONE);
}

}  // namespace
}  // namespace kite
