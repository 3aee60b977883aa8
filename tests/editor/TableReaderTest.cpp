// The editor's option tables: written from elements of the editor's XML, checked by the verifier and
// applied to nodes and widgets, with the values a table gives for fields and structures it lacks.

#include "kite/editor/ActionTimelineData.h"
#include "kite/editor/ButtonReader.h"
#include "kite/editor/CheckBoxReader.h"
#include "kite/editor/ImageViewReader.h"
#include "kite/editor/LayoutBinarySerializer.h"
#include "kite/editor/LayoutReader.h"
#include "kite/editor/LayoutTables.h"
#include "kite/editor/LoadingBarReader.h"
#include "kite/editor/NodeReader.h"
#include "kite/editor/ScrollViewReader.h"
#include "kite/editor/SliderReader.h"
#include "kite/editor/TextAtlasReader.h"
#include "kite/editor/TextFieldReader.h"
#include "kite/editor/TextReader.h"
#include "kite/scene/Sprite.h"
#include "kite/ui/Button.h"
#include "kite/ui/CheckBox.h"
#include "kite/ui/ImageView.h"
#include "kite/ui/Layout.h"
#include "kite/ui/ListView.h"
#include "kite/ui/LoadingBar.h"
#include "kite/ui/PageView.h"
#include "kite/ui/ScrollView.h"
#include "kite/ui/Slider.h"
#include "kite/ui/Text.h"
#include "kite/ui/TextAtlas.h"
#include "kite/ui/TextField.h"
#include "tests/editor/LayoutTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kite {
namespace {

using namespace test;
using editor::NodeReaderProtocol;
namespace tables = editor::tables;

// The fixture reads XML elements into option tables through a reader's
// createOptionsWithFlatBuffers, checks them with verifiedOptions and builds nodes from them.
// builder and bytes are reused by every write, so a table or listed texture from one write is only
// good until the next.
class TableReaderTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        // Loading an empty layout sets the GUIReader's file path to this test's folder, which
        // image() then puts before file names.
        load(layoutText(node("Layout", "{}")));
        folderPath = editor::GUIReader::getInstance()->getFilePath();
        // The serializer is one shared instance whose texture list grows with each write; clearing
        // it here and in TearDown keeps one test's entries out of another's.
        editor::LayoutBinarySerializer::getInstance()->getTextures().clear();
    }
    void TearDown() override
    {
        editor::LayoutBinarySerializer::getInstance()->getTextures().clear();
        LayoutTest::TearDown();
    }

    // The table the reader writes from the XML text, finished as a file and read back through the
    // verifier; the bytes stay alive until the next call.
    template <class T> const T* write(NodeReaderProtocol* reader, const std::string& xmlText)
    {
        tinyxml2::XMLDocument document;
        EXPECT_EQ(document.Parse(xmlText.c_str()), tinyxml2::XML_SUCCESS) << xmlText;
        // Clearing the builder drops the last table, and clearing the texture list makes
        // listedTextures show only what this write adds.
        builder.Clear();
        editor::LayoutBinarySerializer::getInstance()->getTextures().clear();
        // The reader returns an untyped offset; its raw value .o is wrapped as Offset<T> so Finish
        // roots the buffer at a T.
        builder.Finish(
            flatbuffers::Offset<T>(reader->createOptionsWithFlatBuffers(document.RootElement(), &builder).o));
        // The finished bytes are copied into the member so the returned pointer stays valid after
        // the builder is cleared; verifiedOptions gives null for bytes it refuses, and the
        // expectation reports that.
        bytes.assign(builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize());
        const T* options = editor::verifiedOptions<T>(bytes.data(), bytes.size());
        EXPECT_NE(options, nullptr);
        return options;
    }
    // A new node made by the reader from the table the XML text gives.
    template <class N, class T> N* make(NodeReaderProtocol* reader, const std::string& xmlText)
    {
        // asTable hands the table to the reader in its generic form; a node of a type other than N
        // fails the expectation and make returns null.
        Node* node = reader->createNodeWithFlatBuffers(editor::asTable(write<T>(reader, xmlText)));
        EXPECT_NE(dynamic_cast<N*>(node), nullptr);
        return dynamic_cast<N*>(node);
    }
    // The path of a widget test image in the test's folder (tables store paths as they are).
    std::string image(const char* name) const { return folderPath + name; }

    // The textures the serializer listed, as texts.
    std::vector<std::string> listedTextures()
    {
        // The listed entries are offsets into builder, resolved with GetTemporaryPointer, so they
        // must be read before the next write clears the builder.
        std::vector<std::string> names;
        for (const auto offset : editor::LayoutBinarySerializer::getInstance()->getTextures())
            names.push_back(flatbuffers::GetTemporaryPointer(builder, offset)->str());
        return names;
    }

    // Holds the table being written; write clears and refills it.
    flatbuffers::FlatBufferBuilder builder;
    // The finished copy of the last write's buffer, into which each table returned by write
    // points.
    std::vector<uint8_t> bytes;
    // The folder of the layout read in SetUp: this test's folder.
    std::string folderPath;
};

TEST_F(TableReaderTest, CommonWidgetOptionsRoundTrip)
{
    // Visible="False" and the unknown attribute have no effect: visibility comes from
    // VisibleForFrame, and the child's Position (99, 99) never reaches this widget.
    auto* widget = make<ui::Widget, tables::WidgetOptions>(editor::WidgetReader::getInstance(),
        R"(<AbstractNodeData Name="hero" ActionTag="42" Tag="7" ZOrder="3" RotationSkewX="10" RotationSkewY="20"
             VisibleForFrame="True" Alpha="128" FlipX="True" TouchEnable="True" CallBackType="Click"
             CallBackName="onHero" Rotation="90" Visible="False" Unknown="1">
             <Position X="10" Y="20"/><Scale ScaleX="2" ScaleY="3"/><AnchorPoint ScaleX="0.25" ScaleY="0.75"/>
             <CColor A="255" R="10" G="20" B="30"/><Size X="100" Y="50"/>
             <Children><AbstractNodeData Name="child"><Position X="99" Y="99"/></AbstractNodeData></Children>
           </AbstractNodeData>)");
    EXPECT_EQ(widget->getName(), "hero");
    EXPECT_EQ(widget->getTag(), 7);
    EXPECT_EQ(widget->getActionTag(), 42);
    // The action tag is also kept in an ActionTimelineData set as the widget's user object, with
    // the same value 42.
    auto* holder = dynamic_cast<editor::timeline::ActionTimelineData*>(widget->getUserObject());
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getActionTag(), 42);
    EXPECT_EQ(widget->getLocalZOrder(), 3);
    EXPECT_FLOAT_EQ(widget->getRotationSkewX(), 10.0f);
    EXPECT_FLOAT_EQ(widget->getRotationSkewY(), 20.0f);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->getOpacity(), 128);
    EXPECT_TRUE(widget->isFlippedX());
    EXPECT_FALSE(widget->isFlippedY());
    EXPECT_TRUE(widget->isTouchEnabled());
    EXPECT_EQ(widget->getCallbackType(), "Click");
    EXPECT_EQ(widget->getCallbackName(), "onHero");
    EXPECT_EQ(widget->getPosition(), Vec2(10, 20)) << "children after \"Children\" are not read";
    EXPECT_FLOAT_EQ(widget->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(widget->getScaleY(), 3.0f);
    EXPECT_EQ(widget->getAnchorPoint(), Vec2(0.25f, 0.75f));
    EXPECT_EQ(widget->getColor(), Color3B(10, 20, 30));
    // Though the XML names neither, the widget comes out with direct size and cascading colour
    // switched on.
    EXPECT_TRUE(widget->isDirectSizeEnabled());
    EXPECT_TRUE(widget->isCascadeColorEnabled());

    // The plain node reader keeps no callback texts.
    const auto* plain = write<tables::WidgetOptions>(
        editor::NodeReader::getInstance(), R"(<Node CallBackType="Click" CallBackName="x"/>)");
    // Written through NodeReader, the same callback attributes leave callBackType reading as the
    // empty text.
    EXPECT_STREQ(editor::textOf(plain->callBackType()), "");
}

TEST_F(TableReaderTest, OnlyAVisibleForFrameOtherThanTrueHides)
{
    // Only the exact text True shows the node: a missing attribute is visible, while lowercase
    // true and the empty text hide it, the same for the widget reader and the plain node reader.
    const struct {
        const char* element;
        bool visible;
    } cases[] = {
        { "<Node/>", true },
        { R"(<Node VisibleForFrame="True"/>)", true },
        { R"(<Node VisibleForFrame="False"/>)", false },
        { R"(<Node VisibleForFrame="true"/>)", false },
        { R"(<Node VisibleForFrame=""/>)", false },
    };
    for (const auto& c : cases) {
        auto* widget = make<ui::Widget, tables::WidgetOptions>(editor::WidgetReader::getInstance(), c.element);
        ASSERT_NE(widget, nullptr) << c.element;
        EXPECT_EQ(widget->isVisible(), c.visible) << "widget " << c.element;
        auto* node = make<Node, tables::WidgetOptions>(editor::NodeReader::getInstance(), c.element);
        ASSERT_NE(node, nullptr) << c.element;
        EXPECT_EQ(node->isVisible(), c.visible) << "node " << c.element;
    }
}

TEST_F(TableReaderTest, TablesWithoutStructuresTakeTheJsonDefaults)
{
    // A table written without its structures (as another writer may) reads as scale (1, 1), white,
    // opaque and visible, at the origin.
    flatbuffers::FlatBufferBuilder bare;
    // Only the name is given, so scale, colour, position and the other structures are absent from
    // the table.
    bare.Finish(tables::CreateWidgetOptions(bare, bare.CreateString("bare")));
    // Scale 5 and colour (1, 2, 3) are set first, so the checks below show the reader overwrote
    // them with defaults instead of leaving them.
    auto* widget = ui::Widget::create();
    widget->setScale(5.0f);
    widget->setColor(Color3B(1, 2, 3));
    editor::WidgetReader::getInstance()->setPropsWithFlatBuffers(
        widget, editor::asTable(flatbuffers::GetRoot<tables::WidgetOptions>(bare.GetBufferPointer())));
    EXPECT_EQ(widget->getName(), "bare");
    EXPECT_FLOAT_EQ(widget->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(widget->getScaleY(), 1.0f);
    EXPECT_EQ(widget->getColor(), Color3B(255, 255, 255));
    EXPECT_EQ(widget->getOpacity(), 255);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->getPosition(), Vec2(0, 0));

    // A null table is a table of defaults, for every reader.
    auto* panel = dynamic_cast<ui::Layout*>(editor::LayoutReader::getInstance()->createNodeWithFlatBuffers(nullptr));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getBackGroundColor(), Color3B(150, 200, 255)) << "the JSON form's panel colours";
    EXPECT_EQ(panel->getBackGroundEndColor(), Color3B(150, 200, 255));
    EXPECT_EQ(panel->getBackGroundColorVector(), Vec2(0, -0.5f));
    auto* list = dynamic_cast<ui::ListView*>(editor::ListViewReader::getInstance()->createNodeWithFlatBuffers(nullptr));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getBackGroundColor(), Color3B(150, 150, 255));
    EXPECT_EQ(list->getDirection(), ui::ScrollView::Direction::HORIZONTAL);
    // Gravity is compared as its number, 3 here, as the list cases in PanelsRoundTrip do.
    EXPECT_EQ(list->getGravity(), static_cast<ui::ListView::Gravity>(3));

    // Nine-sliced tables without insets or sizes: the JSON form's insets and size.
    flatbuffers::FlatBufferBuilder sliced;
    // Only scale9Enabled is set, so the table has neither insets nor a size; the reader gives
    // insets (0, 0, 1, 1) and 80 x 80.
    tables::ImageViewOptionsBuilder imageOptions(sliced);
    imageOptions.add_scale9Enabled(true);
    sliced.Finish(imageOptions.Finish());
    auto* view = dynamic_cast<ui::ImageView*>(editor::ImageViewReader::getInstance()->createNodeWithFlatBuffers(
        editor::asTable(flatbuffers::GetRoot<tables::ImageViewOptions>(sliced.GetBufferPointer()))));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getCapInsets(), Rect(0, 0, 1, 1));
    EXPECT_EQ(view->getContentSize(), Size(80, 80));
    // A button from a null table still gets a white title.
    auto* button = dynamic_cast<ui::Button*>(editor::ButtonReader::getInstance()->createNodeWithFlatBuffers(nullptr));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTitleColor(), Color3B(255, 255, 255));
}

TEST_F(TableReaderTest, PlainNodesKeepWhatTheTableLeavesAtItsDefault)
{
    // Scale, anchor, z order and opacity are all set away from their defaults before the table is
    // applied.
    auto* node = Node::create();
    node->setScale(3.0f);
    node->setAnchorPoint(Vec2(0.2f, 0.2f));
    node->setLocalZOrder(5);
    node->setOpacity(100);
    const auto* options = write<tables::WidgetOptions>(editor::NodeReader::getInstance(),
        R"(<Node Name="n" VisibleForFrame="True"><AnchorPoint ScaleX="0.5" ScaleY="0.5"/></Node>)");
    // The table's anchor (0.5, 0.5) equals the table default, so, like the absent scale, z order
    // and opacity, it leaves the node's own value; only the name changes.
    editor::NodeReader::getInstance()->setPropsWithFlatBuffers(node, editor::asTable(options));
    EXPECT_EQ(node->getName(), "n");
    EXPECT_FLOAT_EQ(node->getScaleX(), 3.0f);
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0.2f, 0.2f));
    EXPECT_EQ(node->getLocalZOrder(), 5);
    EXPECT_EQ(node->getOpacity(), 100);
    EXPECT_TRUE(node->isVisible());

    // The count of 1 is the one reference the autorelease pool will drop.
    auto* holder = editor::timeline::ActionTimelineData::create(7);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getActionTag(), 7);
    EXPECT_EQ(holder->getReferenceCount(), 1u) << "autoreleased";

    // A sprite table of type 2 gives an empty sprite with its node options; a particle system without
    // a file gives nothing.
    auto* sprite = make<Sprite, tables::SpriteOptions>(editor::SpriteReader::getInstance(),
        R"(<Sprite Name="s" VisibleForFrame="True"><FileData Path="square.png" Type="Other"/></Sprite>)");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getName(), "s");
    // The FileData gives no Plist, yet one texture entry is listed: the empty text.
    EXPECT_EQ(listedTextures(), std::vector<std::string>({ "" })) << "a sprite frame's sheet is listed";
    flatbuffers::FlatBufferBuilder other;
    // The third argument of CreateResourceData sets the resource type to 2; the plist is left out
    // as offset 0.
    other.Finish(tables::CreateSpriteOptions(
        other, 0, tables::CreateResourceData(other, other.CreateString(image("square.png")), 0, 2)));
    auto* unloaded = editor::SpriteReader::getInstance()->createNodeWithFlatBuffers(
        editor::asTable(flatbuffers::GetRoot<tables::SpriteOptions>(other.GetBufferPointer())));
    ASSERT_NE(dynamic_cast<Sprite*>(unloaded), nullptr);
    EXPECT_EQ(unloaded->getContentSize(), Size(0, 0)) << "no image for a resource of type 2";
    // A particle element without file data gives a table from which the particle reader makes no
    // node.
    EXPECT_EQ(editor::ParticleReader::getInstance()->createNodeWithFlatBuffers(editor::asTable(
                  write<tables::ParticleSystemOptions>(editor::ParticleReader::getInstance(), "<Particle/>"))),
        nullptr);
    // Unlike the readers above, the game map reader returns no node for a null table.
    EXPECT_EQ(editor::GameMapReader::getInstance()->createNodeWithFlatBuffers(nullptr), nullptr);
}

TEST_F(TableReaderTest, ResourceTypesAndListedSheets)
{
    // The cases show Normal and Default stored as 0 and unlisted, PlistSubImage stored as 1 and
    // listed by both readers, and MarkedSubImage stored as 1 and listed only by the button reader.
    const struct {
        NodeReaderProtocol* reader;
        const char* type;
        int stored;
        bool listed;
    } cases[] = {
        { editor::ButtonReader::getInstance(), "Normal", 0, false },
        { editor::ButtonReader::getInstance(), "Default", 0, false },
        { editor::ButtonReader::getInstance(), "MarkedSubImage", 1, true },
        { editor::ButtonReader::getInstance(), "PlistSubImage", 1, true },
        { editor::CheckBoxReader::getInstance(), "MarkedSubImage", 0, false },
        { editor::CheckBoxReader::getInstance(), "PlistSubImage", 1, true },
    };
    // The button reads NormalFileData into normalData and the check box reads NormalBackFileData
    // into backGroundBoxData, so the element and the field are picked per reader.
    for (const auto& c : cases) {
        const std::string element
            = c.reader == editor::ButtonReader::getInstance() ? "NormalFileData" : "NormalBackFileData";
        const std::string xmlText
            = "<W><" + element + R"( Path="a.png" Plist="sheet.plist" Type=")" + c.type + R"("/></W>)";
        const tables::ResourceData* stored = c.reader == editor::ButtonReader::getInstance()
            ? write<tables::ButtonOptions>(c.reader, xmlText)->normalData()
            : write<tables::CheckBoxOptions>(c.reader, xmlText)->backGroundBoxData();
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->resourceType(), c.stored) << c.type;
        // The plist name is kept in the table whatever the type, even where no sheet is listed.
        EXPECT_STREQ(editor::textOf(stored->plistFile()), "sheet.plist");
        EXPECT_EQ(listedTextures(), c.listed ? std::vector<std::string> { "sheet.plist" } : std::vector<std::string> {})
            << c.type;
    }
    // A character map with a "Type" is still a file, and its map applies.
    auto* atlas = make<ui::TextAtlas, tables::TextAtlasOptions>(editor::TextAtlasReader::getInstance(),
        R"(<A LabelText="042" StartChar="0" CharWidth="16" CharHeight="24">
             <LabelAtlasFileImage_CNB Path=")"
            + image("digits.png") + R"(" Type="PlistSubImage"/></A>)");
    // Although its file says PlistSubImage, the atlas loads digits.png from its path, shows its
    // label and lists no sheet.
    EXPECT_EQ(atlas->getString(), "042");
    EXPECT_EQ(listedTextures(), std::vector<std::string> {});
}

TEST_F(TableReaderTest, LeafWidgetsRoundTrip)
{
    // Scale9OriginX 10 and Scale9Width 20, with no Y or height given, make the cap insets Rect(10,
    // 0, 20, 0).
    auto* button = make<ui::Button, tables::ButtonOptions>(editor::ButtonReader::getInstance(),
        R"(<B ButtonText="Go" FontSize="18" FontName="DejaVu Sans" Scale9Enable="True" Scale9OriginX="10"
             Scale9Width="20" VisibleForFrame="True">
             <NormalFileData Path=")"
            + image("normal.png") + R"(" Type="Normal"/><TextColor R="1" G="2" B="3"/><Size X="200" Y="70"/></B>)");
    EXPECT_EQ(button->getTitleText(), "Go");
    EXPECT_FLOAT_EQ(button->getTitleFontSize(), 18.0f);
    EXPECT_EQ(button->getTitleFontName(), "DejaVu Sans");
    EXPECT_EQ(button->getTitleColor(), Color3B(1, 2, 3));
    EXPECT_TRUE(button->isScale9Enabled());
    EXPECT_EQ(button->getCapInsetsNormalRenderer(), Rect(10, 0, 20, 0));
    EXPECT_EQ(button->getContentSize(), Size(200, 70));
    EXPECT_TRUE(button->isEnabled());

    // Writers store their own defaults where they differ from the tables'.
    EXPECT_EQ((make<ui::Slider, tables::SliderOptions>(editor::SliderReader::getInstance(), "<S/>")->getPercent()), 0);
    EXPECT_EQ(dynamic_cast<ui::Slider*>(editor::SliderReader::getInstance()->createNodeWithFlatBuffers(nullptr))
                  ->getPercent(),
        50);
    EXPECT_FALSE(
        (make<ui::CheckBox, tables::CheckBoxOptions>(editor::CheckBoxReader::getInstance(), "<C/>")->isSelected()));
    EXPECT_TRUE(dynamic_cast<ui::CheckBox*>(editor::CheckBoxReader::getInstance()->createNodeWithFlatBuffers(nullptr))
                    ->isSelected());
    // CheckedState and DisplayState act apart: the box is selected and also disabled.
    auto* disabled = make<ui::CheckBox, tables::CheckBoxOptions>(
        editor::CheckBoxReader::getInstance(), R"(<C CheckedState="True" DisplayState="False"/>)");
    EXPECT_TRUE(disabled->isSelected());
    EXPECT_FALSE(disabled->isEnabled());

    // Only Left_To_Right gives LEFT; Right_To_Left and any other text give RIGHT, and with no
    // percent written each bar reads 80.
    const struct {
        const char* progressType;
        ui::LoadingBar::Direction direction;
    } bars[] = { { "Left_To_Right", ui::LoadingBar::Direction::LEFT },
        { "Right_To_Left", ui::LoadingBar::Direction::RIGHT }, { "anything", ui::LoadingBar::Direction::RIGHT } };
    for (const auto& c : bars) {
        auto* bar = make<ui::LoadingBar, tables::LoadingBarOptions>(
            editor::LoadingBarReader::getInstance(), std::string(R"(<L ProgressType=")") + c.progressType + R"("/>)");
        EXPECT_EQ(bar->getDirection(), c.direction) << c.progressType;
        EXPECT_FLOAT_EQ(bar->getPercent(), 80.0f);
    }

    // No PlaceHolder or PasswordStyleText is written, so the field takes Text Field and *, while
    // MaxLengthText 5 is read along with MaxLengthEnable.
    auto* field = make<ui::TextField, tables::TextFieldOptions>(editor::TextFieldReader::getInstance(),
        R"(<F MaxLengthEnable="True" MaxLengthText="5" PasswordEnable="True"><Size X="120" Y="30"/></F>)");
    EXPECT_EQ(field->getPlaceHolder(), "Text Field");
    EXPECT_TRUE(field->isMaxLengthEnabled());
    EXPECT_EQ(field->getMaxLength(), 5);
    EXPECT_EQ(field->getPasswordStyleText(), "*");
    EXPECT_EQ(field->getContentSize(), Size(120, 30));
}

TEST_F(TableReaderTest, TextAlignmentsAndCustomSizes)
{
    // Names outside the known set, such as Sideways and Upwards, fall back to LEFT and TOP; the
    // text and font size, never written, read as Text Label and 20.
    const struct {
        const char* horizontal;
        const char* vertical;
        TextHAlignment h;
        TextVAlignment v;
    } cases[] = {
        { "HT_Center", "VT_Bottom", TextHAlignment::CENTER, TextVAlignment::BOTTOM },
        { "HT_Right", "VT_Top", TextHAlignment::RIGHT, TextVAlignment::TOP },
        { "Sideways", "Upwards", TextHAlignment::LEFT, TextVAlignment::TOP },
    };
    for (const auto& c : cases) {
        auto* text = make<ui::Text, tables::TextOptions>(editor::TextReader::getInstance(),
            std::string(R"(<T HorizontalAlignmentType=")") + c.horizontal + R"(" VerticalAlignmentType=")" + c.vertical
                + R"("/>)");
        EXPECT_EQ(text->getTextHorizontalAlignment(), c.h) << c.horizontal;
        EXPECT_EQ(text->getTextVerticalAlignment(), c.v) << c.vertical;
        EXPECT_EQ(text->getString(), "Text Label");
        EXPECT_EQ(text->getFontSize(), 20);
    }
    // With IsCustomSize True the Size element becomes the content size and the text stops
    // following its renderer; with False the renderer sets the size, so it is not 150 x 40.
    auto* custom = make<ui::Text, tables::TextOptions>(
        editor::TextReader::getInstance(), R"(<T IsCustomSize="True"><Size X="150" Y="40"/></T>)");
    EXPECT_FALSE(custom->sizeFollowsRenderer());
    EXPECT_EQ(custom->getContentSize(), Size(150, 40));
    auto* following = make<ui::Text, tables::TextOptions>(
        editor::TextReader::getInstance(), R"(<T IsCustomSize="False"><Size X="150" Y="40"/></T>)");
    EXPECT_TRUE(following->sizeFollowsRenderer());
    EXPECT_FALSE(following->getContentSize().equals(Size(150, 40)));
}

TEST_F(TableReaderTest, PanelsRoundTrip)
{
    auto* panel = make<ui::Layout, tables::LayoutOptions>(editor::LayoutReader::getInstance(),
        R"(<P ClipAble="True" ComboBoxIndex="2" BackColorAlpha="90" VisibleForFrame="True">
             <Size X="300" Y="200"/><SingleColor R="1" G="2" B="3"/><FirstColor R="4" G="5" B="6"/>
             <ColorVector ScaleX="1" ScaleY="0"/><FileData Path=")"
            + image("square.png") + R"(" Type="Normal"/></P>)");
    EXPECT_TRUE(panel->isClippingEnabled());
    // ComboBoxIndex 2 gives GRADIENT and BackColorAlpha 90 the background opacity; SingleColor
    // sets the plain colour and FirstColor the start colour.
    EXPECT_EQ(panel->getBackGroundColorType(), ui::Layout::BackGroundColorType::GRADIENT);
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 90);
    EXPECT_EQ(panel->getBackGroundColor(), Color3B(1, 2, 3));
    EXPECT_EQ(panel->getBackGroundStartColor(), Color3B(4, 5, 6));
    EXPECT_EQ(panel->getBackGroundEndColor(), Color3B(150, 200, 255)) << "a missing colour: the JSON default";
    EXPECT_EQ(panel->getBackGroundColorVector(), Vec2(1, 0));
    // The background image size is that of the loaded square.png, 64 x 64.
    EXPECT_EQ(panel->getBackGroundImageTextureSize(), Size(64, 64));
    EXPECT_EQ(panel->getContentSize(), Size(300, 200));

    // Vertical_Horizontal scrolls both ways, InnerNodeSize sizes the inner container apart from
    // the 100 x 100 view, and with no colour written the background is (255, 150, 100).
    auto* scroll = make<ui::ScrollView, tables::ScrollViewOptions>(editor::ScrollViewReader::getInstance(),
        R"(<S ScrollDirectionType="Vertical_Horizontal" IsBounceEnabled="True"><Size X="100" Y="100"/>
             <InnerNodeSize Width="300" Height="400"/></S>)");
    EXPECT_EQ(scroll->getDirection(), ui::ScrollView::Direction::BOTH);
    EXPECT_TRUE(scroll->isBounceEnabled());
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(300, 400));
    EXPECT_EQ(scroll->getBackGroundColor(), Color3B(255, 150, 100));

    // With no DirectionType a list is horizontal and takes its gravity from VerticalType, giving 3
    // to 5; vertical lists take it from HorizontalType, giving 0 to 2. ItemMargin 6 applies in
    // every case.
    const struct {
        const char* attributes;
        ui::ScrollView::Direction direction;
        int gravity;
    } lists[] = {
        { "", ui::ScrollView::Direction::HORIZONTAL, 3 },
        { R"(VerticalType="Align_Bottom")", ui::ScrollView::Direction::HORIZONTAL, 4 },
        { R"(VerticalType="Align_VerticalCenter")", ui::ScrollView::Direction::HORIZONTAL, 5 },
        { R"(DirectionType="Vertical")", ui::ScrollView::Direction::VERTICAL, 0 },
        { R"(DirectionType="Vertical" HorizontalType="Align_Right")", ui::ScrollView::Direction::VERTICAL, 1 },
        { R"(DirectionType="Vertical" HorizontalType="Align_HorizontalCenter")", ui::ScrollView::Direction::VERTICAL,
            2 },
    };
    for (const auto& c : lists) {
        auto* list = make<ui::ListView, tables::ListViewOptions>(
            editor::ListViewReader::getInstance(), std::string("<L ItemMargin=\"6\" ") + c.attributes + "/>");
        EXPECT_EQ(list->getDirection(), c.direction) << c.attributes;
        EXPECT_EQ(list->getGravity(), static_cast<ui::ListView::Gravity>(c.gravity)) << c.attributes;
        EXPECT_FLOAT_EQ(list->getItemsMargin(), 6.0f);
    }
    // An empty element is enough for the page view reader to return a PageView.
    EXPECT_NE((make<ui::PageView, tables::PageViewOptions>(editor::PageViewReader::getInstance(), "<P/>")), nullptr);
}

TEST_F(TableReaderTest, TheVerifierRefusesDamagedTables)
{
    write<tables::ButtonOptions>(
        editor::ButtonReader::getInstance(), R"(<B ButtonText="Go"><NormalFileData Path="a.png" Type="Normal"/></B>)");
    // good is a separate copy of the last write's buffer, and each damaged variant below is built
    // from it, so good itself stays intact.
    const std::vector<uint8_t> good = bytes;
    ASSERT_NE(editor::verifiedOptions<tables::ButtonOptions>(good.data(), good.size()), nullptr);

    std::vector<std::vector<uint8_t>> damaged;
    // The first three variants are cut to half, cut to 3 bytes, shorter than the 4-byte root
    // offset, and emptied.
    damaged.emplace_back(good.begin(), good.begin() + good.size() / 2);
    damaged.emplace_back(good.begin(), good.begin() + 3);
    damaged.emplace_back();
    std::vector<uint8_t> rootOutside = good;
    // FlatBuffers stores scalars little-endian, so setting the two low bytes of the root offset to
    // 0xff points the root table far out of the buffer.
    rootOutside[0] = 0xff;
    rootOutside[1] = 0xff;
    damaged.push_back(rootOutside);
    // The root table's offset to its field table, pointing far away.
    const uint32_t root = flatbuffers::ReadScalar<uint32_t>(good.data());
    std::vector<uint8_t> vtableOutside = good;
    flatbuffers::WriteScalar<int32_t>(vtableOutside.data() + root, -0x7fffff00);
    damaged.push_back(vtableOutside);
    // A text whose length runs past the end.
    const std::string go = "Go";
    // The first Go in the bytes is the button text; a stored text has a 4-byte length just before
    // its characters and a zero just after them, and the next two variants damage each.
    const auto text = std::search(good.begin(), good.end(), go.begin(), go.end());
    ASSERT_NE(text, good.end());
    std::vector<uint8_t> longText = good;
    flatbuffers::WriteScalar<uint32_t>(longText.data() + (text - good.begin()) - 4, 0x7fffffff);
    damaged.push_back(longText);
    // A text without its terminating zero.
    std::vector<uint8_t> unterminated = good;
    // Text start + 2 is the zero after Go, here replaced by a letter.
    unterminated[text - good.begin() + 2] = 'o';
    damaged.push_back(unterminated);
    // Every variant, whether short, empty or with an offset or length out of range, must be
    // refused with null.
    for (const auto& bytesOfFile : damaged)
        EXPECT_EQ(editor::verifiedOptions<tables::ButtonOptions>(bytesOfFile.data(), bytesOfFile.size()), nullptr);
}

}  // namespace
}  // namespace kite
