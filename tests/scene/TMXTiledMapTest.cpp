/*
 * Checks that a TMX map loaded from the test files folder becomes one TMXLayer child per layer
 * that gets drawn, tagged and z-ordered by file order, and that each layer's atlas quads and drawn
 * pixels sit where the map's orientation, stagger, hexagonal side length, group offsets and tile
 * offsets put them. Tests load through load, or loadLogged to keep what loading printed, and reach
 * layers by tag with layerTagged. They then either read quad corners directly, or add the map to
 * the running scene with drawAt100 and sample each 32-pixel cell with quarters. Tile 1 is expected
 * to show red, green, blue and white quarters, so every flip or turn gives a distinct pattern.
 */
#include "kite/scene/TMXTiledMap.h"

#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramState.h"
#include "kite/render/TextureAtlas.h"
#include "kite/scene/Director.h"
#include "kite/scene/Scene.h"
#include "kite/scene/Sprite.h"
#include "kite/scene/TMXLayer.h"
#include "tests/support/DirectorTestSupport.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace kite;
using kite::test::RunningSceneTest;

namespace {

// Every map name is appended to this. KITE_TEST_FILES_DIR is joined with no separator added, so it
// has to end in one.
const std::string kMaps = std::string(KITE_TEST_FILES_DIR) + "tmx/";

using Pixel = std::array<uint8_t, 4>;
// RGBA bytes, the same form readPixel returns. The expectations compare them exactly unless they
// use EXPECT_NEAR.
const Pixel kRed { 255, 0, 0, 255 };
const Pixel kGreen { 0, 255, 0, 255 };
const Pixel kBlue { 0, 0, 255, 255 };
const Pixel kWhite { 255, 255, 255, 255 };
const Pixel kYellow { 255, 255, 0, 255 };
const Pixel kMagenta { 255, 0, 255, 255 };
const Pixel kCyan { 0, 255, 255, 255 };
using Quarters = std::array<Pixel, 4>;

// Maps built and drawn by the director into the 800 x 480 window.
class TMXTiledMapTest : public RunningSceneTest {
protected:
    // A failed load is recorded as a non-fatal EXPECT failure that names the file. nullptr is
    // still returned, so callers stop with ASSERT_NE. ASSERT_* cannot be used here because it
    // needs a function returning void.
    static TMXTiledMap* load(const std::string& name)
    {
        TMXTiledMap* map = TMXTiledMap::create(kMaps + name);
        EXPECT_NE(map, nullptr) << name;
        return map;
    }

    // Loads a map and keeps what loading wrote.
    static TMXTiledMap* loadLogged(const std::string& name, std::string* log)
    {
        // Capture must start before load, so that whatever parsing prints ends up in log rather
        // than on the console.
        testing::internal::CaptureStdout();
        TMXTiledMap* map = load(name);
        *log = testing::internal::GetCapturedStdout();
        return map;
    }

    // dynamic_cast gives nullptr both for a null pointer and for a child that is not a TMXLayer,
    // so callers can ASSERT_NE the result.
    static TMXLayer* layerTagged(TMXTiledMap* map, int tag) { return dynamic_cast<TMXLayer*>(map->getChildByTag(tag)); }

    // Draws one frame with the map's bottom left at (100, 100).
    void drawAt100(TMXTiledMap* map)
    {
        map->setPosition(100, 100);
        // The map then draws until it is removed. A test that draws a second map at the same place
        // first calls removeFromParent on the earlier one.
        scene->addChild(map);
        frame();
    }

    // The colours at the middles of the quarters of a 32 x 32 cell whose bottom left is (x, y): top left,
    // top right, bottom left, bottom right.
    static Quarters quarters(int x, int y)
    {
        // 8 and 24 are the middles of the 16-pixel quarters, with y counted upward. For example,
        // quarters(100, 100) reads (108, 124), (124, 124), (108, 108) and (124, 108).
        return { readPixel(x + 8, y + 24), readPixel(x + 24, y + 24), readPixel(x + 8, y + 8),
            readPixel(x + 24, y + 8) };
    }
};

TEST_F(TMXTiledMapTest, VisibleLayersBecomeChildrenTaggedInFileOrder)
{
    TMXTiledMap* map = load("layers.tmx");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getChildrenCount(), 3) << "the invisible layer has no node";
    // Tags and local z orders both run 0, 1, 2 over the layers that got nodes.
    const char* names[] = { "zlib", "gzip", "elements" };
    for (int tag = 0; tag < 3; ++tag) {
        TMXLayer* layer = layerTagged(map, tag);
        ASSERT_NE(layer, nullptr) << tag;
        EXPECT_EQ(layer->getLayerName(), names[tag]);
        EXPECT_EQ(layer->getLocalZOrder(), tag);
    }
    // 320 x 256 is 10 columns by 8 rows of 32-pixel cells. This matches the 80 quads and the cell
    // positions checked in the next test.
    EXPECT_EQ(map->getContentSize(), Size(320, 256));
    EXPECT_EQ(map->getDescription(), "<TMXTiledMap | Tag = -1, Layers = 3");
    EXPECT_EQ(layerTagged(map, 0)->getDescription(), "<TMXLayer | tag = 0, size = 32,32>");
    EXPECT_EQ(map->getProperties().at("title").asString(), "layers");
    EXPECT_NE(map->getObjectGroup("shapes"), nullptr);
    EXPECT_EQ(map->getObjectGroup("nothing"), nullptr);

    TMXLayer* layer = layerTagged(map, 0);
    // The count is taken before the refused addChild, to show that the atlas gains no quad either.
    const int64_t quads = layer->getTextureAtlas()->getTotalQuads();
    layer->addChild(Sprite::create(), 0, 7);
    EXPECT_EQ(layer->getChildrenCount(), 0) << "tiles cannot be added as children";
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), quads);
}

TEST_F(TMXTiledMapTest, OrthogonalAndIsometricCellPositions)
{
    TMXLayer* orthogonal = layerTagged(load("layers.tmx"), 0);
    ASSERT_NE(orthogonal, nullptr);
    EXPECT_EQ(orthogonal->getContentSize(), Size(320, 256));
    // Row 0 is the top row, so with 8 rows cell (0, 0) has its bottom at 7 * 32 = 224. Cell (9, 7)
    // sits at x = 9 * 32 = 288, y = 0.
    EXPECT_EQ(orthogonal->getPositionAt(Vec2(0, 0)), Vec2(0, 224));
    EXPECT_EQ(orthogonal->getPositionAt(Vec2(9, 7)), Vec2(288, 0));
    // 80 = 10 x 8, so every cell has a quad. Row-major index 1 * 10 + 1 = 11 is cell (1, 1). Its
    // bottom left is (32, 6 * 32 = 192), and its z of 5 is the layer's fixed vertex z.
    EXPECT_EQ(orthogonal->getTextureAtlas()->getTotalQuads(), 80);
    // Quads in row order from the top row: quad 11 is cell (1, 1).
    EXPECT_EQ(orthogonal->getTextureAtlas()->getQuads()[11].bl.position, Vec3(32, 192, 5));

    TMXLayer* isometric = layerTagged(load("iso.tmx"), 0);
    ASSERT_NE(isometric, nullptr);
    // The isometric x depends only on column minus row, so diagonal cells share x = 96. y drops 16
    // for each step of column plus row: (3, 3) is six steps below (0, 0), 96 - 6 * 16 = 0.
    EXPECT_EQ(isometric->getPositionAt(Vec2(0, 0)), Vec2(96, 96));
    EXPECT_EQ(isometric->getPositionAt(Vec2(3, 3)), Vec2(96, 0));
}

TEST_F(TMXTiledMapTest, VertexZIsFixedOrFollowsTheRow)
{
    TMXTiledMap* map = load("layers.tmx");
    ASSERT_NE(map, nullptr);
    // Each quad of a layer with a fixed vertex z carries that value, whatever its row.
    const TexturedQuad* fixed = layerTagged(map, 0)->getTextureAtlas()->getQuads();
    for (int i : { 0, 41, 79 })
        EXPECT_EQ(fixed[i].tl.position.z, 5) << "kt_vertexz 5, quad " << i;

    // With automatic vertex z over eight rows, the z runs from -8 on the top row to -1 on the
    // bottom row. Such a layer is drawn with the alpha-test program, compared here with the shared
    // program of that name.
    TMXLayer* automatic = layerTagged(map, 1);
    const TexturedQuad* rows = automatic->getTextureAtlas()->getQuads();
    EXPECT_EQ(rows[0].tl.position.z, -8) << "top row of eight";
    EXPECT_EQ(rows[79].tl.position.z, -1) << "bottom row";
    EXPECT_EQ(automatic->getGLProgram(),
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST)
            ->getGLProgram());

    const TexturedQuad* iso = layerTagged(load("iso.tmx"), 0)->getTextureAtlas()->getQuads();
    // For the isometric map, z is column plus row minus (4 + 4), so cell (3, 3) gives 6 - 8 = -2.
    EXPECT_EQ(iso[0].tl.position.z, -8) << "cell (0, 0): 0 + 0 - (4 + 4)";
    EXPECT_EQ(iso[15].tl.position.z, -2) << "cell (3, 3)";
}

TEST_F(TMXTiledMapTest, EachLayerDrawsFromTheHighestTilesetItReaches)
{
    TMXTiledMap* map = load("two_tilesets.tmx");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getChildrenCount(), 1) << "the layer of empty cells is left out";
    TMXLayer* layer = layerTagged(map, 0);
    // The layer takes the highest tileset any of its GIDs reaches. Tiles whose GID falls in a
    // lower tileset get no quad, which leaves 2.
    EXPECT_EQ(layer->getTileSet()->name, "high");
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 2) << "GID 1 of the lower tileset is skipped";
    // 64 x 32 holds two 32-pixel tiles side by side.
    EXPECT_EQ(layer->getTileSet()->imageSize, Size(64, 32)) << "taken from the loaded texture";

    TMXTiledMap* broken = load("broken.tmx");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->getChildrenCount(), 3) << "short, overflow and afterwards; the empty ones are left out";
    // create is called directly rather than through load, because load would record the expected
    // nullptr as a failure.
    EXPECT_EQ(TMXTiledMap::create(kMaps + "absent.tmx"), nullptr);
}

TEST_F(TMXTiledMapTest, DistinctFlippedAndTurnedTilesDrawAsPixels)
{
    TMXTiledMap* map = load("pixels.tmx");
    ASSERT_NE(map, nullptr);
    drawAt100(map);

    // The map is two rows high, so the top row's cells have their bottom at 100 + 32 = 132.
    EXPECT_EQ(quarters(100, 132), (Quarters { kRed, kGreen, kBlue, kWhite })) << "cell (0, 0): tile 1";
    EXPECT_EQ(quarters(132, 132), (Quarters { kYellow, kYellow, kYellow, kYellow })) << "cell (1, 0): tile 2";
    // A horizontal flip swaps left and right: red, green over blue, white becomes green, red over
    // white, blue.
    EXPECT_EQ(quarters(100, 100), (Quarters { kGreen, kRed, kWhite, kBlue })) << "cell (0, 1): mirrored";
    // Turning red, green over blue, white a quarter clockwise puts blue, red on top and white,
    // green below.
    EXPECT_EQ(quarters(132, 100), (Quarters { kBlue, kRed, kWhite, kGreen }))
        << "cell (1, 1): diagonal and horizontal flags, a quarter turn clockwise";
}

TEST_F(TMXTiledMapTest, LayersThatAreNotReadGetNoNode)
{
    const std::pair<const char*, int> cases[] = { { "unread.tmx", 1 }, { "infinite.tmx", 0 } };
    // ASSERT_NE inside the loop ends the whole test at the first map that fails to load.
    for (const auto& [name, layers] : cases) {
        TMXTiledMap* map = load(name);
        ASSERT_NE(map, nullptr) << name;
        EXPECT_EQ(map->getChildrenCount(), layers) << name;
    }
}

TEST_F(TMXTiledMapTest, TilesTurnedBy120DegreesDrawTheirTileUnturnedAndKeepTheirFlips)
{
    std::string log;
    TMXTiledMap* map = loadLogged("turned.tmx", &log);
    ASSERT_NE(map, nullptr);
    TMXLayer* layer = layerTagged(map, 0);
    ASSERT_NE(layer, nullptr);
    // The 120-degree bit and the flip bits are masked off before the tileset is chosen, so GIDs 1
    // and 2 select "low".
    EXPECT_EQ(layer->getTileSet()->name, "low") << "the turned tiles reach no higher tileset";
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 3);
    const uint32_t turned = TMX_TILE_ROTATED_HEXAGONAL_120_FLAG;
    // getTiles keeps the raw GID of cell 1, flags and all. Only the drawing ignores the turn,
    // which is why cell 1 draws as mirrored tile 1.
    EXPECT_EQ(layer->getTiles()[1], 1 | turned | TMX_TILE_HORIZONTAL_FLAG) << "the GID keeps its bits";
    // The message is compared exactly, with the full map path and one trailing newline. There is
    // one message per layer, giving its count of turned tiles.
    EXPECT_EQ(log,
        "TMXTiledMap: layer \"turned\" of " + kMaps
            + "turned.tmx has 2 tiles turned by 120 degrees, which are drawn unturned\n");

    drawAt100(map);
    EXPECT_EQ(quarters(100, 100), (Quarters { kRed, kGreen, kBlue, kWhite })) << "tile 1";
    EXPECT_EQ(quarters(132, 100), (Quarters { kGreen, kRed, kWhite, kBlue })) << "tile 1 mirrored";
    EXPECT_EQ(quarters(164, 100), (Quarters { kYellow, kYellow, kYellow, kYellow })) << "tile 2";
}

TEST_F(TMXTiledMapTest, TilesTurnedBy60DegreesOnAHexagonalMapDrawUnturnedAndKeepTheirFlips)
{
    std::string log;
    TMXTiledMap* map = loadLogged("hexagonal_turned.tmx", &log);
    ASSERT_NE(map, nullptr);
    // On a hexagonal map the bit that is the diagonal flip elsewhere counts as a 60-degree turn.
    // So these tiles are logged and lose only that bit.
    EXPECT_EQ(log,
        "TMXTiledMap: layer \"turned\" of " + kMaps
            + "hexagonal_turned.tmx has 2 tiles turned by 60 degrees, which are drawn unturned\n");

    // One column, so the hexagonal cells do not overlap: cell (0, 0) above cell (0, 1).
    drawAt100(map);
    // Had the bit been read as a diagonal flip, this cell would show a transposed tile 1.
    EXPECT_EQ(quarters(100, 132), (Quarters { kRed, kGreen, kBlue, kWhite })) << "tile 1, not flipped diagonally";
    EXPECT_EQ(quarters(100, 100), (Quarters { kGreen, kRed, kWhite, kBlue })) << "tile 1 mirrored";
}

TEST_F(TMXTiledMapTest, AnEvenStaggerIndexPushesTheEvenRowsOrColumns)
{
    struct Case {
        const char* map;
        Vec2 cell;
        Vec2 position;
    };
    // The staggered-y cases expect odd rows pushed right by 16 and rows 16 apart. With an even
    // stagger index, row 0 is pushed instead. The hexagonal-x cases expect columns 24 apart with
    // odd columns 16 lower, and with an even index column 0 is lower.
    const Case cases[] = {
        { "staggered_y.tmx", Vec2(0, 0), Vec2(0, 16) },
        { "staggered_y.tmx", Vec2(0, 1), Vec2(16, 0) },
        { "staggered_y_even.tmx", Vec2(0, 0), Vec2(16, 16) },
        { "staggered_y_even.tmx", Vec2(0, 1), Vec2(0, 0) },
        { "hexagonal_x.tmx", Vec2(0, 0), Vec2(0, 32) },
        { "hexagonal_x.tmx", Vec2(1, 0), Vec2(24, 16) },
        { "hexagonal_x_even.tmx", Vec2(0, 0), Vec2(0, 16) },
        { "hexagonal_x_even.tmx", Vec2(1, 0), Vec2(24, 32) },
    };
    for (const Case& c : cases) {
        TMXTiledMap* map = load(c.map);
        ASSERT_NE(map, nullptr) << c.map;
        TMXLayer* layer = layerTagged(map, 0);
        EXPECT_EQ(layer->getPositionAt(c.cell), c.position) << c.map << " cell " << c.cell.x << "," << c.cell.y;
        // Quads in row order from the top row.
        const TexturedQuad& quad = layer->getTextureAtlas()->getQuads()[static_cast<int>(c.cell.x + 2 * c.cell.y)];
        // The drawn quad must start exactly where getPositionAt puts the cell.
        EXPECT_EQ(Vec2(quad.bl.position.x, quad.bl.position.y), c.position) << c.map << " drawn";
    }
}

TEST_F(TMXTiledMapTest, AnImageLayerAndATilesetOfPicturesPerTileDrawNothingFromTheWrongPicture)
{
    TMXTiledMap* withImageLayer = load("image_layer.tmx");
    ASSERT_NE(withImageLayer, nullptr);
    ASSERT_EQ(withImageLayer->getChildrenCount(), 1) << "the image layer has no node";
    drawAt100(withImageLayer);
    EXPECT_EQ(quarters(100, 100), (Quarters { kRed, kGreen, kBlue, kWhite })) << "tile 1 of the tileset's picture";
    EXPECT_EQ(quarters(132, 100), (Quarters { kYellow, kYellow, kYellow, kYellow })) << "tile 2";
    // The first map is removed so that the second draws alone at the same place.
    withImageLayer->removeFromParent();

    TMXTiledMap* withPictures = load("image_collection.tmx");
    ASSERT_NE(withPictures, nullptr);
    // Only "grid" gets a node. Its two quads draw tiles 1 and 2 in the same colours as the
    // image-layer map.
    ASSERT_EQ(withPictures->getChildrenCount(), 1) << "the layer of picture tiles is left out";
    EXPECT_EQ(layerTagged(withPictures, 0)->getLayerName(), "grid");
    EXPECT_EQ(layerTagged(withPictures, 0)->getTextureAtlas()->getTotalQuads(), 2);
    drawAt100(withPictures);
    EXPECT_EQ(quarters(100, 100), (Quarters { kRed, kGreen, kBlue, kWhite }));
    EXPECT_EQ(quarters(132, 100), (Quarters { kYellow, kYellow, kYellow, kYellow }));
}

TEST_F(TMXTiledMapTest, AMapNamedRelativeToTheWorkingDirectoryFindsEverythingBesideIt)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    // The working directory is set so that "tmx/..." resolves against the test files folder.
    std::filesystem::current_path(KITE_TEST_FILES_DIR);
    TMXMapInfo* info = TMXMapInfo::create("tmx/far_tilesets.tmx");
    TMXTiledMap* map = TMXTiledMap::create("tmx/far_tilesets.tmx");
    // It is restored before any ASSERT can return early, so a failure never leaves later tests in
    // the changed directory.
    std::filesystem::current_path(previous);

    ASSERT_NE(info, nullptr);
    // The stored file name and the tileset image path come out as full paths under kMaps, the same
    // as when the map is named by its full path.
    EXPECT_EQ(info->getTMXFileName(), kMaps + "far_tilesets.tmx");
    EXPECT_EQ(info->getTilesets().at(0)->sourceImage, kMaps + "sets/tiles.png");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getChildrenCount(), 2) << "as when named by its full path";
    drawAt100(map);
    EXPECT_EQ(quarters(100, 100), (Quarters { kMagenta, kMagenta, kMagenta, kMagenta }));
    EXPECT_EQ(quarters(132, 100), (Quarters { kCyan, kCyan, kCyan, kCyan }));
}

TEST_F(TMXTiledMapTest, ATilesetFileInAnotherFolderDrawsTheImageBesideIt)
{
    TMXTiledMap* map = load("far_tilesets.tmx");
    ASSERT_NE(map, nullptr);
    // Of the remaining layers, "near" keeps tag 0 and "mapside" tag 1, with no gap left by the
    // dropped one.
    ASSERT_EQ(map->getChildrenCount(), 2) << "the layer of the tileset whose image is nowhere is left out";
    EXPECT_EQ(layerTagged(map, 0)->getLayerName(), "near");
    EXPECT_EQ(layerTagged(map, 1)->getLayerName(), "mapside");

    drawAt100(map);
    EXPECT_EQ(quarters(100, 100), (Quarters { kMagenta, kMagenta, kMagenta, kMagenta }))
        << "cell (0, 0): tile 1 of the image beside the tileset file";
    EXPECT_EQ(quarters(132, 100), (Quarters { kCyan, kCyan, kCyan, kCyan }))
        << "cell (1, 0): tile 2 of the image named relative to the map";
}

TEST_F(TMXTiledMapTest, GroupsAndLayerOffsetsPlaceHideAndFadeLayers)
{
    TMXTiledMap* map = load("groups.tmx");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getChildrenCount(), 2) << "the layers of the hidden group and the hidden one have no node";
    TMXLayer* shifted = layerTagged(map, 0);
    TMXLayer* nested = layerTagged(map, 1);
    ASSERT_NE(shifted, nullptr);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(shifted->getLayerName(), "shifted");
    // Offsets in the file count y downward, so 8 down becomes y = -8 here.
    EXPECT_EQ(shifted->getPosition(), Vec2(16, -8)) << "16 right, 8 down";
    EXPECT_EQ(nested->getLayerName(), "nested");
    // Offsets of the enclosing groups and the layer add up, and their opacities multiply. The
    // combined alpha of a quarter of 255 is 63.75, which is kept as 63.
    EXPECT_EQ(nested->getPosition(), Vec2(40, 8)) << "what both groups and the layer move it by";
    EXPECT_EQ(nested->getTextureAtlas()->getQuads()[0].bl.color.a, 63) << "faded by both groups";

    drawAt100(map);
    // "shifted" has tile 1 in the top row of three (its cell's bottom at 64 in the map).
    EXPECT_EQ(quarters(116, 156), (Quarters { kRed, kGreen, kBlue, kWhite }));
    // This is the middle of the nested layer's cell, whose bottom left is at 100 + 40 and 100 + 8.
    const Pixel faded = readPixel(140 + 16, 108 + 16);
    // A quarter of yellow over black gives about 64 in red and green. Blue stays 0 because yellow
    // has none.
    EXPECT_NEAR(faded[0], 63, 2) << "yellow at a quarter, over black";
    EXPECT_NEAR(faded[1], 63, 2);
    EXPECT_EQ(faded[2], 0);
    // (5, 5) lies outside the map, so it shows the bare background a hidden tile would otherwise
    // cover.
    EXPECT_EQ(readPixel(100 + 16, 132 + 16), readPixel(5, 5)) << "the hidden group's tile is not drawn";
}

TEST_F(TMXTiledMapTest, HexagonalColumnsStandTheirSideLengthAndOneSlantedSideApart)
{
    struct Case {
        const char* map;
        float column;  // how far apart columns are
    };
    // Columns are the side length plus one slanted side apart, with the slanted side (width -
    // side) / 2 rounded down to whole pixels. For a width of 60: sides 20, 21 and 30 give 40, 40
    // and 45. For a width of 32, side 16 gives 24.
    const Case cases[] = {
        { "hexagonal_side_60_20.tmx", 40 },
        { "hexagonal_side_61_20.tmx", 40 },  // slanted sides of whole pixels: 20, not 20.5
        { "hexagonal_side_60_21.tmx", 40 },  // 19, not 19.5
        { "hexagonal_side_32_16.tmx", 24 },  // half the tile: three quarters of it
        { "hexagonal_side_60_none.tmx", 45 },  // no side length given: as for half the tile
    };
    for (const Case& c : cases) {
        TMXTiledMap* map = load(c.map);
        ASSERT_NE(map, nullptr) << c.map;
        TMXLayer* layer = layerTagged(map, 0);
        ASSERT_NE(layer, nullptr) << c.map;
        ASSERT_EQ(layer->getTextureAtlas()->getTotalQuads(), 3) << c.map;
        for (int x = 0; x < 3; ++x) {
            const Vec2 cell(static_cast<float>(x), 0);
            // A tile height of 32 puts odd columns 16 lower.
            const float y = x % 2 ? -16.0f : 0.0f;  // odd columns half a tile lower
            EXPECT_EQ(layer->getPositionAt(cell), Vec2(c.column * x, y)) << c.map << " column " << x;
            const QuadVertex& corner = layer->getTextureAtlas()->getQuads()[x].bl;
            EXPECT_EQ(Vec2(corner.position.x, corner.position.y), Vec2(c.column * x, y)) << c.map << " drawn";
        }
    }
}

TEST_F(TMXTiledMapTest, ATilesetsTileOffsetMovesTheTilesDrawnFromIt)
{
    TMXTiledMap* map = load("tile_offset.tmx");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getChildrenCount(), 2);
    TMXLayer* low = layerTagged(map, 0);
    TMXLayer* high = layerTagged(map, 1);
    // Tile offset y counts downward. Cell (0, 0) of this three-row map stays at (0, 64), while its
    // quad is drawn at (0 + 4, 64 - 16) = (4, 48).
    EXPECT_EQ(low->getTileSet()->tileOffset, Vec2(4, 16));
    EXPECT_EQ(low->getPositionAt(Vec2(0, 0)), Vec2(0, 64)) << "the cell stays where it is";
    const TexturedQuad* moved = low->getTextureAtlas()->getQuads();
    EXPECT_EQ(Vec2(moved[0].bl.position.x, moved[0].bl.position.y), Vec2(4, 48)) << "4 right, 16 down";
    EXPECT_EQ(Vec2(moved[1].bl.position.x, moved[1].bl.position.y), Vec2(36, 48));
    const TexturedQuad* plain = high->getTextureAtlas()->getQuads();
    EXPECT_EQ(Vec2(plain[0].bl.position.x, plain[0].bl.position.y), Vec2(0, 0)) << "the other tileset's tiles stay";

    drawAt100(map);
    // On screen, tile 1 appears at 100 + 4 and 100 + 48. The other tileset's tile stays at the
    // map's corner.
    EXPECT_EQ(quarters(104, 148), (Quarters { kRed, kGreen, kBlue, kWhite }));
    EXPECT_EQ(quarters(136, 148), (Quarters { kYellow, kYellow, kYellow, kYellow }));
    EXPECT_EQ(quarters(100, 100), (Quarters { kRed, kGreen, kBlue, kWhite }));
}

TEST_F(TMXTiledMapTest, PickerLayoutObjectsAreFoundByName)
{
    TMXTiledMap* map = load("picker.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getContentSize(), Size(800, 480));
    TMXObjectGroup* data = map->getObjectGroup("data");
    ASSERT_NE(data, nullptr);
    // The "type" field of object "info" holds the number of e-objects, so the last one is e13.
    const int spots = data->getObject("info").at("type").asInt();
    EXPECT_EQ(spots, 13);
    const ValueMap first = data->getObject("e1");
    EXPECT_FLOAT_EQ(first.at("x").asFloat(), 275);
    EXPECT_FLOAT_EQ(first.at("y").asFloat(), 370);
    // getObject returns the fields by value, so each copy stays usable on its own.
    const ValueMap preview = data->getObject("e" + std::to_string(spots));
    EXPECT_FLOAT_EQ(preview.at("x").asFloat(), 120);
    EXPECT_FLOAT_EQ(preview.at("y").asFloat(), 150);
    EXPECT_FLOAT_EQ(data->getObject("back").at("y").asFloat(), 50);
    for (const Value& object : data->objects) {
        const ValueMap& fields = object.asValueMap();
        // Every object's point must lie inside the 800 x 480 window that the map's size matches.
        EXPECT_TRUE(Rect(0, 0, 800, 480).containsPoint(Vec2(fields.at("x").asFloat(), fields.at("y").asFloat())))
            << fields.at("name").asString();
    }
}

}  // namespace
