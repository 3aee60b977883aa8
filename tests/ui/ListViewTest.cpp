/*
 * Checks how a list view stacks items with a margin, sizes its inner container, applies gravity
 * across its direction, reports selection events from touches and clones its items. The fixture's
 * addList adds a vertical 200 x 100 list whose callback appends each event to the events member.
 * Tests compare that sequence after simulated touches. makeItem gives a plain layout of a chosen
 * size.
 */
#include "kite/ui/ListView.h"

#include "tests/ui/UITestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace kite {
namespace {

using namespace test;
using ui::Layout;
using ui::LinearLayoutParameter;
using ui::ListView;
using ui::Widget;
using Event = ListView::EventType;
using Touch = Widget::TouchEventType;

Layout* makeItem(float width, float height)
{
    Layout* item = Layout::create();
    item->setContentSize(Size(width, height));
    return item;
}

class ListViewTest : public UITest {
protected:
    // A vertical 200 x 100 list at (100, 100).
    ListView* addList()
    {
        ListView* list = ListView::create();
        list->setSizeFollowsRenderer(false);
        list->setContentSize(Size(200, 100));
        list->setPosition(Vec2(100, 100));
        list->setListEventCallback([this](Ref*, Event event) { events.push_back(event); });
        scene->addChild(list);
        return list;
    }
    // The tops of the items in the inner container.
    static std::vector<float> topsOf(ListView* list)
    {
        std::vector<float> tops;
        for (Widget* item : list->getItems())
            tops.push_back(item->topBoundary());
        return tops;
    }

    std::vector<Event> events;
};

TEST_F(ListViewTest, ItemsStackFromTheTopWithTheMarginBetweenThem)
{
    ListView* list = addList();
    list->setItemsMargin(10);
    for (float height : { 30.0f, 40.0f, 50.0f })
        list->pushBackCustomItem(makeItem(200, height));
    frame();
    // Heights 30 + 40 + 50 plus two 10-point margins make 140, which is more than the view's 100.
    // The tops go 140, 140 - 30 - 10 = 100, then 100 - 40 - 10 = 50.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 140));
    EXPECT_EQ(topsOf(list), (std::vector<float> { 140, 100, 50 }));
    auto* first = dynamic_cast<LinearLayoutParameter*>(list->getItems().at(0)->getLayoutParameter());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getMargin().top, 0.0f) << "the first item has no margin";

    // A removed item closes up and the content shrinks to the view again.
    list->removeChild(list->getItems().at(1));
    frame();
    EXPECT_EQ(list->getItems().size(), 2);
    // Two items now need 30 + 10 + 50 = 90, which is less than the view. The container therefore
    // stays 100 high, and the tops are 100 and 100 - 30 - 10 = 60.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 100));
    EXPECT_EQ(topsOf(list), (std::vector<float> { 100, 60 }));

    list->removeAllChildren();
    frame();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 100)) << "an empty list with a margin fills the view";
}

TEST_F(ListViewTest, AHorizontalListLinesItemsUpFromTheLeft)
{
    ListView* list = addList();
    list->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    EXPECT_EQ(list->getLayoutType(), Layout::Type::HORIZONTAL);
    list->setItemsMargin(5);
    for (float width : { 100.0f, 80.0f, 60.0f })
        list->pushBackCustomItem(makeItem(width, 50));
    frame();
    // Widths 100 + 80 + 60 plus two 5-point margins make 250. The lefts are 0, 100 + 5 = 105, and
    // 105 + 80 + 5 = 190.
    EXPECT_EQ(list->getInnerContainerSize(), Size(250, 100));
    std::vector<float> lefts;
    for (Widget* item : list->getItems())
        lefts.push_back(item->leftBoundary());
    EXPECT_EQ(lefts, (std::vector<float> { 0, 105, 190 }));

    // Neither BOTH nor NONE is taken, so the direction stays HORIZONTAL.
    list->setDirection(ui::ScrollView::Direction::BOTH);
    list->setDirection(ui::ScrollView::Direction::NONE);
    EXPECT_EQ(list->getDirection(), ui::ScrollView::Direction::HORIZONTAL);
}

TEST_F(ListViewTest, GravityAppliesOnlyAcrossTheListsDirection)
{
    ListView* list = addList();
    list->pushBackCustomItem(makeItem(100, 30));
    list->pushBackCustomItem(makeItem(60, 30));
    list->setGravity(ListView::Gravity::CENTER_HORIZONTAL);
    frame();
    // In a vertical list, CENTER_HORIZONTAL puts each item at (200 - width) / 2, which gives 50
    // and 70.
    EXPECT_FLOAT_EQ(list->getItems().at(0)->leftBoundary(), 50.0f);
    EXPECT_FLOAT_EQ(list->getItems().at(1)->leftBoundary(), 70.0f);

    // TOP lies along the vertical direction, so the items keep CENTER_HORIZONTAL.
    list->setGravity(ListView::Gravity::TOP);
    frame();
    auto* parameter = dynamic_cast<LinearLayoutParameter*>(list->getItems().at(1)->getLayoutParameter());
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(parameter->getGravity(), LinearLayoutParameter::LinearGravity::CENTER_HORIZONTAL);
}

TEST_F(ListViewTest, ATapOnAnItemSelectsItADragDoesNotFinish)
{
    ListView* list = addList();
    // Three 200 x 40 items, each with a 100 x 30 button at its bottom left: the second item's
    // button covers (100..200, 120..150) in the world.
    for (int i = 0; i < 3; ++i) {
        Layout* item = makeItem(200, 40);
        Widget* button = Widget::create();
        button->setSizeFollowsRenderer(false);
        button->setContentSize(Size(100, 30));
        button->setAnchorPoint(Vec2::ZERO);
        button->setTouchEnabled(true);
        item->addChild(button);
        list->pushBackCustomItem(item);
    }
    // The items need 120, so the container is 120 high with its top at the view's top, world 200.
    // Item 1 sits at 40..80 inside it, which is world 120..160.
    frame();

    begin(150, 135);
    EXPECT_EQ(events, (std::vector<Event> { Event::SELECTION_START }));
    end(150, 135);
    EXPECT_EQ(events, (std::vector<Event> { Event::SELECTION_START, Event::SELECTION_END }));
    EXPECT_EQ(list->getCurSelectedIndex(), 1);

    events.clear();
    // This point is on the first item's button, at world 160..190. The 10-point move lets the list
    // take the drag, so no SELECTION_END follows, yet the index already names item 0.
    begin(150, 175);
    move(150, 185);
    end(150, 185);
    EXPECT_EQ(events, (std::vector<Event> { Event::SELECTION_START })) << "the list took the drag";
    EXPECT_EQ(list->getCurSelectedIndex(), 0);
}

TEST_F(ListViewTest, AClonedListHoldsClonedItems)
{
    ListView* list = addList();
    list->setItemsMargin(10);
    list->setGravity(ListView::Gravity::RIGHT);
    list->pushBackCustomItem(makeItem(100, 30));
    list->pushBackCustomItem(makeItem(100, 30));
    // The cast checks the copy's type, and the items must be new objects rather than shared ones.
    auto* copy = dynamic_cast<ListView*>(list->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getItems().size(), 2);
    EXPECT_NE(copy->getItems().at(0), list->getItems().at(0));
    EXPECT_EQ(copy->getItemsMargin(), 10.0f);
    EXPECT_EQ(copy->getGravity(), ListView::Gravity::RIGHT);
    scene->addChild(copy);
    frame();
    // Two 30-point items and a 10-point margin need 70, so the container keeps the view's 100.
    // RIGHT puts the 100-wide item at 200 - 100 = 100.
    EXPECT_EQ(copy->getInnerContainerSize(), Size(200, 100));
    EXPECT_EQ(topsOf(copy), (std::vector<float> { 100, 60 }));
    EXPECT_FLOAT_EQ(copy->getItems().at(1)->leftBoundary(), 100.0f);
}

}  // namespace
}  // namespace kite
