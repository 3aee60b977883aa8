// User-interface animations read from packed tree files, against the same animations read from JSON.

#include "kite/editor/ActionFrame.h"
#include "kite/editor/ActionManagerEx.h"
#include "kite/editor/ActionNode.h"
#include "kite/editor/ActionObject.h"
#include "kite/editor/BinaryFileLoader.h"
#include "kite/editor/WidgetPropertiesReader0300.h"
#include "kite/scene/ActionInterval.h"
#include "kite/ui/ImageView.h"
#include "kite/ui/Layout.h"
#include "tests/editor/PackedTreeWriter.h"
#include "tests/ui/UITestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <rapidjson/document.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kite {
namespace {

using editor::ActionFrame;
using editor::ActionManagerEx;
using editor::ActionNode;
using editor::ActionObject;
using test::Packed;
using Members = std::vector<std::pair<std::string, Packed>>;

// The JSON text of a packed tree, so that one fixture serves both forms.
std::string jsonOf(const Packed& node)
{
    // Turns a packed tree into JSON text with the same members in the same order, so readJson and
    // readPacked see the same animations. Objects and arrays put ", " before every part except the
    // first; scalars fall through to the second switch and are written by their type character.
    std::string text;
    switch (node.kind) {
    case Packed::Kind::OBJECT:
        for (const auto& [name, member] : node.members)
            text += (text.empty() ? "" : ", ") + ("\"" + name + "\": ") + jsonOf(member);
        return "{" + text + "}";
    case Packed::Kind::ARRAY:
        for (const Packed& element : node.elements)
            text += (text.empty() ? "" : ", ") + jsonOf(element);
        return "[" + text + "]";
    case Packed::Kind::SCALAR:
        // Only scalars reach the switch below, because objects and arrays have already returned.
        break;
    }
    switch (node.typeCharacter) {
    case 'S':
        // Text values must hold no quote or backslash, since they are quoted without escaping.
        return "\"" + node.value + "\"";
    case 'O':
    case 'P':
        // 'O' and 'P' scalars are booleans: empty text or text starting with '0' gives false, so
        // "0" becomes false and "1" becomes true.
        return node.value.empty() || node.value[0] == '0' ? "false" : "true";
    case 'N':
        return "null";
    default:
        return node.value;
    }
}

Packed number(const std::string& value)
{
    return Packed::number(value);
}

Packed numbers(const std::vector<std::string>& values)
{
    // An empty list gives an empty array, as used for the first frame's tweenParameter.
    std::vector<Packed> elements;
    for (const std::string& value : values)
        elements.push_back(number(value));
    return Packed::array(std::move(elements));
}

// One frame element; its members in the order the editor writes them.
Packed frameElement(Members members)
{
    // The members keep the order given, and that order matters to the reader, as the
    // malformed-node test shows with a frameid written last.
    return Packed::object(std::move(members));
}

Packed actionNode(const std::string& tag, std::vector<Packed> frames)
{
    // The tag goes in as a number scalar whatever its text, so tests can pass tags that are not
    // numbers or are too large for 32 bits.
    return Packed::object({ { "ActionTag", number(tag) }, { "actionframelist", Packed::array(std::move(frames)) } });
}

Packed animation(
    const std::string& name, const std::string& loop, const std::string& unitTime, std::vector<Packed> nodes)
{
    // The loop flag comes from Packed::boolean with "1" or "0".
    return Packed::object({ { "name", Packed::text(name) }, { "loop", Packed::boolean(loop) },
        { "unittime", number(unitTime) }, { "actionnodelist", Packed::array(std::move(nodes)) } });
}

Packed animations(std::vector<Packed> objects)
{
    // Wraps the animations in the object with an "actionlist" member, which is the shape both
    // readers start from.
    return Packed::object({ { "actionlist", Packed::array(std::move(objects)) } });
}

// Two animations: "slide" (looping, 0.2 s a frame) moves widgets 5 and 7 with every kind of frame,
// five of them made from one element; "blink" (0.05 s a frame) turns a widget no layout holds.
const Packed kTwoAnimations = animations({
    animation("slide", "1", "0.2",
        {
            actionNode("5",
                {
                    frameElement(
                        { { "frameid", number("0") }, { "tweenType", number("0") }, { "tweenParameter", numbers({}) },
                            { "positionx", number("0") }, { "positiony", number("0") }, { "scalex", number("1") },
                            { "scaley", number("1") }, { "rotation", number("0") }, { "opacity", number("255") },
                            { "colorb", number("255") }, { "colorg", number("255") }, { "colorr", number("255") } }),
                    frameElement({ { "frameid", number("10") }, { "tweenType", number("-1") },
                        { "tweenParameter", numbers({ "0.25", "0.1", "0.25", "1" }) }, { "positionx", number("100") },
                        { "positiony", number("50") }, { "opacity", number("128") } }),
                    frameElement({ { "frameid", number("20") }, { "tweenType", number("7") }, { "scalex", number("2") },
                        { "scaley", number("0.5") }, { "rotation", number("90") }, { "colorb", number("30") },
                        { "colorg", number("20") }, { "colorr", number("300") } }),
                }),
            actionNode("7",
                {
                    frameElement(
                        { { "frameid", number("4") }, { "positionx", number("-3.5") }, { "positiony", number("8") } }),
                    frameElement({ { "frameid", number("6") }, { "opacity", number("0") } }),
                }),
        }),
    animation("blink", "0", "0.05",
        {
            actionNode("99",
                {
                    frameElement({ { "frameid", number("1") }, { "rotation", number("45") } }),
                    frameElement({ { "frameid", number("3") }, { "rotation", number("-45") } }),
                }),
        }),
});

// A frame as text: index, easing and parameters, then its kind and values.
std::string describe(const ActionFrame* frame)
{
    // Prints the index, the easing type and each easing parameter, then the kind found by trying
    // the five frame types in turn; a frame of none of these kinds prints only index and easing.
    // Tint components go through int so each byte prints as a number, not a character. Example:
    // "10 ease -1 0.25 0.1 0.25 1 move 100,50".
    std::ostringstream out;
    out << frame->getFrameIndex() << " ease " << frame->getEasingType();
    for (float parameter : frame->getEasingParameter())
        out << ' ' << parameter;
    if (auto* move = dynamic_cast<const editor::ActionMoveFrame*>(frame))
        out << " move " << move->getPosition().x << ',' << move->getPosition().y;
    else if (auto* scale = dynamic_cast<const editor::ActionScaleFrame*>(frame))
        out << " scale " << scale->getScaleX() << ',' << scale->getScaleY();
    else if (auto* rotation = dynamic_cast<const editor::ActionRotationFrame*>(frame))
        out << " rotate " << rotation->getRotation();
    else if (auto* fade = dynamic_cast<const editor::ActionFadeFrame*>(frame))
        out << " fade " << fade->getOpacity();
    else if (auto* tint = dynamic_cast<const editor::ActionTintFrame*>(frame))
        out << " tint " << int(tint->getColor().r) << ',' << int(tint->getColor().g) << ',' << int(tint->getColor().b);
    return out.str();
}

// The frames of one list, joined by " | ".
std::string describe(const ActionNode* node, ActionNode::FrameList list)
{
    // A list with no frames gives the empty string, which the tables use for lists that must stay
    // empty.
    std::string text;
    for (const ActionFrame* frame : node->getFrames(list))
        text += (text.empty() ? "" : " | ") + describe(frame);
    return text;
}

// A whole animation as text, its nodes' targets by name.
std::string describe(const ActionObject* object)
{
    // Writes a header line with name, loop, unit and total time. Then, for each node, it writes
    // the tag, its target's name ("none" when the node holds no widget) and one line per frame
    // list, so two objects read alike give equal text. The inner loop casts 0 up to
    // kFrameListCount minus 1 to FrameList.
    std::ostringstream out;
    out << object->getName() << " loop " << object->getLoop() << " unit " << object->getUnitTime() << " total "
        << object->getTotalTime() << '\n';
    for (ActionNode* node : object->getActionNodes()) {
        auto* target = dynamic_cast<ui::Widget*>(node->getActionNode());
        out << " tag " << node->getActionTag() << " target " << (target ? target->getName() : "none") << '\n';
        for (int list = 0; list < ActionNode::kFrameListCount; ++list)
            out << "  " << describe(node, static_cast<ActionNode::FrameList>(list)) << '\n';
    }
    return out.str();
}

class PackedAnimationTest : public test::UITest {
protected:
    void SetUp() override
    {
        // The root holds image5 and image7 with tags 5 and 7, the tags of the "slide" nodes; no
        // widget has tag 99, so the "blink" node finds no target.
        UITest::SetUp();
        root = ui::Layout::create();
        root->setName("root");
        for (int tag : { 5, 7 }) {
            ui::ImageView* image = ui::ImageView::create();
            image->setName("image" + std::to_string(tag));
            image->setActionTag(tag);
            root->addChild(image);
        }
    }

    // The loader of the packed file of a tree; the file and its loader stay alive until the test ends.
    const editor::BinaryFileLoader& load(const Packed& tree)
    {
        // Each buffer and loader is owned through unique_ptr, so growing the vectors moves only
        // the pointers. The buffer address handed to the loader and the returned reference
        // therefore stay valid.
        files.push_back(std::make_unique<std::vector<unsigned char>>(test::PackedTreeWriter(tree).file()));
        loaders.push_back(std::make_unique<editor::BinaryFileLoader>());
        editor::BinaryFileLoader& loader = *loaders.back();
        // EXPECT rather than ASSERT, because the function returns a reference; the loader's
        // failure text explains a rejected buffer.
        EXPECT_TRUE(loader.readBinaryBuffer(files.back()->data(), files.back()->size())) << loader.getFailure();
        return loader;
    }

    // Reads the animations of a packed tree into the manager under the file name.
    const Vector<ActionObject*>& readPacked(const Packed& tree, const char* fileName = "packed/screen.csb")
    {
        const editor::BinaryFileLoader& loader = load(tree);
        // root is the tree in which the nodes find their widgets by action tag.
        manager->initWithBinary(fileName, root, &loader, loader.getRootNode());
        // Objects are kept under the name without its folder (the first test finds them as
        // "screen.csb"), so the default names here and in readJson give different keys and both
        // reads stay side by side.
        return manager->getActionObjects(fileName);
    }

    // The root widget the packed layout builder makes of a layout file in the packed form, or null.
    ui::Widget* buildPacked(const Packed& layout, const char* fileName)
    {
        const editor::BinaryFileLoader& loader = load(layout);
        // The builder is reference-counted and is released once the widget is built, since nothing
        // else here uses it.
        auto* builder = new editor::WidgetPropertiesReader0300();
        ui::Widget* built = builder->createWidgetFromBinary(&loader, loader.getRootNode(), fileName);
        builder->release();
        return built;
    }

    const Vector<ActionObject*>& readJson(const Packed& tree, const char* fileName = "json/screen.ExportJson")
    {
        rapidjson::Document document;
        // The JSON text is made from the same tree, so both forms carry identical data; on a parse
        // error the text itself is printed.
        document.Parse(jsonOf(tree).c_str());
        EXPECT_FALSE(document.HasParseError()) << jsonOf(tree);
        manager->initWithDictionary(fileName, document, root);
        return manager->getActionObjects(fileName);
    }

    // The manager is one shared instance. Objects stored under a file name stay until another read
    // of the same name replaces them, which the tests that read twice under one name rely on.
    ActionManagerEx* manager = ActionManagerEx::getInstance();
    ui::Layout* root = nullptr;
    // Every packed buffer read in a test, kept because its loader reads from it.
    std::vector<std::unique_ptr<std::vector<unsigned char>>> files;
    std::vector<std::unique_ptr<editor::BinaryFileLoader>> loaders;
};

TEST_F(PackedAnimationTest, PackedAnimationsReadAsTheirJsonForm)
{
    const Vector<ActionObject*>& packed = readPacked(kTwoAnimations);
    const Vector<ActionObject*>& json = readJson(kTwoAnimations);
    ASSERT_EQ(packed.size(), 2);
    ASSERT_EQ(json.size(), 2);
    EXPECT_EQ(manager->getActionByName("screen.csb", "blink"), packed.at(1)) << "kept under the name without folder";

    // The expected totals match the span of frame indices times the unit time: slide runs from
    // frame 0 to 20, so 20 × 0.2 = 4.0, and blink from 1 to 3, so 2 × 0.05 = 0.1.
    const struct {
        const char* name;
        bool loop;
        float unitTime;
        float totalTime;
        std::vector<const char*> targets;
    } objects[] = {
        { "slide", true, 0.2f, 4.0f, { "image5", "image7" } },
        { "blink", false, 0.05f, 0.1f, { "none" } },
    };
    for (size_t o = 0; o < std::size(objects); ++o) {
        // Each expectation is checked against both forms, and form names the one that failed.
        for (const Vector<ActionObject*>* read : { &packed, &json }) {
            const ActionObject* object = read->at(static_cast<ssize_t>(o));
            const char* form = read == &packed ? "packed " : "json ";
            EXPECT_EQ(object->getName(), objects[o].name) << form << o;
            EXPECT_EQ(object->getLoop(), objects[o].loop) << form << o;
            EXPECT_FLOAT_EQ(object->getUnitTime(), objects[o].unitTime) << form << o;
            EXPECT_FLOAT_EQ(object->getTotalTime(), objects[o].totalTime) << form << o;
            ASSERT_EQ(object->getActionNodes().size(), static_cast<ssize_t>(objects[o].targets.size())) << form << o;
            for (size_t n = 0; n < objects[o].targets.size(); ++n) {
                ActionNode* node = object->getActionNodes().at(static_cast<ssize_t>(n));
                // Every node takes its animation's unit time.
                EXPECT_FLOAT_EQ(node->getUnitTime(), objects[o].unitTime) << form << o;
                auto* target = dynamic_cast<ui::Widget*>(node->getActionNode());
                // The "blink" node's tag 99 matches no widget under root, hence "none".
                EXPECT_EQ(target ? target->getName() : "none", objects[o].targets[n]) << form << o;
            }
        }
    }

    // The first element of node 5 holds every value, so it appears at index 0 in all five lists.
    // Frame 10 feeds move and fade, and frame 20 feeds scale, rotation and tint. colorr 300 reads
    // as 44, that is 300 − 256, so the red value wraps to a byte. Frames without tweenType read
    // ease 0, and node 7 has no tint frames.
    const struct {
        int object;
        int node;
        ActionNode::FrameList list;
        const char* frames;
    } lists[] = {
        { 0, 0, ActionNode::MOVE_LIST, "0 ease 0 move 0,0 | 10 ease -1 0.25 0.1 0.25 1 move 100,50" },
        { 0, 0, ActionNode::SCALE_LIST, "0 ease 0 scale 1,1 | 20 ease 7 scale 2,0.5" },
        { 0, 0, ActionNode::ROTATION_LIST, "0 ease 0 rotate 0 | 20 ease 7 rotate 90" },
        { 0, 0, ActionNode::FADE_LIST, "0 ease 0 fade 255 | 10 ease -1 0.25 0.1 0.25 1 fade 128" },
        { 0, 0, ActionNode::TINT_LIST, "0 ease 0 tint 255,255,255 | 20 ease 7 tint 44,20,30" },
        { 0, 1, ActionNode::MOVE_LIST, "4 ease 0 move -3.5,8" },
        { 0, 1, ActionNode::FADE_LIST, "6 ease 0 fade 0" },
        { 0, 1, ActionNode::TINT_LIST, "" },
        { 1, 0, ActionNode::ROTATION_LIST, "1 ease 0 rotate 45 | 3 ease 0 rotate -45" },
    };
    // Each list is compared in both forms against the same text.
    for (const auto& c : lists) {
        const ActionNode* fromPacked = packed.at(c.object)->getActionNodes().at(c.node);
        const ActionNode* fromJson = json.at(c.object)->getActionNodes().at(c.node);
        EXPECT_EQ(describe(fromPacked, c.list), c.frames) << "packed " << c.object << ' ' << c.node;
        EXPECT_EQ(describe(fromJson, c.list), c.frames) << "json " << c.object << ' ' << c.node;
    }
    // And nothing else differs.
    for (ssize_t o = 0; o < 2; ++o)
        EXPECT_EQ(describe(packed.at(o)), describe(json.at(o)));

    // The packed frames play like the JSON ones: 2 s of moves, then 4 s of scaling.
    Spawn* spawn = packed.at(0)->getActionNodes().at(0)->refreshActionProperty();
    ASSERT_NE(spawn, nullptr);
    // A spawn runs its parts together, so its length is that of the longest list: scale, frames 0
    // to 20 at 0.2 s.
    EXPECT_FLOAT_EQ(spawn->getDuration(), 4.0f);
}

TEST_F(PackedAnimationTest, AFileWithoutAnimationsStoresNone)
{
    // Three trees without a usable list: no actionlist, an empty one, and an actionlist that is an
    // object rather than an array.
    const struct {
        const char* what;
        Packed tree;
    } cases[] = {
        { "no actionlist", Packed::object({ { "animation", Packed::object({}) } }) },
        { "an empty actionlist", animations({}) },
        { "an actionlist that is no list", Packed::object({ { "actionlist", animation("slide", "1", "1", {}) } }) },
    };
    for (const auto& c : cases) {
        // Filling the manager first under the same default name shows that each empty read clears
        // what was there; it also restores the two animations between cases.
        ASSERT_EQ(readPacked(kTwoAnimations).size(), 2) << c.what;
        EXPECT_TRUE(readPacked(c.tree).empty()) << c.what << " replaces what the file held";
    }
}

TEST_F(PackedAnimationTest, MalformedNodesReadAsFarAsTheyMakeSense)
{
    // Tags read 0 when the node or its tag is not a number, and clamp to 2147483647 beyond 32
    // bits. A tweenParameter that is not a list still leaves the frame its easing type. Text, null
    // and object values read as 0, so frameid "soon" gives index 0.
    const struct {
        const char* what;
        Packed node;
        int tag;
        std::vector<std::pair<ActionNode::FrameList, const char*>> lists;
    } cases[] = {
        { "a node that is a number", number("5"), 0, {} },
        { "a tag that is no number", actionNode("five", {}), 0, {} },
        { "a tag beyond 32 bits", actionNode("99999999999", {}), 2147483647, {} },
        { "frames that are no list",
            Packed::object({ { "ActionTag", number("5") }, { "actionframelist", number("3") } }), 5, {} },
        { "frame elements that are no objects",
            actionNode("5", { number("1"), Packed::array({ frameElement({ { "rotation", number("9") } }) }) }), 5, {} },
        { "parameters that are no list",
            actionNode("5",
                { frameElement({ { "tweenType", number("-1") },
                    { "tweenParameter", Packed::object({ { "a", number("0.5") } }) }, { "rotation", number("9") } }) }),
            5, { { ActionNode::ROTATION_LIST, "0 ease -1 rotate 9" } } },
        { "values that are no numbers",
            actionNode("5",
                { frameElement({ { "frameid", Packed::text("soon") }, { "positionx", Packed::text("left") },
                    { "positiony", Packed::null() }, { "opacity", Packed::object({}) } }) }),
            5, { { ActionNode::MOVE_LIST, "0 ease 0 move 0,0" }, { ActionNode::FADE_LIST, "0 ease 0 fade 0" } } },
        // A frame is made when its last member comes, from the values met before it.
        { "members after the one that makes the frame",
            actionNode("5",
                { frameElement({ { "positiony", number("5") }, { "positionx", number("3") }, { "colorr", number("7") },
                    { "frameid", number("2") } }) }),
            5, { { ActionNode::MOVE_LIST, "0 ease 0 move 0,5" }, { ActionNode::TINT_LIST, "0 ease 0 tint 7,0,0" } } },
        { "frame indices at both ends of the integers",
            actionNode("5",
                { frameElement({ { "frameid", number("-2147483648") }, { "rotation", number("1") } }),
                    frameElement({ { "frameid", number("2147483647") }, { "rotation", number("2") } }) }),
            5, { { ActionNode::ROTATION_LIST, "-2147483648 ease 0 rotate 1 | 2147483647 ease 0 rotate 2" } } },
    };
    for (const auto& c : cases) {
        // Every case is read under the same default file name, so each replaces the one before.
        const Vector<ActionObject*>& read = readPacked(animations({ animation("odd", "1", "0.1", { c.node }) }));
        ASSERT_EQ(read.size(), 1) << c.what;
        ASSERT_EQ(read.at(0)->getActionNodes().size(), 1) << c.what;
        ActionNode* node = read.at(0)->getActionNodes().at(0);
        EXPECT_EQ(node->getActionTag(), c.tag) << c.what;
        for (int list = 0; list < ActionNode::kFrameListCount; ++list) {
            // The expected text for a list is that of the last pair naming it, or empty, so every
            // list a case leaves out must have no frames.
            std::string expected;
            for (const auto& [which, frames] : c.lists)
                expected = which == list ? frames : expected;
            EXPECT_EQ(describe(node, static_cast<ActionNode::FrameList>(list)), expected)
                << c.what << ", list " << list;
        }
        // Whatever was read builds and plays without harm.
        node->refreshActionProperty();
        node->playAction();
        node->updateActionToTimeLine(0.5f);
        node->stopAction();
        // This must hold even with frame indices at both ends of int.
        EXPECT_GE(read.at(0)->getTotalTime(), 0.0f) << c.what;
    }
}

// A widget of a packed layout tree with its name and action tag.
Packed taggedWidget(
    const std::string& className, const std::string& name, const std::string& tag, std::vector<Packed> children = {})
{
    // Builds a packed layout node: the class name, options holding the name and action tag, and
    // the children array.
    return Packed::object({ { "classname", Packed::text(className) },
        { "options", Packed::object({ { "name", Packed::text(name) }, { "actiontag", number(tag) } }) },
        { "children", Packed::array(std::move(children)) } });
}

TEST_F(PackedAnimationTest, APackedLayoutFileStoresItsAnimationsOnTheTreeItBuilds)
{
    // The animation member may come before the tree: the animations still find the tree's widgets.
    const Packed layout = Packed::object({ { "animation", kTwoAnimations },
        { "widgetTree",
            taggedWidget("Panel", "root", "0",
                { taggedWidget("ImageView", "image5", "5"), taggedWidget("ImageView", "image7", "7") }) } });
    // Read from "layouts/built.csb", the animations are found below under "built.csb".
    ui::Widget* built = buildPacked(layout, "layouts/built.csb");
    ASSERT_NE(built, nullptr);

    const Vector<ActionObject*>& stored = manager->getActionObjects("built.csb");
    // describe compares targets only by name, and the JSON read aims at the fixture's root, so the
    // identity of the targets is checked separately below.
    const Vector<ActionObject*>& json = readJson(kTwoAnimations);
    ASSERT_EQ(stored.size(), 2);
    for (ssize_t o = 0; o < 2; ++o)
        EXPECT_EQ(describe(stored.at(o)), describe(json.at(o))) << "read as the JSON form reads them";
    const Vector<ActionNode*>& slide = stored.at(0)->getActionNodes();
    EXPECT_EQ(slide.at(0)->getActionNode(), built->getChildByName("image5")) << "the built widget, not another";
    EXPECT_EQ(slide.at(1)->getActionNode(), built->getChildByName("image7"));

    // Set to a time before its first frame, the built widget stands where that frame puts it.
    slide.at(1)->updateActionToTimeLine(0.0f);
    // These values are those of frame 4, node 7's first.
    EXPECT_EQ(built->getChildByName("image7")->getPosition(), Vec2(-3.5f, 8));
}

TEST_F(PackedAnimationTest, APackedLayoutFileWithoutAnimationOrTree)
{
    // storedAfter is how many animations the manager holds under "odd.csb" after the build.
    const struct {
        const char* what;
        Packed layout;
        size_t storedAfter;
    } cases[] = {
        { "no animation member leaves what was stored",
            Packed::object({ { "widgetTree", taggedWidget("Panel", "root", "0") } }), 2 },
        { "an animation without a tree is stored without widgets",
            Packed::object(
                { { "animation", animations({ animation("blink", "0", "0.05", { actionNode("5", {}) }) }) } }),
            1 },
    };
    for (const auto& c : cases) {
        // Stored as "odd.csb" though read from "layouts/odd.csb", which is the same key the build
        // below uses, so the build either replaces or keeps these two.
        ASSERT_EQ(readPacked(kTwoAnimations, "layouts/odd.csb").size(), 2) << c.what;
        // The returned widget is not needed, and the second case has no tree to build.
        buildPacked(c.layout, "odd.csb");
        const Vector<ActionObject*>& stored = manager->getActionObjects("odd.csb");
        // Without an animation member the two stay; with one, its single animation replaces them.
        ASSERT_EQ(static_cast<size_t>(stored.size()), c.storedAfter) << c.what;
        // No tree was built, so the node's tag 5 matches no widget.
        if (c.storedAfter == 1)
            EXPECT_EQ(stored.at(0)->getActionNodes().at(0)->getActionNode(), nullptr) << c.what;
    }
}

}  // namespace
}  // namespace kite
