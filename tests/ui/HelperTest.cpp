/*
 * Tests ui::Helper's depth-first widget search and its UTF-8 substring cut. It also tests widget
 * cloning (a container with its widget children) and focus moves and navigation in a stack. named
 * builds tagged widgets for the search tree. The clone and focus tests use the UITest fixture's
 * scene and frame for layout.
 */
#include "kite/ui/Helper.h"

#include "kite/scene/LayerColor.h"
#include "kite/ui/Layout.h"
#include "kite/ui/Widget.h"
#include "tests/ui/UITestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace kite {
namespace {

using namespace test;
using ui::Helper;
using ui::Layout;
using ui::Widget;

// A plain widget with a name and action tag, used as a searchable node.
Widget* named(const std::string& name, int actionTag = 0)
{
    Widget* widget = Widget::create();
    widget->setName(name);
    widget->setActionTag(actionTag);
    return widget;
}

TEST(HelperTest, SearchesWidgetsDepthFirstFromTheRoot)
{
    // root "a" { b { c "x" }, d "x", plain node { "hidden" }, protected "secret" }
    Layout* root = Layout::create();
    root->setName("a");
    Widget* b = named("b", 2);
    Widget* c = named("x", 3);
    b->addChild(c);
    Widget* d = named("x", 3);
    root->addChild(b);
    root->addChild(d);
    Node* plain = Node::create();
    plain->addChild(named("hidden", 4));
    root->addChild(plain);
    root->addProtectedChild(named("secret", 5));
    // A second "a" is added below b, so the search must find the root before it.
    Widget* alsoA = named("a");
    b->addChild(alsoA);

    EXPECT_EQ(Helper::seekWidgetByName(root, "a"), root) << "the root first";
    // b is added before d, so pre-order reaches c, inside b, before the other "x".
    EXPECT_EQ(Helper::seekWidgetByName(root, "x"), c) << "pre-order: the first met wins";
    EXPECT_EQ(Helper::seekWidgetByName(root, "hidden"), nullptr) << "nothing below a plain node";
    EXPECT_EQ(Helper::seekWidgetByName(root, "secret"), nullptr) << "protected children are not searched";
    EXPECT_EQ(Helper::seekWidgetByName(nullptr, "a"), nullptr);
    // Tag 3 is on both c and d. As with names, the first in pre-order wins.
    EXPECT_EQ(Helper::seekActionWidgetByActionTag(root, 3), c);
    EXPECT_EQ(Helper::seekActionWidgetByActionTag(root, 4), nullptr);
}

TEST(HelperTest, CutsUTF8TextByCharacters)
{
    // a, é (2 bytes), € (3 bytes), z.
    const std::string text = "a\xC3\xA9\xE2\x82\xACz";
    struct Case {
        std::string text;
        size_t start, length;
        std::string expected;
    };
    // Start and length count characters, not bytes. The text has 4 characters, so a length of 99
    // returns all of it. Start 4 is past the last character and gives "". A malformed sequence
    // anywhere in the text makes the whole result empty.
    const Case cases[] = {
        { text, 1, 2, "\xC3\xA9\xE2\x82\xAC" },
        { text, 0, 4, text },
        { text, 0, 99, text },
        { text, 3, 1, "z" },
        { text, 4, 1, "" },
        { text, 1, 0, "" },
        { "a\x82z", 0, 3, "" },  // a continuation byte where a character should start
        { "ab\xE2\x82", 0, 2, "" },  // a lead byte cut short by the end of the text
        { "", 0, 1, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Helper::getSubStringOfUTF8String(c.text, c.start, c.length), c.expected)
            << c.start << "+" << c.length;
}

using WidgetCloneTest = UITest;

// Gives the clone test a member function to set as a touch selector, so it can check that the copy
// keeps it.
class Target : public Ref {
public:
    void onTouch(Ref*, Widget::TouchEventType) { }
};

TEST_F(WidgetCloneTest, AClonedContainerHoldsClonesOfItsWidgetChildren)
{
    Target target;
    Layout* root = Layout::create();
    root->setName("root");
    root->setContentSize(Size(300, 200));
    root->setLayoutType(Layout::Type::VERTICAL);
    root->setClippingType(Layout::ClippingType::SCISSOR);
    root->setClippingEnabled(true);
    root->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    root->setBackGroundColor(Color3B::RED);
    Widget* child = Widget::create();
    child->setName("child");
    child->setTouchEnabled(true);
    child->setTouchEventTarget(&target, &Target::onTouch);
    child->addWidgetEventListener([](Ref*, int) {});
    child->setFlippedX(true);
    child->setScaleX(2.0f);
    child->setPosition(Vec2(10, 20));
    child->setActionTag(7);
    root->addChild(child);
    // A plain Node child, which the clone is expected to drop.
    root->addChild(Node::create());

    auto* copy = dynamic_cast<Layout*>(root->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, root);
    EXPECT_EQ(copy->getName(), "root");
    EXPECT_EQ(copy->getContentSize(), Size(300, 200));
    EXPECT_EQ(copy->getLayoutType(), Layout::Type::VERTICAL);
    EXPECT_TRUE(copy->isClippingEnabled());
    EXPECT_EQ(copy->getClippingType(), Layout::ClippingType::SCISSOR);
    ASSERT_NE(copy->getBackGroundColorLayer(), nullptr);
    EXPECT_EQ(copy->getBackGroundColorLayer()->getColor(), Color3B::RED);

    ASSERT_EQ(copy->getChildrenCount(), 1) << "the plain node is not cloned";
    auto* childCopy = dynamic_cast<Widget*>(copy->getChildren().at(0));
    ASSERT_NE(childCopy, nullptr);
    EXPECT_NE(childCopy, child);
    EXPECT_EQ(childCopy->getName(), "child");
    EXPECT_EQ(childCopy->getTouchEventTarget(), &target);
    EXPECT_EQ(childCopy->getTouchEventSelector(), static_cast<Widget::TouchEventSelector>(&Target::onTouch));
    EXPECT_TRUE(childCopy->isTouchEnabled());
    EXPECT_TRUE(childCopy->isFlippedX());
    EXPECT_FLOAT_EQ(childCopy->getScaleX(), 2.0f);
    EXPECT_EQ(childCopy->getPosition(), Vec2(10, 20));
    EXPECT_EQ(childCopy->getActionTag(), 7);
    EXPECT_NE(childCopy->getLayoutParameter(), nullptr);
    // The copy gets its own layout parameter object rather than sharing the original's.
    EXPECT_NE(childCopy->getLayoutParameter(), child->getLayoutParameter()) << "parameters are cloned too";
}

using WidgetFocusTest = UITest;

TEST_F(WidgetFocusTest, MovingTheFocusNotifiesBothWidgetsOnce)
{
    Widget* a = Widget::create();
    Widget* b = Widget::create();
    // Moving the focus from nothing makes a the single focused widget.
    a->moveFocus(nullptr, a);
    EXPECT_EQ(Widget::focusedWidget(), a);
    EXPECT_TRUE(a->isFocused());

    std::vector<std::string> journal;
    a->setFocusChangedCallback([&journal](Widget*, Widget*) { journal.push_back("a"); });
    b->setFocusChangedCallback([&journal](Widget*, Widget*) { journal.push_back("b"); });
    a->moveFocus(a, b);
    // Only the two widgets involved are notified, each once: b, which gains the focus, before a,
    // which loses it.
    EXPECT_EQ(journal, (std::vector<std::string> { "b", "a" })) << "the gaining widget first";
    journal.clear();
    a->moveFocus(a, a);
    EXPECT_TRUE(journal.empty()) << "moving to the widget that has it does nothing";
}

TEST_F(WidgetFocusTest, NavigationWalksAStackAndLoops)
{
    Layout* column = Layout::create();
    column->setLayoutType(Layout::Type::VERTICAL);
    column->setContentSize(Size(100, 300));
    scene->addChild(column);
    // Three 100 x 100 widgets fill the 100 x 300 vertical column. The frame lays them out before
    // navigation reads their positions.
    Widget* items[3];
    for (Widget*& item : items) {
        item = Widget::create();
        item->setSizeFollowsRenderer(false);
        item->setContentSize(Size(100, 100));
        column->addChild(item);
    }
    frame();

    items[0]->setFocused(true);
    // findNextFocusedWidget both returns the next widget and moves the focus to it.
    EXPECT_EQ(items[0]->findNextFocusedWidget(Widget::FocusDirection::DOWN, items[0]), items[1]);
    EXPECT_EQ(Widget::focusedWidget(), items[1]);
    EXPECT_TRUE(items[1]->isFocused());
    EXPECT_FALSE(items[0]->isFocused());
    EXPECT_EQ(items[1]->findNextFocusedWidget(Widget::FocusDirection::UP, items[1]), items[0]);

    // At the end of a column that does not loop the focus stays.
    items[2]->findNextFocusedWidget(Widget::FocusDirection::DOWN, items[0]);
    // Whatever the previous call left focused is cleared, so the end-of-column check starts with
    // only items[2] focused.
    Widget::focusedWidget()->setFocused(false);
    items[2]->setFocused(true);
    EXPECT_EQ(items[2]->findNextFocusedWidget(Widget::FocusDirection::DOWN, items[2]), items[2]);
    column->setLoopFocus(true);
    // With loop focus on, DOWN from the last item wraps to the first.
    EXPECT_EQ(items[2]->findNextFocusedWidget(Widget::FocusDirection::DOWN, items[2]), items[0]);

    // A widget that is destroyed gives the focus up.
    auto* owned = new Widget();
    owned->init();
    owned->moveFocus(nullptr, owned);
    EXPECT_EQ(Widget::focusedWidget(), owned);
    owned->release();
    EXPECT_EQ(Widget::focusedWidget(), nullptr);
}

TEST_F(WidgetFocusTest, ALayoutWithoutWidgetChildrenKeepsTheFocus)
{
    Layout* outer = Layout::create();
    outer->setLayoutType(Layout::Type::HORIZONTAL);
    scene->addChild(outer);
    Layout* empty = Layout::create();
    empty->setLayoutType(Layout::Type::VERTICAL);
    empty->addChild(Node::create());
    Widget* first = Widget::create();
    outer->addChild(first);
    outer->addChild(empty);
    first->setFocused(true);
    // Entering the empty column hands the focus to nothing inside it.
    Widget* next = first->findNextFocusedWidget(Widget::FocusDirection::RIGHT, first);
    // The message names where the focus went if it left first.
    EXPECT_EQ(next, first) << (next == empty ? "empty" : next == outer ? "outer" : "?");
}

}  // namespace
}  // namespace kite
