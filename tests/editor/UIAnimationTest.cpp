/*
 * Exercises the editor animation path. A layout file with an animation section is loaded, and
 * ActionManagerEx keeps its ActionObjects by file name. Each ActionNode sorts its frames into
 * lists by kind (move, scale, rotation, fade, tint), and refreshActionProperty turns those lists
 * into a Spawn of timed actions. The tests then check how frames pick easing actions, how playback
 * runs through the fixture's frame loop, how updateActionToTimeLine jumps to a time, and how the
 * target widget's references behave. The animation helper wraps frame JSON into a document with
 * one action and one node of tag 5, which matches the image view in kTree.
 */
#include "kite/editor/ActionManagerEx.h"

#include "kite/editor/ActionFrame.h"
#include "kite/editor/ActionNode.h"
#include "kite/editor/ActionObject.h"
#include "kite/scene/ActionEase.h"
#include "kite/scene/ActionInterval.h"
#include "kite/ui/Helper.h"
#include "kite/ui/ImageView.h"
#include "tests/editor/LayoutTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <typeinfo>

namespace kite {
namespace {

using editor::ActionFrame;
using editor::ActionManagerEx;
using editor::ActionNode;
using editor::ActionObject;
using namespace test;

// A panel with an image view of action tag 5 at (0, 0).
const std::string kTree = node("Layout", R"({"name": "root"})",
    node("ImageView", R"({"name": "moving", "actiontag": 5, "fileNameData": {"path": "square.png"}})"));

// An animation of one node (action tag 5) with the given frames.
std::string animation(const std::string& frames, const std::string& unitTime = R"("unittime": 0.1,)")
{
    // unitTime is spliced in as it stands, trailing comma included, so passing an empty string
    // leaves the unittime key out entirely.
    return R"({"actionlist": [{"name": "show", "loop": false, )" + unitTime
        + R"( "actionnodelist": [{"ActionTag": 5, "actionframelist": [)" + frames + "]}]}]}";
}

class UIAnimationTest : public LayoutTest {
protected:
    // Loads the tree with the animation and answers its one node.
    ActionNode* loadNode(const std::string& frames, const std::string& unitTime = R"("unittime": 0.1,)")
    {
        // The file is loaded under a path with a folder, while the lookup below uses only the base
        // name.
        root = load(layoutText(kTree, animation(frames, unitTime)), "anim/screen.ExportJson");
        EXPECT_NE(root, nullptr);
        ActionObject* object = ActionManagerEx::getInstance()->getActionByName("screen.ExportJson", "show");
        EXPECT_NE(object, nullptr);
        // A missing object or a node count other than one gives null, so callers fail on their
        // ASSERT_NE and never index an empty list.
        if (!object || object->getActionNodes().size() != 1)
            return nullptr;
        return object->getActionNodes().at(0);
    }

    // Kept so tests can find widgets by name in the loaded tree and add the tree to the scene.
    ui::Widget* root = nullptr;
};

TEST_F(UIAnimationTest, FramesAreReadIntoTheListsOfTheirKind)
{
    // One frame can feed several lists: frame 5 gives a move and a fade, frame 8 gives a scale, a
    // rotation and a tint, and frame 9 has only easing keys and feeds no list.
    ActionNode* actionNode = loadNode(R"({"frameid": 5, "positionx": 10, "positiony": 20, "opacity": 128},
        {"frameid": 8, "scalex": 2, "scaley": 3, "rotation": 90, "colorr": 300, "colorg": 2},
        {"frameid": 9, "tweenType": 7, "tweenParameter": [0.5, 1]})");
    ASSERT_NE(actionNode, nullptr);
    EXPECT_EQ(actionNode->getActionTag(), 5);
    EXPECT_EQ(actionNode->getActionNode(), ui::Helper::seekWidgetByName(root, "moving"));
    const auto& moves = actionNode->getFrames(ActionNode::MOVE_LIST);
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves.at(0)->getFrameIndex(), 5);
    EXPECT_EQ(static_cast<editor::ActionMoveFrame*>(moves.at(0))->getPosition(), Vec2(10, 20));
    const auto& fades = actionNode->getFrames(ActionNode::FADE_LIST);
    ASSERT_EQ(fades.size(), 1);
    EXPECT_EQ(fades.at(0)->getFrameIndex(), 5);
    EXPECT_EQ(static_cast<editor::ActionFadeFrame*>(fades.at(0))->getOpacity(), 128);
    EXPECT_EQ(actionNode->getFrames(ActionNode::SCALE_LIST).size(), 1);
    EXPECT_EQ(actionNode->getFrames(ActionNode::ROTATION_LIST).size(), 1);
    const auto& tints = actionNode->getFrames(ActionNode::TINT_LIST);
    ASSERT_EQ(tints.size(), 1);
    // colorr 300 keeps its low 8 bits (300 − 256 = 44), and the absent blue reads as 0.
    EXPECT_EQ(static_cast<editor::ActionTintFrame*>(tints.at(0))->getColor(), Color3B(44, 2, 0));
    EXPECT_EQ(actionNode->getFirstFrameIndex(), 5);
    // The last index is 8, not 9, because frame 9 landed in no list.
    EXPECT_EQ(actionNode->getLastFrameIndex(), 8);

    // Stored under the file name without its folder; a second load replaces the list.
    ActionObject* object = ActionManagerEx::getInstance()->getActionByName("screen.ExportJson", "show");
    // 0.3 matches the span from the first frame to the last, (8 − 5) × 0.1 s.
    EXPECT_FLOAT_EQ(object->getTotalTime(), 0.3f);
    EXPECT_EQ(ActionManagerEx::getInstance()->getActionByName("anim/screen.ExportJson", "show"), object);
    // Reloading the same file without an animation section leaves no actions stored under it.
    load(layoutText(kTree), "anim/screen.ExportJson");
    EXPECT_TRUE(ActionManagerEx::getInstance()->getActionObjects("screen.ExportJson").empty());
}

TEST_F(UIAnimationTest, EachListBecomesASequenceOfTheSpansBetweenItsFrames)
{
    // At 0.1 s per frame, the moves at 0, 10 and 30 give spans of 10 and 20 frames. The fade from
    // 0 to 5 runs in parallel, so the Spawn lasts as long as its longest list: 1 + 2 = 3 s.
    ActionNode* actionNode = loadNode(R"({"frameid": 0, "positionx": 0, "positiony": 0},
        {"frameid": 10, "positionx": 100, "positiony": 0}, {"frameid": 30, "positionx": 100, "positiony": 50},
        {"frameid": 0, "opacity": 255}, {"frameid": 5, "opacity": 0})");
    ASSERT_NE(actionNode, nullptr);
    Spawn* spawn = actionNode->refreshActionProperty();
    ASSERT_NE(spawn, nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 3.0f) << "1 s and 2 s of moves beside a 0.5 s fade";

    // Without a unit time every action lasts no time.
    ActionNode* instant = loadNode(R"({"frameid": 0, "positionx": 0}, {"frameid": 10, "positionx": 100})", "");
    ASSERT_NE(instant, nullptr);
    EXPECT_FLOAT_EQ(instant->getUnitTime(), 0.0f);
    ASSERT_NE(instant->refreshActionProperty(), nullptr);
    EXPECT_NEAR(instant->refreshActionProperty()->getDuration(), 0.0f, 1e-6f);
}

TEST_F(UIAnimationTest, OddFrameListsMakeNoBrokenActions)
{
    // Frames out of order are reached at once instead of over a negative time.
    ActionNode* unsorted = loadNode(R"({"frameid": 10, "positionx": 100}, {"frameid": 0, "positionx": 0})");
    ASSERT_NE(unsorted, nullptr);
    ASSERT_NE(unsorted->refreshActionProperty(), nullptr);
    EXPECT_NEAR(unsorted->refreshActionProperty()->getDuration(), 0.0f, 1e-6f);

    // One frame per list has nothing to play.
    ActionNode* single = loadNode(R"({"frameid": 3, "positionx": 100, "opacity": 10})");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->refreshActionProperty(), nullptr);
    // Playing a node that built no action still counts as done, so nothing waits on it.
    single->playAction();
    EXPECT_TRUE(single->isActionDoneOnce());

    // No frames at all.
    ActionNode* empty = loadNode("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getFirstFrameIndex(), 0);
    EXPECT_EQ(empty->getLastFrameIndex(), 0);
    EXPECT_EQ(empty->refreshActionProperty(), nullptr);

    // A node whose tag matches no widget has no target and builds nothing.
    const std::string lost = R"({"actionlist": [{"name": "show", "unittime": 0.1, "actionnodelist":
        [{"ActionTag": 99, "actionframelist": [{"frameid": 0, "positionx": 0}, {"frameid": 1, "positionx": 9}]}]}]})";
    load(layoutText(kTree, lost), "lost.ExportJson");
    ActionNode* orphan
        = ActionManagerEx::getInstance()->getActionByName("lost.ExportJson", "show")->getActionNodes().at(0);
    EXPECT_EQ(orphan->getActionNode(), nullptr);
    EXPECT_EQ(orphan->refreshActionProperty(), nullptr);
    // Playing and stopping a node that has no target must both pass without effect.
    orphan->playAction();
    orphan->stopAction();
    EXPECT_TRUE(orphan->updateActionToTimeLine(0.05f)) << "the frames are there, only the widget is missing";
}

TEST_F(UIAnimationTest, EasingTypesWrapTheFrameAction)
{
    editor::ActionMoveFrame frame;
    // Each call resets both the type and the parameters, so values from an earlier call cannot
    // carry over.
    const auto eased = [&frame](int type, std::vector<float> parameters = {}) {
        frame.setEasingType(type);
        frame.setEasingParameter(parameters);
        return frame.getAction(1.0f);
    };
    // Only 1 to 30 are ease types; 0, anything above 30 and negative values other than -1 leave a
    // plain MoveTo.
    for (int type : { 0, 31, 100, -2 })
        EXPECT_NE(dynamic_cast<MoveTo*>(eased(type)), nullptr) << "type " << type << " leaves the move linear";
    for (int type = 1; type <= 30; ++type)
        EXPECT_NE(dynamic_cast<ActionEase*>(eased(type)), nullptr) << "type " << type;
    EXPECT_NE(dynamic_cast<EaseSineIn*>(eased(1)), nullptr);
    EXPECT_NE(dynamic_cast<EaseQuarticActionOut*>(eased(11)), nullptr);
    EXPECT_NE(dynamic_cast<EaseBounceInOut*>(eased(30)), nullptr);
    auto* elastic = dynamic_cast<EaseElasticIn*>(eased(22));
    ASSERT_NE(elastic, nullptr);
    // With no parameters, the elastic ease takes a period of 0.3.
    EXPECT_FLOAT_EQ(elastic->getPeriod(), 0.3f);

    // Type -1 is the bezier curve, which needs exactly four control values.
    EXPECT_NE(dynamic_cast<EaseBezierAction*>(eased(-1, { 0.25f, 0.1f, 0.25f, 1.0f })), nullptr);
    EXPECT_NE(dynamic_cast<MoveTo*>(eased(-1, { 0.25f, 0.1f, 0.25f })), nullptr)
        << "a curve without its four values stays linear";
    // A null inner action passes through as null.
    EXPECT_EQ(frame.getEasingAction(nullptr), nullptr);

    // The quartic out curve eases out: ahead of linear in the middle, exact at the ends.
    auto* move = MoveTo::create(1.0f, Vec2(100, 0));
    auto* out = EaseQuarticActionOut::create(move);
    Node* target = Node::create();
    out->startWithTarget(target);
    out->update(0.5f);
    EXPECT_FLOAT_EQ(target->getPositionX(), 100.0f * (1.0f - 0.0625f));
    out->update(1.0f);
    EXPECT_FLOAT_EQ(target->getPositionX(), 100.0f);

    // The base frame has no action of its own.
    struct PlainFrame : ActionFrame {
        PlainFrame() : ActionFrame(MOVE) { }
    } plain;
    testing::internal::CaptureStdout();
    EXPECT_EQ(plain.getAction(1.0f), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Need a definition of <getAction> for ActionFrame"),
        std::string::npos);
}

TEST_F(UIAnimationTest, APlayedAnimationEndsOnItsLastFrames)
{
    // The move runs over frames 0 to 10 with easing on its end frame, the fade runs over 0 to 5
    // down to 64, and the rotation runs over 0 to 10 up to 90. At 0.1 s per frame, the longest
    // list lasts 1 s.
    ActionNode* actionNode = loadNode(R"({"frameid": 0, "positionx": 0, "positiony": 0, "opacity": 255},
        {"frameid": 10, "positionx": 200, "positiony": 100, "tweenType": 2},
        {"frameid": 5, "opacity": 64}, {"frameid": 0, "rotation": 0}, {"frameid": 10, "rotation": 90})");
    ASSERT_NE(actionNode, nullptr);
    // The tree must be in the scene for its actions to advance when frame() runs.
    scene->addChild(root);
    auto* widget = static_cast<ui::Widget*>(actionNode->getActionNode());
    actionNode->playAction();
    EXPECT_FALSE(actionNode->isActionDoneOnce());
    frame();
    // 500000 is half of the 1 s move, as the half-time checks assume.
    frame(500000);
    EXPECT_GT(widget->getPositionX(), 100.0f) << "sine out is ahead at half time";
    EXPECT_LT(widget->getPositionX(), 200.0f);
    // At most four more quarter-second frames, one second in all, bound the wait for the end.
    for (int i = 0; i < 4 && !actionNode->isActionDoneOnce(); ++i)
        frame(250000);
    EXPECT_TRUE(actionNode->isActionDoneOnce());
    EXPECT_EQ(widget->getPosition(), Vec2(200, 100));
    EXPECT_EQ(widget->getOpacity(), 64);
    EXPECT_FLOAT_EQ(widget->getRotation(), 90.0f);

    // Stopping takes the action off the widget.
    actionNode->playAction();
    actionNode->stopAction();
    frame(250000);
    EXPECT_EQ(widget->getPosition(), Vec2(200, 100));
}

TEST_F(UIAnimationTest, RotationFramesTurnToTheirAngle)
{
    // Each frame's angle is where the widget ends, whatever angle it had before: the widget starts at
    // 10 degrees, away from the first frame's 45.
    ActionNode* actionNode = loadNode(R"({"frameid": 0, "rotation": 45}, {"frameid": 10, "rotation": 90},
        {"frameid": 20, "rotation": 30})");
    ASSERT_NE(actionNode, nullptr);
    scene->addChild(root);
    auto* widget = static_cast<ui::Widget*>(actionNode->getActionNode());
    // Rotation frames set an absolute angle, so the 10 degrees set here must not shift where the
    // widget ends.
    widget->setRotation(10.0f);
    actionNode->playAction();
    frame();
    // Twelve quarter-second frames make 3 s, which covers the 2 s span from frame 0 to frame 20.
    for (int i = 0; i < 12 && !actionNode->isActionDoneOnce(); ++i)
        frame(250000);
    EXPECT_TRUE(actionNode->isActionDoneOnce());
    EXPECT_FLOAT_EQ(widget->getRotation(), 30.0f);
}

TEST_F(UIAnimationTest, TheTimeLineSetsTheStateAtATime)
{
    ActionNode* actionNode = loadNode(R"({"frameid": 10, "positionx": 100, "positiony": 0},
        {"frameid": 20, "positionx": 200, "positiony": 40}, {"frameid": 20, "positionx": 300, "positiony": 0})");
    ASSERT_NE(actionNode, nullptr);
    auto* widget = static_cast<ui::Widget*>(actionNode->getActionNode());
    // At 0.1 s per frame, 0.5 s is frame 5, before the first frame at 10. At 1.5 s, frame 15 is
    // halfway from (100, 0) to (200, 40), which gives (150, 20).
    const struct {
        float time;
        bool found;
        Vec2 position;
    } cases[] = {
        { 0.5f, false, Vec2(100, 0) },  // before the first frame: set to it
        { 1.5f, true, Vec2(150, 20) },  // half way to the second
        { 2.0f, true, Vec2(200, 40) },  // exactly on a frame
    };
    for (const auto& c : cases) {
        EXPECT_EQ(actionNode->updateActionToTimeLine(c.time), c.found) << c.time;
        EXPECT_NEAR(widget->getPositionX(), c.position.x, 0.01f) << c.time;
        EXPECT_NEAR(widget->getPositionY(), c.position.y, 0.01f) << c.time;
    }
    // 5 s is frame 50, past the last frame at 20, so the call reports false.
    EXPECT_FALSE(actionNode->updateActionToTimeLine(5.0f)) << "after every frame nothing changes";
}

TEST_F(UIAnimationTest, TargetsStayAliveWhileTheirAnimationIsKept)
{
    ActionNode* actionNode = loadNode(R"({"frameid": 0, "positionx": 0}, {"frameid": 10, "positionx": 100})");
    ASSERT_NE(actionNode, nullptr);
    Node* target = actionNode->getActionNode();
    ASSERT_NE(target, nullptr);
    // The count before the tree enters the scene is the baseline for the checks after removal.
    const uint32_t references = target->getReferenceCount();
    scene->addChild(root);
    scene->removeChild(root);
    frame();  // the pool lets go of the tree
    // After the removal and the pool drain, the target has no more references than before but
    // still has at least one, so the action node can still drive it.
    EXPECT_LE(target->getReferenceCount(), references);
    EXPECT_GE(target->getReferenceCount(), 1u);
    actionNode->playAction();
    // 0.5 s is frame 5 of the move from 0 to 100 over frames 0 to 10, so x is 50.
    actionNode->updateActionToTimeLine(0.5f);
    EXPECT_FLOAT_EQ(target->getPositionX(), 50.0f);
    actionNode->stopAction();
}

}  // namespace
}  // namespace kite
