/*
 * Checks how a widget claims and reports touches. It covers which trees above the widget let a
 * touch begin, how a press becomes ended or cancelled, how phases reach a parent's interception
 * hook, what happens when a handler removes its own widget, how looks follow bright and highlight,
 * and how enabling touch adds a listener. Recorder collects the events that arrive through the
 * target-and-selector route, LookWidget keeps the last look it was told to show, and
 * InterceptingLayout logs each phase passed to it. Each test places a 100 x 50 button from
 * makeButton at 100, 100 and drives it through the fixture's touch helpers.
 */
#include "kite/ui/Widget.h"

#include "kite/ui/Layout.h"
#include "tests/ui/UITestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kite {
namespace {

using namespace test;
using ui::Layout;
using ui::Widget;
using Type = Widget::TouchEventType;

// Receives touch events through the target and selector the game uses.
class Recorder : public Ref {
public:
    // Records the event before running the optional hook, so a hook that removes the widget still
    // leaves the event recorded.
    void onTouch(Ref*, Type type)
    {
        events.push_back(type);
        if (onEvent)
            onEvent(type);
    }
    // Every event in arrival order; tests clear it between taps.
    std::vector<Type> events;
    // Optional extra step run after recording, used to remove the widget from inside a handler.
    std::function<void(Type)> onEvent;
};

// Writes which look it was last told to show.
class LookWidget : public Widget {
public:
    // Built with init and autorelease, in the manner of the library's own create functions.
    static LookWidget* create()
    {
        auto* widget = new LookWidget();
        widget->init();
        widget->autorelease();
        return widget;
    }
    std::string look;

protected:
    // Each hook only records its look, so the tests can see which press state the widget last
    // entered.
    void onPressStateChangedToNormal() override { look = "normal"; }
    void onPressStateChangedToPressed() override { look = "pressed"; }
    void onPressStateChangedToDisabled() override { look = "disabled"; }
};

// Writes the phases its children pass to it.
class InterceptingLayout : public Layout {
public:
    static InterceptingLayout* create()
    {
        auto* layout = new InterceptingLayout();
        layout->init();
        layout->autorelease();
        return layout;
    }
    // Logs the phase and then hands it to Layout, so the base handling is unchanged.
    void interceptTouchEvent(Widget::TouchEventType event, Widget* sender, Touch* touch) override
    {
        intercepted.push_back(event);
        Layout::interceptTouchEvent(event, sender, touch);
    }
    std::vector<Widget::TouchEventType> intercepted;
};

// Scissor clipping is set even when clipping is off, so the cases differ only in the flag and the
// area.
Layout* makeLayout(const Rect& area, bool clipping)
{
    Layout* layout = Layout::create();
    layout->setContentSize(area.size);
    layout->setPosition(area.origin);
    layout->setClippingEnabled(clipping);
    layout->setClippingType(Layout::ClippingType::SCISSOR);
    return layout;
}

class WidgetTouchTest : public UITest {
protected:
    // A 100 x 50 touch-enabled widget covering (100..200, 100..150) in world points.
    LookWidget* makeButton()
    {
        LookWidget* widget = LookWidget::create();
        widget->setSizeFollowsRenderer(false);
        widget->setContentSize(Size(100, 50));
        widget->setAnchorPoint(Vec2::ZERO);
        widget->setTouchEnabled(true);
        // The recorder is a fixture member, so it lives as long as the test does.
        widget->setTouchEventTarget(&recorder, &Recorder::onTouch);
        return widget;
    }

    Recorder recorder;
};

TEST_F(WidgetTouchTest, AClaimNeedsEnabledAndVisibleAncestorsAndEveryClippingParent)
{
    struct Case {
        const char* name;
        // Builds the tree above the widget; answers the node the widget goes into.
        std::function<Node*(Node*)> build;
        Vec2 point;
        bool claimed;
    };
    // The widget covers 100..200 x 100..150, and the clip layouts sit at the origin. A 150-wide
    // clip cuts it at x 150, so 175 is outside and 125 is inside. A 130-tall clip cuts it at y
    // 130, so 140 is outside and 120 is inside.
    const std::vector<Case> cases = {
        { "inside, nothing above", [](Node* s) -> Node* { return s; }, { 150, 125 }, true },
        { "outside", [](Node* s) -> Node* { return s; }, { 250, 125 }, false },
        { "disabled widget ancestor",
            [](Node* s) -> Node* {
                Layout* outer = makeLayout(Rect(0, 0, 400, 400), false);
                // Only the outer layout is disabled, and that alone is expected to stop the claim
                // through the enabled inner one.
                outer->setEnabled(false);
                Layout* inner = makeLayout(Rect(0, 0, 400, 400), false);
                outer->addChild(inner);
                s->addChild(outer);
                return inner;
            },
            { 150, 125 }, false },
        { "invisible plain node above",
            [](Node* s) -> Node* {
                // A hidden plain node, not a widget, is expected to block the claim too.
                Node* hidden = Node::create();
                hidden->setVisible(false);
                Layout* layout = makeLayout(Rect(0, 0, 400, 400), false);
                hidden->addChild(layout);
                s->addChild(hidden);
                return layout;
            },
            { 150, 125 }, false },
        { "outside a clipping parent",
            [](Node* s) -> Node* {
                Layout* clip = makeLayout(Rect(0, 0, 150, 400), true);
                s->addChild(clip);
                return clip;
            },
            { 175, 125 }, false },
        { "inside a clipping parent",
            [](Node* s) -> Node* {
                Layout* clip = makeLayout(Rect(0, 0, 150, 400), true);
                s->addChild(clip);
                return clip;
            },
            { 125, 125 }, true },
        { "inside the inner clip, outside the outer",
            [](Node* s) -> Node* {
                Layout* outer = makeLayout(Rect(0, 0, 400, 130), true);
                Layout* inner = makeLayout(Rect(0, 0, 150, 400), true);
                outer->addChild(inner);
                s->addChild(outer);
                return inner;
            },
            { 125, 140 }, false },
        { "inside both clips",
            [](Node* s) -> Node* {
                Layout* outer = makeLayout(Rect(0, 0, 400, 130), true);
                Layout* inner = makeLayout(Rect(0, 0, 150, 400), true);
                outer->addChild(inner);
                s->addChild(outer);
                return inner;
            },
            { 125, 120 }, true },
        { "the clipping walk stops at a plain node",
            [](Node* s) -> Node* {
                // A plain node between the widget and the clip is expected to end the search for
                // clipping parents, so the 130 limit is not applied at y 140.
                Layout* clip = makeLayout(Rect(0, 0, 400, 130), true);
                Node* plain = Node::create();
                clip->addChild(plain);
                s->addChild(clip);
                return plain;
            },
            { 125, 140 }, true },
    };
    for (const Case& c : cases) {
        recorder.events.clear();
        Node* root = Node::create();
        scene->addChild(root);
        LookWidget* widget = makeButton();
        widget->setPosition(Vec2(100, 100));
        // The case decides where the widget goes, and the frame lays the tree out before the tap.
        c.build(root)->addChild(widget);
        frame();
        tap(c.point.x, c.point.y);
        // Removing the root clears this case's tree before the next case builds its own.
        root->removeFromParent();
        // A touch counts as claimed when the first recorded event is BEGAN.
        const bool claimed = !recorder.events.empty() && recorder.events.front() == Type::BEGAN;
        EXPECT_EQ(claimed, c.claimed) << c.name;
    }
}

TEST_F(WidgetTouchTest, ReleasingInsideEndsAndClicksReleasingOutsideCancels)
{
    LookWidget* widget = makeButton();
    widget->setPosition(Vec2(100, 100));
    int clicks = 0;
    widget->addClickEventListener([&clicks](Ref*) { ++clicks; });
    scene->addChild(widget);

    begin(150, 125);
    EXPECT_EQ(widget->look, "pressed");
    // Dragging off while pressed drops the highlight and returns the look to normal, and a release
    // outside cancels without a click.
    move(300, 300);
    EXPECT_EQ(widget->look, "normal") << "dragged off";
    EXPECT_FALSE(widget->isHighlighted());
    end(300, 300);
    EXPECT_EQ(recorder.events, (std::vector<Type> { Type::BEGAN, Type::MOVED, Type::CANCELED }));
    EXPECT_EQ(clicks, 0);

    recorder.events.clear();
    begin(150, 125);
    move(300, 300);
    // Moving back inside restores the pressed look, and a release there ends the touch with one
    // click.
    move(160, 130);
    EXPECT_EQ(widget->look, "pressed") << "dragged back on";
    end(160, 130);
    EXPECT_EQ(recorder.events, (std::vector<Type> { Type::BEGAN, Type::MOVED, Type::MOVED, Type::ENDED }));
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(widget->getTouchEndPosition().x, 160.0f, 0.5f);
    // hitTest is inclusive: 200, 150 is the widget's top-right corner, while 200.5 is just outside
    // it.
    EXPECT_TRUE(widget->hitTest(Vec2(200, 150))) << "the edges count as inside";
    EXPECT_FALSE(widget->hitTest(Vec2(200.5f, 150)));
}

TEST_F(WidgetTouchTest, EveryPhaseReachesTheParentsInterceptionHookCancelToo)
{
    InterceptingLayout* parent = InterceptingLayout::create();
    parent->setContentSize(Size(400, 400));
    scene->addChild(parent);
    LookWidget* widget = makeButton();
    widget->setPosition(Vec2(100, 100));
    parent->addChild(widget);

    begin(150, 125);
    move(155, 125);
    end(155, 125);
    // The second press ends in a cancel, which must also pass through the hook and leave the
    // widget normal.
    begin(150, 125);
    cancel(150, 125);
    EXPECT_EQ(parent->intercepted,
        (std::vector<Type> { Type::BEGAN, Type::MOVED, Type::ENDED, Type::BEGAN, Type::CANCELED }));
    EXPECT_EQ(recorder.events.back(), Type::CANCELED);
    EXPECT_EQ(widget->look, "normal");

    parent->intercepted.clear();
    // With propagation off, no phase reaches the parent's hook.
    widget->setPropagateTouchEvents(false);
    tap(150, 125);
    EXPECT_TRUE(parent->intercepted.empty());
}

TEST_F(WidgetTouchTest, AHandlerMayRemoveItsOwnWidget)
{
    LookWidget* widget = makeButton();
    widget->setPosition(Vec2(100, 100));
    scene->addChild(widget);
    const ssize_t children = scene->getChildrenCount();
    // The scene holds the only reference: removing the widget would free it mid-handler.
    recorder.onEvent = [widget](Type type) {
        if (type == Type::ENDED)
            widget->removeFromParent();
    };
    tap(150, 125);
    EXPECT_EQ(recorder.events, (std::vector<Type> { Type::BEGAN, Type::ENDED }));
    // The handler removed the widget during ENDED, and the tap still completed.
    EXPECT_EQ(scene->getChildrenCount(), children - 1);
    frame();

    LookWidget* other = makeButton();
    other->setPosition(Vec2(100, 100));
    scene->addChild(other);
    recorder.events.clear();
    // Removing the widget on BEGAN stops the rest: the end that follows records nothing.
    recorder.onEvent = [other](Type type) {
        if (type == Type::BEGAN)
            other->removeFromParent();
    };
    begin(150, 125);
    end(150, 125);
    EXPECT_EQ(recorder.events, (std::vector<Type> { Type::BEGAN }));
}

TEST_F(WidgetTouchTest, LooksFollowBrightAndHighlight)
{
    LookWidget* widget = makeButton();
    widget->setPosition(Vec2(100, 100));
    scene->addChild(widget);
    EXPECT_EQ(widget->look, "normal");

    // Disabling leaves the look as it was, and a disabled widget records no events.
    widget->setEnabled(false);
    EXPECT_EQ(widget->look, "normal") << "enabling alone keeps the look";
    tap(150, 125);
    EXPECT_TRUE(recorder.events.empty()) << "a disabled widget claims nothing";

    widget->setEnabled(true);
    // Not bright shows the disabled look, and a press on the enabled widget does not change it.
    widget->setBright(false);
    EXPECT_EQ(widget->look, "disabled");
    begin(150, 125);
    EXPECT_EQ(widget->look, "disabled");
    end(150, 125);
    EXPECT_EQ(widget->look, "disabled");
    widget->setBright(true);
    EXPECT_EQ(widget->look, "normal");
}

TEST_F(WidgetTouchTest, TheListenerExistsWhileTouchIsEnabled)
{
    LookWidget* widget = makeButton();
    widget->setPosition(Vec2(100, 100));
    scene->addChild(widget);
    // Turning touch on for a widget that already has it, which should leave swallowing on.
    widget->setTouchEnabled(true);
    EXPECT_TRUE(widget->isSwallowTouches());

    begin(150, 125);
    // Turning touch off mid-press drops the listener, so the end is not delivered and swallowing
    // reads false.
    widget->setTouchEnabled(false);
    end(150, 125);
    EXPECT_EQ(recorder.events, (std::vector<Type> { Type::BEGAN }));
    EXPECT_FALSE(widget->isSwallowTouches());

    // Enabling twice must leave a single listener, so each phase of the tap is recorded once.
    widget->setTouchEnabled(true);
    widget->setTouchEnabled(true);
    recorder.events.clear();
    tap(150, 125);
    EXPECT_EQ(recorder.events, (std::vector<Type> { Type::BEGAN, Type::ENDED })) << "one listener, one event each";
}

}  // namespace
}  // namespace kite
