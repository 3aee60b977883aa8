/*
 * Drives Menu through fake single touches on a running scene and records what each item does.
 * JournalItem items write "name:event" strings into the fixture's journal, and the tests compare
 * whole journals to check the order of selection, unselection and activation. The fixture turns GL
 * points into view points, builds a two-item menu and moves menus to (0, 0) so item rectangles are
 * window points. The later tests cover MenuItemImage: which image shows in each state, what
 * happens when a file fails to load, and how long the item holds its target.
 */
#include "kite/scene/Menu.h"

#include "kite/scene/Layer.h"
#include "kite/scene/MenuItem.h"
#include "kite/scene/MenuItemImage.h"
#include "kite/scene/Scene.h"
#include "tests/support/DirectorTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kite {
namespace {

using test::TestGLView;
using Journal = std::vector<std::string>;

// A PNG that the image-item tests below expect to load with a content size of 2x2.
const std::string kImage = std::string(KITE_TEST_FILES_DIR) + "images/rgba.png";

// A plain item of a given size whose selection changes and activations go to a journal.
class JournalItem : public MenuItem {
public:
    // Builds an item that covers the given rectangle. For Rect(100, 100, 100, 50) the size is
    // 100x50 and the position is the centre (150, 125), and the first test expects rect() to turn
    // that back into the same rectangle.
    static JournalItem* create(Journal* journal, const std::string& name, const Rect& area)
    {
        auto* item = new JournalItem(journal, name);
        // The callback writes "<name>:activate", so a journal shows whether activation came before
        // or after unselection.
        item->initWithCallback([item](Ref*) { item->note("activate"); });
        item->setContentSize(area.size);
        item->setPosition(area.origin + Vec2(area.size.width / 2.0f, area.size.height / 2.0f));
        item->autorelease();
        return item;
    }

    // The base state change runs before the journal entry, and the later isSelected checks rely on
    // it.
    void selected() override
    {
        MenuItem::selected();
        note("selected");
    }
    void unselected() override
    {
        MenuItem::unselected();
        note("unselected");
    }
    void note(const char* what) { _journal->push_back(_name + ":" + what); }

private:
    JournalItem(Journal* journal, const std::string& name) : _journal(journal), _name(name) { }
    Journal* _journal;
    std::string _name;
};

// Counts the calls it gets from items.
class Target : public Ref {
public:
    void clicked(Ref*) { ++clicks; }
    int clicks = 0;
};

// A running scene on an 800x480 view; touches are given in GL coordinates.
class MenuTest : public test::RunningSceneTest {
protected:
    // Sends a touch count of 1 with id 1 to the given GLView phase handler. y is flipped from GL
    // to view coordinates by 480 - y, so GL (150, 125) reaches the view as (150, 355).
    void touch(void (GLView::*phase)(int32_t, const int64_t[], const float[], const float[]), float x, float y)
    {
        const int64_t id = 1;
        const float viewY = 480.0f - y;
        (view->*phase)(1, &id, &x, &viewY);
    }
    void begin(float x, float y) { touch(&GLView::handleTouchesBegin, x, y); }
    void move(float x, float y) { touch(&GLView::handleTouchesMove, x, y); }
    void end(float x, float y) { touch(&GLView::handleTouchesEnd, x, y); }
    void tap(float x, float y)
    {
        begin(x, y);
        end(x, y);
    }

    // Two items side by side: a at (100..200, 100..150), b at (300..400, 100..150).
    Menu* twoItemMenu()
    {
        a = JournalItem::create(&journal, "a", Rect(100, 100, 100, 50));
        b = JournalItem::create(&journal, "b", Rect(300, 100, 100, 50));
        // The item list ends with nullptr; a gets local Z 0 and b gets 1, as the first test
        // checks.
        return addMenu(Menu::create(a, b, nullptr));
    }

    // Menus place their items from the window centre; at (0, 0) item positions are window points.
    Menu* addMenu(Menu* menu)
    {
        // Menu::create puts the menu at (400, 240), so without this reset every item would be
        // shifted by half the window.
        menu->setPosition(Vec2(0.0f, 0.0f));
        scene->addChild(menu);
        return menu;
    }

    Journal journal;
    JournalItem* a = nullptr;
    JournalItem* b = nullptr;
};

TEST_F(MenuTest, AMenuIsWindowSizedAndPlacesItsItemsFromTheWindowCentre)
{
    a = JournalItem::create(&journal, "a", Rect(100, 100, 100, 50));
    b = JournalItem::create(&journal, "b", Rect(300, 100, 100, 50));
    Menu* menu = Menu::create(a, b, nullptr);
    EXPECT_EQ(menu->getContentSize(), Size(800.0f, 480.0f));
    EXPECT_EQ(menu->getPosition(), Vec2(400.0f, 240.0f));
    EXPECT_EQ(menu->convertToWorldSpace(Vec2(0.0f, 0.0f)), Vec2(400.0f, 240.0f));
    scene->addChild(menu);
    // The menu is still at the window centre, so a's rectangle lies at (500..600, 340..390). The
    // tap at (150, 125) misses, and (550, 365) = (150 + 400, 125 + 240) hits a.
    tap(150, 125);
    EXPECT_TRUE(journal.empty());
    tap(550, 365);
    EXPECT_EQ(journal, (Journal { "a:selected", "a:unselected", "a:activate" }));

    EXPECT_EQ(a->getLocalZOrder(), 0);
    EXPECT_EQ(b->getLocalZOrder(), 1);
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_FALSE(menu->isTouchEnabled()) << "the menu's own listener is not the layer switch";
    EXPECT_EQ(a->rect(), Rect(100, 100, 100, 50));
    EXPECT_EQ(menu->getDescription(), "<Menu | Tag = -1>");
    EXPECT_EQ(a->getDescription(), "<MenuItem | tag = -1>");
}

TEST_F(MenuTest, TheTouchedItemIsHighlightedAndActivatedOnRelease)
{
    Menu* menu = twoItemMenu();
    // Begin selects a and leaves the menu tracking; the end then unselects before it activates.
    begin(150, 125);
    EXPECT_EQ(journal, (Journal { "a:selected" }));
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::TRACKING_TOUCH);

    end(150, 125);
    EXPECT_EQ(journal, (Journal { "a:selected", "a:unselected", "a:activate" }));
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::WAITING);
}

TEST_F(MenuTest, MovingBetweenItemsActivatesTheOneUnderTheFingerAtTheEnd)
{
    twoItemMenu();
    begin(150, 125);
    // Sliding from a to b unselects a before b is selected, and only the item under the finger at
    // the end is activated.
    move(350, 125);
    end(350, 125);
    EXPECT_EQ(journal, (Journal { "a:selected", "a:unselected", "b:selected", "b:unselected", "b:activate" }));

    journal.clear();
    begin(150, 125);
    // (250, 125) lies in the gap between a, which ends at x 200, and b, which starts at x 300.
    move(250, 125);
    end(250, 125);
    EXPECT_EQ(journal, (Journal { "a:selected", "a:unselected" })) << "slid off every item: nothing runs";
}

TEST_F(MenuTest, TheLaterItemWinsAnOverlap)
{
    auto* first = JournalItem::create(&journal, "first", Rect(100, 100, 100, 50));
    auto* second = JournalItem::create(&journal, "second", Rect(150, 100, 100, 50));
    // first and second share the strip 150..200, so the tap at 175 lands on both; with equal Z the
    // item added later is chosen.
    Menu* menu = Menu::create();
    menu->addChild(first);
    menu->addChild(second);
    addMenu(menu);
    frame();

    tap(175, 125);
    EXPECT_EQ(journal, (Journal { "second:selected", "second:unselected", "second:activate" }));

    journal.clear();
    first->setLocalZOrder(1);
    // A frame runs after the Z change so the next tap sees the children in their new order.
    frame();
    tap(175, 125);
    EXPECT_EQ(journal, (Journal { "first:selected", "first:unselected", "first:activate" })) << "higher Z wins";
}

TEST_F(MenuTest, TouchesOutsideItemsOrOnDisabledOnesPassOn)
{
    // A layer below the menu sees every touch the menu does not claim.
    struct Below : Layer {
        bool onTouchBegan(Touch*, Event*) override
        {
            ++began;
            return false;
        }
        int began = 0;
    };
    auto* below = new Below();
    below->init();
    below->autorelease();
    // Below is added to the scene before the menu and answers false from onTouchBegan, so began
    // counts each touch that reaches it without claiming it.
    below->setTouchMode(Layer::TouchMode::ONE_BY_ONE);
    below->setTouchEnabled(true);
    scene->addChild(below);
    Menu* menu = twoItemMenu();

    tap(250, 125);
    EXPECT_EQ(below->began, 1);

    b->setEnabled(false);
    tap(350, 125);
    EXPECT_EQ(below->began, 2);

    tap(150, 125);
    EXPECT_EQ(below->began, 2) << "the menu swallowed the touch it claimed";

    // Each of the next three taps (menu disabled, a hidden, scene hidden) reaches the layer below:
    // 2 + 3 = 5. The journal keeps only the activation from the claimed tap above.
    menu->setEnabled(false);
    tap(150, 125);
    a->setEnabled(true);
    menu->setEnabled(true);
    a->setVisible(false);
    tap(150, 125);
    a->setVisible(true);
    scene->setVisible(false);
    tap(150, 125);
    EXPECT_EQ(below->began, 5);
    EXPECT_EQ(journal, (Journal { "a:selected", "a:unselected", "a:activate" }))
        << "disabled menu, hidden item and hidden ancestor refuse";

    scene->setVisible(true);
    // The first menu is still in the scene, but (10, 10) is outside both of its items.
    addMenu(Menu::create());
    tap(10, 10);
    EXPECT_EQ(below->began, 6) << "an empty menu claims nothing";
}

TEST_F(MenuTest, ADisabledItemIsNeverActivated)
{
    twoItemMenu();
    a->setEnabled(false);
    a->activate();
    begin(150, 125);
    end(150, 125);
    EXPECT_TRUE(journal.empty());
}

TEST_F(MenuTest, ACallbackMayRemoveTheMenuOrTheItem)
{
    const ssize_t sceneChildren = scene->getChildrenCount();
    Menu* menu = twoItemMenu();
    // a's callback takes the whole menu out of the scene. b's callback removes the sender, which
    // is the item itself, from the menu.
    a->setCallback([menu](Ref*) { menu->removeFromParent(); });
    b->setCallback([menu](Ref* sender) { menu->removeChild(static_cast<Node*>(sender)); });

    tap(350, 125);
    EXPECT_EQ(menu->getChildrenCount(), 1);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);

    tap(150, 125);
    // The menu leaves while still tracking, so its exit unselects the item once more.
    EXPECT_EQ(journal, (Journal { "b:selected", "b:unselected", "a:selected", "a:unselected", "a:unselected" }));
    // After the menu removes itself, the scene is back to the child count it had before
    // twoItemMenu.
    EXPECT_EQ(scene->getChildrenCount(), sceneChildren);
}

TEST_F(MenuTest, ACancelledTouchUnselectsWithoutActivating)
{
    Menu* menu = twoItemMenu();
    begin(150, 125);
    // The cancel phase unselects a without activating it and returns the menu to WAITING.
    touch(&GLView::handleTouchesCancel, 150, 125);
    EXPECT_EQ(journal, (Journal { "a:selected", "a:unselected" }));
    EXPECT_EQ(menu->getState(), Menu::State::WAITING);

    tap(350, 125);
    EXPECT_EQ(journal.back(), "b:activate") << "the menu takes the next touch";
}

TEST_F(MenuTest, LeavingTheSceneDropsATrackedTouch)
{
    Menu* menu = twoItemMenu();
    // removeFromParent drops the scene's reference, so this retain keeps the menu alive until the
    // release at the end.
    menu->retain();
    begin(150, 125);
    menu->removeFromParent();
    EXPECT_EQ(journal, (Journal { "a:selected", "a:unselected" }));
    EXPECT_EQ(menu->getState(), Menu::State::WAITING);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    end(150, 125);
    menu->release();
}

TEST_F(MenuTest, ASpriteItemShowsTheImageOfItsState)
{
    Node* normal = Node::create();
    normal->setContentSize(Size(40, 30));
    Node* selected = Node::create();
    Node* disabled = Node::create();
    // Empty file names give an item with no images, so the images below are set by hand.
    auto* item = MenuItemImage::create("", "", "", MenuItem::MenuCallback());
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    EXPECT_EQ(item->getContentSize(), Size(40, 30));
    EXPECT_EQ(item->getChildByTag(MenuItemSprite::NORMAL_TAG), normal);
    EXPECT_EQ(normal->getAnchorPoint(), Vec2(0.0f, 0.0f));

    item->selected();
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(selected->isVisible());
    item->unselected();
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());

    // While disabled with no disabled image the normal image stays shown; once a disabled image is
    // set, only that one is visible.
    item->setEnabled(false);
    EXPECT_TRUE(normal->isVisible()) << "no disabled image: the normal one stands in";
    item->setDisabledImage(disabled);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());
    EXPECT_TRUE(disabled->isVisible());

    Node* replacement = Node::create();
    replacement->setContentSize(Size(10, 10));
    // Replacing the normal image detaches the old one, so this retain keeps it alive for the
    // parent check.
    normal->retain();
    item->setNormalImage(replacement);
    EXPECT_EQ(normal->getParent(), nullptr);
    EXPECT_EQ(item->getContentSize(), Size(10, 10));
    EXPECT_FALSE(replacement->isVisible()) << "still disabled";
    normal->release();
}

TEST_F(MenuTest, AnImageItemLoadsItsFilesAndSkipsMissingOnes)
{
    auto* item = MenuItemImage::create(kImage, kImage, "missing.png", MenuItem::MenuCallback());
    ASSERT_NE(item->getNormalImage(), nullptr);
    EXPECT_NE(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    // The selected image loads from the same file and the missing disabled file leaves that slot
    // null. The size comes from the 2x2 normal image.
    EXPECT_EQ(item->getContentSize(), Size(2, 2));
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->getAnchorPoint(), Vec2(0.5f, 0.5f));

    auto* blank = MenuItemImage::create("nowhere.png", "", nullptr, nullptr);
    EXPECT_EQ(blank->getNormalImage(), nullptr);
    EXPECT_EQ(blank->getContentSize(), Size(0, 0));
}

TEST_F(MenuTest, AnItemHoldsItsTargetUntilItLeavesAndThenNoLongerCallsIt)
{
    auto* target = new Target();
    auto* item = MenuItemImage::create(kImage, "", target, static_cast<SEL_MenuHandler>(&Target::clicked));
    // One reference comes from new and one is taken by the item.
    EXPECT_EQ(target->getReferenceCount(), 2u);
    // Scaled by 50, the 2x2 image covers 50..150 on each axis around (100, 100), so the tap lands
    // inside it.
    item->setScale(50.0f);
    item->setPosition(Vec2(100, 100));
    addMenu(Menu::create(item, nullptr));

    tap(100, 100);
    EXPECT_EQ(target->clicks, 1);

    item->retain();
    // The item is retained so it outlives the old scene; replacing the scene and running a frame
    // makes it exit, and that is when it drops the target.
    director->replaceScene(Scene::create());
    frame();
    EXPECT_EQ(target->getReferenceCount(), 1u) << "given back on the first exit";

    // This release frees the target, so the activate that follows relies on the item no longer
    // holding or calling it.
    target->release();
    item->activate();
    item->release();
}

}  // namespace
}  // namespace kite
