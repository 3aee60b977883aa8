/*
 * Tests for TMXMapInfo, the reader of TMX tile maps. Each test reads a map from the tmx test
 * directory and checks the orientation, tilesets, layer GID arrays, object groups and properties
 * it produced, often along with the exact lines written to stdout about parts of a map that are
 * not read. Fixture helpers find a layer by name, copy its tile array, capture a read's log lines
 * and filter them by substrings. The fixture clears the current autorelease pool after each test.
 * A final test drives TMXTilesetInfo::getRectForGID on hand-built tilesets.
 */
#include "kite/scene/TMXMapInfo.h"

#include "kite/core/AutoreleasePool.h"
#include "tests/support/GLTestFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace kite;

namespace {

const std::string kMaps = std::string(KITE_TEST_FILES_DIR) + "tmx/";
// One-letter aliases for the flag bits that can be OR-ed into a GID, so the test tables stay
// short.
constexpr uint32_t H = TMX_TILE_HORIZONTAL_FLAG;
constexpr uint32_t V = TMX_TILE_VERTICAL_FLAG;
constexpr uint32_t D = TMX_TILE_DIAGONAL_FLAG;
constexpr uint32_t R = TMX_TILE_ROTATED_HEXAGONAL_120_FLAG;

// The reader on its own; objects are placed with the director's content scale factor (1).
class TMXMapInfoTest : public kite::test::GLTestFixture {
protected:
    // Objects autoreleased during a test, such as readers, are released here, before the next test
    // starts.
    void TearDown() override { AutoreleasePoolStack::getInstance()->getCurrentPool()->clear(); }

    static TMXMapInfo* read(const std::string& name)
    {
        TMXMapInfo* info = TMXMapInfo::create(kMaps + name);
        EXPECT_NE(info, nullptr) << name;
        return info;
    }

    static TMXLayerInfo* layerNamed(TMXMapInfo* info, const std::string& name)
    {
        for (TMXLayerInfo* layer : info->getLayers()) {
            if (layer->name == name)
                return layer;
        }
        // ADD_FAILURE records the failure and lets the test continue, so the caller receives
        // nullptr.
        ADD_FAILURE() << "no layer " << name;
        return nullptr;
    }

    static std::vector<uint32_t> tilesOf(const TMXLayerInfo* layer)
    {
        // A layer whose data was refused has no tile array; that gives an empty vector rather than
        // a read through null.
        if (!layer->tiles)
            return {};
        // Copies exactly cellCount() GIDs, flag bits included, so comparisons cover every cell.
        return std::vector<uint32_t>(layer->tiles, layer->tiles + layer->cellCount());
    }

    // Reads a map and keeps the log lines that reading wrote.
    static TMXMapInfo* readLogged(const std::string& name, std::vector<std::string>* lines)
    {
        testing::internal::CaptureStdout();
        TMXMapInfo* info = read(name);
        // Only what was written during this one read is captured; each line loses its trailing
        // newline through getline.
        std::istringstream log(testing::internal::GetCapturedStdout());
        for (std::string line; std::getline(log, line);)
            lines->push_back(line);
        return info;
    }

    // The lines that hold every one of the texts.
    static std::vector<std::string> linesWith(const std::vector<std::string>& lines, std::vector<std::string> texts)
    {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            bool all = true;
            for (const std::string& text : texts)
                all = all && line.find(text) != std::string::npos;
            if (all)
                found.push_back(line);
        }
        return found;
    }
};

// The 10 x 8 layer of the test maps, in row order: GID 1 where x + y is even, 2 where odd, so cell
// 0 is 1 and cell 1 is 2.
std::vector<uint32_t> checker()
{
    std::vector<uint32_t> gids;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x)
            gids.push_back(1 + (x + y) % 2);
    }
    // Cell 3 (x 3, y 0) holds 2 with both flip bits set, so the test also checks that flags
    // survive decoding.
    gids[3] |= H | V;
    return gids;
}

TEST_F(TMXMapInfoTest, MapTilesetAndLayerAttributes)
{
    TMXMapInfo* info = read("layers.tmx");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getOrientation(), TMXOrientation::ORTHOGONAL);
    EXPECT_EQ(info->getMapSize(), Size(10, 8));
    EXPECT_EQ(info->getTileSize(), Size(32, 32));

    ASSERT_EQ(info->getTilesets().size(), 1);
    TMXTilesetInfo* tileset = info->getTilesets().at(0);
    EXPECT_EQ(tileset->name, "tiles");
    EXPECT_EQ(tileset->firstGid, 1u);
    EXPECT_EQ(tileset->sourceImage, kMaps + "tiles.png") << "resolved beside the map";

    ASSERT_EQ(info->getLayers().size(), 4);
    TMXLayerInfo* hidden = layerNamed(info, "hidden");
    EXPECT_FALSE(hidden->visible);
    EXPECT_EQ(layerNamed(info, "zlib")->opacity, 255);
    EXPECT_TRUE(layerNamed(info, "zlib")->visible) << "no visible attribute";
    // 0.5 x 255 = 127.5, truncated to 127.
    EXPECT_EQ(layerNamed(info, "gzip")->opacity, 127) << "0.5 of 255";
    EXPECT_TRUE(layerNamed(info, "elements")->visible);
    EXPECT_EQ(layerNamed(info, "zlib")->layerSize, Size(10, 8));

    EXPECT_EQ(read("iso.tmx")->getOrientation(), TMXOrientation::ISOMETRIC);
    // An orientation the reader does not know falls back to orthogonal rather than failing the
    // read.
    EXPECT_EQ(read("unknown_orientation.tmx")->getOrientation(), TMXOrientation::ORTHOGONAL);
}

TEST_F(TMXMapInfoTest, EveryEncodingGivesTheSameGIDs)
{
    TMXMapInfo* info = read("layers.tmx");
    ASSERT_NE(info, nullptr);
    // The same 80 GIDs must come out whatever the encoding and compression of each layer.
    EXPECT_EQ(tilesOf(layerNamed(info, "zlib")), checker()) << "base64 + zlib, flip bits kept";
    EXPECT_EQ(tilesOf(layerNamed(info, "hidden")), checker()) << "base64 + gzip";
    EXPECT_EQ(tilesOf(layerNamed(info, "gzip")), checker());
    EXPECT_EQ(tilesOf(layerNamed(info, "elements")), std::vector<uint32_t>(80, 2)) << "tile elements";
}

TEST_F(TMXMapInfoTest, BrokenLayerDataGivesWholeZeroFilledLayersOrNone)
{
    TMXMapInfo* info = read("broken.tmx");
    ASSERT_NE(info, nullptr);
    // Data shorter than the layer fills the rest with zeros; all four cells are kept.
    EXPECT_EQ(tilesOf(layerNamed(info, "short")), (std::vector<uint32_t> { 2, 0, 0, 0 }));
    EXPECT_EQ(tilesOf(layerNamed(info, "csv")), (std::vector<uint32_t> { 0, 0, 0, 0 }));
    // Data longer than the layer's four cells is cut to the first four.
    EXPECT_EQ(tilesOf(layerNamed(info, "overflow")), (std::vector<uint32_t> { 1, 2, 1, 2 }));
    EXPECT_EQ(tilesOf(layerNamed(info, "badzlib")), (std::vector<uint32_t> { 0, 0, 0, 0 }));
    // Four cells of 4 bytes each give the 16 bytes named in the message.
    EXPECT_EQ(tilesOf(layerNamed(info, "bomb")), (std::vector<uint32_t> { 0, 0, 0, 0 }))
        << "a stream unpacking past the layer's 16 bytes is refused";

    for (const char* refused : { "huge", "negative" }) {
        TMXLayerInfo* layer = layerNamed(info, refused);
        // A layer whose size is too large or negative gets no cells and no array at all.
        EXPECT_EQ(layer->cellCount(), 0) << refused;
        EXPECT_EQ(layer->tiles, nullptr) << refused;
    }
    EXPECT_EQ(layerNamed(info, "nodata")->tiles, nullptr) << "a tile element without a data array is ignored";
    // A good layer after the broken ones must read normally, so a failed layer leaves no state
    // behind in the reader.
    EXPECT_EQ(tilesOf(layerNamed(info, "afterwards")), (std::vector<uint32_t> { 1, 1, 1, 1 }))
        << "the layers before leave nothing behind";
}

TEST_F(TMXMapInfoTest, LayerDataInAFormNotReadStaysEmptyAndIsNamedOnce)
{
    // Each case names a map, the layers that must come out all zeros, and the texts that exactly
    // one log line must contain together.
    struct Case {
        const char* map;
        std::vector<const char*> emptyLayers;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        { "unread.tmx", { "zstd" },
            { "TMXMapInfo: layer \"zstd\" in " + kMaps + "unread.tmx", "compression \"zstd\"" } },
        // One line for the map, not one per layer or per chunk.
        { "infinite.tmx", { "base64", "elements" }, { "TMXMapInfo: " + kMaps + "infinite.tmx", "infinite map" } },
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        TMXMapInfo* info = readLogged(c.map, &log);
        ASSERT_NE(info, nullptr) << c.map;
        for (const char* name : c.emptyLayers) {
            const TMXLayerInfo* layer = layerNamed(info, name);
            EXPECT_EQ(tilesOf(layer), std::vector<uint32_t>(layer->cellCount(), 0)) << c.map << ": " << name;
        }
        // Exactly one line, so a repeat per layer or per chunk would fail, as would no message at
        // all.
        EXPECT_EQ(linesWith(log, c.said).size(), 1u) << c.map << " wrote:\n" << ::testing::PrintToString(log);
    }
    std::vector<std::string> log;
    // A layer in a form that cannot be read does not stop the reading of later layers.
    EXPECT_EQ(tilesOf(layerNamed(readLogged("unread.tmx", &log), "plain")), (std::vector<uint32_t> { 1, 2 }))
        << "the next layer is read as usual";
}

TEST_F(TMXMapInfoTest, AStaggerAxisThatIsNotPlacedIsSaidOncePerMap)
{
    struct Case {
        const char* map;
        // With said null, no line may mention the stagger axis at all.
        const char* said;  // null: nothing
    };
    const Case cases[] = {
        { "hexagonal_y.tmx",
            "is a hexagonal map with the stagger axis \"y\", which is not placed; its tiles are placed as on the axis "
            "\"x\"" },
        { "staggered_x.tmx",
            "is a staggered map with the stagger axis \"x\", which is not placed; its tiles are placed as on the axis "
            "\"y\"" },
        { "hexagonal_x.tmx", nullptr },
        { "staggered_y.tmx", nullptr },
        { "layers.tmx", nullptr },
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        ASSERT_NE(readLogged(c.map, &log), nullptr) << c.map;
        // First counts every line about a stagger axis, then checks that the single line names the
        // map and gives the full message.
        EXPECT_EQ(linesWith(log, { "stagger axis" }).size(), c.said ? 1u : 0u) << c.map;
        if (c.said)
            EXPECT_EQ(linesWith(log, { "TMXMapInfo: " + kMaps + c.map, c.said }).size(), 1u)
                << ::testing::PrintToString(log);
    }
}

TEST_F(TMXMapInfoTest, TilesetsWithRectanglesPerTileAreSaidOnceEach)
{
    std::vector<std::string> log;
    TMXMapInfo* info = readLogged("tile_rects.tmx", &log);
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getTilesets().size(), 3);
    // Of the three tilesets only two have per-tile rectangles, and each must be named once.
    EXPECT_EQ(linesWith(log, { "rectangles" }).size(), 2u) << ::testing::PrintToString(log);
    for (const char* tileset : { "\"rects\"", "\"more_rects\"" }) {
        EXPECT_EQ(linesWith(log,
                      { "TMXMapInfo: tileset " + std::string(tileset) + " in " + kMaps + "tile_rects.tmx",
                          "rectangles of their own, which are not read; its image is cut as a grid" })
                      .size(),
            1u)
            << tileset;
    }
    // Tile properties are keyed by GID; 5 belongs to the third tileset, which is cut as a grid.
    EXPECT_EQ(info->getTileProperties().at(5).asValueMap().at("kind").asString(), "solid")
        << "the grid tileset's tiles are read as before";
}

TEST_F(TMXMapInfoTest, ATilesetFileFindsItsImageBesideItselfFirstThenBesideTheMap)
{
    std::vector<std::string> log;
    TMXMapInfo* info = readLogged("far_tilesets.tmx", &log);
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getTilesets().size(), 3);
    EXPECT_EQ(info->getTilesets().at(0)->name, "near");
    // The image search tries the tileset file's directory before the map's.
    EXPECT_EQ(info->getTilesets().at(0)->sourceImage, kMaps + "sets/tiles.png")
        << "beside the tileset file, though the map has a tiles.png beside it too";
    EXPECT_EQ(info->getTilesets().at(1)->name, "mapside");
    EXPECT_EQ(info->getTilesets().at(1)->sourceImage, kMaps + "sets/tiles.png") << "named relative to the map";

    // When the image is in neither place, the map's directory is used anyway and one line names
    // both paths tried.
    EXPECT_EQ(info->getTilesets().at(2)->sourceImage, kMaps + "lost.png") << "the map's side when found nowhere";
    EXPECT_EQ(linesWith(log, { "lost.png" }),
        (std::vector<std::string> { "TMXMapInfo: the image \"lost.png\" of the tileset file \"" + kMaps
            + "sets/lost.tsx\" is neither beside it (\"" + kMaps + "sets/lost.png\") nor beside the map (\"" + kMaps
            + "lost.png\")" }));
}

TEST_F(TMXMapInfoTest, AnImageLayersPictureAndPropertiesAreNoTilesetsAndItIsSaidOnce)
{
    std::vector<std::string> log;
    TMXMapInfo* info = readLogged("image_layer.tmx", &log);
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getTilesets().size(), 1);
    // An image layer's picture must not become a tileset, and its properties must not attach to a
    // tile.
    EXPECT_EQ(info->getTilesets().at(0)->sourceImage, kMaps + "tiles.png") << "not the image layer's picture";
    EXPECT_EQ(info->getTileProperties().at(2).asValueMap().at("kind").asString(), "solid")
        << "the image layer's property is not the last tile's";
    ASSERT_EQ(info->getLayers().size(), 1) << "only the tile layer";
    EXPECT_EQ(tilesOf(layerNamed(info, "ground")), (std::vector<uint32_t> { 1, 2 }));
    // One line for each image layer, whatever it shows.
    const std::string map = kMaps + "image_layer.tmx";
    // The log is compared whole and in order, so any other line, or a second line per layer, fails
    // the test.
    EXPECT_EQ(log,
        (std::vector<std::string> {
            "TMXMapInfo: image layer \"sky\" in " + map
                + " shows the picture \"sky.png\"; image layers are not drawn, so it is left out",
            "TMXMapInfo: image layer \"embedded\" in " + map
                + " shows a picture embedded in the map; image layers are not drawn, so it is left out",
            "TMXMapInfo: image layer \"bare\" in " + map
                + " shows no picture; image layers are not drawn, so it is left out",
        }));
}

TEST_F(TMXMapInfoTest, ATilesetOfPicturesPerTileKeepsNoPictureAndIsSaidOnce)
{
    std::vector<std::string> log;
    TMXMapInfo* info = readLogged("image_collection.tmx", &log);
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getTilesets().size(), 3);
    EXPECT_EQ(info->getTilesets().at(0)->sourceImage, kMaps + "tiles.png");
    EXPECT_EQ(info->getTilesets().at(1)->name, "pictures");
    // A collection of per-tile pictures keeps no image path, not even its last tile's.
    EXPECT_EQ(info->getTilesets().at(1)->sourceImage, "") << "not its last tile's picture";
    EXPECT_EQ(info->getTilesets().at(2)->sourceImage, "");
    // Tiles cut by rectangles from pictures of their own: not drawn, so nothing is cut as a grid either.
    EXPECT_EQ(log,
        (std::vector<std::string> {
            "TMXMapInfo: tileset \"pictures\" in " + kMaps
                + "image_collection.tmx gives its tiles pictures of their own, which are not read; its tiles are "
                  "not drawn",
            "TMXMapInfo: tileset \"cut_pictures\" in " + kMaps
                + "image_collection.tmx gives its tiles pictures of their own, which are not read; its tiles are "
                  "not drawn",
        }));
}

TEST_F(TMXMapInfoTest, ExternalTilesetsTakeTheMapsFirstGidAndMayNotNestAnother)
{
    TMXMapInfo* info = read("external.tmx");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getTilesets().size(), 2);
    EXPECT_EQ(info->getTilesets().at(0)->name, "external");
    // An external tileset takes its first GID from the map's reference to it, so tile ids 0 and 1
    // in the layer become GIDs 5 and 6.
    EXPECT_EQ(info->getTilesets().at(0)->firstGid, 5u);
    EXPECT_EQ(info->getTilesets().at(0)->sourceImage, kMaps + "tiles.png");
    EXPECT_EQ(info->getTilesets().at(1)->name, "inline");
    EXPECT_EQ(info->getTilesets().at(1)->firstGid, 9u) << "an inline tileset reads its own again";
    EXPECT_EQ(tilesOf(layerNamed(info, "ground")), (std::vector<uint32_t> { 5, 6 }));

    TMXMapInfo* loop = read("selfref.tmx");
    ASSERT_NE(loop, nullptr);
    // A tileset file that names itself is read once; the second reference is not followed.
    ASSERT_EQ(loop->getTilesets().size(), 1) << "the file naming itself is not read again";
    EXPECT_EQ(loop->getTilesets().at(0)->name, "loop");
    EXPECT_EQ(tilesOf(layerNamed(loop, "ground")), (std::vector<uint32_t> { 1, 2 }));
}

TEST_F(TMXMapInfoTest, ObjectsAreFlippedToTheBottomAndPolygonsShiftedByTheGroup)
{
    TMXMapInfo* info = read("layers.tmx");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getObjectGroups().size(), 2);
    TMXObjectGroup* data = info->getObjectGroups().at(0);
    EXPECT_EQ(data->getGroupName(), "data");

    const ValueMap box = data->getObject("box");
    EXPECT_EQ(box.at("type").asString(), "crate");
    EXPECT_FLOAT_EQ(box.at("x").asFloat(), 32);
    // The map is 8 tiles of 32 px, 256 px tall; y is given from the map's bottom: 256 - 64 - 16 =
    // 176.
    EXPECT_FLOAT_EQ(box.at("y").asFloat(), 8 * 32 - 64 - 16) << "bottom-left corner from the map's bottom";
    EXPECT_FLOAT_EQ(box.at("width").asFloat(), 16);
    EXPECT_EQ(box.at("gid").getType(), Value::Type::NONE) << "absent attributes are null";
    // Objects keep the last of two properties with the same name, unlike maps and layers below,
    // which keep the first.
    EXPECT_EQ(box.at("p").asString(), "2") << "the last property of an object wins";
    EXPECT_FLOAT_EQ(data->getObject("spot").at("y").asFloat(), 8 * 32 - 50);
    EXPECT_TRUE(data->getObject("nobody").empty());

    TMXObjectGroup* shapes = info->getObjectGroups().at(1);
    // The group offset (16, 0) is added to each point, so the triangle's first point (0, 0)
    // becomes (16, 0).
    EXPECT_EQ(shapes->getPositionOffset(), Vec2(16, 0));
    const ValueVector points = shapes->getObject("triangle").at("points").asValueVector();
    ASSERT_EQ(points.size(), 3u);
    const int expected[3][2] = { { 16, 0 }, { 48, 0 }, { 48, 32 } };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(points[i].asValueMap().at("x").asInt(), expected[i][0]);
        EXPECT_EQ(points[i].asValueMap().at("y").asInt(), expected[i][1]);
    }
    const ValueVector line = shapes->getObject("path").at("polylinePoints").asValueVector();
    ASSERT_EQ(line.size(), 3u) << "\"1,2  5\": a pair, an empty pair, a pair without comma";
    EXPECT_EQ(line[0].asValueMap().at("y").asInt(), 2);
    EXPECT_TRUE(line[1].asValueMap().empty());
    // "5" without a comma gives only x, shifted by the group's 16 to 21, and no y.
    EXPECT_EQ(line[2].asValueMap().at("x").asInt(), 21);
    EXPECT_EQ(line[2].asValueMap().count("y"), 0u);
}

TEST_F(TMXMapInfoTest, FirstPropertyOfAMapOrLayerWinsAndTilesKeepTheirs)
{
    TMXMapInfo* info = read("layers.tmx");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getProperties().at("first").asString(), "1");
    EXPECT_EQ(info->getProperties().at("title").asString(), "layers");
    EXPECT_EQ(layerNamed(info, "zlib")->properties.at("dup").asString(), "first");
    // Tile properties are keyed by GID: tile id 1 in the tileset starting at GID 1 is GID 2.
    ASSERT_EQ(info->getTileProperties().count(2), 1u) << "tile id 1 of the tileset from GID 1";
    EXPECT_EQ(info->getTileProperties().at(2).asValueMap().at("kind").asString(), "solid");
}

TEST_F(TMXMapInfoTest, PropertiesGoToTheElementTheyAreGivenToOrNowhere)
{
    std::vector<std::string> log;
    TMXMapInfo* info = readLogged("owners.tmx", &log);
    ASSERT_NE(info, nullptr);
    // Turns a property map into name-to-text pairs, writing "(null)" for NONE values, so whole
    // maps can be compared in one check.
    const auto keys = [](const ValueMap& properties) {
        std::map<std::string, std::string> found;
        for (const auto& [name, value] : properties)
            found[name] = value.getType() == Value::Type::NONE ? "(null)" : value.asString();
        return found;
    };
    using Keys = std::map<std::string, std::string>;
    EXPECT_EQ(keys(info->getProperties()), (Keys { { "title", "owners" }, { "hero", "(null)" } }))
        << "neither the tileset's nor the group's nor the class property's members";
    ASSERT_EQ(info->getTileProperties().size(), 2u);
    EXPECT_EQ(keys(info->getTileProperties().at(1).asValueMap()), Keys {}) << "not its collision shape's";
    EXPECT_EQ(keys(info->getTileProperties().at(2).asValueMap()), (Keys { { "kind", "solid" } }))
        << "neither the wang set's nor the group's";
    EXPECT_EQ(keys(layerNamed(info, "ground")->properties), (Keys { { "kind", "ground" } }));
    EXPECT_EQ(tilesOf(layerNamed(info, "ground")), (std::vector<uint32_t> { 1, 2 }))
        << "the picture a later tileset embeds is no layer's data";

    ASSERT_EQ(info->getObjectGroups().size(), 1) << "the tile's collision shapes are no object group of the map";
    EXPECT_EQ(info->getObjectGroups().at(0)->getGroupName(), "data");
    EXPECT_EQ(info->getObjectGroups().at(0)->getObjects().size(), 1u);

    const std::string map = kMaps + "owners.tmx";
    std::vector<std::string> expected;
    for (const char* element : { "property", "tileset", "wangset", "wangcolor", "group" })
        expected.push_back(
            "TMXMapInfo: " + map + " gives properties to <" + element + "> elements, which are not kept");
    expected.push_back(
        "TMXMapInfo: tileset \"tiles\" in " + map + " gives its tiles collision shapes, which are not read");
    // Both lists are sorted, so the test fixes which lines are written but not their order.
    std::sort(expected.begin(), expected.end());
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, expected);
}

TEST_F(TMXMapInfoTest, GroupsHideFadeAndMoveTheLayersAndObjectGroupsInside)
{
    TMXMapInfo* info = read("groups.tmx");
    ASSERT_NE(info, nullptr);
    struct Case {
        const char* layer;
        bool visible;
        int opacity;
        Vec2 pixelOffset;
    };
    const Case cases[] = {
        { "shifted", true, 255, Vec2(16, 8) },
        { "hidden", false, 255, Vec2::ZERO },
        { "nested", true, 63, Vec2(40, -8) },  // 255 x 0.5 x 0.5; 32 + 8 + 0, -8 - 16 + 16
        { "unseen", false, 63, Vec2(40, -24) },
    };
    for (const Case& c : cases) {
        const TMXLayerInfo* layer = layerNamed(info, c.layer);
        EXPECT_EQ(layer->visible, c.visible) << c.layer;
        EXPECT_EQ(layer->opacity, c.opacity) << c.layer;
        EXPECT_EQ(layer->pixelOffset, c.pixelOffset) << c.layer;
        // pixelOffset holds the accumulated pixel shift; offset, counted in tiles, must stay zero.
        EXPECT_EQ(layer->offset, Vec2::ZERO) << c.layer << ": the offset in tiles is another";
    }

    ASSERT_EQ(info->getObjectGroups().size(), 1);
    TMXObjectGroup* spots = info->getObjectGroups().at(0);
    // The group's own offset and the offset of the group layer around it add up to (6, 10).
    EXPECT_EQ(spots->getPositionOffset(), Vec2(6, 10)) << "its own offset and its group's";
    const ValueMap box = spots->getObject("box");
    EXPECT_FLOAT_EQ(box.at("x").asFloat(), 10 + 6);
    // Three rows of 32 px give a 96 px map: 96 - 10 - 10 - 4 = 72, with the group's y offset
    // subtracted like the object's own y.
    EXPECT_FLOAT_EQ(box.at("y").asFloat(), 3 * 32 - 10 - 10 - 4);
    const ValueVector path = spots->getObject("path").at("polylinePoints").asValueVector();
    ASSERT_EQ(path.size(), 2u);
    // Polyline points take the same (6, 10) shift: 4 + 6 = 10 and 4 + 10 = 14.
    EXPECT_EQ(path[1].asValueMap().at("x").asInt(), 4 + 6);
    EXPECT_EQ(path[1].asValueMap().at("y").asInt(), 4 + 10);
}

TEST_F(TMXMapInfoTest, MissingOrMalformedFilesGiveNoReader)
{
    EXPECT_EQ(TMXMapInfo::create(kMaps + "absent.tmx"), nullptr);
    // A file that is not a TMX map, here a PNG image, gives null just as a missing one does.
    EXPECT_EQ(TMXMapInfo::create(kMaps + "tiles.png"), nullptr);
}

TEST(TMXTilesetInfoTest, RectForGIDIgnoresFlipsAndCountsSpacingAndMargin)
{
    struct Case {
        float imageWidth;
        float tileWidth;
        int spacing;
        int margin;
        uint32_t gid;
        Rect expected;
    };
    // First case: 128 / 32 = 4 columns; GID 6 with first GID 1 is index 5, column 1 and row 1, so
    // (32, 32). The following cases show that every flag bit is masked off first.
    const Case cases[] = {
        { 128, 32, 0, 0, 6, Rect(32, 32, 32, 32) },
        { 128, 32, 0, 0, 6 | H, Rect(32, 32, 32, 32) },
        { 128, 32, 0, 0, 6 | H | V | D, Rect(32, 32, 32, 32) },
        { 128, 32, 0, 0, 6 | R, Rect(32, 32, 32, 32) },
        { 128, 32, 0, 0, 6 | H | V | D | R, Rect(32, 32, 32, 32) },
        { 128, 32, 0, 0, 1, Rect(0, 0, 32, 32) },
        // 2 px margin and spacing: (2 + 128 - 4) / 34 = 3 columns.
        { 128, 32, 2, 2, 4, Rect(2, 36, 32, 32) },
        { 128, 32, 2, 2, 3, Rect(70, 2, 32, 32) },
        // No column fits, or a tile that is no wider than minus its spacing: one row, no division.
        { 16, 32, 0, 0, 3, Rect(64, 0, 32, 32) },
        { 128, 0, 0, 0, 3, Rect(0, 0, 0, 32) },
        { 128, 2, -2, 0, 3, Rect(0, 0, 2, 32) },
    };
    for (const Case& c : cases) {
        // A fresh tileset per case, so no setting carries over between cases; first GID 1 makes
        // the index gid - 1.
        TMXTilesetInfo tileset;
        tileset.firstGid = 1;
        tileset.tileSize = Size(c.tileWidth, 32);
        tileset.spacing = c.spacing;
        tileset.margin = c.margin;
        tileset.imageSize = Size(c.imageWidth, 64);
        EXPECT_EQ(tileset.getRectForGID(c.gid), c.expected)
            << "gid " << (c.gid & TMX_TILE_GID_MASK) << ", flags " << (c.gid & ~TMX_TILE_GID_MASK) << ", width "
            << c.tileWidth << ", spacing " << c.spacing;
    }
}

}  // namespace
